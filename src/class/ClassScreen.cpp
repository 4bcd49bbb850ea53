/*
 * Builds the class records screen: a top row of buttons, a period row, and a stack of four pages
 * (the class table, one pupil's chart, one unit's table and the つまずき list) above a hint line. The
 * ClassTable read for the chosen period is held in table_ as a shared constant. Each ClassModel
 * made from it is shown through a ClassProxy, whose setShowBuiltIn follows the check box, and
 * readTable swaps in a new class model whenever the period changes or the folder is read again.
 * Printing and CSV saving take what the current page shows, go through the chooseCsvFile,
 * choosePrinter and choosePupils callbacks, and refuse any target inside the working folder's own
 * folders. Back and Escape step from a page to the table before leaving; closing the window goes
 * straight to the records screen.
 */
#include "class/ClassScreen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTreeWidget>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPainter>
#include <QKeyEvent>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "class/ClassCatalogue.h"
#include "class/ClassHost.h"
#include "class/ClassModel.h"
#include "class/ClassPrint.h"
#include "class/ClassTableView.h"
#include "class/PupilChart.h"
#include "core/AtomicFile.h"
#include "core/ClassTable.h"
#include "core/History.h"
#include "drill/Layout.h"
#include "drill/Widgets.h"

namespace kap {

namespace {

// Also the background of every button made by button().
constexpr Colour kFace = 0x00C8D0D4; // the records screen's colour

// Sizes are pixel sizes scaled by the layout factor f, so text shrinks with the rest of the screen
// when it is built smaller.
QFont gothic(double pt, double f, bool bold = false) {
    QFont font(kGothic);
    font.setPixelSize(pointsToPx(pt, f));
    font.setBold(bold);
    return font;
}

// The program's own button: Enter presses it as Space does, and the orange
// frame shows when the keyboard is on it.
KButton* button(QWidget* parent, const char* name, const QString& text, double f) {
    auto* b = new KButton(parent);
    b->setText(text);
    b->setObjectName(name);
    b->setAccessibleName(text);
    setBackColour(b, kFace);
    b->setFont(gothic(10.5, f, true));
    // 1572 by 480 twips scaled by f, so every button of the screen has the same size.
    b->setFixedSize(twipsToPx(1572, f), twipsToPx(480, f));
    b->setFocusPolicy(Qt::StrongFocus);
    return b;
}

// A check box as the program's buttons: Enter ticks it as Space does, and the
// orange frame shows when the keyboard is on it.
class KCheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    // Return and Enter call click() rather than setting the state, so the clicked and toggled
    // signals fire as they do for the mouse or Space.
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            click();
            return;
        }
        QCheckBox::keyPressEvent(e);
    }
    void paintEvent(QPaintEvent* e) override {
        QCheckBox::paintEvent(e);
        // The frame is painted after the box and on top of it, and only while the box has focus.
        if (!hasFocus()) return;
        QPainter p(this);
        paintFocusFrame(p, rect());
    }
};

QLabel* label(QWidget* parent, const char* name, double pt, double f, bool bold) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setFont(gothic(pt, f, bold));
    return l;
}

// Number and name stay at the left while the counts scroll.
ClassTableView* tableView(QWidget* parent, const char* name, double f) {
    auto* v = new ClassTableView(parent, 2);
    v->setObjectName(name);
    v->setFont(gothic(10.5, f));
    v->horizontalHeader()->setFont(gothic(9, f, true));
    // Each row is the text height plus 8 pixels.
    v->verticalHeader()->setDefaultSectionSize(pointsToPx(10.5, f) + 8);
    return v;
}

} // namespace

