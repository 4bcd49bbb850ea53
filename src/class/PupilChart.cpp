#include "class/PupilChart.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QHorizontalStackedBarSeries>
#include <QScrollArea>
#include <QValueAxis>
#include <algorithm>

#include "drill/Layout.h"

namespace kap {

QWidget* makePupilChart(const ClassTable& table, const ClassRow& row, double factor, QWidget* parent) {
    auto* right = new QBarSet("一回で正解");
    auto* rest = new QBarSet("それ以外");
    right->setColor(QColor(96, 200, 96));
    rest->setColor(QColor(240, 128, 112));
    right->setBorderColor(Qt::transparent);
    rest->setBorderColor(Qt::transparent);
    QStringList categories;
    int most = 0;
    // bottom to top: the last unit's last mode first
    for (size_t u = table.units.size(); u-- > 0;) {
        const ClassUnit& unit = table.units[u];
        for (size_t k = unit.modes.size(); k-- > 0;) {
            const ClassCount& c = row.modes[u][k];
            categories << QString::fromStdString(unit.title + "：" + unit.modes[k].caption);
            *right << c.corrects;
            *rest << (c.attempts - c.corrects);
            most = std::max(most, c.attempts);
        }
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
    const int top = std::max(10, (most + 9) / 10 * 10);
    counts->setRange(0, top);
    counts->setTickType(QValueAxis::TicksDynamic);
    counts->setTickAnchor(0);
    counts->setTickInterval(top / 5);
    counts->setLabelFormat("%d");
    counts->setLabelsFont(small);
    counts->setTitleText("問題数");
    counts->setTitleFont(small);
    chart->addAxis(counts, Qt::AlignTop);
    series->attachAxis(counts);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->legend()->setFont(small);
    chart->setMargins(QMargins(2, 2, 2, 2));
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setBackgroundRoundness(0);

    auto* view = new QChartView(chart);
    view->setObjectName("PupilChart");
    view->setRenderHint(QPainter::Antialiasing, false);
    view->setMinimumHeight(int(categories.size() * pointsToPx(8, factor) * 2.1) + pointsToPx(8, factor) * 8);
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName("PupilChartArea");
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(view);
    return scroll;
}

} // namespace kap
