// What a pupil reads and presses beyond the screens' own controls: the
// message boxes (Japanese buttons, the rating in a large Gothic text), a long
// entry shown whole in the answer box, and the clickable pictures as buttons
// for assistive technology.
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <functional>

#include "app/MessageBoxes.h"
#include "drill/DrillScreen.h"
#include "drill/Layout.h"
#include "drill/Widgets.h"
#include "support/TestApp.h"
#include "support/UnitScreen.h"

using namespace kaptest;

namespace {

void maybeSave(QWidget* w, const QString& name) {
    const QString dir = qEnvironmentVariable("KAP_SHOT_DIR");
    if (!dir.isEmpty()) w->grab().save(dir + "/" + name + ".png");
}

// A button's text as it is read on the screen (the mnemonic mark is not drawn).
QString shown(QAbstractButton* b) { return b ? QString(b->text()).remove('&') : QString("(no button)"); }

// What a message box showed while it was up.
struct SeenBox {
    bool seen = false;
    bool modal = false;
    QString title, text, family;
    int textPx = 0;
    QStringList buttons; // as read, left to right
};

// Reads the message box that `show` puts up and closes it with the button
// whose text starts with `answer`.
SeenBox whileShown(const std::function<void()>& show, const QString& answer, const QString& shot = {}) {
    SeenBox seen;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        seen.seen = true;
        seen.modal = box->isModal();
        seen.title = box->windowTitle();
        seen.text = box->text();
        if (auto* label = box->findChild<QLabel*>("qt_msgbox_label")) {
            seen.textPx = label->font().pixelSize();
            seen.family = QFontInfo(label->font()).family();
        }
        QList<QAbstractButton*> buttons = box->buttons();
        std::sort(buttons.begin(), buttons.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
        for (auto* b : buttons) seen.buttons << shown(b);
        if (!shot.isEmpty()) maybeSave(box, shot);
        for (auto* b : buttons)
            if (shown(b).startsWith(answer)) b->click();
        if (box->isVisible()) box->reject();
    });
    show();
    return seen;
}

} // namespace

class TestLookAndAccess : public QObject {
    Q_OBJECT

    std::unique_ptr<TestApp> t;
    QTranslator* japanese = nullptr;

    kap::DrillScreen* openSpeed(int mode) {
        t->app->state().ResolutionMode = int16_t(mode);
        t->rng->push({1, 1}); // the two character-frame draws of the opening
        t->app->openUnit(12);
        return qobject_cast<kap::DrillScreen*>(t->current());
    }

private Q_SLOTS:
    void init() {
        t = std::make_unique<TestApp>();
        t->app->state().RecordMode = 1;
    }
    void cleanup() {
        t.reset();
        if (japanese) {
            QCoreApplication::removeTranslator(japanese);
            delete japanese;
            japanese = nullptr;
        }
    }

    // With Qt's Japanese translation (as the program loads it) and, on a
    // machine without it, with the texts the boxes set themselves.
    void buttonTexts_data() {
        QTest::addColumn<bool>("translation");
        QTest::newRow("Qt translation") << true;
        QTest::newRow("without it") << false;
    }
    void buttonTexts() {
        QFETCH(bool, translation);
        if (translation) {
            japanese = kap::installQtJapanese();
            if (!japanese) QSKIP("qtbase_ja.qm is not installed (package qt6-translations-l10n)");
        }
        std::unique_ptr<QMessageBox> ask(
            kap::makeMessageBox(nullptr, "t", "データを消去しますか？", QMessageBox::Yes | QMessageBox::No, 1.0));
        QCOMPARE(shown(ask->button(QMessageBox::Yes)), QString("はい(Y)"));
        QCOMPARE(shown(ask->button(QMessageBox::No)), QString("いいえ(N)"));
        std::unique_ptr<QMessageBox> ok(kap::makeMessageBox(nullptr, "t", "x", QMessageBox::Ok, 1.0));
        QCOMPARE(shown(ok->button(QMessageBox::Ok)), QString("OK"));
    }

    // The delete question on the records screen, as the program asks it.
    void deleteQuestionAsShown() {
        japanese = kap::installQtJapanese();
        t->app->useMessageBoxes();
        t->app->showRecords();
        QWidget* records = t->current();
        bool yes = false;
        const SeenBox box = whileShown(
            [&] { yes = t->app->askYesNo(records, "カペロン算数　小学６年生　Ver.3.10", "データを消去しますか？"); },
            "いいえ", "message-delete");
        QVERIFY(box.seen);
        QVERIFY(box.modal);
        QCOMPARE(box.title, QString("カペロン算数　小学６年生　Ver.3.10"));
        QCOMPARE(box.text, QString("データを消去しますか？"));
        QCOMPARE(box.buttons, (QStringList{"はい(Y)", "いいえ(N)"}));
        QVERIFY(!yes);
        // the records screen is never enlarged, and neither is its question
        t->app->state().ResolutionMode = 2;
        const SeenBox again = whileShown([&] { yes = t->app->askYesNo(records, "t", "データを消去しますか？"); }, "はい");
        QVERIFY(yes);
        QCOMPARE(again.textPx, kap::pointsToPx(kap::kMessageTextPt, 1.0));
    }