// table_ starts as an empty table so that build() can make the first models before readTable fills
// them.
ClassScreen::ClassScreen(ClassHost& host)
    : QWidget(nullptr), host_(host), f_(host.layoutFactor()),
      table_(std::make_shared<const ClassTable>()) { // read for the period by build()
    // built smaller where the screen area is too small, as every screen
    host.fitToScreen(f_);
    setObjectName("ClassScreen");
    setWindowTitle(QString::fromUtf8(kAppTitle) + "　クラスの成績");
    setFixedSize(twipsToPx(kFormClientTwipsW, f_), twipsToPx(kFormClientTwipsH, f_));
    setFont(gothic(9, f_));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, toQColor(kFace));
    setPalette(pal);
    setAutoFillBackground(true);

    // Every choose callback is tested before use in saveCsv, printJob and printPupils, so an empty
    // one makes that action do nothing.
    chooseCsvFile = [this](const QString& suggested) {
        return QFileDialog::getSaveFileName(this, "CSVで保存", suggested, "CSV (*.csv)");
    };
    choosePrinter = [this](QPrinter& printer) {
        QPrintDialog dialog(&printer, this);
        dialog.setWindowTitle("印刷");
        return dialog.exec() == QDialog::Accepted;
    };
    // Returns the source rows still ticked, in the order offered. Cancelling returns an empty
    // vector, which printPupils treats as nothing to print.
    choosePupils = [this](const std::vector<int>& offered) {
        // every pupil ticked; the teacher takes away or adds
        QDialog dialog(this);
        dialog.setWindowTitle("ひとりずつ印刷");
        dialog.setFont(font());
        auto* box = new QVBoxLayout(&dialog);
        auto* list = new QListWidget(&dialog);
        list->setObjectName("PupilChoice");
        for (int row : offered) {
            const ClassRow& r = table_->rows[size_t(row)];
            auto* item = new QListWidgetItem(QString::fromStdString(r.number + "　" + r.name), list);
            item->setCheckState(Qt::Checked);
            // The source row is carried in UserRole, so the result does not depend on the text or
            // the position in the list.
            item->setData(Qt::UserRole, row);
        }
        box->addWidget(new QLabel("ページを印刷する人を選んでください。", &dialog));
        box->addWidget(list, 1);
        auto* buttons = new QDialogButtonBox(&dialog);
        QPushButton* all = buttons->addButton("すべて選ぶ", QDialogButtonBox::ActionRole);
        QPushButton* none = buttons->addButton("すべて外す", QDialogButtonBox::ActionRole);
        buttons->addButton("印刷へ", QDialogButtonBox::AcceptRole);
        buttons->addButton("やめる", QDialogButtonBox::RejectRole);
        box->addWidget(buttons);
        auto tickAll = [list](Qt::CheckState state) {
            for (int i = 0; i < list->count(); ++i) list->item(i)->setCheckState(state);
        };
        connect(all, &QPushButton::clicked, &dialog, [tickAll] { tickAll(Qt::Checked); });
        connect(none, &QPushButton::clicked, &dialog, [tickAll] { tickAll(Qt::Unchecked); });
        connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        std::vector<int> chosen;
        if (dialog.exec() != QDialog::Accepted) return chosen;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->checkState() == Qt::Checked) chosen.push_back(list->item(i)->data(Qt::UserRole).toInt());
        return chosen;
    };
    // build() also reads the first table and puts focus on it.
    build();
}

ClassScreen::~ClassScreen() = default;

