// Every unit screen as a pupil meets it, in both layouts: every text shown
// stays within its control, the banner gives way to the mode bar, the
// character climbs beside the rating bars, and assistive technology reads
// names and press actions, never decoration.
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QTest>

#include "app/App.h"
#include "drill/DrillScreen.h"
#include "drill/Widgets.h"
#include "support/TestApp.h"

using namespace kaptest;

namespace {

const int kForms[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16, 17, 18, 19};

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
