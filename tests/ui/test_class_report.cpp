// kaperon6 --report csv|pdf: the class table written without a window and
// without a display, read only, from a fixture folder.
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <map>

#include <unistd.h>

#include "support/ClassFixture.h"
#include "support/PdfText.h"

using namespace kaptest;
namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every path below the folder with its bytes and time of change.
std::map<std::string, std::pair<std::string, fs::file_time_type>> snapshot(const fs::path& root) {
    std::map<std::string, std::pair<std::string, fs::file_time_type>> s;
    for (const auto& e : fs::recursive_directory_iterator(root))
        s[fs::relative(e.path(), root).string()] = {e.is_regular_file() ? readAll(e.path()) : "",
                                                     fs::last_write_time(e.path())};
    return s;
}

struct Run {
    int exitCode = -1;
    QByteArray out, err;
};

// The program as a school's script starts it: no display at all.
Run runProgram(const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(v);
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationDirPath() + "/kaperon6", args);
    Run r;
    if (!p.waitForFinished(60000)) return r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

} // namespace

class ClassReportTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    fs::path root() const { return fs::path(dir_.path().toStdString()); }

private Q_SLOTS:
    void initTestCase() { writeClassFixture(kap::Workdir{root()}); }

    void csvGoesToStandardOutputOrAFile() {
        const auto before = snapshot(root());
        const Run r = runProgram({"--report", "csv", "--workdir", dir_.path()});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.err.isEmpty(), r.err.constData());
        const QString text = QString::fromUtf8(r.out.mid(3));
        QVERIFY(r.out.startsWith("\xEF\xBB\xBF"));
        const QStringList lines = text.split("\r\n");
        QCOMPARE(lines.size(), 6); // header, four records, nothing after the last line end
        QVERIFY(lines[0].startsWith("番号,名前,体積：単位 問題数,体積：単位 正解数,体積：単位 正答率,体積：基本 問題数,"));
        QVERIFY(lines[0].endsWith(",合計 問題数,合計 正解数,合計 正答率"));
        const int columns = int(lines[0].count(',')) + 1;
        QVERIFY(lines[1].startsWith("1,あおい,10,7,70,0,0,,4,1,25,"));
        QVERIFY(lines[1].endsWith(",17,11,65"));
        QVERIFY(lines[2].startsWith("2,けんじ,0,0,,20,19,95,"));
        QCOMPARE(lines[3], QString("3,読めません"));
        QVERIFY(lines[4].startsWith("10,さくら,0,0,,"));
        for (int i : {1, 2, 4}) QCOMPARE(int(lines[i].count(',')) + 1, columns);
        QVERIFY(lines[5].isEmpty());

        const fs::path out = fs::path(QDir::tempPath().toStdString()) / ("kap-report-" + std::to_string(::getpid()) + ".csv");
        const Run f = runProgram({"--report=csv", "--workdir", dir_.path(), "--output", QString::fromStdString(out.string())});
        QCOMPARE(f.exitCode, 0);
        QVERIFY(f.out.isEmpty());
        QCOMPARE(QByteArray::fromStdString(readAll(out)), r.out);
        fs::remove(out);
        QVERIFY(snapshot(root()) == before); // no lock, no record written, the temporary left alone
    }

    void pdfHoldsTheTableAndAPageForEveryPupil() {
        const auto before = snapshot(root());
        QTemporaryDir out;
        const QString file = out.filePath("class.pdf");
        const Run r = runProgram({"--report", "pdf", "--workdir", dir_.path(), "--output", file});
        QCOMPARE(r.exitCode, 0);
        const QString text = pdfText(file);
        const QStringList pages = text.split('\f', Qt::SkipEmptyParts);
        QCOMPARE(pages.size(), 1 + 3); // the table, then a page for each readable record
        QVERIFY(pages[0].contains("クラスの成績"));
        QVERIFY(pages[0].contains("作業フォルダー：" + dir_.path()));
        QVERIFY(pages[0].contains(QDate::currentDate().toString("yyyy年M月d日")));
        for (const char* line : {"1 +あおい +57% 14問", "2 +けんじ +95% 20問", "3 +読めません", "10 +さくら"})
            QVERIFY2(pages[0].contains(QRegularExpression(QString::fromUtf8(line))), line);
        QVERIFY(pages[1].contains(QRegularExpression("クラスの成績 +1 +あおい")));
        QVERIFY(pages[1].contains(QRegularExpression("単位 .*70% 10問中7問")));
        QVERIFY(pages[3].contains("さくら"));

        // to standard output: the same document
        const Run s = runProgram({"--report", "pdf", "--workdir", dir_.path()});
        QCOMPARE(s.exitCode, 0);
        QVERIFY(s.out.startsWith("%PDF-"));
        QVERIFY(snapshot(root()) == before);
    }

    // A report never lands in the working folder's own subfolders, however
    // the path is spelled: a record, a picture or a text stays as it was.
    void anOutputInTheWorkingFoldersOwnSubfoldersIsRefused() {
        const auto before = snapshot(root());
        QTemporaryDir elsewhere;
        const QString link = elsewhere.filePath("records");
        QVERIFY(QFile::link(dir_.path() + "/syo6a", link));
        const QString w = dir_.path();
        const QString outputs[] = {w + "/syo6a/36a.txt", w + "/syo6a/16a.txt", w + "/syo6a/class.csv",
                                   w + "/syo6a", w + "/pas6a/kaizoudo.txt", w + "/se6a/class.pdf",
                                   w + "/./pas6a/../syo6a/106a.txt", w + "/SYO6A/36a.txt", link + "/36a.txt"};
        for (const QString& output : outputs) {
            for (const char* kind : {"csv", "pdf"}) {
                const Run r = runProgram({"--report", kind, "--workdir", w, "--output", output});
                QVERIFY2(r.exitCode == 1, qPrintable(output));
                QVERIFY2(r.err.startsWith("kaperon6: will not write the report to "), r.err.constData());
                QVERIFY(r.err.contains("syo6a, pas6a and se6a"));
                QVERIFY(r.out.isEmpty());
            }
        }
        QVERIFY(snapshot(root()) == before);
        // beside them, in the working folder itself, it is written
        const Run ok = runProgram({"--report", "csv", "--workdir", w, "--output", w + "/class.csv"});
        QCOMPARE(ok.exitCode, 0);
        QVERIFY(QFile::remove(w + "/class.csv"));
        QVERIFY(snapshot(root()) == before);
    }

    void aFolderWithoutRecordsIsRefused() {
        QTemporaryDir empty;
        const Run r = runProgram({"--report", "csv", "--workdir", empty.path()});
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.err.startsWith("kaperon6: no pupil records in"));
        QVERIFY(r.out.isEmpty());
        QVERIFY(fs::is_empty(fs::path(empty.path().toStdString())));
    }
};

QTEST_GUILESS_MAIN(ClassReportTest)
#include "test_class_report.moc"
