// The class screen: opened from the records screen, the table as a teacher
// reads it (order, texts, a damaged record), sorting by a heading, the
// colour scale, a pupil's page, a unit's page, going back, the CSV, and
// that nothing in the working folder changes.
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QTreeWidget>
#include <QApplication>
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
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include <grp.h>
#include <unistd.h>

#include "app/RecordsScreen.h"
#include "class/ClassModel.h"
#include "class/ClassScreen.h"
#include "class/ClassCatalogue.h"
#include "class/TeacherGate.h"
#include "core/TeacherAccess.h"
#include "drill/Layout.h"
#include "support/ClassFixture.h"
#include "support/PdfText.h"
#include "support/TestApp.h"
#include "units/Units.h"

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
    if (twice) {
        // as a mouse gives it: press, release, press with a double click, release
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(h->viewport(), Qt::LeftButton, {}, at);
    } else {
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, at);
        // a unit's heading sorts once no double click can follow
        QTest::qWait(QApplication::doubleClickInterval() + 50);
    }
}

const QRgb kOrange = qRgb(255, 128, 0);

// How many pixels of the keyboard's orange frame a picture of a control holds.
int orangePixels(QWidget* w) {
    const QImage img = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) == kOrange;
    return n;
}

// A key pressed where the keyboard is, as the window system delivers it.
void press(QWidget* window, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QWidget* f = QApplication::focusWidget();
    QTest::keyClick(f && f->window() == window ? f : window, k, m);
}

