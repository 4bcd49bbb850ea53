// A pupil with the keyboard alone, and a screen reader following: the
// keyboard never lands on a control that is not drawn, and such a control
// is not reported as showing.
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QScopeGuard>
#include <QTest>
#include <cmath>
#include <functional>

#include "core/Random.h"
#include "drill/Accessible.h"
#include "drill/CellEntryWidgets.h"
#include "drill/DrillScreen.h"
#include "drill/MarkEntry.h"
#include "drill/Widgets.h"
#include "support/TestApp.h"
#include "support/UnitScreen.h"

using namespace kaptest;

namespace {

const int kCoverForms[] = {7, 8, 9, 10, 11, 14}; // digit keys under a cover

// Whether a control paints all of its place (so it hides what lies under it).
bool paintsWhole(const QWidget* w) {
    if (qobject_cast<const kap::KButton*>(w)) return true;
    if (qobject_cast<const kap::KBox*>(w)) return w->property("kapBack").isValid();
    return false;
}

// Whether a pupil sees a control: shown, and no control stacked above it at
// the same level paints over all of it.
bool seen(const QWidget* w) {
    if (!w->isVisible()) return false;
    for (const QWidget* c = w; c->parentWidget() && !c->isWindow(); c = c->parentWidget()) {
        const QWidget* parent = c->parentWidget();
        const QRect place(w->mapTo(parent, QPoint(0, 0)), w->size());
        const QObjectList& siblings = parent->children();
        for (qsizetype i = siblings.indexOf(const_cast<QWidget*>(c)) + 1; i < siblings.size(); ++i) {
            auto* o = qobject_cast<const QWidget*>(siblings[i]);
            if (o && o->isVisible() && paintsWhole(o) && o->geometry().contains(place)) return false;
        }
    }
    return true;
}

// The controls of a screen reported as showing that a pupil does not see.
QStringList reportedUnseen(QWidget* screen) {
    QStringList out;
    for (QWidget* w : screen->findChildren<QWidget*>()) {
        if (w->objectName().isEmpty() || seen(w)) continue;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        if (a && !a->state().invisible) out << w->objectName();
    }
    return out;
}

// Where the keyboard is, unless it is on a control a pupil does not see.
QString keyboardOn(QWidget* screen) {
    QWidget* f = QApplication::focusWidget();
    if (!f || f == screen) return {};
    return seen(f) ? QString() : f->objectName();
}

// Tab round the screen once and a bit, as a pupil does; the controls not
// seen that took the keyboard.
QStringList tabRound(kap::DrillScreen* s) {
    QStringList out;
    const qsizetype stops = s->tabButtons().size() + 12;
    for (qsizetype i = 0; i < stops; ++i) {
        QWidget* f = QApplication::focusWidget();
        QTest::keyClick(f && f->window() == s ? f : s, Qt::Key_Tab);
        if (const QString at = keyboardOn(s); !at.isEmpty()) out << at;
    }
    out.removeDuplicates();
    return out;
}

// Types the expected values into the cells, by clicks on the cells and
// digit keys (some cells show only after another is filled); `wrong` adds
// one to the first cell typed.
void fillCells(kap::DrillScreen* s, bool wrong) {
    auto* cells = dynamic_cast<kap::CellEntryWidgets*>(&s->entry());
    QVERIFY(cells);
    const kap::CellEntry& e = cells->cells();
    int wrongCell = -1;
    for (int pass = 0; pass <= e.size(); ++pass) {
        int next = -1;
        for (int i = 0; i < e.size() && next < 0; ++i) {
            const kap::CellSpec& rule = e.cell(i).rule;
            if (!rule.takesPart || rule.expected < 0 || e.entered(i) == rule.expected || i == wrongCell) continue;
            if (e.fixedTarget() == i || visible(s, cells->setup().cells.value(i))) next = i;
        }
        if (next < 0) break;
        int v = e.cell(next).rule.expected;
        if (wrong) {
            v = v < 999 ? v + 1 : v - 1;
            wrongCell = next;
        }
        wrong = false;
        if (e.fixedTarget() != next) QTest::mouseClick(find(s, cells->setup().cells.value(next)), Qt::LeftButton);
        QTest::keyClicks(s, QString::number(v));
    }
}

// The captions of the answer cells, in their order.
QStringList cellTexts(kap::DrillScreen* s) {
    QStringList out;
    auto* cells = dynamic_cast<kap::CellEntryWidgets*>(&s->entry());
    for (const QString& n : cells->setup().cells) out << textOf(s, n);
    return out;
}

// Moves the keyboard's frame onto a cell by the Right arrow; false when it
// never gets there.
bool frameTo(kap::DrillScreen* s, int cell) {
    auto* cells = dynamic_cast<kap::CellEntryWidgets*>(&s->entry());
    for (int i = 0; i < 2 * cells->cells().size() + 2 && cells->framed() != cell; ++i) QTest::keyClick(s, Qt::Key_Right);
    return cells->framed() == cell;
}

// Types the expected values into the cells by keys alone: the frame moved
// onto each cell by the arrows, then its digits.
void typeCells(kap::DrillScreen* s) {
    auto* cells = dynamic_cast<kap::CellEntryWidgets*>(&s->entry());
    QVERIFY(cells);
    const kap::CellEntry& e = cells->cells();
    for (int pass = 0; pass <= e.size(); ++pass) {
        int next = -1;
        for (int i = 0; i < e.size() && next < 0; ++i) {
            const kap::CellSpec& rule = e.cell(i).rule;
            if (!rule.takesPart || rule.expected < 0 || e.entered(i) == rule.expected) continue;
            if (e.fixedTarget() == i || visible(s, cells->setup().cells.value(i))) next = i;
        }
        if (next < 0) break;
        if (e.fixedTarget() != next) QVERIFY2(frameTo(s, next), qPrintable(cells->setup().cells.value(next)));
        QTest::keyClicks(s, QString::number(e.cell(next).rule.expected));
    }
}

// The relative luminance of a colour, and the contrast of two.
double luminance(QRgb c) {
    auto channel = [](int v) {
        const double x = v / 255.0;
        return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}
double contrast(QRgb a, QRgb b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Whether the pixels show a frame round `place` (window pixels): on every
// line across each of its sides (a pixel apart, the corners left out), two
// pixels or more side by side that changed at a contrast of 3:1 or more
// from the picture without the frame. An empty text when they do.
QString frameFault(const QImage& before, const QImage& after, const QRect& place) {
    const int reach = 7; // how far out and in a line looks from the side
    struct Side {
        const char* name;
        QPoint start, along, in;
        int length;
    };
    const Side sides[] = {
        {"top", place.topLeft(), {1, 0}, {0, 1}, place.width()},
        {"bottom", place.bottomLeft(), {1, 0}, {0, -1}, place.width()},
        {"left", place.topLeft(), {0, 1}, {1, 0}, place.height()},
        {"right", place.topRight(), {0, 1}, {-1, 0}, place.height()},
    };
    for (const Side& side : sides) {
        // the corners left out, where a line across one side runs along another
        const int corner = std::max(side.length / 8, 8);
        for (int t = corner; t < side.length - corner; ++t) {
            int run = 0, longest = 0;
            for (int d = -reach; d <= reach; ++d) {
                const QPoint p = side.start + side.along * t + side.in * d;
                const bool changed = before.rect().contains(p) &&
                                     contrast(before.pixel(p), after.pixel(p)) >= 3.0;
                run = changed ? run + 1 : 0;
                longest = std::max(longest, run);
            }
            if (longest < 2) return QString("%1 side at %2: %3 px").arg(side.name).arg(t).arg(longest);
        }
    }
    return {};
}

// The control the keyboard is on: the one with the focus, or on a unit
// screen's entry the cell or choice in its frame.
QWidget* keyboardTarget(QWidget* screen) {
    QWidget* f = QApplication::focusWidget();
    if (f && f != screen && f->window() == screen) return f;
    auto* s = qobject_cast<kap::DrillScreen*>(screen);
    if (!s) return nullptr;
    if (auto* c = dynamic_cast<kap::CellEntryWidgets*>(&s->entry()); c && c->framed() >= 0)
        return find(s, c->setup().cells.value(c->framed()));
    if (auto* m = dynamic_cast<kap::MarkEntry*>(&s->entry()); m && m->focus() >= 0)
        return find(s, m->setup().groups[size_t(m->group())].controls.value(m->focus()));
    return nullptr;
}

// Tab once round a screen from the screen itself: every control the
// keyboard reaches shows the frame in the pixels. The faults, and how many
// controls were looked at.
QStringList framesSeen(QWidget* screen, const QString& what, int* looked) {
    QStringList faults;
    screen->setFocus(Qt::OtherFocusReason);
    // a screen that hands its focus on (the usage text to 戻る): none at all
    if (QWidget* f = QApplication::focusWidget(); f && f != screen) f->clearFocus();
    QCoreApplication::processEvents();
    if (qEnvironmentVariableIsSet("KAP_SHOT_DIR"))
        qInfo("%s: before with %s", qPrintable(what), QApplication::focusWidget() ? qPrintable(QApplication::focusWidget()->objectName()) : "none");
    const QImage before = screen->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QStringList seenNames;
    for (int i = 0; i < 120; ++i) {
        QWidget* f = QApplication::focusWidget();
        QTest::keyClick(f && f->window() == screen ? f : screen, Qt::Key_Tab);
        QWidget* target = keyboardTarget(screen);
        if (!target) continue;
        if (seenNames.contains(target->objectName())) break;
        seenNames << target->objectName();
        ++*looked;
        const QImage after = screen->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect place(target->mapTo(screen, QPoint(0, 0)), target->size());
        if (const QString fault = frameFault(before, after, place); !fault.isEmpty()) {
            faults << QString("%1 %2: %3").arg(what, target->objectName(), fault);
            if (const QString dir = qEnvironmentVariable("KAP_SHOT_DIR"); !dir.isEmpty()) {
                const QRect around = place.adjusted(-8, -8, 8, 8);
                before.copy(around).scaled(around.size() * 4).save(dir + "/" + what + "-" + target->objectName() + "-before.png");
                after.copy(around).scaled(around.size() * 4).save(dir + "/" + what + "-" + target->objectName() + "-after.png");
            }
        }
    }
    return faults;
}

// What assistive technology was told: the events, as "<event> <object>".
QStringList g_events;
void noteEvent(QAccessibleEvent* e) {
    QObject* o = e->object();
    g_events << QString("%1 %2").arg(int(e->type())).arg(o ? o->objectName() : QString());
}
QString eventOf(QAccessible::Event type, const QString& object) { return QString("%1 %2").arg(int(type)).arg(object); }

QAccessibleInterface* accessibleOf(QWidget* s, const QString& name) { return QAccessible::queryAccessibleInterface(find(s, name)); }

// The keys a pupil types on the pad for the question's answer: "12.5", "3".
QString padKeys(kap::DrillScreen& s) {
    const kap::Question& q = s.state().question;
    const long long milli = q.expectedMilli;
    QString keys = QString::number(milli / 1000);
    if (milli % 1000 != 0) {
        QString f = QString("%1").arg(milli % 1000, 3, 10, QChar('0'));
        while (f.endsWith('0')) f.chop(1);
        keys += '.' + f;
    }
    return keys;
}

// What is wrong with a unit screen for a pupil with the keyboard and a
// screen reader now: the keyboard on a control not drawn, a control not
// drawn reported as showing, an answer control that is not focusable or
// has no name.
QStringList accessFaults(kap::DrillScreen* s) {
    QStringList out;
    if (const QString at = keyboardOn(s); !at.isEmpty()) out << "keyboard on undrawn " + at;
    for (const QString& n : reportedUnseen(s)) out << "undrawn reported showing: " + n;
    QStringList answerControls;
    if (auto* c = dynamic_cast<kap::CellEntryWidgets*>(&s->entry())) {
        for (int i = 0; i < c->cells().size(); ++i)
            if (c->cells().cell(i).rule.selectable && qobject_cast<QAbstractButton*>(find(s, c->setup().cells[i])))
                answerControls << c->setup().cells[i];
    } else if (auto* m = dynamic_cast<kap::MarkEntry*>(&s->entry()); m && m->group() >= 0) {
        answerControls = m->setup().groups[size_t(m->group())].controls;
    }
    for (const QString& n : answerControls) {
        QWidget* w = find(s, n);
        if (!w || !seen(w)) continue;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        if (!a->state().focusable) out << n + " not focusable";
        if (a->text(QAccessible::Name).trimmed().isEmpty()) out << n + " has no name";
    }
    return out;
}

// Whether a name says nothing on its own: empty, a bare glyph (●, ■, □,
// …: one character that is neither a letter nor a digit) or "空欄" without
// the part it is a blank of.
bool meaninglessName(const QString& name) {
    const QString n = name.trimmed();
    if (n.isEmpty() || n == "空欄") return true;
    return n.size() == 1 && !n.at(0).isLetterOrNumber();
}

// Every node of a screen's accessible tree, depth first.
void eachNode(QAccessibleInterface* a, const std::function<void(QAccessibleInterface*)>& f) {
    if (!a) return;
    f(a);
    for (int i = 0; i < a->childCount(); ++i) eachNode(a->child(i), f);
}

// What must hold for every node of a unit screen's accessible tree: a node
// reported as showing is drawn (shown, under no cover); a focusable one
// showing has a name that says something; the checked and selected states
// are the screen's own (the chosen mode, the chosen cell, the marked
// choices); a number that is only given is text, not a button (a given cell
// that can be chosen and typed over is an answer control: the proportion
// table's given value in its second row, the given terms of the equal
// ratios).
QStringList treeFaults(kap::DrillScreen* s) {
    QStringList out;
    auto* cells = dynamic_cast<kap::CellEntryWidgets*>(&s->entry());
    auto* marks = dynamic_cast<kap::MarkEntry*>(&s->entry());
    const kap::DrillState& st = s->state();
    int nodes = 0;
    eachNode(QAccessible::queryAccessibleInterface(s), [&](QAccessibleInterface* a) {
        ++nodes;
        auto* w = qobject_cast<QWidget*>(a->object());
        if (!w || w == s) return;
        const QAccessible::State state = a->state();
        const QString id = w->objectName().isEmpty() ? QString(w->metaObject()->className()) : w->objectName();
        const QString name = a->text(QAccessible::Name);
        if (!state.invisible && !seen(w)) out << "undrawn node reported showing: " + id;
        if (state.invisible) return;
        if (state.focusable && meaninglessName(name)) out << QString("focusable %1 named \"%2\"").arg(id, name);
        // the chosen mode checked, the others not
        if (w->objectName() == s->def().randomButton && state.checked != !st.modeFixed)
            out << id + " checked " + QString::number(state.checked);
        for (int m = 0; m < s->def().modeButtons; ++m)
            if (w->objectName() == QString("Command16(%1)").arg(m) && state.checked != (st.modeFixed && st.SelectedMode == m))
                out << id + " checked " + QString::number(state.checked);
        // a number a button shows: a key, or a cell a pupil can choose
        const bool button = a->role() == QAccessible::Button || state.focusable;
        if (cells) {
            const int i = int(cells->setup().cells.indexOf(w->objectName()));
            if (i >= 0 && i < cells->cells().size()) {
                const kap::CellSpec& rule = cells->cells().cell(i).rule;
                const bool chosen = rule.selectable && cells->cells().chosen() == i;
                if (state.selected != chosen) out << id + " selected " + QString::number(state.selected);
                if (state.focused != (cells->framed() == i)) out << id + " focused " + QString::number(state.focused);
                if (!rule.selectable && button) out << id + " given, shown as a button";
                return;
            }
        }
        if (marks && marks->group() >= 0) {
            const int i = int(marks->setup().groups[size_t(marks->group())].controls.indexOf(w->objectName()));
            if (i >= 0 && state.checked != marks->marks().marked(i)) out << id + " checked " + QString::number(state.checked);
        }
        bool number = !name.trimmed().isEmpty();
        for (QChar c : name.trimmed()) number = number && c.isDigit();
        if (number && button && name.trimmed().size() > 1) out << id + " a number shown as a button: " + name;
    });
    if (nodes < 10) out << QString("only %1 nodes").arg(nodes);
    return out;
}

// The tree's names, values and states, but where the keyboard is: what a
// move of the keyboard alone must leave as it was. The keyboard's own frame
// (drawn where the keyboard is) is left out.
QStringList treeShape(kap::DrillScreen* s) {
    QStringList out;
    eachNode(QAccessible::queryAccessibleInterface(s), [&](QAccessibleInterface* a) {
        auto* w = qobject_cast<QWidget*>(a->object());
        if (w && qobject_cast<kap::KFocusFrame*>(w)) return;
        QAccessible::State st = a->state();
        st.focused = false;
        st.active = false;
        out << QString("%1|%2|%3|%4|%5|%6|%7|%8")
                   .arg(w ? w->objectName() : QString())
                   .arg(int(a->role()))
                   .arg(a->text(QAccessible::Name), a->text(QAccessible::Value), a->text(QAccessible::Description))
                   .arg(st.invisible)
                   .arg(st.checked)
                   .arg(st.selected);
    });
    return out;
}

} // namespace

class TestKeysAlone : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // On the six screens whose digit keys lie under a cover until a cell is
    // chosen: at the question's start, after a wrong answer and after the
    // right one, Tab never takes the keyboard onto a key under the cover,
    // and the keys under it are not reported as showing; nor the score grid
    // under the banner, which shows when the banner goes away.
    void undrawnControlsNeverTakeTheKeyboard_data() {
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("form");
        for (int layout : {1, 2})
            for (int form : kCoverForms) QTest::addRow("%d Form%d", layout, form) << layout << form;
    }
    void undrawnControlsNeverTakeTheKeyboard() {
        QFETCH(int, layout);
        QFETCH(int, form);
        TestApp t;
        t.app->setRandom(std::make_unique<kap::RealRandom>(unsigned(20261213 + form)));
        t.app->state().RecordMode = 1;
        t.app->state().ResolutionMode = int16_t(layout);
        t.app->openUnit(form);
        auto* s = qobject_cast<kap::DrillScreen*>(t.current());
        QVERIFY(s);
        QVERIFY(QTest::qWaitForWindowActive(s));
        const QString key5 = "Command3(5)";
        QVERIFY(!reportedUnseen(s).contains("Text3(0)")); // the grid under the banner
        QVERIFY2(reportedUnseen(s).isEmpty(), qPrintable(reportedUnseen(s).join(" ")));

        QTest::keyClick(s, Qt::Key_Return); // a question of a mode drawn at random
        QVERIFY(s->questionOpen());
        QVERIFY(visible(s, key5)); // the keys lie under the cover
        QVERIFY(!seen(find(s, key5)));
        QVERIFY2(reportedUnseen(s).isEmpty(), qPrintable(reportedUnseen(s).join(" ")));
        { const QStringList at = tabRound(s); QVERIFY2(at.isEmpty(), qPrintable(at.join(" "))); }

        fillCells(s, true);
        QTest::keyClick(s, Qt::Key_Return);
        QCOMPARE(textOf(s, "Text2"), QString("×"));
        QVERIFY(!seen(find(s, key5)));
        QVERIFY2(reportedUnseen(s).isEmpty(), qPrintable(reportedUnseen(s).join(" ")));
        { const QStringList at = tabRound(s); QVERIFY2(at.isEmpty(), qPrintable(at.join(" "))); }

        QTest::keyClick(s, Qt::Key_Backspace);
        fillCells(s, false);
        // a key with the keyboard when the cover comes over it gives it up
        find(s, key5)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(s, Qt::Key_Return);
        QCOMPARE(textOf(s, "Text2"), QString("○"));
        QCOMPARE(keyboardOn(s), QString());
        QVERIFY2(reportedUnseen(s).isEmpty(), qPrintable(reportedUnseen(s).join(" ")));
        { const QStringList at = tabRound(s); QVERIFY2(at.isEmpty(), qPrintable(at.join(" "))); }

        // the banner goes away below its line: the grid is drawn and reported
        QWidget* grid = find(s, "Text3(0)");
        QVERIFY(QAccessible::queryAccessibleInterface(grid)->state().invisible);
        QTest::mouseMove(s, QPoint(s->width() / 2, s->height() / 2));
        QTest::mouseMove(s, QPoint(s->width() / 4, s->height() - 2));
        QVERIFY(!visible(s, "Picture1"));
        QVERIFY(!QAccessible::queryAccessibleInterface(grid)->state().invisible);
        QVERIFY2(reportedUnseen(s).isEmpty(), qPrintable(reportedUnseen(s).join(" ")));
    }

    // Moving over the cells chooses none, so it empties none: with the
    // answer typed in (or, on the proportion table, its given values), the
    // arrows and Tab round the screen leave every cell as it was, and the
    // frame shows where the keyboard is; a digit then chooses the framed
    // cell, as a click would, and goes into it.
    void movingOverCellsChangesNone_data() {
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("form");
        QTest::addColumn<int>("mode");
        for (int layout : {1, 2}) {
            for (int form : kCoverForms) QTest::addRow("%d Form%d", layout, form) << layout << form << 0;
            QTest::addRow("%d Form8 mode 1", layout) << layout << 8 << 1; // four cells of two fractions
            for (int mode : {0, 1}) QTest::addRow("%d Form17 mode %d", layout, mode) << layout << 17 << mode;
        }
    }
    void movingOverCellsChangesNone() {
        QFETCH(int, layout);
        QFETCH(int, form);
        QFETCH(int, mode);
        TestApp t;
        t.app->setRandom(std::make_unique<kap::RealRandom>(unsigned(7 + form + 31 * mode)));
        t.app->state().RecordMode = 1;
        t.app->state().ResolutionMode = int16_t(layout);
        t.app->openUnit(form);
        auto* s = qobject_cast<kap::DrillScreen*>(t.current());
        QVERIFY(s);
        QVERIFY(QTest::qWaitForWindowActive(s));
        auto* cells = dynamic_cast<kap::CellEntryWidgets*>(&s->entry());
        QVERIFY(cells);
        QVERIFY(click(s, QString("Command16(%1)").arg(mode)));
        QTest::keyClick(s, Qt::Key_Return);
        QVERIFY(s->questionOpen());

        // the given values at the start stay under the moving frame
        const QStringList given = cellTexts(s);
        for (Qt::Key k : {Qt::Key_Right, Qt::Key_Tab, Qt::Key_Down, Qt::Key_Left, Qt::Key_Up}) {
            QTest::keyClick(s, k);
            QCOMPARE(cellTexts(s), given);
        }
        s->setFocus(Qt::OtherFocusReason);
        typeCells(s);
        const QStringList typed = cellTexts(s);
        QVERIFY(typed != given);
        auto* frame = s->findChild<kap::KFocusFrame*>();
        QVERIFY(frame);
        for (Qt::Key k : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Up, Qt::Key_Left, Qt::Key_Left}) {
            QTest::keyClick(s, k);
            QCOMPARE(cellTexts(s), typed);
            QVERIFY(cells->framed() >= 0);
            QVERIFY(frame->isVisible());
            QCOMPARE(frame->target(), find(s, cells->setup().cells.value(cells->framed())));
        }
        // Tab once round the screen and Shift+Tab back
        for (int i = 0; i < s->tabButtons().size() + cells->cells().size() + 2; ++i) {
            QWidget* f = QApplication::focusWidget();
            QTest::keyClick(f && f->window() == s ? f : s, Qt::Key_Tab);
            QCOMPARE(cellTexts(s), typed);
        }
        for (int i = 0; i < s->tabButtons().size() + cells->cells().size() + 2; ++i) {
            QWidget* f = QApplication::focusWidget();
            QTest::keyClick(f && f->window() == s ? f : s, Qt::Key_Tab, Qt::ShiftModifier);
            QCOMPARE(cellTexts(s), typed);
        }
        // a digit goes into the framed cell, emptied first; the rest stay
        s->setFocus(Qt::OtherFocusReason);
        int at = -1;
        for (int i = 0; i < cells->cells().size() && at < 0; ++i)
            if (!typed[i].isEmpty() && cells->cells().cell(i).rule.selectable && visible(s, cells->setup().cells[i]) &&
                i != cells->cells().chosen())
                at = i;
        QVERIFY(at >= 0);
        QVERIFY(frameTo(s, at));
        QCOMPARE(cellTexts(s), typed);
        QTest::keyClick(s, Qt::Key_7);
        QStringList expected = typed;
        expected[at] = "7";
        const QStringList now = cellTexts(s);
        for (int i = 0; i < now.size(); ++i)
            if (visible(s, cells->setup().cells[i])) QCOMPARE(now[i], expected[i]);
        QCOMPARE(cells->cells().chosen(), at);
    }

