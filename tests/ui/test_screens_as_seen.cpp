// Every screen as a pupil meets it, in both layouts: every text shown
// stays within its control, the banner gives way to the mode bar, the
// character climbs beside the rating bars, and assistive technology reads
// names and press actions, never decoration.
#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOption>
#include <functional>
#include <QTest>

#include "../support/Catalogue.h"
#include "app/App.h"
#include "app/RecordsScreen.h"
#include "drill/DrillScreen.h"
#include "drill/Widgets.h"
#include "support/TestApp.h"

using namespace kaptest;

namespace {

// every unit of the catalogue
const std::vector<int> kForms = kaptest::forms();

// The text a control shows as a line of writing (not a picture), the font it
// is painted in and the width its inside gives it, less a margin either side.
struct ShownText {
    QString text;
    QFont font;
    int room = 0;
};

std::optional<ShownText> shownText(QWidget* w) {
    if (auto* b = qobject_cast<kap::KButton*>(w)) {
        if (!b->picture().isNull() || b->text().isEmpty()) return std::nullopt;
        // inside the two-pixel bevel
        return ShownText{b->text(), b->shownFont(), b->width() - 4 - 2 * kap::kTextMargin};
    }
    if (auto* o = qobject_cast<QRadioButton*>(w)) {
        // beside its round mark
        const QStyle* st = o->style();
        const int mark = st->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, o) +
                         st->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, o);
        return ShownText{o->text(), o->font(), o->width() - mark};
    }
    if (auto* g = qobject_cast<QGroupBox*>(w)) {
        if (g->title().isEmpty()) return std::nullopt;
        QStyleOptionGroupBox opt;
        opt.initFrom(g);
        opt.text = g->title();
        opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        const QRect title = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
        // the title within the frame's width
        return ShownText{g->title(), g->font(), g->width() - std::max(0, title.left())};
    }
    auto* l = qobject_cast<QLabel*>(w);
    if (!l || !l->pixmap().isNull() || l->text().trimmed().isEmpty()) return std::nullopt;
    auto* fit = qobject_cast<kap::KFitLabel*>(l);
    return ShownText{l->text(), fit ? fit->shownFont() : l->font(), l->contentsRect().width() - 2 * kap::kTextMargin};
}

// Every shown text of a screen that is wider than its control, as
// "name: text (width > room)".
QStringList tooWide(QWidget* screen) {
    QStringList out;
    for (QWidget* w : screen->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(screen)) continue;
        const auto t = shownText(w);
        if (!t) continue;
        auto* l = qobject_cast<QLabel*>(w);
        if (l && l->wordWrap()) {
            // a wrapped text: all of its lines within the label's height
            const QRect r = QFontMetrics(t->font).boundingRect(l->contentsRect(), Qt::TextWordWrap, t->text);
            if (r.height() > l->contentsRect().height())
                out << QString("%1: %2 (height %3 > %4)").arg(w->objectName(), t->text).arg(r.height()).arg(l->contentsRect().height());
            continue;
        }
        const int wide = kap::textWidth(t->font, t->text);
        if (wide > t->room) out << QString("%1: %2 (%3 > %4)").arg(w->objectName(), t->text).arg(wide).arg(t->room);
    }
    return out;
}

// Whether a control paints all of its place (so it hides what is under it).
bool opaque(QWidget* w) {
    if (qobject_cast<kap::KLine*>(w)) return false;
    if (auto* sh = qobject_cast<kap::KShape*>(w)) return sh->isVisible();
    if (qobject_cast<kap::KButton*>(w)) return true;
    if (qobject_cast<kap::KBox*>(w)) return w->property("kapBack").isValid();
    return w->autoFillBackground();
}

