// The usage explanation: titles, the text of the topic, the way back to the
// records screen or to the unit screen as it was, missing files, colour
// schemes and the 1024×768 layout.
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <fstream>

#include "../support/Catalogue.h"
#include "core/Codec.h"
#include "core/HelpText.h"
#include "drill/DrillScreen.h"
#include "drill/Layout.h"
#include "menu/UsageScreen.h"
#include "support/TestApp.h"

using namespace kaptest;

namespace {

// the records screen's and every unit's
const std::vector<int> kTopics = [] {
    // Topic 1 belongs to the records screen; the rest are the unit forms in catalogue order.
    std::vector<int> v = {1};
    for (int form : kaptest::forms()) v.push_back(form);
    return v;
}();

// Writes a usage text the way the program's files are stored: CP932, CR LF.
void writeHelp(const kap::Workdir& wd, int topic, const std::string& utf8Lf) {
    // Inserts a CR before each LF, so "上\n下" becomes "上\r\n下". The test strings must therefore
    // contain bare LFs only.
    std::string crlf;
    for (char c : utf8Lf) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    // The conversion fails when a character has no CP932 encoding. That failure is recorded before
    // anything is written.
    const auto bytes = kap::toCp932(crlf);
    QVERIFY(bytes);
    // Binary mode stops the stream from translating line ends. trunc replaces the installed file
    // for this test's work directory.
    std::ofstream out(wd.se6a() / ("he6a" + std::to_string(topic) + ".txt"), std::ios::binary | std::ios::trunc);
    out << *bytes;
    QVERIFY(out.good());
}

void maybeSave(QWidget* w, const QString& name) {
    // Screenshots are written only when KAP_SHOT_DIR is set, as <name>.png in that directory.
    const QString dir = qEnvironmentVariable("KAP_SHOT_DIR");
    if (!dir.isEmpty()) w->grab().save(dir + "/" + name + ".png");
}

} // namespace

// init and cleanup give each test its own TestApp, so no state carries over between tests.
class TestUsage : public QObject {
    Q_OBJECT

    std::unique_ptr<TestApp> t;

    // The speed unit in the middle of a question: "4" typed, not checked.
    kap::DrillScreen* unitWithEntry() {
        // The first queued draw is used when the screen opens. The second is used for a mode-3
        // question whose answer, 200 / 50 = 4, is typed but not checked.
        t->rng->push({1, 1});
        t->app->openUnit(12);
        auto* s = qobject_cast<kap::DrillScreen*>(t->current());
        // Each failing step returns nullptr, so the caller's QVERIFY(s) reports it rather than
        // crashing.
        if (!s) return nullptr;
        if (!click(s, "Command16(3)")) return nullptr;
        t->rng->push({1, 50, 4});
        if (!click(s, "Command1") || !click(s, "Command4(4)")) return nullptr;
        return s;
    }

    QWidget* help(int topic) {
        t->app->showHelp(topic);
        QWidget* h = t->current();
        // The screen is returned only when it is the usage screen Form13; anything else counts as
        // a failure.
        return h && h->objectName() == "Form13" ? h : nullptr;
    }

private Q_SLOTS:
    void init() {
        t = std::make_unique<TestApp>();
        t->app->state().RecordMode = 1;
    }
    void cleanup() { t.reset(); }

