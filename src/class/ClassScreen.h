#pragma once
#include <QWidget>
#include <functional>
#include <memory>

#include "class/ClassModel.h"
#include "class/ClassPrint.h"
#include "class/ClassTableView.h"
#include "core/ClassTable.h"
#include "core/Options.h"

class QCheckBox;
class QComboBox;
class QTreeWidget;
class QLabel;
class QPrinter;
class QStackedWidget;
class QTableView;
class QVBoxLayout;

namespace kap {
class ClassHost;
class ClassModel;

// The teacher's view of the whole class ("クラスの成績", opened from the
// records screen): every record of syo6a in one table, a unit per column,
// coloured by the share right at the first try, sorted by a click on any
// heading. A pupil's row opens that pupil's page (units and modes as bars),
// a double click on a unit's heading every pupil's modes of that unit. The
// keyboard does all of it (ClassTableView): the table is one Tab stop
// beside the three buttons, which Enter or Space presses.
// "CSVで保存" and "印刷" save and print what the table holds; "戻る" goes
// back from a page to the table and from the table to the records screen.
// A period (今日, 今週, 今月, 今学期, 全期間) chooses what the table, the CSV
// and the pages count: the days' learning from the history, or all of the
// records' counts; "つまずき" lists the class's weakest unit-modes in the
// period with the pupils below them. The records are read when the screen
// opens, when the period changes and on "再読み込み"; nothing is written
// and no record's lock is taken.
class ClassScreen : public QWidget {
    Q_OBJECT
public:
    enum Page { TablePage = 0, PupilPage = 1, UnitPage = 2, StrugglePage = 3 };

    explicit ClassScreen(ClassHost& host);
    ~ClassScreen() override;

    const ClassTable& table() const { return *table_; }
    ClassTableView* classView() const { return classView_; }
    ClassTableView* unitView() const { return unitView_; }
    ClassProxy* classProxy() const { return classProxy_; }
    int page() const;
    int pupilRow() const { return pupilRow_; } // row of the table, -1 none
    int shownUnit() const { return unit_; }

    void back();                   // "戻る"
    void saveCsv();                // "CSVで保存"
    void print();                  // "印刷"
    void printPupils();            // "ひとりずつ印刷": pages of the pupils chosen
    void showPupil(int row);       // a row of the table (in record order)
    void showUnit(int unit);       // a unit of the catalogue
    void showStruggles();          // "つまずき": the class's weakest unit-modes and their pupils
    void reload();                 // "再読み込み": the folder read again for the period chosen
    void setPeriod(Period p);      // the period chosen, the table read for it
    Period period() const { return period_; }
    // The day the periods are counted from (tests set it; empty: today).
    std::string today;

    // Where the CSV goes (empty: not saved) and the printer set up for a
    // print (false: not printed); dialogs unless tests replace them.
    std::function<QString(const QString& suggested)> chooseCsvFile;
    std::function<bool(QPrinter& printer)> choosePrinter;
    // The pupils who get a page, from the readable rows offered in the
    // table's order (rows of the table); empty: not printed.
    std::function<std::vector<int>(const std::vector<int>& offered)> choosePupils;

protected:
    void closeEvent(class QCloseEvent* e) override;
    void keyPressEvent(class QKeyEvent* e) override; // Escape: back from a page to the table
    bool eventFilter(QObject* o, QEvent* e) override; // the orange frame around the pupil's chart

private:
    void build();
    QWidget* buildTablePage();
    QWidget* buildPupilPage();
    QWidget* buildUnitPage();
    QWidget* buildStrugglePage();
    void readTable(); // table_ for the period, and the class view's model
    void fitColumns(ClassTableView* view);
    // A file the teacher chose that lies in the working folder's own
    // subfolders: told, and true.
    bool refusedInWorkdir(const QString& file);
    void inform(const QString& text);
    void printJob(ClassPrintJob& job);

    ClassHost& host_;
    double f_;
    std::shared_ptr<const ClassTable> table_;
    ClassModel* classModel_ = nullptr;
    ClassProxy* classProxy_ = nullptr;
    ClassModel* unitModel_ = nullptr;
    ClassProxy* unitProxy_ = nullptr;
    QCheckBox* builtIn_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    ClassTableView* classView_ = nullptr;
    ClassTableView* unitView_ = nullptr;
    QLabel* pupilTitle_ = nullptr;
    QLabel* unitTitle_ = nullptr;
    QLabel* hint_ = nullptr;
    QLabel* periodNote_ = nullptr;
    QComboBox* periodBox_ = nullptr;
    QTreeWidget* struggles_ = nullptr;
    Period period_ = Period::All;
    QVBoxLayout* pupilBox_ = nullptr;
    QWidget* pupilChart_ = nullptr;
    class KFocusFrame* chartFrame_ = nullptr;
    int pupilRow_ = -1;
    int unit_ = -1;
};

} // namespace kap