// Panels and controls that cover part of a panel: a control over a panel
// lies wholly inside its outline (its rounded corners too), or wholly
// around it; never across its edge. As "name over panel".
QStringList overlapping(QWidget* screen) {
    QStringList out;
    QList<QWidget*> shown;
    for (QWidget* w : screen->findChildren<QWidget*>())
        if (w->isVisibleTo(screen) && opaque(w)) shown << w;
    for (QWidget* p : shown) {
        auto* panel = qobject_cast<kap::KShape*>(p);
        if (!panel) continue;
        const QRect pr(panel->mapTo(screen, QPoint(0, 0)), panel->size());
        const QPainterPath outline = panel->outline().translated(pr.topLeft());
        for (QWidget* w : shown) {
            if (w == p || w->isAncestorOf(p) || p->isAncestorOf(w)) continue;
            const QRect r(w->mapTo(screen, QPoint(0, 0)), w->size());
            if (!r.intersects(pr) || r.contains(pr)) continue;
            // a pixel's slack for the rounding of places to whole pixels
            const QRectF inner = QRectF(r).adjusted(1, 1, -1, -1);
            bool inside = true;
            for (QPointF c : {inner.topLeft(), inner.topRight(), inner.bottomLeft(), inner.bottomRight()})
                inside = inside && outline.contains(c);
            if (!inside)
                out << QString("%1 (%2,%3 %4×%5) over %6 (%7,%8 %9×%10)")
                           .arg(w->objectName())
                           .arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())
                           .arg(p->objectName())
                           .arg(pr.x()).arg(pr.y()).arg(pr.width()).arg(pr.height());
        }
    }
    return out;
}

// The dark panel a figure is drawn on (the solid's, the box's), in pixels:
// where the surface has its colour.
QRect figurePanel(kap::DrillScreen* s) {
    const QImage& img = s->surface().image();
    const QRgb dark = qRgb(0x60, 0x60, 0x60);
    int left = img.width(), top = img.height(), right = -1, bottom = -1;
    for (int y = 0; y < img.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (line[x] == dark) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// Controls across the edge of the figure's panel of the prisms and cube
// screens (the question frame stands on its upper edge by design), as
// "name over the figure".
QStringList acrossFigurePanel(kap::DrillScreen* s) {
    QStringList out;
    if (s->def().form != 5 && s->def().form != 6) return out;
    const QRect panel = figurePanel(s);
    if (panel.isEmpty()) return out;
    for (QWidget* w : s->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(s) || !opaque(w) || w->objectName() == s->def().questionFrame) continue;
        const QRect r(w->mapTo(s, QPoint(0, 0)), w->size());
        if (r.intersects(panel) && !panel.contains(r) && !r.contains(panel))
            out << QString("%1 over the figure's panel").arg(w->objectName());
    }
    return out;
}

// The controls assistive technology offers on a screen: every item of its
// accessible tree that is not invisible, as "role name [press]".
struct Offered {
    QAccessible::Role role;
    QString name, object;
    bool press = false;
};

void walk(QAccessibleInterface* a, QList<Offered>& out) {
    if (!a || a->state().invisible) return;
    Offered o{a->role(), a->text(QAccessible::Name), a->object() ? a->object()->objectName() : QString()};
    if (auto* act = a->actionInterface()) o.press = act->actionNames().contains(QAccessibleActionInterface::pressAction());
    out << o;
    for (int i = 0; i < a->childCount(); ++i) walk(a->child(i), out);
}

QList<Offered> offered(QWidget* screen) {
    QList<Offered> out;
    walk(QAccessible::queryAccessibleInterface(screen), out);
    return out;
}

// Every state of the records screen, the menu and the usage screens a pupil
// meets, each handed to `look` with what it is: the records screen at
// opening, with each panel open, with a record's name found and in the
// middle of a creation; the menu; the usage text of every topic.
// the records screen's usage and every unit's
const std::vector<int> kTopics = [] {
    std::vector<int> v = {1};
    for (int form : kForms) v.push_back(form);
    return v;
}();

void setText(QWidget* screen, const QString& box, const QString& text) {
    auto* e = qobject_cast<QLineEdit*>(find(screen, box));
    QVERIFY(e);
    e->setText(text);
}

void otherScreens(TestApp& t, const std::function<void(QWidget*, const QString&)>& look) {
    t.app->showRecords();
    auto* r = qobject_cast<kap::RecordsScreen*>(t.current());
    QVERIFY(r);
    look(r, "records opening");
    r->openLearnWithRecord();
    setText(r, "Text2", "123");
    r->lookUpLearner();
    look(r, "records learning with 123");
    r->openLearnWithout();
    look(r, "records learning without");
    r->openCreate();
    setText(r, "Text3", "4567");
    r->takeNewNumber();
    look(r, "records creating, the name asked");
    r->openDelete();
    setText(r, "Text5", "123");
    r->lookUpForDelete();
    look(r, "records deleting 123");
    t.app->showMenu();
    look(t.current(), "menu");
    for (int topic : kTopics) {
        t.app->showHelp(topic);
        look(t.current(), QString("usage %1").arg(topic));
    }
}

kap::DrillScreen* openUnit(TestApp& t, int form) {
    t.app->openUnit(form);
    return qobject_cast<kap::DrillScreen*>(t.current());
}

} // namespace

