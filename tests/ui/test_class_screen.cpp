// The class screen: opened from the records screen, the table as a teacher
// reads it (order, texts, a damaged record), sorting by a heading, the
// colour scale, a pupil's page, a unit's page, going back, the CSV, and
// that nothing in the working folder changes.
#include <QAbstractButton>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChartView>
#include <QHorizontalStackedBarSeries>
#include <QHeaderView>
#include <QLabel>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QPrinter>
#include <QRegularExpression>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <map>

#include "app/RecordsScreen.h"
#include "class/ClassModel.h"
#include "class/ClassScreen.h"
#include "class/ClassCatalogue.h"
#include "support/ClassFixture.h"
#include "support/PdfText.h"
#include "support/TestApp.h"

using namespace kaptest;
namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::map<std::string, std::string> snapshot(const fs::path& root) {
    std::map<std::string, std::string> s;
    for (const auto& e : fs::recursive_directory_iterator(root))
        s[fs::relative(e.path(), root).string()] = e.is_regular_file() ? readAll(e.path()) : "<dir>";
    return s;
}

// The texts of a view, row by row as shown, columns joined by "|".
QStringList rowsOf(QTableView* v, std::initializer_list<int> columns) {
    QStringList rows;
    for (int r = 0; r < v->model()->rowCount(); ++r) {
        QStringList cells;
        for (int c : columns) cells << v->model()->index(r, c).data().toString();
        rows << cells.join("|");
    }
    return rows;
}

int columnOf(QTableView* v, const QString& heading) {
    for (int c = 0; c < v->model()->columnCount(); ++c)
        if (v->model()->headerData(c, Qt::Horizontal, Qt::AccessibleTextRole).toString() == heading) return c;
    return -1;
}

void clickHeading(QTableView* v, int column, bool twice = false) {
    QHeaderView* h = v->horizontalHeader();
    v->scrollTo(v->model()->index(0, column));
    const QPoint at(h->sectionViewportPosition(column) + h->sectionSize(column) / 2, h->height() / 2);
    if (twice)
        QTest::mouseDClick(h->viewport(), Qt::LeftButton, {}, at);
    else
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, at);
}

void saveShot(QWidget* w, const QString& name) {
    const QByteArray dir = qgetenv("KAP_SHOTS");
    if (dir.isEmpty()) return;
    QCoreApplication::processEvents();
    w->grab().save(QString::fromLocal8Bit(dir) + "/" + name + ".png");
}

} // namespace

class TestClassScreen : public QObject {
    Q_OBJECT
    std::unique_ptr<TestApp> t;

    kap::ClassScreen* open(int layout = 1) {
        t->app->start();
        t->app->state().ResolutionMode = int16_t(layout);
        if (!click(t->current(), "CommandClass")) return nullptr;
        return qobject_cast<kap::ClassScreen*>(t->current());
    }

private Q_SLOTS:
    void init() {
        t = std::make_unique<TestApp>();
        writeClassFixture(t->workdir());
    }
    void cleanup() { t.reset(); }

    void theTableListsEveryRecordInNumberOrder() {
        kap::ClassScreen* s = open();
        QVERIFY(s);
        QVERIFY(s->isVisible());
        QCOMPARE(textOf(s, "Title"), QString("クラスの成績"));
        for (const auto& [name, text] : {std::pair{"SaveCsv", "CSVで保存"}, {"Print", "印刷"}, {"Back", "戻る"}})
            QCOMPARE(qobject_cast<QAbstractButton*>(find(s, name))->text(), QString(text));
        QTableView* v = s->classView();
        const int volume = columnOf(v, "体積"), speed = columnOf(v, "速さ"), total = columnOf(v, "合計");
        QCOMPARE(volume, 2);
        QVERIFY(speed > volume);
        QCOMPARE(total, v->model()->columnCount() - 1);
        QCOMPARE(v->model()->columnCount(), 2 + 16 + 1);
        // the built-in record 123 is made by the records screen
        QCOMPARE(rowsOf(v, {0, 1, volume, speed, total}),
                 (QStringList{"1|あおい|57% 14問|100% 3問|65% 17問", "2|けんじ|95% 20問||95% 20問",
                              "3|読めません|||", "10|さくら|||", "123|*|||"}));
    }