void ClassScreen::build() {
    auto* top = new QVBoxLayout(this);
    // 120 twips of margin on each side, and half that between the rows of the layout.
    const int m = twipsToPx(120, f_);
    top->setContentsMargins(m, m, m, m);
    top->setSpacing(m / 2);

    auto* bar = new QHBoxLayout;
    QLabel* title = label(this, "Title", 14, f_, true);
    title->setText("クラスの成績");
    title->setAccessibleName(title->text());
    bar->addWidget(title);
    bar->addStretch(1);
    // the built-in record 123 is a sample, not a pupil: shown when asked for
    builtIn_ = new KCheckBox("123（見本）も表示", this);
    builtIn_->setFocusPolicy(Qt::StrongFocus);
    builtIn_->setObjectName("ShowBuiltIn");
    builtIn_->setAccessibleName(builtIn_->text());
    builtIn_->setFont(gothic(9, f_));
    KButton* csv = button(this, "SaveCsv", "CSVで保存", f_);
    KButton* prt = button(this, "Print", "印刷", f_);
    KButton* pupils = button(this, "PrintPupils", "ひとりずつ印刷", f_);
    KButton* back = button(this, "Back", "戻る", f_);
    bar->addWidget(builtIn_);
    bar->addWidget(csv);
    bar->addWidget(prt);
    bar->addWidget(pupils);
    bar->addWidget(back);
    top->addLayout(bar);

    // the period, where the history starts, and the folder read again
    auto* when = new QHBoxLayout;
    QLabel* periodLabel = label(this, "PeriodLabel", 10.5, f_, true);
    periodLabel->setText("期間");
    periodBox_ = new QComboBox(this);
    periodBox_->setObjectName("Period");
    periodBox_->setAccessibleName("期間");
    periodBox_->setFont(gothic(10.5, f_));
    periodBox_->addItems({"今日", "今週", "今月", "今学期", "全期間"});
    // The first read covers all days. The items' order must match the Period values, since the
    // index is cast to Period and back.
    periodBox_->setCurrentIndex(int(Period::All));
    periodBox_->setFocusPolicy(Qt::StrongFocus);
    periodLabel->setBuddy(periodBox_);
    periodNote_ = label(this, "PeriodNote", 10.5, f_, false);
    KButton* again = button(this, "Reload", "再読み込み", f_);
    KButton* weak = button(this, "Struggles", "つまずき", f_);
    when->addWidget(periodLabel);
    when->addWidget(periodBox_);
    when->addWidget(periodNote_, 1);
    when->addWidget(weak);
    when->addWidget(again);
    top->addLayout(when);
    // A choice by the user arrives here and goes through setPeriod, which reads the folder again.
    connect(periodBox_, &QComboBox::currentIndexChanged, this, [this](int i) { setPeriod(Period(i)); });
    connect(again, &KButton::clicked, this, &ClassScreen::reload);
    connect(weak, &KButton::clicked, this, &ClassScreen::showStruggles);
    connect(csv, &KButton::clicked, this, &ClassScreen::saveCsv);
    connect(prt, &KButton::clicked, this, &ClassScreen::print);
    connect(pupils, &KButton::clicked, this, &ClassScreen::printPupils);
    connect(back, &KButton::clicked, this, &ClassScreen::back);

    // The order of adding fixes each page's index, which page() returns and setCurrentIndex takes.
    pages_ = new QStackedWidget(this);
    pages_->setObjectName("Pages");
    pages_->addWidget(buildTablePage());
    pages_->addWidget(buildPupilPage());
    pages_->addWidget(buildUnitPage());
    pages_->addWidget(buildStrugglePage());
    top->addWidget(pages_, 1);

    hint_ = label(this, "Hint", 9, f_, false);
    hint_->setText("名前をクリックでその人のグラフ、見出しのクリックで並べかえ、単元の見出しをダブルクリックで"
                   "単元ごとの成績。\n色：赤は正答率が低く、緑は高い。問題数が少ないほど薄い色。\n"
                   "キー：Tabで表へ、矢印で動きEnterで開く。一番上で↑を押すと見出しへ"
                   "（Spaceで並べかえ、Enterで単元ごとの成績）。");
    hint_->setAccessibleName(hint_->text());
    hint_->setWordWrap(true);
    top->addWidget(hint_);

    // Both proxies follow the box. saveCsv reads the box itself.
    connect(builtIn_, &QCheckBox::toggled, this, [this](bool on) {
        classProxy_->setShowBuiltIn(on);
        unitProxy_->setShowBuiltIn(on);
    });

    // Tab: the row at the top, then the table of the page shown
    setTabOrder(builtIn_, csv);
    setTabOrder(csv, prt);
    setTabOrder(prt, pupils);
    setTabOrder(pupils, back);
    setTabOrder(back, periodBox_);
    setTabOrder(periodBox_, weak);
    setTabOrder(weak, again);
    setTabOrder(again, classView_);
    setTabOrder(classView_, unitView_);
    setTabOrder(unitView_, struggles_);
    // readTable uses classProxy_, classView_ and periodNote_, so it runs only after the pages and
    // rows are built.
    readTable();
    classView_->setFocus(Qt::OtherFocusReason);
}

