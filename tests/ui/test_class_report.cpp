// kaperon6 --report csv|pdf: the class table written without a window and
// without a display, read only, from a fixture folder.
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QMap>
#include <QFile>
#include <QRegularExpression>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QImage>
#include <QXmlStreamReader>
#include <filesystem>
#include <fstream>
#include <map>

#include <grp.h>
#include <unistd.h>

#include "class/ClassCatalogue.h"
#include "class/ClassModel.h"
#include "core/ClassTable.h"
#include "core/TeacherAccess.h"
#include "support/ClassFixture.h"
#include "support/PdfText.h"
#include "units/Units.h"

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

// The program as a school's script starts it: no display at all, and no
// terminal (a session of its own), with the environment given added.
Run runProgram(const QStringList& args, const QMap<QString, QString>& extra = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(v);
    for (auto it = extra.begin(); it != extra.end(); ++it) env.insert(it.key(), it.value());
    p.setProcessEnvironment(env);
    p.setChildProcessModifier([] { ::setsid(); });
    p.start(QCoreApplication::applicationDirPath() + "/kaperon6", args);
    Run r;
    if (!p.waitForFinished(60000)) return r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

// The words of a PDF as pdftotext places them (-bbox), page by page, in
// points from the top left.
struct Word {
    QRectF box;
    QString text;
};
struct PdfPage {
    QSizeF size;
    QList<Word> words;
};
QList<PdfPage> pdfWords(const QString& pdf) {
    QProcess p;
    p.start("pdftotext", {"-enc", "UTF-8", "-bbox", pdf, "-"});
    p.waitForFinished(60000);
    QList<PdfPage> pages;
    QXmlStreamReader xml(p.readAllStandardOutput());
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        const auto a = xml.attributes();
        if (xml.name() == u"page") {
            pages.append({QSizeF(a.value("width").toDouble(), a.value("height").toDouble()), {}});
        } else if (xml.name() == u"word" && !pages.isEmpty()) {
            const QRectF box(QPointF(a.value("xMin").toDouble(), a.value("yMin").toDouble()),
                             QPointF(a.value("xMax").toDouble(), a.value("yMax").toDouble()));
            pages.last().words.append({box, xml.readElementText()});
        }
    }
    return pages;
}

// One page of a PDF as a picture (pdftoppm), dpi dots an inch.
QImage pdfPicture(const QString& pdf, int page, int dpi) {
    QTemporaryDir dir;
    const QString prefix = dir.filePath("page");
    QProcess p;
    p.start("pdftoppm", {"-aa", "no", "-aaVector", "no", "-r", QString::number(dpi), "-f", QString::number(page), "-l", QString::number(page), "-png",
                         "-singlefile", pdf, prefix});
    p.waitForFinished(60000);
    return QImage(prefix + ".png").convertToFormat(QImage::Format_RGB32);
}

// A cell's edge inside a word's place (points) on the page's picture (drawn
// without smoothing): a column of the grid's grey running down most of the
// word's height. A text that crosses its cell's edge is cut there.
bool crossesAnEdge(const QImage& img, const QRectF& box, double dotsPerPoint) {
    const int top = std::max(0, int(box.top() * dotsPerPoint)), bottom = std::min(img.height() - 1, int(box.bottom() * dotsPerPoint));
    const int left = int((box.left() + 0.5) * dotsPerPoint), right = std::min(img.width() - 1, int((box.right() - 0.5) * dotsPerPoint));
    for (int x = std::max(0, left); x <= right; ++x) {
        int grey = 0;
        for (int y = top; y <= bottom; ++y) {
            const QRgb c = img.pixel(x, y);
            grey += std::abs(qRed(c) - 128) <= 4 && std::abs(qGreen(c) - 128) <= 4 && std::abs(qBlue(c) - 128) <= 4;
        }
        if (bottom > top && grey * 5 >= (bottom - top + 1) * 4) return true;
    }
    return false;
}