class TestScreensAsSeen : public QObject {
    Q_OBJECT

    std::unique_ptr<TestApp> t;

    void startApp(int layout) {
        t = std::make_unique<TestApp>();
        t->app->state().RecordMode = 1;
        t->app->state().ResolutionMode = int16_t(layout);
        t->app->setRandom(std::make_unique<kap::RealRandom>(11u));
    }

    static void layouts() {
        QTest::addColumn<int>("layout");
        QTest::newRow("800x600") << 1;
        QTest::newRow("1024x768") << 2;
    }

private Q_SLOTS:
    void cleanup() { t.reset(); }

    // Opening (grid with the longest counts and seven-digit percentages),
    // then a question of every mode with its hint: nothing is cut, wrapped
    // or touching its control's edge.
    void everyTextFitsItsControl_data() { layouts(); }
    void everyTextFitsItsControl() {
        QFETCH(int, layout);
        startApp(layout);
        for (int form : kForms) {
            const kap::UnitDefinition* def = kap::App::unit(form);
            QVERIFY(def);
            kap::UnitStats& stats = t->app->state().statsOfForm(form);
            for (int i = 1; i <= stats.slots(); ++i) {
                stats.Attempts[i] = 32000;
                stats.Corrects[i] = 21333; // 66.66563
            }
            kap::DrillScreen* s = openUnit(*t, form);
            QVERIFY(s);
            QStringList wide = tooWide(s);
            QVERIFY2(wide.isEmpty(), qPrintable(QString("Form%1 opening: ").arg(form) + wide.join("; ")));
            for (int mode : def->shownModes) {
                s = openUnit(*t, form);
                QVERIFY(click(s, QString("Command16(%1)").arg(mode)));
                for (int question = 0; question < 3; ++question) {
                    s = openUnit(*t, form);
                    QVERIFY(click(s, QString("Command16(%1)").arg(mode)));
                    QVERIFY(click(s, "Command1"));
                    wide = tooWide(s);
                    QVERIFY2(wide.isEmpty(),
                             qPrintable(QString("Form%1 mode %2: ").arg(form).arg(mode) + wide.join("; ")));
                    if (visible(s, def->hintButton)) {
                        QVERIFY(click(s, def->hintButton));
                        wide = tooWide(s);
                        QVERIFY2(wide.isEmpty(),
                                 qPrintable(QString("Form%1 mode %2 hint: ").arg(form).arg(mode) + wide.join("; ")));
                    }
                }
            }
        }
    }

    // After the start the mode bar is away; the pointer above line T, on the
    // title over the mode row of the two table screens too, brings it back,
    // and the title gives way to it.
    void pointerAboveTheLineShowsTheModeBar_data() {
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("form");
        QTest::addColumn<QPointF>("at");
        for (int layout : {1, 2})
            for (int form : kForms)
                for (QPointF at : {QPointF(6000, 500), QPointF(3000, 200)})
                    QTest::addRow("%d Form%d (%g, %g)", layout, form, at.x(), at.y()) << layout << form << at;
    }
    void pointerAboveTheLineShowsTheModeBar() {
        QFETCH(int, layout);
        QFETCH(int, form);
        QFETCH(QPointF, at);
        startApp(layout);
        kap::DrillScreen* s = openUnit(*t, form);
        QVERIFY(s);
        QVERIFY(QTest::qWaitForWindowExposed(s));
        const kap::UnitDefinition& def = s->def();
        QVERIFY(click(s, QString("Command16(%1)").arg(def.shownModes.front())));
        QVERIFY(click(s, "Command1"));
        QVERIFY(!visible(s, def.randomButton));
        const bool titleOverModeRow = form == 16 || form == 17;
        if (titleOverModeRow) QVERIFY(visible(s, "Label51"));
        const QPoint px = s->surface().toPx(at.x(), at.y()).toPoint();
        QTest::mouseMove(s, px);
        QCoreApplication::processEvents();
        QVERIFY(visible(s, def.randomButton));
        for (int mode : def.shownModes) QVERIFY(visible(s, QString("Command16(%1)").arg(mode)));
        if (titleOverModeRow)
            for (const char* n : {"Label51", "Label52", "Label53"}) QVERIFY(!visible(s, n));
    }