void ClassScreen::readTable() {
    // A non-empty today is used as the current day; otherwise todayText() gives it.
    const std::string day = today.empty() ? todayText() : today;
    const std::vector<SchoolTerm> terms = configuredTerms();
    const auto [since, until] = periodDays(period_, day, terms);
    table_ = std::make_shared<const ClassTable>(readClassTableFor(host_.workdir(), classUnits([this](int form) { return host_.definitionOf(form); }), since, until));
    // The proxy gets the new model before the old one is deleted, so it never holds a freed model.
    auto* old = classModel_;
    classModel_ = new ClassModel(table_, -1, this);
    classProxy_->setSourceModel(classModel_);
    delete old;
    // Every read sorts by column 0 ascending again, so an order the teacher chose is not kept.
    classView_->sortAs(0, Qt::AscendingOrder);
    fitColumns(classView_);
    QString days = periodText(*table_);
    // For 今学期 the term's name goes before the days, but only when the day falls in a configured
    // term.
    if (period_ == Period::Term && !termName(day, terms).empty()) days = QString::fromStdString(termName(day, terms)) + "　" + days;
    // Empty parts leave no separator; with no days, only the history start text shows.
    periodNote_->setText((days.isEmpty() ? QString() : days + "　") + historyStartText(*table_));
    periodNote_->setAccessibleName(periodNote_->text());
}

void ClassScreen::setPeriod(Period p) {
    // A call from code first moves the combo box, whose signal calls back here with the index now
    // matching. That second call does the reading, so the table is read once.
    if (periodBox_->currentIndex() != int(p)) {
        periodBox_->setCurrentIndex(int(p)); // comes back here
        return;
    }
    period_ = p;
    reload();
}

void ClassScreen::reload() {
    // a page of a pupil, a unit or the つまずき showed the table read before:
    // back to the table, whose pages are made afresh when opened again
    pages_->setCurrentIndex(TablePage);
    // The old pupil row may not name the same pupil in the new table, so it is cleared before the
    // read.
    pupilRow_ = -1;
    readTable();
    classView_->setFocus(Qt::OtherFocusReason);
}

QWidget* ClassScreen::buildStrugglePage() {
    auto* page = new QWidget(this);
    page->setObjectName("StrugglePage");
    auto* box = new QVBoxLayout(page);
    box->setContentsMargins(0, 0, 0, 0);
    QLabel* title = label(page, "StruggleTitle", 12, f_, true);
    title->setText("つまずき：一回で正解した割合がクラスで低い問題と、それより低い人");
    title->setAccessibleName(title->text());
    box->addWidget(title);
    struggles_ = new QTreeWidget(page);
    struggles_->setObjectName("StruggleList");
    struggles_->setFont(gothic(10.5, f_));
    struggles_->setHeaderHidden(true);
    struggles_->setColumnCount(1);
    box->addWidget(struggles_, 1);
    return page;
}

void ClassScreen::showStruggles() {
    // The list is rebuilt on every press from the table read last.
    struggles_->clear();
    const std::vector<ClassStruggle> list = classStruggles(*table_, 5);
    for (const ClassStruggle& s : list) {
        // s.unit and s.mode index the table's units and their modes; s.pupils holds row indexes of
        // the table.
        const ClassUnit& u = table_->units[size_t(s.unit)];
        auto* item = new QTreeWidgetItem(struggles_);
        // One parent line per problem: unit title, mode caption, the class's share as a percentage
        // and its count of attempts. Its pupils are listed below it with their own counts.
        item->setText(0, QString("%1：%2　クラス %3%　%4問")
                             .arg(QString::fromStdString(u.title), QString::fromStdString(u.modes[size_t(s.mode)].caption))
                             .arg(sharePercent(s.all))
                             .arg(s.all.attempts));
        item->setBackground(0, shareColour(s.all));
        for (size_t row : s.pupils) {
            const ClassRow& r = table_->rows[row];
            const ClassCount& c = r.modes[size_t(s.unit)][size_t(s.mode)];
            auto* child = new QTreeWidgetItem(item);
            child->setText(0, QString("%1　%2　%3").arg(QString::fromStdString(r.number), QString::fromStdString(r.name),
                                                       countText(c)));
            child->setBackground(0, shareColour(c));
        }
    }
    // With nothing found, a single line says so and the page still opens.
    if (list.empty()) new QTreeWidgetItem(struggles_, QStringList{"この期間に答えた問題はありません"});
    struggles_->expandAll();
    pages_->setCurrentIndex(StrugglePage);
    struggles_->setFocus(Qt::OtherFocusReason);
}