    // A set of ten questions on the speed unit: the rating comes up at the
    // eleventh start press, in the Gothic font at the layout's size.
    void ratingAsShown_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("px");
        QTest::newRow("800x600") << 1 << 24;   // 18 pt
        QTest::newRow("1024x768") << 2 << 30;  // 18 pt × 1.25
    }
    void ratingAsShown() {
        QFETCH(int, mode);
        QFETCH(int, px);
        japanese = kap::installQtJapanese();
        t->app->useMessageBoxes();
        t->app->state().QuestionCountOption = 1;
        kap::DrillScreen* s = openSpeed(mode);
        QVERIFY(s);
        QVERIFY(click(s, "Command16(0)"));
        for (int i = 0; i < 10; ++i) {
            t->rng->push({6, 20}); // the answer is 20
            QVERIFY(click(s, "Command1"));
            typeOnPad(s, i < 2 ? "21" : "20"); // two wrong first: 80 points
            QVERIFY(click(s, "Command13"));
            if (i < 2) {
                typeOnPad(s, "20");
                QVERIFY(click(s, "Command13"));
            }
        }
        t->rng->push({6, 20});
        const SeenBox box = whileShown([&] { QVERIFY(click(s, "Command1")); }, "OK",
                                       QString("message-rating-%1").arg(mode));
        QVERIFY(box.seen);
        QVERIFY(box.modal);
        QCOMPARE(box.title, QString("カペロン算数　小学６年生　Ver.3.10"));
        QCOMPARE(box.text, QString("あといっぽ！　80点です"));
        QCOMPARE(box.buttons, QStringList{"OK"});
        QCOMPARE(box.textPx, px);
        QCOMPARE(box.family, QString("IPAGothic"));
        QCOMPARE(s->windowTitle(), QString("速さ　　11問目　　　　")); // the next question came after OK
    }

    // 1234.567 is the longest entry the pad takes: it shows whole.
    void longEntryShowsWhole_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("shrunk");
        for (int mode : {1, 2}) {
            QTest::addRow("%d: 1234.567", mode) << mode << "1234.567" << true;
            QTest::addRow("%d: 9999.999", mode) << mode << "9999.999" << true;
            QTest::addRow("%d: 12.5", mode) << mode << "12.5" << false;
        }
    }
    void longEntryShowsWhole() {
        QFETCH(int, mode);
        QFETCH(QString, entry);
        QFETCH(bool, shrunk);
        kap::DrillScreen* s = openSpeed(mode);
        QVERIFY(s);
        QVERIFY(click(s, "Command16(0)"));
        t->rng->push({6, 20});
        QVERIFY(click(s, "Command1"));
        typeOnPad(s, entry);
        auto* box = qobject_cast<kap::KFitLabel*>(find(s, "Label4"));
        QVERIFY(box);
        QCOMPARE(box->text(), entry);
        // the box keeps its place, size and designed font
        const QRect place = kap::LayoutBuilder(nullptr, mode == 2 ? 1.25 : 1.0, {})
                                .pixelRect(kap::makeControl("Label4", kap::CtlKind::Label, 4320, 4560, 1575, 615));
        QCOMPARE(box->geometry(), place);
        QCOMPARE(box->font().pixelSize(), kap::pointsToPx(29.25, mode == 2 ? 1.25 : 1.0));
        const QFont f = box->shownFont();
        QCOMPARE(f.pixelSize() < box->font().pixelSize(), shrunk);
        QVERIFY(QFontMetrics(f).horizontalAdvance(entry) <= box->contentsRect().width());
        // on the screen: ink inside the box, not on its frame's inner column,
        // and the first and last characters are drawn (ink near both ends)
        const QImage img = box->grab().toImage();
        auto inkInColumns = [&](int from, int to) {
            for (int x = from; x < to; ++x)
                for (int y = 2; y < img.height() - 2; ++y)
                    if (img.pixelColor(x, y).lightness() < 100) return true;
            return false;
        };
        QVERIFY(!inkInColumns(1, 2));
        QVERIFY(!inkInColumns(img.width() - 2, img.width() - 1));
        if (shrunk) {
            const int quarter = img.width() / 4;
            QVERIFY(inkInColumns(2, quarter / 2 + 4));
            QVERIFY(inkInColumns(img.width() - quarter / 2 - 4, img.width() - 2));
        }
        maybeSave(s, QString("answer-box-%1-%2").arg(mode).arg(entry));
    }

    // The menu and usage pictures are buttons to assistive technology,
    // named by their meaning, and their press action works like a click.
    void picturesArePressable_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("meaning");
        QTest::addColumn<QString>("opens");
        QTest::newRow("menu") << "Image10" << "メニュー" << "Form2";
        QTest::newRow("usage") << "Image11" << "使い方" << "Form13";
    }
    void picturesArePressable() {
        QFETCH(QString, name);
        QFETCH(QString, meaning);
        QFETCH(QString, opens);
        kap::DrillScreen* s = openSpeed(1);
        QVERIFY(s);
        QWidget* picture = find(s, name);
        QVERIFY(picture);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(picture);
        QVERIFY(a);
        QCOMPARE(a->role(), QAccessible::Button);
        QCOMPARE(a->text(QAccessible::Name), meaning);
        QAccessibleActionInterface* act = a->actionInterface();
        QVERIFY(act);
        QVERIFY(act->actionNames().contains(QAccessibleActionInterface::pressAction()));
        act->doAction(QAccessibleActionInterface::pressAction());
        QCoreApplication::processEvents();
        QVERIFY(t->current());
        QCOMPARE(t->current()->objectName(), opens);
    }
};

QTEST_MAIN(TestLookAndAccess)
#include "test_look_and_access.moc"