    void fromRecordsAndBackToFreshRecords() {
        t->app->showRecords();
        QPointer<QWidget> records = t->current();
        QVERIFY(records);
        QCOMPARE(records->objectName(), QString("Form1"));
        // A dynamic property marks this instance. Its absence later proves that the records screen
        // was built again rather than reshown.
        records->setProperty("seenBefore", true);
        // This falls back to opening topic 1 directly when the records screen has no Command19.
        if (find(records, "Command19")) {
            QVERIFY(click(records, "Command19"));
        } else {
            qInfo("the records screen has no explanation button yet; opening topic 1 directly");
            t->app->showHelp(1);
        }
        QWidget* h = t->current();
        QVERIFY(h);
        QCOMPARE(h->objectName(), QString("Form13"));
        QCOMPARE(h->windowTitle(), QString("使い方の　説明"));
        QCOMPARE(t->app->state().HelpTopic, int16_t(1));
        QCOMPARE(textOf(h, "Label2"), QString("成績データについて"));
        const QString text = textOf(h, "Label1");
        // The shown text always begins with a line break before the first line of the file.
        QVERIFY(text.startsWith("\n"));
        QVERIFY(text.contains("成績"));
        // the teacher's class table is explained too
        QVERIFY(text.contains("\n■「クラスの成績」（先生用）：全員の成績を表で見られます。"));
        QVERIFY(!text.contains(kap::UsageScreen::notFoundText()));
        QCOMPARE(textOf(h, "Command1"), QString("戻る"));
        // Deferred deletions are flushed so the QPointer turns null if the records screen called
        // deleteLater.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!records); // the records screen closed itself

        QVERIFY(click(h, "Command1"));
        QWidget* again = t->current();
        QVERIFY(again);
        QCOMPARE(again->objectName(), QString("Form1"));
        // This is a newly built widget, so the marker property set before is absent.
        QVERIFY(!again->property("seenBefore").isValid()); // opened anew
        QVERIFY(again->isVisible());
        QVERIFY(!h->isVisible());
    }

    void fromUnitAndBackToTheSameQuestion() {
        kap::DrillScreen* s = unitWithEntry();
        QVERIFY(s);
        QPointer<kap::DrillScreen> unit = s;
        const QString question = textOf(s, "Label6");
        QCOMPARE(question, QString("　時速50ｋｍで走る自動車が200ｋｍ進むのにかかる時間は何時間でしょう。 "));
        QCOMPARE(textOf(s, "Label4"), QString("4"));
        QVERIFY(visible(s, "Command13"));

        // The unit screen is hidden, not closed, while the help for its topic is shown.
        s->helpPictureClick();
        QWidget* h = t->current();
        QVERIFY(h);
        QCOMPARE(h->objectName(), QString("Form13"));
        QVERIFY(!s->isVisible());
        QCOMPARE(textOf(h, "Label2"), QString("速さ"));
        QVERIFY(textOf(h, "Label1").startsWith("\n"));
        QVERIFY(!textOf(h, "Label1").contains(kap::UsageScreen::notFoundText()));

        QVERIFY(click(h, "Command1"));
        // Flushing deferred deletes before checking the QPointer proves the unit screen was never
        // scheduled for deletion.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(unit); // not deleted while the help was shown
        QCOMPARE(t->current(), static_cast<QWidget*>(s));
        QVERIFY(s->isVisible());
        QCOMPARE(s->objectName(), QString("Form12"));
        QCOMPARE(textOf(s, "Label6"), question);
        QCOMPARE(textOf(s, "Label4"), QString("4"));
        QVERIFY(visible(s, "Command13"));
        // The kept entry "4" still checks as right after the round trip.
        QVERIFY(click(s, "Command13"));
        QCOMPARE(textOf(s, "Text2"), QString("○"));
        // The help round trip opens no second MIDI session and closes none.
        QCOMPARE(t->midi->opens, 1);
        QCOMPARE(t->midi->closes, 0);
    }

    void closingByTheFrameGoesBack() {
        kap::DrillScreen* s = unitWithEntry();
        QVERIFY(s);
        s->helpPictureClick();
        QWidget* h = t->current();
        QVERIFY(h && h->objectName() == "Form13");
        // close() returns false because the close is refused. The way back runs later from the
        // event loop, which QTRY_COMPARE waits for.
        QVERIFY(!h->close()); // the window stays until the way back has run
        QCOMPARE(t->current(), h);
        QTRY_COMPARE(t->current(), static_cast<QWidget*>(s));
        QVERIFY(s->isVisible());
        QCOMPARE(textOf(s, "Label4"), QString("4"));
        QCOMPARE(t->midi->closes, 0);
    }

    // A second press of "戻る" (or a close after it) must not open the
    // records screen over the unit screen that came back.
    void backRunsOnce() {
        kap::DrillScreen* s = unitWithEntry();
        QVERIFY(s);
        s->helpPictureClick();
        auto* h = qobject_cast<kap::UsageScreen*>(t->current());
        QVERIFY(h);
        // Two back() calls and a close must leave the unit screen current. Only the first return
        // may run.
        h->back();
        h->back();
        h->close();
        QCoreApplication::processEvents();
        QCOMPARE(t->current(), static_cast<QWidget*>(s));
    }