    // On the screens with the banner at the bottom, the pointer on its title
    // takes the banner away as it does on the rest of the banner.
    void pointerOnTheBannerTitleUncoversTheGrid_data() { layouts(); }
    void pointerOnTheBannerTitleUncoversTheGrid() {
        QFETCH(int, layout);
        startApp(layout);
        for (int form : kForms) {
            if (form == 16 || form == 17) continue;
            kap::DrillScreen* s = openUnit(*t, form);
            QVERIFY(s);
            QVERIFY(QTest::qWaitForWindowExposed(s));
            QWidget* banner = find(s, "Picture1");
            QWidget* title = find(s, "Label51");
            QVERIFY(banner && title && banner->isVisible());
            QTest::mouseMove(s, QPoint(s->width() - 1, s->height() - 1)); // a move, not the same place again
            QTest::mouseMove(s, title->mapTo(s, title->rect().center()));
            QCoreApplication::processEvents();
            QVERIFY2(!banner->isVisible(), qPrintable(QString("Form%1").arg(form)));
        }
    }

    // The character beside the rating bars: two frames of its own picture,
    // alternating, climbing as the "今回" bar grows; decoration only.
    void characterClimbsWithTheScore_data() { layouts(); }
    void characterClimbsWithTheScore() {
        QFETCH(int, layout);
        t = std::make_unique<TestApp>();
        t->app->state().RecordMode = 1;
        t->app->state().ResolutionMode = int16_t(layout);
        t->rng->push({1, 1}); // the two frame sets of the opening
        t->app->openUnit(12);
        auto* s = qobject_cast<kap::DrillScreen*>(t->current());
        QVERIFY(s);
        auto* character = qobject_cast<QLabel*>(find(s, "Image1"));
        QVERIFY(character);
        QVERIFY(character->isVisible());
        QVERIFY(character->testAttribute(Qt::WA_TransparentForMouseEvents));
        s->animationTick();
        const QImage first = character->pixmap().toImage();
        QVERIFY(!first.isNull());
        s->animationTick();
        const QImage second = character->pixmap().toImage();
        QVERIFY(!second.isNull());
        QVERIFY(first != second);
        s->animationTick();
        QCOMPARE(character->pixmap().toImage(), first);
        // drawn, not empty: opaque pixels in the middle of both frames
        for (const QImage& frame : {first, second}) {
            int opaque = 0;
            for (int y = 0; y < frame.height(); ++y)
                for (int x = 0; x < frame.width(); ++x) opaque += frame.pixelColor(x, y).alpha() == 255;
            QVERIFY(opaque > frame.width() * frame.height() / 5);
        }
        const int bottom = character->y();
        QVERIFY(click(s, "Command16(0)"));
        t->rng->push({6, 20}); // the answer is 20
        QVERIFY(click(s, "Command1"));
        for (const char* k : {"Command4(2)", "Command4(0)"}) QVERIFY(click(s, k));
        QVERIFY(click(s, "Command13"));
        QCOMPARE(textOf(s, "Text2"), QString("○"));
        QVERIFY(character->y() < bottom);
    }