// The longest run of one colour in any row of a picture, in dots.
int longestRun(const QImage& img, QColor colour) {
    int best = 0;
    for (int y = 0; y < img.height(); ++y) {
        int run = 0;
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            const bool same = std::abs(c.red() - colour.red()) <= 3 && std::abs(c.green() - colour.green()) <= 3 &&
                              std::abs(c.blue() - colour.blue()) <= 3;
            run = same ? run + 1 : 0;
            best = std::max(best, run);
        }
    }
    return best;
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
        QVERIFY(lines[0].endsWith(",合計 問題数,合計 正解数,合計 正答率,学習時間（分）,最後に学習した日"));
        const int columns = int(lines[0].count(',')) + 1;
        QVERIFY(lines[1].startsWith("1,あおい,10,7,70,0,0,,4,1,25,"));
        QVERIFY(lines[1].endsWith(",17,11,65,0,")); // no history: no minutes, no last day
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

    // --since and --until: the table of those days from the history, the
    // same bytes the class screen saves for that period; the pages say the
    // period in their title.
    void reportsOfAPeriodCountItsDays() {
        QTemporaryDir work;
        const kap::Workdir wd{fs::path(work.path().toStdString())};
        writeClassFixture(wd);
        fs::create_directories(wd.root / "history");
        const std::string head = "\xEF\xBB\xBFtime,computer,record,form,mode,questions,first_try_right,seconds,save\r\n";
        writeFileBytes(wd.root / "history" / "16a.csv", head +
                                                           "2026-12-01T09:00:00+09:00,PC-01,1,3,1,4,1,200,a\r\n"
                                                           "2026-12-08T10:00:00+09:00,PC-07,1,3,1,6,6,300,b\r\n"
                                                           "2026-12-08T15:00:00+09:00,PC-12,1,12,2,3,3,150,c\r\n");
        const Run r = runProgram({"--report", "csv", "--workdir", work.path(), "--since", "2026-12-07", "--until=2026-12-13"});
        QCOMPARE(r.exitCode, 0);
        const std::string csv = r.out.toStdString();
        QCOMPARE(csv, kap::classCsv(kap::readClassTableFor(wd, kap::classUnits(kap::unitDefinition), "2026-12-07", "2026-12-13"), false));
        const QStringList lines = QString::fromUtf8(r.out.mid(3)).split("\r\n");
        QVERIFY2(lines[1].startsWith("1,あおい,6,6,100,0,0,,0,0,,"), qPrintable(lines[1]));
        QVERIFY2(lines[1].endsWith(",9,9,100,8,2026-12-08"), qPrintable(lines[1]));
        QVERIFY2(lines[2].startsWith("2,けんじ,0,0,,0,0,,"), qPrintable(lines[2]));
        QVERIFY2(lines[2].endsWith(",0,0,,0,"), qPrintable(lines[2]));

        QTemporaryDir out;
        const QString file = out.filePath("week.pdf");
        const Run p = runProgram({"--report", "pdf", "--workdir", work.path(), "--since", "2026-12-07", "--until",
                                  "2026-12-13", "--output", file});
        QCOMPARE(p.exitCode, 0);
        const QStringList pages = pdfText(file).split('\f', Qt::SkipEmptyParts);
        QVERIFY(pages[0].contains(QRegularExpression("クラスの成績 +2026年12月7日〜2026年12月13日")));
        QVERIFY2(pages[0].contains(QRegularExpression("1 +あおい +100% 6問 +100% 3問 +100% 9問 +8分 +2026年12月8日")),
                 qPrintable(pages[0]));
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

    // A class of 38 with the widest figures and a long working folder: on
    // every page each text lies inside the page and apart from every other,
    // no text of the table crosses its cell's edge (where it would be cut),
    // the folder is shortened from the left to fit beside the title, and
    // every figure of the table is there whole.
    void everyPrintedFigureIsWholeAndTheHeaderWithinThePage() {
        QTemporaryDir base;
        QString folder = base.path() + "/学校のサーバー";
        for (int i = 0; i < 6; ++i) folder += QString("/kaperon6-class-6-%1-records-of-the-year").arg(i);
        const fs::path root(folder.toStdString());
        const kap::Workdir wd{root};
        writeBigClassFixture(wd);
        const QString file = base.filePath("class.pdf");
        const Run r = runProgram({"--report", "pdf", "--workdir", folder, "--output", file});
        QCOMPARE(r.exitCode, 0);

        const QList<PdfPage> pages = pdfWords(file);
        const QStringList texts = pdfText(file).split('\f', Qt::SkipEmptyParts);
        QCOMPARE(pages.size(), texts.size());
        QVERIFY(pages.size() >= 1 + 38);
        const double margin = 10 / 25.4 * 72; // the page's margin in points
        QList<int> inked; // pages whose words are checked against the cells' edges
        for (int n = 0; n < pages.size(); ++n) {
            const PdfPage& page = pages[n];
            if (texts[n].contains("番号") || texts[n].contains("寿限無")) inked << n;
            const QRectF inside(margin - 0.5, margin - 0.5, page.size.width() - 2 * margin + 1, page.size.height() - 2 * margin + 1);
            for (int i = 0; i < page.words.size(); ++i) {
                const Word& w = page.words[i];
                QVERIFY2(inside.contains(w.box), qPrintable(QString("page %1: %2").arg(n + 1).arg(w.text)));
                for (int j = i + 1; j < page.words.size(); ++j) {
                    const QRectF both = w.box.intersected(page.words[j].box);
                    QVERIFY2(both.width() * both.height() < 0.5,
                             qPrintable(QString("page %1: %2 over %3").arg(n + 1).arg(w.text, page.words[j].text)));
                }
            }
        }
        QVERIFY(inked.size() >= 3); // two pages of the table and the long name's page
        const int dpi = 200;
        for (int n : inked) {
            const QImage picture = pdfPicture(file, n + 1, dpi);
            QVERIFY(!picture.isNull());
            for (const Word& w : pages[n].words)
                QVERIFY2(!crossesAnEdge(picture, w.box, dpi / 72.0),
                         qPrintable(QString("page %1: %2 crosses its cell's edge").arg(n + 1).arg(w.text)));
        }

        // the header: the title, then the folder shortened from the left
        const PdfPage& first = pages[0];
        QStringList header;
        for (const Word& w : first.words)
            if (w.box.bottom() < margin + 9 / 25.4 * 72) header << w.text;
        const QString line = header.join("");
        QVERIFY2(line.startsWith("クラスの成績"), qPrintable(line));
        const QString shown = line.mid(line.indexOf("作業フォルダー："));
        QVERIFY2(shown.startsWith("作業フォルダー：…"), qPrintable(shown));
        QVERIFY2(folder.endsWith(shown.mid(9)), qPrintable(shown));
        QVERIFY(shown.size() > 60);

        // every figure of the table, whole, in its row
        const kap::ClassTable table = kap::readClassTableFor(wd, kap::classUnits(kap::unitDefinition), "", "");
        const QString tableText = texts[0] + texts[1];
        for (const kap::ClassRow& row : table.rows) {
            QStringList cells{QString::fromStdString(row.number), QString::fromStdString(row.name)};
            for (const kap::ClassCount& c : row.units)
                if (c.attempts > 0) cells << kap::countText(c);
            cells << kap::countText(row.total);
            if (row.readable) cells << QString("%1分").arg(kap::minutesOf(row.seconds));
            if (!row.lastDay.empty()) cells << kap::japaneseDay(row.lastDay);
            QStringList pattern;
            for (const QString& cell : cells) pattern << QRegularExpression::escape(cell);
            const QRegularExpressionMatch printed =
                QRegularExpression("(^|\\n)( *" + QRegularExpression::escape(cells[0]) + " [^\\n]*)").match(tableText);
            QVERIFY2(tableText.contains(QRegularExpression("(^|\\n) *" + pattern.join(" +") + " *(\\n|$)")),
                     qPrintable(cells.join("|") + "\nprinted: " + printed.captured(2)));
        }
    }

    // A pupil's page: each mode's bar is as long as that mode's share of the
    // whole bar (the 100 % bar), measured on the printed page.
    void aPupilsBarsAreAsLongAsTheirShares() {
        QTemporaryDir base;
        const kap::Workdir wd{fs::path(base.path().toStdString())};
        writeBigClassFixture(wd);
        const QString file = base.filePath("class.pdf");
        QCOMPARE(runProgram({"--report", "pdf", "--workdir", base.path(), "--output", file}).exitCode, 0);
        const QStringList texts = pdfText(file).split('\f', Qt::SkipEmptyParts);
        int page = -1;
        for (int n = 0; n < texts.size(); ++n)
            if (texts[n].contains(QRegularExpression("クラスの成績 +3 +\"まこと\""))) page = n + 1;
        QVERIFY(page > 0);
        QVERIFY(texts[page - 1].contains(QRegularExpression("体積 +65% 60問")));
        const QImage picture = pdfPicture(file, page, 200);
        // 体積: 単位 20/14, 基本 20/5, 応用１ 20/20
        const int whole = longestRun(picture, kap::shareColour({20, 20}));
        QVERIFY(whole > 300);
        const struct {
            kap::ClassCount count;
            double share;
        } bars[] = {{{20, 14}, 0.70}, {{20, 5}, 0.25}};
        for (const auto& b : bars) {
            const double measured = double(longestRun(picture, kap::shareColour(b.count))) / whole;
            QVERIFY2(std::abs(measured - b.share) < 0.01, qPrintable(QString("%1: %2").arg(b.share).arg(measured)));
        }
    }

    // Where the computer keeps the class for teachers, a pupil's report is
    // refused (and writes nothing); a teacher's is written; a teacher
    // password is asked on a terminal, so without one the report is refused.
    void theReportIsForTeachersWhereTheComputerSaysSo() {
        const group* own = ::getgrgid(::getegid());
        QVERIFY(own);
        const struct {
            std::string config;
            int exitCode;
            QByteArray told;
        } cases[] = {
            {"teachers=kap-no-such-group\n", 1, "kaperon6: the class report is for the teachers' group kap-no-such-group only\n"},
            {std::string("teachers=") + own->gr_name + "\n", 0, ""},
            {"teacher_password=" + kap::hashTeacherPassword("x") + "\n", 1,
             "kaperon6: the class report needs the teacher password, which is asked on a terminal\n"},
            {"", 0, ""},
        };
        for (const auto& c : cases) {
            QTemporaryDir system, user, out;
            QVERIFY(QDir(system.path()).mkpath("kaperon6"));
            writeFileBytes(fs::path(system.path().toStdString()) / "kaperon6" / "kaperon6.conf", c.config);
            const QString file = out.filePath("class.csv");
            const Run r = runProgram({"--report", "csv", "--workdir", dir_.path(), "--output", file},
                                     {{"XDG_CONFIG_DIRS", system.path()}, {"XDG_CONFIG_HOME", user.path()}});
            QCOMPARE(r.exitCode, c.exitCode);
            QCOMPARE(r.err, c.told);
            QCOMPARE(QFile::exists(file), c.exitCode == 0);
        }
    }

    // The built-in record 123 is a sample, not a pupil: the reports leave it
    // out of the rows, the pages and the class average.
    void theBuiltInRecordIsLeftOut() {
        QTemporaryDir base, out;
        const kap::Workdir wd{fs::path(base.path().toStdString())};
        writeClassFixture(wd);
        writePupil(wd, "123", "*", {{{3, 1}, {50, 0}}});
        const Run csv = runProgram({"--report", "csv", "--workdir", base.path()});
        QCOMPARE(csv.exitCode, 0);
        QVERIFY(csv.out.contains("\r\n10,さくら,"));
        QVERIFY(!csv.out.contains("\r\n123,"));
        const QString file = out.filePath("class.pdf");
        QCOMPARE(runProgram({"--report", "pdf", "--workdir", base.path(), "--output", file}).exitCode, 0);
        const QStringList pages = pdfText(file).split('\f', Qt::SkipEmptyParts);
        QCOMPARE(pages.size(), 1 + 3);
        QVERIFY(!pages[0].contains(QRegularExpression("\\n *123 ")));
        // 体積: 14 and 20 questions of three pupils, not 123's 50
        QVERIFY(pages[0].contains(QRegularExpression("クラス平均 +79% 11問")));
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