    // The rules shown here: each line is preceded by "\n", and an ASCII comma starts a new line
    // while 「、」 does not. Quotes keep a comma and are removed. Leading ASCII spaces are dropped
    // but a full-width space stays. Empty lines stay, a final line end adds nothing, and a last
    // line without one is still shown.
    void textOfTheFile_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("shown");
        QTest::newRow("three lines") << "はじめの行です。\nつぎの行です。\nさいごの行です。\n"
                                     << "\nはじめの行です。\nつぎの行です。\nさいごの行です。";
        QTest::newRow("ascii comma splits") << "道のり,時間\n" << "\n道のり\n時間";
        QTest::newRow("japanese comma does not") << "道のり、速さ、時間\n" << "\n道のり、速さ、時間";
        QTest::newRow("quoted comma stays") << "\"速さ,時間\"\nつぎ\n" << "\n速さ,時間\nつぎ";
        QTest::newRow("leading spaces dropped") << "  字下げ\n　全角は残る\n" << "\n字下げ\n　全角は残る";
        QTest::newRow("empty line kept") << "上\n\n下\n" << "\n上\n\n下";
        QTest::newRow("no last line end") << "一行だけ" << "\n一行だけ";
    }
    void textOfTheFile() {
        QFETCH(QString, file);
        QFETCH(QString, shown);
        // The file is written as CP932 with CR LF, so the reading and conversion are tested too,
        // not just the splitting.
        writeHelp(t->workdir(), 12, file.toStdString());
        QWidget* h = help(12);
        QVERIFY(h);
        QCOMPARE(textOf(h, "Label1"), shown);
        QCOMPARE(find(h, "Label1")->accessibleName(), shown);
        // Spaces in the data tag become dashes for the screenshot file name.
        maybeSave(h, "usage-file-" + QString(QTest::currentDataTag()).replace(' ', '-'));
    }

    void missingOrUnreadableFile_data() {
        QTest::addColumn<bool>("directory");
        QTest::newRow("missing") << false;
        QTest::newRow("a folder in its place") << true;
    }
    void missingOrUnreadableFile() {
        QFETCH(bool, directory);
        const auto file = t->workdir().se6a() / "he6a12.txt";
        // The file is removed first so that create_directory can put a folder at the same path.
        // Reading it then fails.
        std::filesystem::remove(file);
        if (directory) std::filesystem::create_directory(file);
        kap::DrillScreen* s = unitWithEntry();
        QVERIFY(s);
        s->helpPictureClick();
        QWidget* h = t->current();
        QVERIFY(h && h->objectName() == "Form13");
        QCOMPARE(textOf(h, "Label2"), QString("速さ"));
        // The message is framed by line breaks, with the relative path of the file in full-width
        // parentheses.
        QCOMPARE(textOf(h, "Label1"), "\n" + kap::UsageScreen::notFoundText() + "\n（se6a/he6a12.txt）");
        QCOMPARE(kap::UsageScreen::notFoundText(), QString("説明の文章が見つかりませんでした。"));
        maybeSave(h, directory ? "usage-unreadable" : "usage-missing");
        QVERIFY(click(h, "Command1"));
        QCOMPARE(t->current(), static_cast<QWidget*>(s));
        QCOMPARE(textOf(s, "Label4"), QString("4"));
    }

    void aHugeTextShowsWhatFits() {
        // 16 MB of one line repeated, then a last line that does not fit
        const std::string line = *kap::toCp932("速さは、道のりを時間でわります。") + "\r\n";
        std::string bytes;
        bytes.reserve(16u << 20);
        while (bytes.size() < 16u << 20) bytes += line;
        bytes += "END\r\n";
        {
            std::ofstream out(t->workdir().se6a() / "he6a12.txt", std::ios::binary | std::ios::trunc);
            out << bytes;
        }
        QWidget* h = help(12);
        QVERIFY(h);
        // Integer division keeps whole lines only. A line cut by kMaxHelpBytes is dropped
        // entirely, and END is never shown.
        const size_t lines = kap::kMaxHelpBytes / line.size();
        QString shown;
        for (size_t i = 0; i < lines; ++i) shown += "\n速さは、道のりを時間でわります。";
        QCOMPARE(textOf(h, "Label1"), shown);
        QVERIFY(click(h, "Command1"));
    }

    void titles_data() {
        QTest::addColumn<int>("topic");
        QTest::addColumn<QString>("title");
        const char* titles[] = {"成績データについて", "体積", "展開図の平行・垂直", "立方体", "角柱・円柱",
                                "倍数・約数", "約分・通分・逆数", "分数のたし算・ひき算", "比",
                                "分数のかけ算・わり算", "速さ", "全体を１と考える", "平均", "変わり方の表",
                                "比例", "単位量あたりの大小", "商と積の見積もり"};
        // Titles are taken in kTopics order. Topics beyond the written list take their catalogue
        // title.
        int i = 0;
        // today's written out, a unit added since by its catalogue title
        for (int topic : kTopics)
            QTest::addRow("%d", topic) << topic
                                       << (i < int(std::size(titles)) ? QString(titles[i++])
                                                                       : QString::fromUtf8(kap::unitInfo(topic)->title));
        // topics without a title keep the design caption
        for (int topic : {0, 2, 13, 90}) QTest::addRow("%d", topic) << topic << QString("使い方の　説明");
    }
    void titles() {
        QFETCH(int, topic);
        QFETCH(QString, title);
        QWidget* h = help(topic);
        QVERIFY(h);
        QCOMPARE(textOf(h, "Label2"), title);
        QCOMPARE(find(h, "Label2")->accessibleName(), title);
        // Only topics in kTopics have an installed file; every other topic shows the not-found
        // message.
        const bool hasFile = std::find(std::begin(kTopics), std::end(kTopics), topic) != std::end(kTopics);
        QCOMPARE(textOf(h, "Label1").contains(kap::UsageScreen::notFoundText()), !hasFile);
        // Help opened directly has no unit screen behind it, so going back leads to the records
        // screen.
        QVERIFY(click(h, "Command1")); // no unit behind: the records screen
        QCOMPARE(t->current()->objectName(), QString("Form1"));
    }

    void colourScheme_data() {
        QTest::addColumn<int>("scheme");
        QTest::addColumn<uint>("colour");
        const kap::Colour table[] = {kap::rgb(96, 128, 128),  kap::rgb(100, 100, 115), kap::rgb(100, 85, 100),
                                     kap::rgb(150, 170, 170), kap::rgb(155, 155, 170), kap::rgb(185, 170, 155),
                                     kap::rgb(175, 190, 175), kap::rgb(160, 170, 180), kap::rgb(185, 160, 170)};
        // Schemes 0 to 8 index the table. Any other value, including 9 and -1, falls back to
        // 0x00A0A040.
        for (int i = 0; i < 9; ++i) QTest::addRow("%d", i) << i << uint(table[i]);
        QTest::newRow("other") << 9 << uint(0x00A0A040);
        QTest::newRow("negative") << -1 << uint(0x00A0A040);
    }
    void colourScheme() {
        QFETCH(int, scheme);
        QFETCH(uint, colour);
        t->app->state().ColourScheme = int16_t(scheme);
        QWidget* h = help(1);
        QVERIFY(h);
        const QImage img = h->grab().toImage();
        const QColor want = kap::toQColor(colour);
        // Three points near the edges, clear of the panels, must show the scheme's background
        // colour.
        for (QPoint p : {QPoint(5, 5), QPoint(h->width() - 5, 30), QPoint(10, h->height() - 5)})
            QCOMPARE(img.pixelColor(p), want);
        // the panels keep their own grey and the button its yellow
        QCOMPARE(img.pixelColor(find(h, "Label1")->geometry().center()).rgb() & 0xFFFFFF, 0xE0E0E0u);
        QCOMPARE(kap::backColour(find(h, "Command1")), kap::Colour(0x0050F0F0));
    }

    void layoutSizes_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QSize>("form");
        QTest::addColumn<QRect>("label2");
        QTest::addColumn<QRect>("label1");
        QTest::addColumn<QRect>("command1");
        QTest::addColumn<double>("pt2");
        QTest::addColumn<double>("pt1");
        QTest::addColumn<double>("ptButton");
        // command1 stands above the text at 10320, 180 twips, level with the title
        QTest::newRow("800x600") << 1 << QSize(805, 562) << QRect(24, 16, 337, 33) << QRect(24, 56, 761, 473)
                                 << QRect(688, 12, 97, 41) << 20.25 << 11.25 << 14.25;
        QTest::newRow("1024x768") << 2 << QSize(1006, 703) << QRect(30, 20, 421, 41) << QRect(30, 70, 951, 591)
                                  << QRect(860, 15, 121, 51) << 25.3125 << 14.0625 << 17.8125;
    }
    void layoutSizes() {
        QFETCH(int, mode);
        t->app->state().ResolutionMode = int16_t(mode);
        QWidget* h = help(12);
        QVERIFY(h);
        QTEST(h->size(), "form");
        QTEST(find(h, "Label2")->geometry(), "label2");
        QTEST(find(h, "Label1")->geometry(), "label1");
        QTEST(find(h, "Command1")->geometry(), "command1");
        QTEST(kap::fontPoints(find(h, "Label2")), "pt2");
        QTEST(kap::fontPoints(find(h, "Label1")), "pt1");
        QTEST(kap::fontPoints(find(h, "Command1")), "ptButton");
        // The pixel size of the text must equal 11.25 pt converted at the layout's factor.
        QCOMPARE(find(h, "Label1")->font().pixelSize(), kap::pointsToPx(11.25, mode == 2 ? 1.25 : 1.0));
        QVERIFY(find(h, "Label1")->font().bold());
        QCOMPARE(kap::foreColour(find(h, "Label2")), kap::Colour(0x00FF0000));
        // "戻る" is whole inside the window and covers neither the text nor the title
        const QRect button = find(h, "Command1")->geometry();
        QVERIFY(QRect(QPoint(0, 0), h->size()).contains(button));
        QVERIFY(!button.intersects(find(h, "Label1")->geometry()));
        QVERIFY(!button.intersects(find(h, "Label2")->geometry()));
        // and what is on the screen agrees: the text panel's grey reaches
        // all four of its corners, the button's yellow fills its middle
        const QImage img = h->grab().toImage();
        const QRect panel = find(h, "Label1")->geometry();
        // QRect's right and bottom edges are inclusive, so every corner sampled lies inside the
        // panel.
        for (QPoint p : {panel.topLeft(), panel.topRight(), panel.bottomLeft(), panel.bottomRight()})
            QCOMPARE(img.pixelColor(p).rgb() & 0xFFFFFF, 0xE0E0E0u);
        // The sample is taken a third of the button's height below its centre.
        QCOMPARE(img.pixelColor(button.center() + QPoint(0, button.height() / 3)), kap::toQColor(0x0050F0F0));
        maybeSave(h, QString("usage-layout-%1").arg(mode));
    }

    // Every one of our texts fits in Label1 at its size, in both layouts.
    void everyTextFits_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("topic");
        for (int mode : {1, 2})
            for (int topic : kTopics) QTest::addRow("mode %d topic %d", mode, topic) << mode << topic;
    }
    void everyTextFits() {
        QFETCH(int, mode);
        QFETCH(int, topic);
        t->app->state().ResolutionMode = int16_t(mode);
        QWidget* h = help(topic);
        QVERIFY(h);
        auto* label = qobject_cast<QLabel*>(find(h, "Label1"));
        QVERIFY(label);
        QVERIFY(!label->text().contains(kap::UsageScreen::notFoundText()));
        // This is the height the label needs at its own width. If it exceeded the label's height,
        // the text would be cut off.
        const int needed = label->heightForWidth(label->width());
        QVERIFY2(needed <= label->height(), qPrintable(QString("needs %1 px of %2").arg(needed).arg(label->height())));
        maybeSave(h, QString("usage-%1-%2").arg(mode).arg(topic));
    }
};

// This generates main(), which runs every private slot of TestUsage.
QTEST_MAIN(TestUsage)
#include "test_usage.moc"
