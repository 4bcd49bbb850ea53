// A school's file server that stops answering while a pupil learns: going
// back to the menu must not freeze the window. Run by the Samba test
// (tests/cli/samba_share.sh) with a working folder on the share and the
// server's process, which it stops and lets go on; skipped otherwise.
//   KAP_SHARE_WORKDIR  the working folder on the share
//   KAP_SERVER_PIDS    the file server's processes (the server and the
//                      ones serving each client's connection)
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <filesystem>
#include <thread>
#include <fstream>

#include "app/App.h"
#include "core/RecordFile.h"
#include "drill/DrillScreen.h"
#include "support/TestApp.h"

using namespace kaptest;

class TestHungShare : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aHungServerNeverFreezesTheWindow() {
        const QByteArray share = qgetenv("KAP_SHARE_WORKDIR");
        QList<pid_t> server;
        for (const QByteArray& p : qgetenv("KAP_SERVER_PIDS").split(' '))
            if (p.toInt() > 0) server << pid_t(p.toInt());
        if (share.isEmpty() || server.isEmpty()) QSKIP("run by the Samba test with a share and its server");
        const auto signalServer = [&server](int sig) {
            for (pid_t p : server) ::kill(p, sig);
        };
        const kap::Workdir wd{std::filesystem::path(share.toStdString())};
        auto rng = std::make_unique<kap::ScriptedRandom>();
        kap::ScriptedRandom* r = rng.get();
        kap::App app(wd, std::move(rng), std::make_unique<kap::RecordingMidiOut>());
        QStringList messages;
        app.inform = [&](QWidget*, const QString&, const QString& text) { messages << text; };
        app.askYesNo = [](QWidget*, const QString&, const QString&) { return true; };
        app.quit = [] {};
        QVERIFY(app.prepareWorkdir(TestApp::assetDir()));
        kap::ensureBuiltInRecord(wd, kap::AppState{});
        app.start();
        QWidget* records = app.current();
        QVERIFY(click(records, "Command4"));
        auto* box = qobject_cast<QLineEdit*>(find(records, "Text2"));
        QVERIFY(box);
        box->setText("123");
        QVERIFY(click(records, "Command12"));
        QVERIFY(click(records, "Command7"));
        QCOMPARE(app.current()->objectName(), QString("Form2"));
        const int before = app.state().statsOfForm(12).Attempts[4];

        r->push({1, 1});
        app.openUnit(12);
        auto* d = qobject_cast<kap::DrillScreen*>(app.current());
        QVERIFY(d);
        QVERIFY(click(d, "Command16(3)"));
        r->push({1, 50, 4});
        QVERIFY(click(d, "Command1"));
        QVERIFY(click(d, "Command4(4)"));
        QVERIFY(click(d, "Command13"));

        // the server stops answering; the window's timers must keep running
        signalServer(SIGSTOP);
        // the server comes back after 10 s whatever happens here, so a
        // window that waits for it fails by the time it took, not by hanging
        std::thread back([&signalServer] {
            std::this_thread::sleep_for(std::chrono::seconds(10));
            signalServer(SIGCONT);
        });
        int ticks = 0;
        QTimer beat;
        connect(&beat, &QTimer::timeout, [&] { ++ticks; });
        beat.start(50);
        QElapsedTimer clock;
        clock.start();
        d->menuPictureClick();
        const qint64 took = clock.elapsed();
        QTest::qWait(300);
        const int ticked = ticks;
        signalServer(SIGCONT);
        back.join();
        QVERIFY2(took < 5000, qPrintable(QString("leaving the unit took %1 ms").arg(took)));
        QVERIFY2(ticked >= 10, qPrintable(QString("%1 timer ticks").arg(ticked)));
        QCOMPARE(app.current()->objectName(), QString("Form2"));
        auto* note = app.current()->findChild<QLabel*>("SaveStatus");
        QVERIFY(note && note->isVisible());

        // the server answers again: the counts reach the record
        QVERIFY(app.waitForSave(120000));
        if (app.saveOwed()) {
            r->push({1, 1});
            app.openUnit(12);
            auto* again = qobject_cast<kap::DrillScreen*>(app.current());
            QVERIFY(again);
            again->menuPictureClick();
            QVERIFY(app.waitForSave(120000));
        }
        QVERIFY2(!app.saveOwed(), qPrintable(messages.join(" / ")));
        kap::AppState onDisk;
        kap::loadRecord(wd, "123", onDisk);
        QCOMPARE(int(onDisk.statsOfForm(12).Attempts[4]), before + 1);
    }
};

QTEST_MAIN(TestHungShare)
#include "test_hung_share.moc"