    // F2 shows the mode bar with the keyboard on the chosen mode, which is
    // checked (and no other); F3 takes the banner off the score grid and
    // puts it back. In the middle of a question, on screens of every entry.
    void modeBarAndScoreGridByKeys_data() {
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("form");
        for (int layout : {1, 2})
            for (int form : {3, 4, 9, 12, 17}) QTest::addRow("%d Form%d", layout, form) << layout << form;
    }
    void modeBarAndScoreGridByKeys() {
        QFETCH(int, layout);
        QFETCH(int, form);
        TestApp t;
        t.app->setRandom(std::make_unique<kap::RealRandom>(unsigned(form)));
        t.app->state().RecordMode = 1;
        t.app->state().ResolutionMode = int16_t(layout);
        t.app->openUnit(form);
        auto* s = qobject_cast<kap::DrillScreen*>(t.current());
        QVERIFY(s);
        QVERIFY(QTest::qWaitForWindowActive(s));
        const kap::UnitDefinition& def = s->def();
        auto checked = [&](const QString& name) {
            const QAccessible::State st = QAccessible::queryAccessibleInterface(find(s, name))->state();
            return st.checkable && st.checked;
        };
        QVERIFY(checked(def.randomButton)); // random mode at opening
        QTest::keyClick(s, Qt::Key_Return);
        QVERIFY(s->questionOpen());
        QVERIFY(!visible(s, def.randomButton));

        QTest::keyClick(s, kap::kModeBarKey);
        QVERIFY(visible(s, def.randomButton));
        for (int m : def.shownModes) QVERIFY(visible(s, QString("Command16(%1)").arg(m)));
        QCOMPARE(QApplication::focusWidget(), find(s, def.randomButton));
        // choose the last mode by keys: Tab (or Shift+Tab) onto it, Enter
        const QString last = QString("Command16(%1)").arg(def.shownModes.back());
        for (int i = 0; i < 40 && QApplication::focusWidget() != find(s, last); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), find(s, last));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(checked(last));
        QVERIFY(!checked(def.randomButton));
        for (int m : def.shownModes)
            if (QString("Command16(%1)").arg(m) != last) QVERIFY(!checked(QString("Command16(%1)").arg(m)));
        // the keyboard back on the screen; F2 again puts it on the chosen mode
        s->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(s, kap::kModeBarKey);
        QCOMPARE(QApplication::focusWidget(), find(s, last));