QString focused() {
    QWidget* f = QApplication::focusWidget();
    return f ? f->objectName() : QString("(none)");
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
    void cleanup() {
        t.reset();
        kap::setWindowScale(1.0);
    }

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
        // after 合計 the history's minutes and last day
        QCOMPARE(total, v->model()->columnCount() - 3);
        QCOMPARE(v->model()->columnCount(), 2 + 16 + 1 + 2);
        QCOMPARE(columnOf(v, "学習時間"), total + 1);
        QCOMPARE(columnOf(v, "最後に学習した日"), total + 2);
        // the class average last: all questions' share, questions a pupil on average
        const QString average = "|クラス平均|79% 11問|100% 1問|81% 12問";
        QCOMPARE(rowsOf(v, {0, 1, volume, speed, total}),
                 (QStringList{"1|あおい|57% 14問|100% 3問|65% 17問", "2|けんじ|95% 20問||95% 20問",
                              "3|読めません|||", "10|さくら|||", average}));
        // the built-in record 123 (made by the records screen) when asked for; the average stays the same
        auto* builtIn = qobject_cast<QAbstractButton*>(find(s, "ShowBuiltIn"));
        QCOMPARE(builtIn->text(), QString("123（見本）も表示"));
        QVERIFY(!builtIn->isChecked());
        builtIn->click();
        QCOMPARE(rowsOf(v, {0, 1, volume, speed, total}).mid(3),
                 (QStringList{"10|さくら|||", "123|*|||", average}));
    }

    void aClickOnAHeadingSortsByItAndAgainTheOtherWay() {
        kap::ClassScreen* s = open();
        QTableView* v = s->classView();
        const int volume = columnOf(v, "体積");
        clickHeading(v, volume);
        QCOMPARE(rowsOf(v, {0}), (QStringList{"3", "10", "1", "2", ""})); // none answered first, the average last
        clickHeading(v, volume);
        QCOMPARE(rowsOf(v, {0}), (QStringList{"2", "1", "3", "10", ""}));
        clickHeading(v, 1);
        QCOMPARE(rowsOf(v, {1}), (QStringList{"読めません", "あおい", "けんじ", "さくら", "クラス平均"}));
        clickHeading(v, 1);
        QCOMPARE(rowsOf(v, {1}), (QStringList{"さくら", "けんじ", "あおい", "読めません", "クラス平均"}));
        clickHeading(v, 0);
        QCOMPARE(rowsOf(v, {0}), (QStringList{"1", "2", "3", "10", ""}));
    }

    // Names in the order of a class list as far as the names tell it: kana
    // in 五十音 order whatever their kind, small kana and voiced marks
    // counting only where all else is the same; kanji by their characters.
    void namesSortAsAClassListReads() {
        const QStringList names{"わたなべ", "ｱｵｷ", "イトウ", "がっこう", "かつお", "かっこ", "ガッコウ", "こうの", "ごとう",
                                "はな", "ぱん", "ばん", "上野", "三浦", "中島"};
        QStringList sorted = names;
        std::sort(sorted.begin(), sorted.end(),
                  [](const QString& a, const QString& b) { return kap::nameSortKey(a) < kap::nameSortKey(b); });
        QCOMPARE(sorted, (QStringList{"ｱｵｷ", "イトウ", "かつお", "かっこ", "がっこう", "ガッコウ", "こうの", "ごとう", "はな", "ばん",
                                      "ぱん", "わたなべ", "三浦", "上野", "中島"}));
    }

    // Counts that cannot be true, a folder under a record's name and a name
    // the program cannot decode are 読めません rows as other damage is: no
    // "1000%", no real-looking "0%", no row left out, no pupil's page.
    void impossibleRecordsShowAsUnreadable() {
        writePupil(t->workdir(), "4", "ふえる", {{{3, 1}, {3, 30}}});
        writePupil(t->workdir(), "5", "へる", {{{3, 1}, {-4, 0}}});
        writePupil(t->workdir(), "6", "ただしい", {{{3, 1}, {30, 30}}});
        fs::create_directories(t->workdir().syo6a() / "76a.txt");
        writeFileBytes(t->workdir().syo6a() / "\x82\xa0" "6a.txt", "cp932\r\n");
        kap::ClassScreen* s = open();
        QTableView* v = s->classView();
        const int volume = columnOf(v, "体積");
        QCOMPARE(rowsOf(v, {0, 1, volume}),
                 (QStringList{"1|あおい|57% 14問", "2|けんじ|95% 20問", "3|読めません|", "4|読めません|", "5|読めません|",
                              "6|ただしい|100% 30問", "7|読めません|", "10|さくら|", "\uFFFD\uFFFD|読めません|",
                              "|クラス平均|89% 16問"}));
        for (int row : {2, 3, 4, 6, 8}) {
            QCOMPARE(v->model()->index(row, volume).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 255));
            s->showPupil(v->model()->index(row, 0).data(kap::ClassModel::SortRole).toInt());
            QCOMPARE(s->page(), int(kap::ClassScreen::TablePage));
        }
    }

    // The CSV and a PDF are never saved into the working folder's own
    // subfolders, where they could replace a record.
    void nothingIsSavedIntoTheWorkingFoldersOwnSubfolders() {
        kap::ClassScreen* s = open();
        const auto before = snapshot(t->workdir().root);
        const QString record = QString::fromStdString((t->workdir().syo6a() / "36a.txt").string());
        const QString picture = QString::fromStdString((t->workdir().pas6a() / "class.pdf").string());
        s->chooseCsvFile = [&](const QString&) { return record; };
        QVERIFY(click(s, "SaveCsv"));
        s->choosePrinter = [&](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(picture);
            return true;
        };
        QVERIFY(click(s, "Print"));
        const QString told = "作業フォルダーの syo6a・pas6a・se6a には保存できません。別の場所を選んでください。\n";
        QCOMPARE(t->messages, (QStringList{told + record, told + picture}));
        QVERIFY(snapshot(t->workdir().root) == before);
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
        QCOMPARE(kap::shareColour({20, 200}), kap::shareColour({20, 20})); // never off the scale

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

    // The class over a period: the counts, minutes and last days of the
    // days chosen from the history (pupil 1 learned on two computers on the
    // 8th), the average row of the period, 再読み込み reading the folder
    // again, the CSV of the same table, and つまずき naming the weakest
    // unit-modes with the pupils below them.
    void aPeriodShowsWhatWasLearnedInIt() {
        const fs::path history = t->workdir().root / "history";
        fs::create_directories(history);
        const std::string head = "\xEF\xBB\xBFtime,computer,record,form,mode,questions,first_try_right,seconds,save\r\n";
        writeFileBytes(history / "16a.csv", head +
                                                "2026-12-01T09:00:00+09:00,PC-01,1,3,1,4,1,200,a\r\n"
                                                "2026-12-08T10:00:00+09:00,PC-07,1,3,1,6,6,300,b\r\n"
                                                "2026-12-08T15:00:00+09:00,PC-12,1,12,2,3,3,150,c\r\n");
        writeFileBytes(history / "26a.csv", head + "2026-12-09T11:00:00+09:00,PC-03,2,3,2,10,5,600,d\r\n");
        writeFileBytes(history / "106a.csv", head + "2026-12-10T11:00:00+09:00,PC-03,10,3,2,4,0,240,e\r\n");
        kap::ClassScreen* s = open();
        QVERIFY(s);
        s->today = "2026-12-13";
        auto* box = qobject_cast<QComboBox*>(find(s, "Period"));
        QStringList items;
        for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
        QCOMPARE(items, (QStringList{"今日", "今週", "今月", "今学期", "全期間"}));
        QCOMPARE(box->currentText(), QString("全期間"));
        QCOMPARE(qobject_cast<QAbstractButton*>(find(s, "Reload"))->text(), QString("再読み込み"));
        QCOMPARE(qobject_cast<QAbstractButton*>(find(s, "Struggles"))->text(), QString("つまずき"));
        QTableView* v = s->classView();
        const int volume = columnOf(v, "体積"), speed = columnOf(v, "速さ"), total = columnOf(v, "合計");
        const std::initializer_list<int> shown{0, 1, volume, speed, total, total + 1, total + 2};
        // 全期間: the records' counts, all the history's minutes
        QCOMPARE(textOf(s, "PeriodNote"), QString("学習の記録は2026年12月1日から"));
        QCOMPARE(rowsOf(v, shown).first(), QString("1|あおい|57% 14問|100% 3問|65% 17問|11分|2026年12月8日"));

        box->setCurrentIndex(1); // 今週
        QCOMPARE(s->period(), kap::Period::Week);
        QCOMPARE(textOf(s, "PeriodNote"), QString("2026年12月7日〜2026年12月13日　学習の記録は2026年12月1日から"));
        QCOMPARE(rowsOf(v, shown), (QStringList{"1|あおい|100% 6問|100% 3問|100% 9問|8分|2026年12月8日",
                                                "2|けんじ|50% 10問||50% 10問|10分|2026年12月9日",
                                                "3|読めません|||||", "10|さくら|0% 4問||0% 4問|4分|2026年12月10日",
                                                "|クラス平均|55% 7問|100% 1問|61% 8問|7分|"}));
        // 今学期: the second term (the three by default), by its name
        s->setPeriod(kap::Period::Term);
        QCOMPARE(textOf(s, "PeriodNote"), QString("2学期　2026年9月1日〜2026年12月31日　学習の記録は2026年12月1日から"));
        QCOMPARE(rowsOf(v, {0, total}).first(), QString("1|77% 13問")); // the 1st and the 8th
        // 今日 (the 13th): nothing yet
        s->setPeriod(kap::Period::Today);
        QCOMPARE(box->currentText(), QString("今日"));
        QCOMPARE(rowsOf(v, {0, total, total + 1}).first(), QString("1||0分"));

        // learned while the screen is open: 再読み込み shows it, on the table
        s->setPeriod(kap::Period::Week);
        s->showPupil(0);
        // the pupil's page lists the week's entries of both computers, newest first, with their minutes
        QCOMPARE(textOf(s, "PupilEntries"), QString("2026年12月8日 15:00　PC-12　速さ：速さ　3問　一回で正解 3問　3分\n"
                                                    "2026年12月8日 10:00　PC-07　体積：単位　6問　一回で正解 6問　5分"));
        writeFileBytes(history / "106a.csv", head +
                                                 "2026-12-10T11:00:00+09:00,PC-03,10,3,2,4,0,240,e\r\n"
                                                 "2026-12-13T08:30:00+09:00,PC-05,10,3,1,2,2,60,f\r\n");
        QVERIFY(click(s, "Reload"));
        QCOMPARE(s->page(), int(kap::ClassScreen::TablePage));
        QCOMPARE(rowsOf(v, shown).at(3), QString("10|さくら|33% 6問||33% 6問|5分|2026年12月13日"));

        // the CSV holds the same table
        QTemporaryDir out;
        s->chooseCsvFile = [&](const QString&) { return out.filePath("week.csv"); };
        QVERIFY(click(s, "SaveCsv"));
        QCOMPARE(readAll(out.filePath("week.csv").toStdString()),
                 kap::classCsv(kap::readClassTableFor(t->workdir(), kap::classUnits(kap::unitDefinition), "2026-12-07", "2026-12-13"), false));

        // つまずき: 基本 lowest (5 of 14), さくら below it; the rest at 100 %, more questions first
        QVERIFY(click(s, "Struggles"));
        QCOMPARE(s->page(), int(kap::ClassScreen::StrugglePage));
        auto* tree = qobject_cast<QTreeWidget*>(find(s, "StruggleList"));
        QStringList lines;
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            lines << tree->topLevelItem(i)->text(0);
            for (int k = 0; k < tree->topLevelItem(i)->childCount(); ++k)
                lines << "  " + tree->topLevelItem(i)->child(k)->text(0);
        }
        QCOMPARE(lines, (QStringList{"体積：基本　クラス 36%　14問", "  10　さくら　0% 4問", "体積：単位　クラス 100%　8問",
                                     "速さ：速さ　クラス 100%　3問"}));
        QVERIFY(click(s, "Back"));
        QCOMPARE(s->page(), int(kap::ClassScreen::TablePage));
    }

    // A pupil's page from the history: the nets unit's levels 2 and 3
    // (which the record file does not keep) as bars of their own, and the
    // weeks of the period, a bar per unit learned in the week.
    void aPupilsPageShowsTheWeeksAndTheNetsLevels() {
        const fs::path history = t->workdir().root / "history";
        fs::create_directories(history);
        writeFileBytes(history / "16a.csv",
                       "\xEF\xBB\xBFtime,computer,record,form,mode,questions,first_try_right,seconds,save\r\n"
                       "2026-11-30T09:00:00+09:00,PC-01,1,3,1,4,1,200,a\r\n"
                       "2026-12-08T10:00:00+09:00,PC-07,1,3,1,6,6,300,b\r\n"
                       "2026-12-08T15:00:00+09:00,PC-12,1,4,5,5,3,150,c\r\n"
                       "2026-12-09T15:00:00+09:00,PC-12,1,4,6,2,0,150,d\r\n");
        kap::ClassScreen* s = open();
        QVERIFY(s);
        s->today = "2026-12-13";
        auto barsOf = [&](const char* name) {
            QStringList out;
            auto* chart = s->findChild<QChartView*>(name);
            if (!chart || !chart->isVisibleTo(s)) return out;
            auto* bars = qobject_cast<QHorizontalStackedBarSeries*>(chart->chart()->series().value(0));
            auto* names = qobject_cast<QBarCategoryAxis*>(chart->chart()->axes(Qt::Vertical).value(0));
            const QStringList categories = names->categories();
            for (qsizetype i = categories.size(); i-- > 0;) // top to bottom
                out << QString("%1 %2/%3").arg(categories[i]).arg(bars->barSets()[0]->at(int(i))).arg(bars->barSets()[1]->at(int(i)));
            return out;
        };
        // 全期間: every week of the history
        s->showPupil(0);
        const QStringList modes = barsOf("PupilChart");
        QVERIFY2(modes.contains("展開図の平行・垂直：垂直２ 3/2"), qPrintable(modes.join("\n")));
        QVERIFY2(modes.contains("展開図の平行・垂直：垂直３ 0/2"), qPrintable(modes.join("\n")));
        QCOMPARE(barsOf("PupilWeeks"), (QStringList{"11月30日の週　体積 1/3", "12月7日の週　体積 6/0",
                                                    "12月7日の週　展開図の平行・垂直 3/4"}));
        // 今週: that week only
        s->setPeriod(kap::Period::Week);
        s->showPupil(0);
        QCOMPARE(barsOf("PupilWeeks"), (QStringList{"12月7日の週　体積 6/0", "12月7日の週　展開図の平行・垂直 3/4"}));
        // 今日: nothing learned, no weekly bars
        s->setPeriod(kap::Period::Today);
        s->showPupil(0);
        QVERIFY(barsOf("PupilWeeks").isEmpty());
        QVERIFY2(barsOf("PupilChart").contains("展開図の平行・垂直：垂直２ 0/0"), qPrintable(barsOf("PupilChart").join("\n")));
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
        QCOMPARE(csv, kap::classCsv(kap::readClassTableFor(t->workdir(), kap::classUnits(kap::unitDefinition), "", ""), false));
        QVERIFY(csv.find("\r\n123,") == std::string::npos); // as on the screen: the built-in record when asked for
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
        for (const char* who : {"読めません", "さくら", "\n *クラス平均 +79% 11問"})
            QVERIFY2(text.contains(QRegularExpression(who)), who);
        QVERIFY(!text.contains(QRegularExpression("\n *123 ")));

        s->showPupil(0);
        file = out.filePath("pupil.pdf");
        QVERIFY(click(s, "Print"));
        text = pdfText(file);
        QVERIFY(text.contains(QRegularExpression("クラスの成績 +1 +あおい")));
        QVERIFY(text.contains(QRegularExpression("応用１ .*25% 4問中1問")));
        QVERIFY(!text.contains("けんじ"));

        // a page for each pupil chosen, in the order chosen
        QVERIFY(click(s, "Back"));
        std::vector<int> offered;
        s->choosePupils = [&](const std::vector<int>& rows) {
            offered = rows;
            return std::vector<int>{1, 3};
        };
        file = out.filePath("pupils.pdf");
        QVERIFY(click(s, "PrintPupils"));
        QCOMPARE(offered, (std::vector<int>{1, 0, 3})); // けんじ, あおい, さくら as the table is sorted; not the damaged 3
        const QStringList pages = pdfText(file).split('\f', Qt::SkipEmptyParts);
        QCOMPARE(pages.size(), 2);
        QVERIFY(pages[0].contains(QRegularExpression("クラスの成績 +2 +けんじ")));
        QVERIFY(pages[1].contains(QRegularExpression("クラスの成績 +10 +さくら")));
        QVERIFY(!pdfText(file).contains("あおい"));
        QCOMPARE(asked, 3);

        file.clear(); // the dialog cancelled: nothing printed
        QVERIFY(click(s, "Print"));
        QCOMPARE(asked, 4);
    }

    // Everything by keys alone: the table is one Tab stop beside the three
    // buttons, the orange frame shows where the keyboard is, Enter presses a
    // button and opens a row, the headings sort and open from the keyboard.
    void theClassScreenByKeysAlone() {
        kap::ClassScreen* s = open();
        s->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(s));
        kap::ClassTableView* v = s->classView();
        QCOMPARE(focused(), QString("ClassTable"));
        QVERIFY(orangePixels(v) > 0);

        // Tab: out of the table, along the buttons and back into it; Shift+Tab the other way
        QStringList stops;
        for (int i = 0; i < 9; ++i) {
            press(s, Qt::Key_Tab);
            stops << focused();
        }
        QCOMPARE(stops, (QStringList{"ShowBuiltIn", "SaveCsv", "Print", "PrintPupils", "Back", "Period", "Struggles",
                                     "Reload", "ClassTable"}));
        stops.clear();
        for (int i = 0; i < 9; ++i) {
            press(s, Qt::Key_Tab, Qt::ShiftModifier);
            stops << focused();
        }
        QCOMPARE(stops, (QStringList{"Reload", "Struggles", "Period", "Back", "PrintPupils", "Print", "SaveCsv",
                                     "ShowBuiltIn", "ClassTable"}));
        for (const char* b : {"ShowBuiltIn", "SaveCsv", "Print", "PrintPupils", "Back", "Struggles", "Reload"}) {
            find(s, b)->setFocus(Qt::TabFocusReason);
            QVERIFY2(orangePixels(find(s, b)) > 0, b); // the program's own frame
        }
        v->setFocus(Qt::TabFocusReason);

        // arrows in the table: to the volume column, up onto its heading
        QCOMPARE(v->currentIndex().row(), 0);
        const int volume = columnOf(v, "体積"), total = columnOf(v, "合計");
        for (int i = 0; i < volume; ++i) press(s, Qt::Key_Right);
        QCOMPARE(v->currentIndex().column(), volume);
        press(s, Qt::Key_Up);
        QCOMPARE(v->keyboardHeading(), volume);
        QVERIFY(orangePixels(v->horizontalHeader()) > 0);
        press(s, Qt::Key_Space);
        QCOMPARE(rowsOf(v, {0}), (QStringList{"3", "10", "1", "2", ""}));
        press(s, Qt::Key_Space);
        QCOMPARE(rowsOf(v, {0}), (QStringList{"2", "1", "3", "10", ""}));
        press(s, Qt::Key_End);
        QCOMPARE(v->keyboardHeading(), total + 2); // 最後に学習した日
        press(s, Qt::Key_Left);
        press(s, Qt::Key_Left);
        QCOMPARE(v->keyboardHeading(), total);
        press(s, Qt::Key_Return); // 合計 opens nothing: it sorts
        QCOMPARE(rowsOf(v, {0}), (QStringList{"3", "10", "1", "2", ""}));
        press(s, Qt::Key_Home);
        press(s, Qt::Key_Space);
        QCOMPARE(rowsOf(v, {0}), (QStringList{"1", "2", "3", "10", ""}));
        press(s, Qt::Key_Right);
        press(s, Qt::Key_Right);
        press(s, Qt::Key_Return); // a unit's heading opens the unit's page
        QCOMPARE(s->page(), int(kap::ClassScreen::UnitPage));
        QCOMPARE(textOf(s, "UnitTitle"), QString("体積"));
        QCOMPARE(focused(), QString("UnitTable"));
        stops.clear();
        for (int i = 0; i < 4; ++i) { // the period's row stays above every page
            press(s, Qt::Key_Tab, Qt::ShiftModifier);
            stops << focused();
        }
        QCOMPARE(stops, (QStringList{"Reload", "Struggles", "Period", "Back"}));
        press(s, Qt::Key_Return);
        QCOMPARE(s->page(), int(kap::ClassScreen::TablePage));
        QCOMPARE(focused(), QString("ClassTable"));
        QCOMPARE(v->keyboardHeading(), -1);

        // a pupil's page: down to けんじ, Enter; Escape or Enter on 戻る back
        press(s, Qt::Key_Home, Qt::ControlModifier);
        press(s, Qt::Key_Down);
        QCOMPARE(v->currentIndex().data().toString(), QString("2"));
        press(s, Qt::Key_Return);
        QCOMPARE(s->page(), int(kap::ClassScreen::PupilPage));
        QCOMPARE(textOf(s, "PupilTitle"), QString("2　けんじ　　合計 95% 20問"));
        QCOMPARE(focused(), QString("Back"));
        // the chart is one stop, in the orange frame, and scrolls by keys
        stops.clear();
        for (int i = 0; i < 4; ++i) { // past the period's row
            press(s, Qt::Key_Tab);
            stops << focused();
        }
        QCOMPARE(stops, (QStringList{"Period", "Struggles", "Reload", "PupilChartArea"}));
        auto* area = qobject_cast<QAbstractScrollArea*>(find(s, "PupilChartArea"));
        QVERIFY(find(s, "kapFocusFrame")->isVisible());
        QVERIFY(area->verticalScrollBar()->maximum() > 0);
        press(s, Qt::Key_PageDown);
        QVERIFY(area->verticalScrollBar()->value() > 0);
        for (int i = 0; i < 4; ++i) press(s, Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(focused(), QString("Back"));
        QVERIFY(!find(s, "kapFocusFrame")->isVisible());
        press(s, Qt::Key_Return);
        QCOMPARE(s->page(), int(kap::ClassScreen::TablePage));
        press(s, Qt::Key_Return);
        QCOMPARE(s->page(), int(kap::ClassScreen::PupilPage));
        press(s, Qt::Key_Escape);
        QCOMPARE(s->page(), int(kap::ClassScreen::TablePage));

        // CSV and print by Enter on their buttons
        int csvAsked = 0, printAsked = 0;
        s->chooseCsvFile = [&](const QString&) { ++csvAsked; return QString(); };
        s->choosePrinter = [&](QPrinter&) { ++printAsked; return false; };
        press(s, Qt::Key_Tab);
        QCOMPARE(focused(), QString("ShowBuiltIn"));
        press(s, Qt::Key_Return); // the check box takes Enter as Space
        QCOMPARE(rowsOf(v, {0}).mid(3), (QStringList{"10", "123", ""}));
        press(s, Qt::Key_Tab);
        QCOMPARE(focused(), QString("SaveCsv"));
        press(s, Qt::Key_Return);
        press(s, Qt::Key_Tab);
        press(s, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(csvAsked, 1);
        QCOMPARE(printAsked, 1);
        std::vector<int> offered;
        s->choosePupils = [&](const std::vector<int>& rows) {
            offered = rows;
            return std::vector<int>{};
        };
        press(s, Qt::Key_Tab);
        QCOMPARE(focused(), QString("PrintPupils"));
        press(s, Qt::Key_Return);
        QCOMPARE(offered.size(), size_t(4)); // the readable records shown: 1, 2, 10, 123
        QCOMPARE(printAsked, 1);             // none chosen: nothing printed
        // and back to the records screen
        press(s, Qt::Key_Tab);
        QCOMPARE(focused(), QString("Back"));
        press(s, Qt::Key_Return);
        QVERIFY(qobject_cast<kap::RecordsScreen*>(t->current()));
    }

    // A double click on a unit's heading opens the unit and leaves the
    // table's order as it was; a click sorts.
    void aDoubleClickOnAHeadingDoesNotSort() {
        kap::ClassScreen* s = open();
        QTableView* v = s->classView();
        clickHeading(v, columnOf(v, "体積"), true);
        QCOMPARE(s->page(), int(kap::ClassScreen::UnitPage));
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QVERIFY(click(s, "Back"));
        QCOMPARE(rowsOf(v, {0}), (QStringList{"1", "2", "3", "10", ""}));
        clickHeading(v, columnOf(v, "体積"));
        QCOMPARE(rowsOf(v, {0}), (QStringList{"3", "10", "1", "2", ""}));
    }

    // Number and name stay at the left when the table is scrolled to 合計;
    // a name too long for its column is read whole in its tooltip and by
    // assistive technology.
    void numberAndNameStayAtTheLeft() {
        const std::string longName = "じゅげむじゅげむごこうのすりきれかいじゃりすいぎょのすいぎょうまつ";
        writePupil(t->workdir(), "20", longName, {{{3, 1}, {4, 4}}});
        kap::ClassScreen* s = open();
        kap::ClassTableView* v = s->classView();
        const int total = columnOf(v, "合計");
        v->scrollTo(v->model()->index(0, total));
        QVERIFY(v->horizontalScrollBar()->value() > 0);
        QTableView* fixed = v->fixedView();
        QVERIFY(fixed->isVisible());
        const int fixedWidth = v->columnWidth(0) + v->columnWidth(1);
        QCOMPARE(fixed->width(), fixedWidth);
        QCOMPARE(fixed->x(), v->frameWidth());
        QVERIFY(v->visualRect(v->model()->index(0, total)).left() >= fixedWidth);
        for (int row : {0, 1}) {
            for (int column : {0, 1}) {
                // what lies at the number's and the name's place of the row
                const QRect cell = fixed->visualRect(fixed->model()->index(row, column));
                const QPoint at = fixed->viewport()->mapTo(v, cell.center());
                QCOMPARE(v->childAt(at), fixed->viewport());
                QCOMPARE(fixed->indexAt(cell.center()).data().toString(),
                         (QStringList{"1", "あおい", "2", "けんじ"})[row * 2 + column]);
            }
        }
        // the keyboard at the far right and back left: every cell it is on shows beside the fixed columns
        v->setCurrentIndex(v->model()->index(0, 2));
        for (int i = 0; i < total; ++i) {
            QTest::keyClick(v, i < total - 2 ? Qt::Key_Right : Qt::Key_End);
        }
        for (int c = v->model()->columnCount() - 1; c > 2; --c) {
            QTest::keyClick(v, Qt::Key_Left);
            QCOMPARE(v->currentIndex().column(), c - 1);
            QVERIFY2(v->visualRect(v->currentIndex()).left() >= fixedWidth, qPrintable(QString::number(c - 1)));
        }
        const QModelIndex name = v->model()->index(4, 1);
        QCOMPARE(name.data().toString(), QString::fromStdString(longName));
        QVERIFY(QFontMetrics(v->font()).horizontalAdvance(name.data().toString()) > v->columnWidth(1));
        QCOMPARE(name.data(Qt::ToolTipRole).toString(), QString::fromStdString(longName));
        QCOMPARE(name.data(Qt::AccessibleTextRole).toString(), QString::fromStdString(longName));
    }

    // On a small screen area the class screen is built smaller as every
    // screen is: the same size as the menu of that layout, inside the area.
    void theClassScreenFitsASmallScreen() {
        const QRect areas[] = {QRect(0, 0, 1280, 700), QRect(0, 20, 960, 520), QRect(0, 0, 1280, 1024)};
        for (const QRect& area : areas) {
            QSize menu;
            {
                TestApp m;
                m.app->state().ResolutionMode = 2;
                m.app->availableArea = [area] { return area; };
                m.app->start(); // as the class screen, after the records screen
                m.app->showMenu();
                menu = m.current()->size();
            }
            kap::setWindowScale(1.0);
            t->app->availableArea = [area] { return area; };
            kap::ClassScreen* s = open(2);
            QVERIFY(s);
            QCOMPARE(s->size(), menu);
            // with its frame it fits the area (where it is put is the program's one rule for every screen)
            QVERIFY2(s->frameGeometry().width() <= area.width() && s->frameGeometry().height() <= area.height(),
                     qPrintable(QString("%1x%2 in %3x%4").arg(s->frameGeometry().width()).arg(s->frameGeometry().height()).arg(area.width()).arg(area.height())));
            for (const char* name : {"SaveCsv", "Print", "Back", "Hint", "ClassTable"}) {
                QWidget* w = find(s, name);
                QVERIFY2(QRect(QPoint(0, 0), s->size()).contains(QRect(w->mapTo(s, QPoint(0, 0)), w->size())), name);
            }
            QVERIFY(click(s, "Back"));
            kap::setWindowScale(1.0);
        }
    }

    // For teachers only, where the computer's configuration says so: with a
    // teachers' group a pupil has no button at all and a teacher has it;
    // with a teacher password the button asks for it; with neither (or a
    // rule only in the user's own file) it is there as on a home computer.
    void theClassIsForTeachersWhereTheComputerSaysSo() {
        const group* own = ::getgrgid(::getegid());
        QVERIFY(own);
        const std::string hash = kap::hashTeacherPassword("せんせい2026");
        QVERIFY(!hash.empty());
        struct Case {
            const char* what;
            std::string system, user; // configuration files' texts
            bool shown;
            std::optional<QString> typed; // the password typed, nullopt: cancelled
            bool opens;
            QStringList told;
        };
        const Case cases[] = {
            {"no rule", "", "", true, std::nullopt, true, {}},
            {"a pupil, with a teachers' group", "[General]\nteachers=kap-no-such-group\n", "", false, std::nullopt, false, {}},
            {"a teacher, with a teachers' group", std::string("teachers=") + own->gr_name + "\n", "", true, std::nullopt, true, {}},
            {"the right password", "teacher_password=" + hash + "\n", "", true, QString("せんせい2026"), true, {}},
            {"a wrong password", "teacher_password=" + hash + "\n", "", true, QString("せんせい"), false, {"パスワードがちがいます。"}},
            {"the prompt cancelled", "teacher_password=" + hash + "\n", "", true, std::nullopt, false, {}},
            {"a rule only in the user's own file", "", "teachers=kap-no-such-group\n", true, std::nullopt, true, {}},
        };
        for (const Case& c : cases) {
            QTemporaryDir system, user;
            for (const auto& [dir, text] : {std::pair{&system, c.system}, std::pair{&user, c.user}}) {
                if (text.empty()) continue;
                QVERIFY(QDir(dir->path()).mkpath("kaperon6"));
                writeFileBytes(fs::path(dir->path().toStdString()) / "kaperon6" / "kaperon6.conf", text);
            }
            qputenv("XDG_CONFIG_DIRS", system.path().toUtf8());
            qputenv("XDG_CONFIG_HOME", user.path().toUtf8());
            int asked = 0;
            kap::teacherPasswordPrompt() = [&](QWidget*) {
                ++asked;
                return c.typed;
            };
            t = std::make_unique<TestApp>();
            writeClassFixture(t->workdir());
            t->app->start();
            QWidget* records = t->current();
            QCOMPARE(find(records, "CommandClass") != nullptr, c.shown);
            if (c.shown) {
                QVERIFY2(visible(records, "CommandClass"), c.what);
                QVERIFY(click(records, "CommandClass"));
                const bool password = c.system.find("teacher_password") != std::string::npos;
                QCOMPARE(asked, password ? 1 : 0);
                QVERIFY2((qobject_cast<kap::ClassScreen*>(t->current()) != nullptr) == c.opens, c.what);
                QCOMPARE(t->messages, c.told);
            }
        }
        qunsetenv("XDG_CONFIG_DIRS");
        qunsetenv("XDG_CONFIG_HOME");
        kap::teacherPasswordPrompt() = nullptr;
    }

    void screenshotsInBothLayouts() {
        for (int layout : {1, 2}) {
            kap::ClassScreen* s = open(layout);
            QCOMPARE(s->width(), layout == 1 ? 805 : 1006);
            saveShot(s, QString("class-table-%1").arg(layout));
            s->classView()->scrollTo(s->classView()->model()->index(0, s->classView()->model()->columnCount() - 1));
            saveShot(s, QString("class-table-right-%1").arg(layout));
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