    void aClickOnAHeadingSortsByItAndAgainTheOtherWay() {
        kap::ClassScreen* s = open();
        QTableView* v = s->classView();
        const int volume = columnOf(v, "体積");
        clickHeading(v, volume);
        QCOMPARE(rowsOf(v, {0}), (QStringList{"3", "10", "123", "1", "2"})); // none answered first
        clickHeading(v, volume);
        QCOMPARE(rowsOf(v, {0}).mid(0, 2), (QStringList{"2", "1"}));
        clickHeading(v, 1);
        QCOMPARE(rowsOf(v, {1}), (QStringList{"読めません", "*", "あおい", "けんじ", "さくら"}));
        clickHeading(v, 0);
        QCOMPARE(rowsOf(v, {0}), (QStringList{"1", "2", "3", "10", "123"}));
    }

    void oneColourScaleRedToGreenPaleForFewQuestions() {
        using kap::ClassCount;
        QCOMPARE(kap::shareColour(ClassCount{0, 0}), QColor(255, 255, 255));
        const QColor low = kap::shareColour({20, 2}), high = kap::shareColour({20, 19}), mid = kap::shareColour({20, 10});
        QVERIFY(low.red() > low.green());
        QVERIFY(high.green() > high.red());
        QVERIFY(qAbs(mid.red() - mid.green()) < 40); // yellow between them
        const QColor few = kap::shareColour({2, 2}), many = kap::shareColour({40, 40});
        QVERIFY(few.red() > many.red() && few.blue() > many.blue()); // nearer to white
        QCOMPARE(kap::shareColour({20, 20}), kap::shareColour({40, 40}));

        kap::ClassScreen* s = open();
        QTableView* v = s->classView();
        QCOMPARE(v->model()->index(1, 2).data(Qt::BackgroundRole).value<QColor>(), kap::shareColour({20, 19}));
        QCOMPARE(v->model()->index(2, 2).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 255));
    }

    void aPupilsPageAndAUnitsPageAndBack() {
        kap::ClassScreen* s = open();
        QTableView* v = s->classView();
        // a damaged record has no page
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(2, 1)).center());
        QCOMPARE(s->page(), int(kap::ClassScreen::TablePage));
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(0, 1)).center());
        QCOMPARE(s->page(), int(kap::ClassScreen::PupilPage));
        QCOMPARE(textOf(s, "PupilTitle"), QString("1　あおい　　合計 65% 17問"));
        // one bar a mode, from the first unit at the top: first-try right, then the rest
        auto* chart = s->findChild<QChartView*>("PupilChart");
        QVERIFY(chart && chart->isVisibleTo(s));
        auto* bars = qobject_cast<QHorizontalStackedBarSeries*>(chart->chart()->series().value(0));
        QVERIFY(bars);
        QCOMPARE(bars->count(), 2);
        QCOMPARE(bars->barSets()[0]->label(), QString("一回で正解"));
        QCOMPARE(bars->barSets()[1]->label(), QString("それ以外"));
        auto* names = qobject_cast<QBarCategoryAxis*>(chart->chart()->axes(Qt::Vertical).value(0));
        QVERIFY(names);
        const QStringList categories = names->categories();
        QCOMPARE(categories.size(), bars->barSets()[0]->count());
        QCOMPARE(categories.last(), QString("体積：単位"));
        QCOMPARE(categories.first(), QString("商と積の見積もり：商"));
        auto bar = [&](const QString& name) {
            const int i = int(categories.indexOf(name));
            return std::pair{int(bars->barSets()[0]->at(i)), int(bars->barSets()[1]->at(i))};
        };
        QCOMPARE(bar("体積：単位"), (std::pair{7, 3}));
        QCOMPARE(bar("体積：応用１"), (std::pair{1, 3}));
        QCOMPARE(bar("速さ：速さ"), (std::pair{3, 0}));
        QCOMPARE(bar("比例：表"), (std::pair{0, 0}));
        QVERIFY(click(s, "Back"));
        QCOMPARE(s->page(), int(kap::ClassScreen::TablePage));

        clickHeading(v, columnOf(v, "体積"), true);
        QCOMPARE(s->page(), int(kap::ClassScreen::UnitPage));
        QCOMPARE(textOf(s, "UnitTitle"), QString("体積"));
        QTableView* u = s->unitView();
        QCOMPARE(u->model()->columnCount(), 2 + 4 + 1);
        QCOMPARE(rowsOf(u, {0, 1, 2, 3, 4, 5, 6}).mid(0, 3),
                 (QStringList{"1|あおい|70% 10問||25% 4問||57% 14問", "2|けんじ||95% 20問|||95% 20問",
                              "3|読めません|||||"}));
        QVERIFY(click(s, "Back"));
        QCOMPARE(s->page(), int(kap::ClassScreen::TablePage));
        QVERIFY(click(s, "Back"));
        QVERIFY(qobject_cast<kap::RecordsScreen*>(t->current()));
    }

    void aSaveWhileOpenShowsWhenOpenedAgain() {
        kap::ClassScreen* s = open();
        writePupil(t->workdir(), "2", "けんじ", {{{3, 2}, {21, 19}}});
        QCOMPARE(s->classView()->model()->index(1, 2).data().toString(), QString("95% 20問"));
        QVERIFY(click(s, "Back"));
        s = open();
        QCOMPARE(s->classView()->model()->index(1, 2).data().toString(), QString("90% 21問"));
    }

    void csvHoldsTheTableAndTheFolderStaysAsItWas() {
        kap::ClassScreen* s = open();
        QVERIFY(s);
        const auto before = snapshot(t->workdir().root);
        QTemporaryDir out;
        QString suggested;
        s->chooseCsvFile = [&](const QString& sug) {
            suggested = sug;
            return out.filePath("class.csv");
        };
        QVERIFY(click(s, "SaveCsv"));
        QVERIFY(suggested.endsWith("/クラスの成績.csv"));
        const std::string csv = readAll(out.filePath("class.csv").toStdString());
        QCOMPARE(csv, kap::classCsv(kap::readClassTable(t->workdir(), kap::classUnits())));
        QVERIFY(csv.find("\r\n1,あおい,10,7,70,0,0,,4,1,25,") != std::string::npos);
        QVERIFY(csv.find("\r\n3,読めません\r\n") != std::string::npos);

        s->chooseCsvFile = [](const QString&) { return QString(); }; // cancelled
        QVERIFY(click(s, "SaveCsv"));
        s->chooseCsvFile = [](const QString&) { return QString("/nonexistent-folder/x.csv"); };
        QVERIFY(click(s, "SaveCsv"));
        QCOMPARE(t->messages, QStringList{"CSVファイルを保存できませんでした。\n/nonexistent-folder/x.csv"});
        QVERIFY(snapshot(t->workdir().root) == before);
    }

    void printingGivesWhatTheScreenShows() {
        kap::ClassScreen* s = open();
        QTemporaryDir out;
        int asked = 0;
        QString file;
        s->choosePrinter = [&](QPrinter& printer) {
            ++asked;
            [&] { QCOMPARE(printer.pageLayout().pageSize().id(), QPageSize::A4); }();
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(file);
            return !file.isEmpty();
        };
        QTableView* v = s->classView();
        clickHeading(v, columnOf(v, "体積"));
        clickHeading(v, columnOf(v, "体積")); // best first
        file = out.filePath("table.pdf");
        QVERIFY(click(s, "Print"));
        QString text = pdfText(file);
        QVERIFY(text.contains("作業フォルダー：" + QString::fromStdString(t->workdir().root.string())));
        QVERIFY(text.contains(QDate::currentDate().toString("yyyy年M月d日")));
        QVERIFY(text.contains(QRegularExpression("2 +けんじ +95% 20問[^\\n]*\\n+ *1 +あおい +57% 14問")));
        for (const char* who : {"読めません", "さくら", "\n *123 +\\*"}) QVERIFY2(text.contains(QRegularExpression(who)), who);

        s->showPupil(0);
        file = out.filePath("pupil.pdf");
        QVERIFY(click(s, "Print"));
        text = pdfText(file);
        QVERIFY(text.contains(QRegularExpression("クラスの成績 +1 +あおい")));
        QVERIFY(text.contains(QRegularExpression("応用１ .*25% 4問中1問")));
        QVERIFY(!text.contains("けんじ"));

        file.clear(); // the dialog cancelled: nothing printed
        QVERIFY(click(s, "Print"));
        QCOMPARE(asked, 3);
    }

    void screenshotsInBothLayouts() {
        for (int layout : {1, 2}) {
            kap::ClassScreen* s = open(layout);
            QCOMPARE(s->width(), layout == 1 ? 805 : 1006);
            saveShot(s, QString("class-table-%1").arg(layout));
            s->showPupil(0);
            saveShot(s, QString("class-pupil-%1").arg(layout));
            s->showUnit(0);
            saveShot(s, QString("class-unit-%1").arg(layout));
            QVERIFY(click(s, "Back"));
            QVERIFY(click(s, "Back"));
            saveShot(t->current(), "records");
        }
    }
};

QTEST_MAIN(TestClassScreen)
#include "test_class_screen.moc"