        QWidget* grid = find(s, def.gridCell(0, def.shownModes.front()));
        QVERIFY(visible(s, "Picture1"));
        QVERIFY(QAccessible::queryAccessibleInterface(grid)->state().invisible);
        QTest::keyClick(QApplication::focusWidget(), kap::kScoreGridKey);
        QVERIFY(!visible(s, "Picture1"));
        QVERIFY(!QAccessible::queryAccessibleInterface(grid)->state().invisible);
        QTest::keyClick(QApplication::focusWidget(), kap::kScoreGridKey);
        QVERIFY(visible(s, "Picture1"));
        QVERIFY(QAccessible::queryAccessibleInterface(grid)->state().invisible);
    }

    // On the nets and cube screens an arrow takes the frame to the nearest
    // square, face or edge in its direction (the nearest within 45 degrees
    // of it when there is one), and leaves it where it is when none lies
    // that way; from every choice of questions of every mode.
    void arrowsFollowTheFigure_data() {
        QTest::addColumn<int>("form");
        QTest::newRow("nets") << 4;
        QTest::newRow("cube") << 5;
    }
    void arrowsFollowTheFigure() {
        QFETCH(int, form);
        TestApp t;
        t.app->setRandom(std::make_unique<kap::RealRandom>(unsigned(40 + form)));
        t.app->state().RecordMode = 1;
        t.app->openUnit(form);
        auto* s = qobject_cast<kap::DrillScreen*>(t.current());
        QVERIFY(s);
        QVERIFY(QTest::qWaitForWindowActive(s));
        auto* marks = dynamic_cast<kap::MarkEntry*>(&s->entry());
        QVERIFY(marks);
        int moves = 0;
        for (int mode : s->def().shownModes) {
            for (int question = 0; question < 2; ++question) {
                s->setFocus(Qt::OtherFocusReason);
                if (!visible(s, "Command1")) QTest::keyClick(s, kap::kModeBarKey);
                QVERIFY(click(s, QString("Command16(%1)").arg(mode)));
                QVERIFY(click(s, "Command1"));
                s->setFocus(Qt::OtherFocusReason);
                const QStringList& names = marks->setup().groups[size_t(marks->group())].controls;
                QList<int> open;
                for (int c = 0; c < names.size(); ++c)
                    if (visible(s, names[c])) open << c;
                QVERIFY(open.size() >= 2);
                auto middle = [&](int c) {
                    QWidget* w = find(s, names[c]);
                    return QRectF(QRectF(w->mapTo(s, QPoint(0, 0)), QSizeF(w->size()))).center();
                };
                // the frame onto a choice by Tab, round the screen
                auto frameOn = [&](int c) {
                    const qsizetype limit = 2 * (open.size() + s->tabButtons().size()) + 2;
                    for (qsizetype i = 0; i < limit && marks->focus() != c; ++i) {
                        QWidget* f = QApplication::focusWidget();
                        QTest::keyClick(f && f->window() == s ? f : s, Qt::Key_Tab);
                    }
                    return marks->focus() == c;
                };
                for (int from : open) {
                    for (Qt::Key k : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right}) {
                        QVERIFY(frameOn(from));
                        QTest::keyClick(s, k);
                        const int to = marks->focus();
                        const QString where = QString("mode %1 %2 key %3 to %4").arg(mode).arg(names[from]).arg(k).arg(names.value(to));
                        // what lies that way, and within 45 degrees of it
                        auto way = [&](int c) {
                            const QPointF d = middle(c) - middle(from);
                            switch (k) {
                            case Qt::Key_Up: return QPointF(-d.y(), d.x());
                            case Qt::Key_Down: return QPointF(d.y(), d.x());
                            case Qt::Key_Left: return QPointF(-d.x(), d.y());
                            default: return d;
                            }
                        };
                        QList<int> ahead, cone;
                        for (int c : open) {
                            if (c == from) continue;
                            const QPointF w = way(c);
                            if (w.x() <= 0.5) continue;
                            ahead << c;
                            if (std::abs(w.y()) <= w.x()) cone << c;
                        }
                        if (ahead.isEmpty()) {
                            QVERIFY2(to == from, qPrintable(where));
                            continue;
                        }
                        QVERIFY2(ahead.contains(to), qPrintable(where));
                        ++moves;
                        if (cone.isEmpty()) continue;
                        QVERIFY2(cone.contains(to), qPrintable(where));
                        const double dist = QLineF(middle(from), middle(to)).length();
                        for (int c : cone) QVERIFY2(QLineF(middle(from), middle(c)).length() >= dist - 0.01, qPrintable(where));
                    }
                }
                // leave the question: the marks right by keys, so the next one comes
                QTest::keyClick(s, Qt::Key_Backspace);
                for (int c : s->state().question.expectedChoices) {
                    QVERIFY(frameOn(c));
                    QTest::keyClick(s, Qt::Key_Space);
                }
                QTest::keyClick(s, Qt::Key_Return);
                QCOMPARE(textOf(s, "Text2"), QString("○"));
            }
        }
        QVERIFY(moves > 50);
    }

    // The frame, in the pixels, on every control the keyboard reaches: the
    // records screen (with its panels' steps), the menu, a usage text and
    // every unit screen at a question, in both layouts; two pixels wide at
    // least all round, at 3:1 or more against what the control shows
    // without it.
    void everyFocusableControlShowsTheFrame_data() {
        QTest::addColumn<int>("layout");
        QTest::newRow("800x600") << 1;
        QTest::newRow("1024x768") << 2;
    }
    void everyFocusableControlShowsTheFrame() {
        QFETCH(int, layout);
        TestApp t;
        t.app->setRandom(std::make_unique<kap::RealRandom>(unsigned(layout)));
        t.app->state().ResolutionMode = int16_t(layout);
        QStringList faults;
        int looked = 0;
        t.app->showRecords();
        QWidget* r = t.current();
        QVERIFY(QTest::qWaitForWindowActive(r));
        faults += framesSeen(r, "records", &looked);
        QVERIFY(click(r, "Command4"));
        QTest::keyClicks(find(r, "Text2"), "123");
        QTest::keyClick(find(r, "Text2"), Qt::Key_Return);
        faults += framesSeen(r, "records with 123", &looked);
        QVERIFY(click(r, "Command9"));
        QTest::keyClicks(find(r, "Text3"), "77");
        QTest::keyClick(find(r, "Text3"), Qt::Key_Return);
        faults += framesSeen(r, "records creating", &looked);
        t.app->state().ResolutionMode = int16_t(layout);
        t.app->state().RecordMode = 1;
        t.app->showMenu();
        QVERIFY(QTest::qWaitForWindowActive(t.current()));
        faults += framesSeen(t.current(), "menu", &looked);
        t.app->showHelp(9);
        QVERIFY(QTest::qWaitForWindowActive(t.current()));
        faults += framesSeen(t.current(), "usage", &looked);
        for (int form : {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16, 17, 18, 19}) {
            t.app->openUnit(form);
            auto* s = qobject_cast<kap::DrillScreen*>(t.current());
            QVERIFY(s);
            QVERIFY(QTest::qWaitForWindowActive(s));
            QTest::keyClick(s, kap::kModeBarKey); // the mode bar shown too
            s->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(s, Qt::Key_Return);
            QTest::keyClick(s, kap::kModeBarKey);
            faults += framesSeen(s, QString("Form%1").arg(form), &looked);
        }
        for (const QString& f : faults) qWarning("%s", qPrintable(f));
        QVERIFY2(faults.isEmpty(), qPrintable(QString("%1 of %2 controls").arg(faults.size()).arg(looked)));
        QVERIFY(looked > 200);
    }

    // What a screen reader hears while a fraction is answered by keys: the
    // title names the question, the cell in the frame has the focus and is
    // named by its part with what it holds, the chosen one is selected, and
    // the verdict is announced in words.
    void screenReaderFollowsAQuestion() {
        TestApp t;
        t.app->state().RecordMode = 1;
        t.rng->push({1, 1});
        t.app->openUnit(9);
        auto* s = qobject_cast<kap::DrillScreen*>(t.current());
        QVERIFY(s);
        QVERIFY(QTest::qWaitForWindowActive(s));
        g_events.clear();
        // what the screens tell a screen reader
        kap::observeAccessibleEvents(noteEvent);
        auto cleanup = qScopeGuard([] { kap::observeAccessibleEvents(nullptr); });
        QVERIFY(click(s, "Command16(0)"));
        t.rng->push(1); // 1/2 + 1/3
        QTest::keyClick(s, Qt::Key_Return);
        QVERIFY2(g_events.contains(eventOf(QAccessible::NameChanged, "Form9")), qPrintable(g_events.join(", ")));
        QVERIFY(QAccessible::queryAccessibleInterface(s)->text(QAccessible::Name).contains("1問目"));
        // the question read in words (the answer cells still hidden)
        QCOMPARE(accessibleOf(s, "Label4(0)")->text(QAccessible::Description), QString("2分の1 たす 3分の1 は 空欄の分数"));

        // Tab: the frame on the denominator, the only cell shown
        QTest::keyClick(s, Qt::Key_Tab);
        QVERIFY(g_events.contains(eventOf(QAccessible::Focus, "Command5(1)")));
        QAccessibleInterface* den = accessibleOf(s, "Command5(1)");
        QCOMPARE(den->text(QAccessible::Name), QString("分母　空欄"));
        QVERIFY(den->state().focusable);
        QVERIFY(den->state().focused);
        QVERIFY(!den->state().selected);
        QTest::keyClicks(s, "6");
        QCOMPARE(den->text(QAccessible::Name), QString("分母　6"));
        QVERIFY(den->state().selected);
        // the numerator shows: the frame onto it, named as the numerator
        g_events.clear();
        QTest::keyClick(s, Qt::Key_Up);
        QVERIFY(g_events.contains(eventOf(QAccessible::Focus, "Command5(0)")));
        QAccessibleInterface* num = accessibleOf(s, "Command5(0)");
        QCOMPARE(num->text(QAccessible::Name), QString("分子　空欄"));
        QVERIFY(num->state().focused);
        QVERIFY(!den->state().focused);
        QTest::keyClicks(s, "4");
        // a wrong answer is announced as such, not as a multiplication sign
        g_events.clear();
        QTest::keyClick(s, Qt::Key_Return);
        QCOMPARE(textOf(s, "Text2"), QString("×"));
        QVERIFY(g_events.contains(eventOf(QAccessible::Alert, "Text2")));
        QCOMPARE(accessibleOf(s, "Text2")->text(QAccessible::Name), QString("まちがい"));
        QVERIFY(!accessibleOf(s, "Text2")->state().invisible);
        // right: announced
        QTest::keyClick(s, Qt::Key_Backspace);
        QTest::keyClick(s, Qt::Key_Tab);
        QTest::keyClicks(s, "6");
        QTest::keyClick(s, Qt::Key_Up);
        QTest::keyClicks(s, "5");
        g_events.clear();
        QTest::keyClick(s, Qt::Key_Return);
        QCOMPARE(textOf(s, "Text2"), QString("○"));
        QVERIFY(g_events.contains(eventOf(QAccessible::Alert, "Text2")));
        QCOMPARE(accessibleOf(s, "Text2")->text(QAccessible::Name), QString("正解"));
        // the keys went under the cover: reported so
        QVERIFY(g_events.contains(eventOf(QAccessible::StateChanged, "Command3(5)")));
        QVERIFY(accessibleOf(s, "Command3(5)")->state().invisible);
    }

    // Every unit answered by keys alone, as a pupil who cannot use the
    // pointer does: a question by Enter, the answer by the keys (pad keys;
    // the frame moved onto each cell by the arrows, then its digits; the
    // frame onto each square, face or edge, Space), Enter to check; the mode
    // bar and the score grid by their keys. At every step the keyboard is
    // on a drawn control, nothing undrawn is reported as showing and every
    // answer control shown is focusable and named; the right answer is
    // announced with its verdict and counted.
    void sixteenUnitsByKeysAlone_data() {
        QTest::addColumn<int>("layout");
        QTest::newRow("800x600") << 1;
        QTest::newRow("1024x768") << 2;
    }
    void sixteenUnitsByKeysAlone() {
        QFETCH(int, layout);
        TestApp t;
        t.app->setRandom(std::make_unique<kap::RealRandom>(unsigned(1000 + layout)));
        t.app->state().RecordMode = 1;
        t.app->state().ResolutionMode = int16_t(layout);
        kap::observeAccessibleEvents(noteEvent);
        auto cleanup = qScopeGuard([] { kap::observeAccessibleEvents(nullptr); });
        QStringList faults;
        int units = 0;
        for (int form : {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16, 17, 18, 19}) {
            t.app->openUnit(form);
            auto* s = qobject_cast<kap::DrillScreen*>(t.current());
            QVERIFY(s);
            QVERIFY(QTest::qWaitForWindowActive(s));
            const QString unit = QString("Form%1").arg(form);
            auto look = [&](const QString& step) {
                for (const QString& f : accessFaults(s)) faults << unit + " " + step + ": " + f;
                for (const QString& f : treeFaults(s)) faults << unit + " " + step + ": " + f;
            };
            look("opening");
            QTest::keyClick(s, kap::kModeBarKey);
            QVERIFY2(visible(s, s->def().randomButton), qPrintable(unit));
            look("mode bar");
            if (units % 2 == 1) {
                // every other unit in a mode chosen by keys: Tab from the
                // random mode onto a mode, Enter
                auto scoredMode = [&](const QWidget* w) {
                    for (int m : s->def().shownModes)
                        if (w->objectName() == QString("Command16(%1)").arg(m)) return !s->def().isUnscored(m);
                    return false;
                };
                for (int i = 0; i < 40 && !scoredMode(QApplication::focusWidget()); ++i)
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QVERIFY2(QApplication::focusWidget()->objectName().startsWith("Command16("), qPrintable(unit));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                QVERIFY2(s->state().modeFixed, qPrintable(unit));
                look("mode chosen");
            }
            s->setFocus(Qt::OtherFocusReason);
            // a question to answer (a names card of the prisms is uncovered and passed)
            QTest::keyClick(s, Qt::Key_Return);
            for (int i = 0; i < 20 && s->unscoredQuestion(); ++i) {
                QTest::keyClick(s, Qt::Key_Space);
                look("names card");
                QTest::keyClick(s, Qt::Key_Return);
            }
            QVERIFY2(s->questionOpen(), qPrintable(unit));
            look("question");
            if (dynamic_cast<kap::CellEntryWidgets*>(&s->entry())) {
                typeCells(s);
            } else if (auto* m = dynamic_cast<kap::MarkEntry*>(&s->entry())) {
                const QStringList& names = m->setup().groups[size_t(m->group())].controls;
                for (int c : s->state().question.expectedChoices) {
                    for (int i = 0; i < 2 * (names.size() + s->tabButtons().size()) + 2 && m->focus() != c; ++i) {
                        QWidget* f = QApplication::focusWidget();
                        QTest::keyClick(f && f->window() == s ? f : s, Qt::Key_Tab);
                        look("moving to a choice");
                    }
                    QVERIFY2(m->focus() == c, qPrintable(unit + " choice " + names.value(c)));
                    QTest::keyClick(s, Qt::Key_Space);
                }
            } else {
                for (QChar k : padKeys(*s)) QTest::keyClick(s, k.toLatin1());
            }
            look("answered");
            // the arrows and Tab over the answer given change nothing a
            // screen reader is told but where the keyboard is
            const QStringList shape = treeShape(s);
            const std::pair<Qt::Key, Qt::KeyboardModifiers> moves[] = {
                {Qt::Key_Right, {}}, {Qt::Key_Down, {}}, {Qt::Key_Left, {}}, {Qt::Key_Up, {}},
                {Qt::Key_Tab, {}},   {Qt::Key_Tab, {}},  {Qt::Key_Tab, Qt::ShiftModifier}};
            for (const auto& [key, modifiers] : moves) {
                QWidget* f = QApplication::focusWidget();
                QTest::keyClick(f && f->window() == s ? f : s, key, modifiers);
                const QString step = QString("key %1 over the answer").arg(QKeySequence(key | modifiers).toString());
                look(step);
                const QStringList now = treeShape(s);
                for (qsizetype i = 0; i < std::max(now.size(), shape.size()); ++i)
                    if (now.value(i) != shape.value(i)) {
                        faults << unit + " " + step + " changed " + shape.value(i) + " into " + now.value(i);
                        break;
                    }
            }
            s->setFocus(Qt::OtherFocusReason);
            const int slot = s->state().CurrentMode + 1;
            const auto& stats = t.app->state().statsOfForm(form);
            const int before = stats.Corrects[size_t(slot)];
            g_events.clear();
            QTest::keyClick(s, Qt::Key_Return);
            QVERIFY2(textOf(s, "Text2") == "○", qPrintable(unit + " " + textOf(s, "Text2")));
            QVERIFY2(g_events.contains(eventOf(QAccessible::Alert, "Text2")), qPrintable(unit));
            QCOMPARE(accessibleOf(s, "Text2")->text(QAccessible::Name), QString("正解"));
            QCOMPARE(int(stats.Corrects[size_t(slot)]), before + 1);
            look("right");
            // Tab round after the right answer
            for (int i = 0; i < s->tabButtons().size() + 2; ++i) {
                QWidget* f = QApplication::focusWidget();
                QTest::keyClick(f && f->window() == s ? f : s, Qt::Key_Tab);
                look("Tab after the right answer");
            }
            QWidget* f = QApplication::focusWidget();
            QTest::keyClick(f && f->window() == s ? f : s, kap::kScoreGridKey);
            QVERIFY2(!visible(s, "Picture1"), qPrintable(unit));
            look("score grid");
            ++units;
        }
        QCOMPARE(units, 16);
        faults.removeDuplicates();
        for (const QString& f : faults) qWarning("%s", qPrintable(f));
        QVERIFY2(faults.isEmpty(), qPrintable(QString("%1 faults").arg(faults.size())));
    }
};

QTEST_MAIN(TestKeysAlone)
#include "test_keys_alone.moc"