QWidget* ClassScreen::buildTablePage() {
    // The first model is made on the still-empty table_; readTable replaces it.
    classModel_ = new ClassModel(table_, -1, this);
    classProxy_ = new ClassProxy(this);
    classProxy_->setSourceModel(classModel_);
    classView_ = tableView(this, "ClassTable", f_);
    classView_->setModel(classProxy_);
    // Only the header of a column that maps to a unit opens a unit page.
    classView_->opens = [this](int column) { return classModel_->unitOfColumn(column) >= 0; };
    auto open = [this](const QModelIndex& i) {
        // Rows are mapped through the proxy because sorting and hiding change the view's row
        // numbers. A click and activation (Enter) both open the pupil.
        if (i.isValid()) showPupil(classProxy_->mapToSource(i).row());
    };
    connect(classView_, &QTableView::clicked, this, open);
    connect(classView_, &QTableView::activated, this, open);
    connect(classView_, &ClassTableView::unitOpened, this, [this](int column) {
        const int u = classModel_->unitOfColumn(column);
        if (u >= 0) showUnit(u);
    });
    return classView_;
}

QWidget* ClassScreen::buildPupilPage() {
    auto* page = new QWidget(this);
    page->setObjectName("PupilPage");
    pupilBox_ = new QVBoxLayout(page);
    pupilBox_->setContentsMargins(0, 0, 0, 0);
    pupilTitle_ = label(page, "PupilTitle", 12, f_, true);
    pupilBox_->addWidget(pupilTitle_);
    return page;
}

QWidget* ClassScreen::buildUnitPage() {
    auto* page = new QWidget(this);
    page->setObjectName("UnitPage");
    auto* box = new QVBoxLayout(page);
    box->setContentsMargins(0, 0, 0, 0);
    unitTitle_ = label(page, "UnitTitle", 12, f_, true);
    box->addWidget(unitTitle_);
    // The unit proxy gets its model and the view gets the proxy only in showUnit.
    unitProxy_ = new ClassProxy(this);
    unitView_ = tableView(page, "UnitTable", f_);
    box->addWidget(unitView_, 1);
    return page;
}

// Each column gets the width of its widest header line or of a sample of its contents, whichever
// is wider, plus 12 pixels. The name column takes the longest name, but at least six and at most
// ten wide characters.
void ClassScreen::fitColumns(ClassTableView* view) {
    const QFontMetrics cell(view->font());
    const QFontMetrics head(view->horizontalHeader()->font());
    const auto* model = qobject_cast<const ClassModel*>(
        static_cast<QSortFilterProxyModel*>(view->model())->sourceModel());
    int nameWidth = cell.horizontalAdvance("ああああああ");
    for (const ClassRow& r : model->table().rows)
        nameWidth = std::max(nameWidth, cell.horizontalAdvance(QString::fromStdString(r.name)));
    nameWidth = std::min(nameWidth, cell.horizontalAdvance("あ") * 10);
    const int pad = 12;
    for (int c = 0; c < model->columnCount(); ++c) {
        int w = 0;
        for (const QString& line : model->headerData(c, Qt::Horizontal).toString().split('\n'))
            w = std::max(w, head.horizontalAdvance(line));
        if (c == 0) w = std::max(w, cell.horizontalAdvance("00000"));
        else if (c == 1) w = std::max(w, nameWidth);
        else if (c > model->totalColumn()) w = std::max(w, cell.horizontalAdvance("2026年12月31日"));
        else w = std::max(w, cell.horizontalAdvance("100% 9999問"));
        view->setWidth(c, w + pad);
    }
}

