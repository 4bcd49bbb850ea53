/*
 * Builds a pupil's page: a stacked bar chart of every unit-mode's attempts, one of the units
 * learned week by week, and a text list of history entries, stacked in a resizable scroll area.
 * barChart turns any list of labelled counts into a chart view, and entryText turns one history
 * entry into a line of the list.
 */
#include "class/PupilChart.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QHorizontalStackedBarSeries>
#include <QLabel>
#include <QScrollArea>
#include <QValueAxis>
#include <QVBoxLayout>
#include <algorithm>

#include "class/ClassModel.h"
#include "drill/Layout.h"

namespace kap {

namespace {

// One bar: its label and the attempts and first-try corrects it shows.
struct Bar {
    QString name;
    ClassCount count;
};

// Bars top to bottom as a chart view: green the first-try rights, red the rest.
QChartView* barChart(const std::vector<Bar>& bars, const QString& axisTitle, double factor, const char* name) {
    // The two sets stack to each bar's attempts: corrects in green, attempts minus corrects in
    // red.
    auto* right = new QBarSet("一回で正解");
    auto* rest = new QBarSet("それ以外");
    right->setColor(QColor(96, 200, 96));
    rest->setColor(QColor(240, 128, 112));
    right->setBorderColor(Qt::transparent);
    rest->setBorderColor(Qt::transparent);
    QStringList categories;
    int most = 0;
    // the chart's categories run bottom to top
    for (auto b = bars.rbegin(); b != bars.rend(); ++b) {
        // Walking backwards puts the first bar at the top, since the chart lays out categories
        // from the bottom.
        categories << b->name;
        *right << b->count.corrects;
        *rest << (b->count.attempts - b->count.corrects);
        most = std::max(most, b->count.attempts);
    }
    auto* series = new QHorizontalStackedBarSeries;
    series->append(right);
    series->append(rest);
    series->setBarWidth(0.7);

    auto* chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->addSeries(series);
    QFont small(kGothic);
    small.setPixelSize(pointsToPx(8, factor));
    auto* names = new QBarCategoryAxis;
    names->append(categories);
    names->setLabelsFont(small);
    names->setGridLineVisible(false);
    chart->addAxis(names, Qt::AlignLeft);
    series->attachAxis(names);
    auto* counts = new QValueAxis;
    // The axis ends at the next multiple of ten, and at least 10: most 23 gives 30, most 0 gives
    // 10.
    const int top = std::max(10, (most + 9) / 10 * 10);
    counts->setRange(0, top);
    counts->setTickType(QValueAxis::TicksDynamic);
    counts->setTickAnchor(0);
    // Five intervals: top 30 gives ticks every 6, top 10 every 2.
    counts->setTickInterval(top / 5);
    counts->setLabelFormat("%d");
    counts->setLabelsFont(small);
    counts->setTitleText(axisTitle);
    counts->setTitleFont(small);
    chart->addAxis(counts, Qt::AlignTop);
    series->attachAxis(counts);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->legend()->setFont(small);
    chart->setMargins(QMargins(2, 2, 2, 2));
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setBackgroundRoundness(0);

    auto* view = new QChartView(chart);
    view->setObjectName(name);
    view->setRenderHint(QPainter::Antialiasing, false);
    // The height grows by about two label heights per bar, plus eight for the axis, title and
    // legend.
    view->setMinimumHeight(int(categories.size() * pointsToPx(8, factor) * 2.1) + pointsToPx(8, factor) * 8);
    return view;
}

} // namespace

QString entryText(const ClassTable& table, const HistoryEntry& e) {
    // Without a unit of this form the text stays "form mode"; with one, it is the last matching
    // unit's title plus the captions of its modes in that slot.
    QString what = QString("%1 %2").arg(e.form).arg(e.mode);
    for (const ClassUnit& u : table.units) {
        if (u.form != e.form) continue;
        what = QString::fromStdString(u.title);
        for (const auto* modes : {&u.modes, &u.historyModes})
            for (const ClassMode& m : *modes)
                if (m.slot == e.mode) what += "：" + QString::fromStdString(m.caption);
    }
    // The day comes from the first ten characters of time and the clock time from five characters
    // starting at the twelfth.
    return QString("%1 %2　%3　%4　%5問　一回で正解 %6問　%7分")
        .arg(japaneseDay(e.time.substr(0, 10)), QString::fromStdString(e.time.substr(11, 5)),
             QString::fromStdString(e.computer), what)
        .arg(e.questions)
        .arg(e.firstTry)
        .arg(minutesOf(e.seconds));
}

QWidget* makePupilChart(const ClassTable& table, const ClassRow& row, double factor, QWidget* parent,
                        const std::vector<HistoryEntry>& entries) {
    // every mode of every unit, the modes only the history keeps after the unit's own
    std::vector<Bar> modes;
    for (size_t u = 0; u < table.units.size(); ++u) {
        const ClassUnit& unit = table.units[u];
        for (size_t k = 0; k < unit.modes.size(); ++k)
            modes.push_back({QString::fromStdString(unit.title + "：" + unit.modes[k].caption), row.modes[u][k]});
        for (size_t k = 0; k < unit.historyModes.size(); ++k) {
            // A unit with fewer history counts than history modes gets zero counts for the missing
            // ones.
            const ClassCount c = u < row.historyModes.size() && k < row.historyModes[u].size() ? row.historyModes[u][k]
                                                                                                 : ClassCount{};
            modes.push_back({QString::fromStdString(unit.title + "：" + unit.historyModes[k].caption), c});
        }
    }
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(barChart(modes, "問題数", factor, "PupilChart"));
    // week by week, oldest at the top: each unit learned that week
    std::vector<Bar> weeks;
    for (const ClassRow::Week& w : row.weeks)
        for (size_t u = 0; u < w.units.size() && u < table.units.size(); ++u)
            if (w.units[u].attempts > 0)
                weeks.push_back({japaneseDay(w.monday).mid(5) + "の週　" + QString::fromStdString(table.units[u].title),
                                 w.units[u]});
    if (!weeks.empty()) column->addWidget(barChart(weeks, "週ごとの問題数", factor, "PupilWeeks"));
    if (!entries.empty()) {
        QFont small(kGothic);
        small.setPixelSize(pointsToPx(9, factor));
        auto* title = new QLabel("学習の記録", box);
        title->setFont(small);
        column->addWidget(title);
        auto* list = new QLabel(box);
        list->setObjectName("PupilEntries");
        list->setFont(small);
        QStringList lines;
        // The entries are listed from last to first.
        for (auto e = entries.rbegin(); e != entries.rend(); ++e) lines << entryText(table, *e);
        list->setText(lines.join('\n'));
        // The accessible name is the same text, so screen readers can read the list.
        list->setAccessibleName(list->text());
        list->setTextInteractionFlags(Qt::NoTextInteraction);
        column->addWidget(list);
    }
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName("PupilChartArea");
    // The box takes the area's width, and only a vertical scroll bar is shown.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(box);
    return scroll;
}

} // namespace kap