    // Assistive technology is offered every pressable control with a name
    // and a press action, the title once, and no decoration as a button.
    void accessibleTreeNamesEveryButton_data() { layouts(); }
    void accessibleTreeNamesEveryButton() {
        QFETCH(int, layout);
        startApp(layout);
        QStringList faults;
        for (int form : kForms) {
            kap::DrillScreen* s = openUnit(*t, form);
            QVERIFY(s);
            for (int stage = 0; stage < 2; ++stage) {
                if (stage == 1) QVERIFY(click(s, "Command1"));
                int titles = 0;
                for (const Offered& o : offered(s)) {
                    const QString where = QString("Form%1 %2 %3").arg(form).arg(stage ? "question" : "opening", o.object);
                    if (o.name == "カペロン算数") ++titles;
                    if (o.object == "Image1") faults << where + " is offered";
                    if (o.role == QAccessible::Button || o.role == QAccessible::PushButton) {
                        if (o.name.trimmed().isEmpty()) faults << where + " has no name";
                        if (!o.press) faults << where + " cannot be pressed";
                    }
                }
                if (titles > 1) faults << QString("Form%1: the title read %2 times").arg(form).arg(titles);
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n")));
    }

    // No control sticks out across the edge of a panel it lies on, and no
    // panel covers part of another: at opening, with a question of every
    // mode and with its hint.
    void nothingCoversAnything_data() { layouts(); }
    void nothingCoversAnything() {
        QFETCH(int, layout);
        startApp(layout);
        QStringList faults;
        for (int form : kForms) {
            const kap::UnitDefinition* def = kap::App::unit(form);
            kap::DrillScreen* s = openUnit(*t, form);
            QVERIFY(s);
            auto look = [&](const QString& when) {
                for (const QString& f : overlapping(s) + acrossFigurePanel(s))
                    faults << QString("Form%1 %2: %3").arg(form).arg(when, f);
            };
            look("opening");
            for (int mode : def->shownModes) {
                s = openUnit(*t, form);
                QVERIFY(click(s, QString("Command16(%1)").arg(mode)));
                QVERIFY(click(s, "Command1"));
                look(QString("mode %1").arg(mode));
                if (visible(s, def->hintButton)) {
                    QVERIFY(click(s, def->hintButton));
                    look(QString("mode %1 hint").arg(mode));
                }
            }
        }
        faults.removeDuplicates();
        for (const QString& f : faults) qWarning("%s", qPrintable(f));
        QVERIFY(faults.isEmpty());
    }

    // The records screen, the menu and the usage screens: nothing cut,
    // wrapped out of its control or touching its edge.
    void otherScreensTextsFit_data() { layouts(); }
    void otherScreensTextsFit() {
        QFETCH(int, layout);
        startApp(layout);
        QStringList faults;
        int looked = 0;
        otherScreens(*t, [&](QWidget* s, const QString& what) {
            ++looked;
            for (const QString& f : tooWide(s)) faults << what + ": " + f;
        });
        QCOMPARE(looked, 6 + int(std::size(kTopics)));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n")));
    }

    // The same screens offer assistive technology every pressable control
    // (buttons, the question count's options, the colours) with a name and,
    // for a button, a press action; the records screen's title once.
    void otherScreensNameEveryControl_data() { layouts(); }
    void otherScreensNameEveryControl() {
        QFETCH(int, layout);
        startApp(layout);
        QStringList faults;
        otherScreens(*t, [&](QWidget* s, const QString& what) {
            int titles = 0, buttons = 0;
            for (const Offered& o : offered(s)) {
                const QString where = what + " " + o.object;
                if (o.name == "カペロン算数") ++titles;
                if (o.role == QAccessible::Button || o.role == QAccessible::PushButton) {
                    ++buttons;
                    if (o.name.trimmed().isEmpty()) faults << where + " has no name";
                    if (!o.press) faults << where + " cannot be pressed";
                }
                if ((o.role == QAccessible::RadioButton || o.role == QAccessible::EditableText) &&
                    o.name.trimmed().isEmpty())
                    faults << where + " has no name";
            }
            if (titles > 1) faults << QString("%1: the title read %2 times").arg(what).arg(titles);
            if (buttons == 0) faults << what + ": no button offered";
        });
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n")));
    }

    // The captions the pupil found cut or wrapped are painted whole, on one
    // line, in a smaller size where they must be.
    void longCaptionsShownWhole_data() {
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("text");
        for (int layout : {1, 2}) {
            QTest::addRow("%d ratio grid 1", layout) << layout << 10 << "Label1(5)" << "簡単な比１";
            QTest::addRow("%d ratio grid 2", layout) << layout << 10 << "Label1(6)" << "簡単な比２";
            QTest::addRow("%d per unit mode", layout) << layout << 18 << "Command16(0)" << "単位量あたり";
            QTest::addRow("%d cheaper mode", layout) << layout << 18 << "Command16(1)" << "高い？・安い？";
        }
    }
    void longCaptionsShownWhole() {
        QFETCH(int, layout);
        QFETCH(int, form);
        QFETCH(QString, control);
        QFETCH(QString, text);
        startApp(layout);
        kap::DrillScreen* s = openUnit(*t, form);
        QVERIFY(s);
        QWidget* w = find(s, control);
        QVERIFY(w);
        const auto shown = shownText(w);
        QVERIFY(shown);
        QCOMPARE(shown->text, text);
        QVERIFY(!shown->text.contains('\n'));
        QVERIFY(kap::textWidth(shown->font, text) <= shown->room);
        QVERIFY(shown->font.pixelSize() < w->font().pixelSize());
    }
};

QTEST_MAIN(TestScreensAsSeen)
#include "test_screens_as_seen.moc"