int ClassScreen::page() const { return pages_->currentIndex(); }

void ClassScreen::back() {
    // From any other page, the first step only goes back to the table.
    if (page() != TablePage) {
        pages_->setCurrentIndex(TablePage);
        classView_->setFocus(Qt::OtherFocusReason);
        return;
    }
    host_.showRecords();
}

void ClassScreen::showPupil(int row) {
    // Out-of-range rows and unreadable records are ignored and leave the page as it was.
    if (row < 0 || row >= int(table_->rows.size())) return;
    const ClassRow& r = table_->rows[size_t(row)];
    if (!r.readable) return;
    pupilRow_ = row;
    pupilTitle_->setText(QString("%1　%2　　合計 %3").arg(QString::fromStdString(r.number), QString::fromStdString(r.name),
                                                       r.total.attempts > 0 ? countText(r.total) : QString("0問")));
    pupilTitle_->setAccessibleName(pupilTitle_->text());
    // The frame is taken off the chart before the old chart is deleted.
    if (chartFrame_) chartFrame_->showAround(nullptr);
    delete pupilChart_;
    // the pupil's entries of the period, every computer's, oldest first
    std::vector<HistoryEntry> entries;
    std::error_code ec;
    // Without a history file nothing is read, and the chart gets no entries.
    const bool hasHistory = std::filesystem::exists(historyPath(host_.workdir(), r.number), ec);
    for (HistoryEntry& e : hasHistory ? readHistory(host_.workdir(), r.number).entries : std::vector<HistoryEntry>{}) {
        // The first 10 characters of the time are the day, compared as text with since and until.
        // Both ends are included, and an empty bound leaves that side open.
        const std::string day = e.time.substr(0, 10);
        if ((!table_->since.empty() && day < table_->since) || (!table_->until.empty() && day > table_->until)) continue;
        entries.push_back(std::move(e));
    }
    // stable_sort keeps entries with equal times in the order they were read.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const HistoryEntry& a, const HistoryEntry& b) { return a.time < b.time; });
    pupilChart_ = makePupilChart(*table_, r, f_, pupilBox_->parentWidget(), entries);
    pupilBox_->addWidget(pupilChart_, 1);
    // one Tab stop that the arrows and Page Up / Down scroll, in the orange frame
    for (QWidget* w : pupilChart_->findChildren<QWidget*>()) w->setFocusPolicy(Qt::NoFocus);
    pupilChart_->setFocusPolicy(Qt::StrongFocus);
    // The filter shows the frame while the chart has focus. The frame is made once and reused for
    // later pupils.
    pupilChart_->installEventFilter(this);
    if (!chartFrame_) chartFrame_ = new KFocusFrame(this);
    pages_->setCurrentIndex(PupilPage);
    // Focus goes to the Back button rather than to the chart.
    if (QWidget* b = findChild<QWidget*>("Back")) b->setFocus(Qt::OtherFocusReason);
}

void ClassScreen::showUnit(int unit) {
    if (unit < 0 || unit >= int(table_->units.size())) return;
    unit_ = unit;
    // Same order as in readTable: the proxy gets the new model before the old one is freed.
    auto* old = unitModel_;
    unitModel_ = new ClassModel(table_, unit, this);
    unitProxy_->setSourceModel(unitModel_);
    delete old;
    unitView_->setModel(unitProxy_);
    // A freshly opened unit always starts sorted by column 0.
    unitView_->sortAs(0, Qt::AscendingOrder);
    fitColumns(unitView_);
    unitTitle_->setText(QString::fromStdString(table_->units[size_t(unit)].title));
    unitTitle_->setAccessibleName(unitTitle_->text());
    pages_->setCurrentIndex(UnitPage);
    unitView_->setFocus(Qt::OtherFocusReason);
}

void ClassScreen::saveCsv() {
    const QString suggested = QDir::home().filePath("クラスの成績.csv");
    const QString file = chooseCsvFile ? chooseCsvFile(suggested) : QString();
    // A cancelled dialog (empty name) or a refused place ends here; refusedInWorkdir has already
    // told the user.
    if (file.isEmpty() || refusedInWorkdir(file)) return;
    // The CSV follows the check box: record 123 is written only while it is shown.
    if (!writeFileAtomically(std::filesystem::path(file.toStdString()), classCsv(*table_, builtIn_->isChecked())))
        inform("CSVファイルを保存できませんでした。\n" + file);
}

void ClassScreen::print() {
    // what the screen shows: the table in its order, the pupil's page or
    // the unit's table
    ClassPrintJob job;
    // inOrder records source rows in the proxy's shown order, so the printout keeps the sort and
    // leaves out hidden rows.
    auto inOrder = [&job](const QSortFilterProxyModel* proxy) {
        for (int r = 0; r < proxy->rowCount(); ++r) job.order.push_back(proxy->mapToSource(proxy->index(r, 0)).row());
    };
    // Any other page, the つまずき list included, prints the class table. On the pupil page job.table
    // stays null and only that pupil's page is printed.
    if (page() == PupilPage) {
        job.pupils.push_back(pupilRow_);
    } else if (page() == UnitPage && unitModel_) {
        job.table = unitModel_;
        inOrder(unitProxy_);
    } else {
        job.table = classModel_;
        inOrder(classProxy_);
    }
    printJob(job);
}

void ClassScreen::printPupils() {
    // the readable pupils in the table's order
    std::vector<int> offered;
    for (int r = 0; r < classProxy_->rowCount(); ++r) {
        const int row = classProxy_->mapToSource(classProxy_->index(r, 0)).row();
        // The average row and unreadable records are not offered.
        if (!classModel_->isAverageRow(row) && table_->rows[size_t(row)].readable) offered.push_back(row);
    }
    ClassPrintJob job;
    job.pupils = choosePupils ? choosePupils(offered) : std::vector<int>{};
    if (job.pupils.empty()) return;
    printJob(job);
}

void ClassScreen::printJob(ClassPrintJob& job) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName("クラスの成績");
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                                      QPageLayout::Millimeter));
    if (!choosePrinter || !choosePrinter(printer)) return;
    // Only PDF output has a file name to check; a paper printer has none.
    if (printer.outputFormat() == QPrinter::PdfFormat && refusedInWorkdir(printer.outputFileName())) return;
    // The folder and time are filled in only after the dialog, so the header shows the moment of
    // printing.
    job.folder = QString::fromStdString(host_.workdir().root.string());
    job.when = QDateTime::currentDateTime();
    paintClassPages(printer, *table_, job);
}

bool ClassScreen::refusedInWorkdir(const QString& file) {
    if (!insideWorkdirFolders(host_.workdir(), std::filesystem::path(file.toStdString()))) return false;
    inform("作業フォルダーの syo6a・pas6a・se6a には保存できません。別の場所を選んでください。\n" + file);
    return true;
}

bool ClassScreen::eventFilter(QObject* o, QEvent* e) {
    if (o == pupilChart_ && chartFrame_) {
        if (e->type() == QEvent::FocusIn) chartFrame_->showAround(pupilChart_);
        else if (e->type() == QEvent::FocusOut || e->type() == QEvent::Hide) chartFrame_->showAround(nullptr);
    }
    return QWidget::eventFilter(o, e);
}

void ClassScreen::keyPressEvent(QKeyEvent* e) {
    // On the table page Escape goes to the default handling.
    if (e->key() == Qt::Key_Escape && page() != TablePage) {
        back();
        return;
    }
    QWidget::keyPressEvent(e);
}

void ClassScreen::inform(const QString& text) {
    host_.message(this, QString::fromUtf8(kAppTitle), text);
}

void ClassScreen::closeEvent(QCloseEvent* e) {
    // closing the window by its frame goes back like "戻る" from the table
    e->ignore();
    pages_->setCurrentIndex(TablePage);
    back();
}

} // namespace kap
