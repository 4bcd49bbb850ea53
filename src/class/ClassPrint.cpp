#include "class/ClassPrint.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>

#include "class/ClassModel.h"
#include "drill/Layout.h"

namespace kap {

namespace {

// Paints page after page; the header and footer on each.
class Pages {
public:
    Pages(QPagedPaintDevice& device, const ClassPrintJob& job)
        : device_(device), job_(job), painter_(&device), unit_(device.logicalDpiX() / 25.4) {
        painter_.setRenderHint(QPainter::Antialiasing, false);
        width_ = device.width() / unit_;
        height_ = device.height() / unit_;
    }

    QPainter& painter() { return painter_; }
    double mm(double v) const { return v * unit_; }
    QRectF rect(double x, double y, double w, double h) const { return QRectF(mm(x), mm(y), mm(w), mm(h)); }
    double width() const { return width_; }
    double bottom() const { return height_ - 8; }

    void font(double pt, bool bold = false) {
        QFont f(kGothic);
        f.setPointSizeF(pt);
        f.setBold(bold);
        painter_.setFont(f);
    }

    void text(double x, double y, double w, double h, const QString& t, int flags = Qt::AlignLeft | Qt::AlignVCenter) {
        painter_.drawText(rect(x, y, w, h), flags, t);
    }

    // Starts a page (the first one is there already) and draws its header
    // with the title; returns where the contents begin.
    double begin(const QString& title) {
        if (pages_ > 0) device_.newPage();
        ++pages_;
        painter_.setPen(Qt::black);
        font(13, true);
        text(0, 0, width_ * 0.5, 8, title);
        font(8);
        text(width_ * 0.3, 0, width_ * 0.7, 4, job_.when.toString("yyyy年M月d日 H:mm"), Qt::AlignRight | Qt::AlignVCenter);
        text(width_ * 0.3, 4, width_ * 0.7, 4, "作業フォルダー：" + job_.folder, Qt::AlignRight | Qt::AlignVCenter);
        painter_.drawLine(QPointF(0, mm(9)), QPointF(mm(width_), mm(9)));
        text(0, height_ - 5, width_, 5, QString("%1").arg(pages_), Qt::AlignHCenter | Qt::AlignVCenter);
        return 12;
    }

private:
    QPagedPaintDevice& device_;
    const ClassPrintJob& job_;
    QPainter painter_;
    double unit_;
    double width_ = 0, height_ = 0;
    int pages_ = 0;
};

void cell(Pages& p, double x, double y, double w, double h, const QString& t, const QColor& back, int flags) {
    QPainter& g = p.painter();
    if (back.isValid()) g.fillRect(p.rect(x, y, w, h), back);
    g.setPen(QColor(128, 128, 128));
    g.drawRect(p.rect(x, y, w, h));
    g.setPen(Qt::black);
    p.text(x + 0.8, y, w - 1.6, h, t, flags);
}

void paintTable(Pages& p, const ClassModel& m, const std::vector<int>& order) {
    const int columns = m.columnCount();
    const int rows = m.rowCount();
    std::vector<double> widths(size_t(columns), 0);
    widths[0] = 12;
    widths[1] = 30;
    const double rest = std::min(26.0, (p.width() - 42) / std::max(1, columns - 2));
    for (int c = 2; c < columns; ++c) widths[size_t(c)] = rest;
    const double headH = 11, rowH = 6.5;
    const QString title = m.unit() < 0 ? QString("クラスの成績")
                                       : "クラスの成績　" + QString::fromStdString(m.table().units[size_t(m.unit())].title);
    int r = 0;
    do {
        double y = p.begin(title);
        double x = 0;
        p.font(7, true);
        for (int c = 0; c < columns; ++c) {
            cell(p, x, y, widths[size_t(c)], headH, m.headerData(c, Qt::Horizontal).toString(), QColor(224, 224, 224),
                 Qt::AlignCenter | Qt::TextWordWrap);
            x += widths[size_t(c)];
        }
        y += headH;
        p.font(8);
        for (; r < rows && y + rowH <= p.bottom(); ++r, y += rowH) {
            const int row = order.empty() ? r : order[size_t(r)];
            x = 0;
            for (int c = 0; c < columns; ++c) {
                const QModelIndex i = m.index(row, c);
                const QVariant back = m.data(i, Qt::BackgroundRole);
                cell(p, x, y, widths[size_t(c)], rowH, m.data(i).toString(),
                     back.isValid() ? back.value<QColor>() : QColor(),
                     c < 2 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
                x += widths[size_t(c)];
            }
        }
    } while (r < rows);
}

// A pupil's page: the units in two columns, each with its modes as bars of
// the share right at the first try.
void paintPupil(Pages& p, const ClassTable& t, const ClassRow& row) {
    double top = p.begin("クラスの成績　" + QString::fromStdString(row.number) + "　" + QString::fromStdString(row.name));
    p.font(9, true);
    p.text(0, top, p.width(), 6, "合計　" + (row.total.attempts > 0 ? countText(row.total) : QString("0問")));
    top += 8;
    const double colW = (p.width() - 8) / 2, lineH = 3.8;
    double x = 0, y = top;
    for (size_t u = 0; u < t.units.size(); ++u) {
        const double need = lineH * double(1 + t.units[u].modes.size()) + 1.2;
        if (y + need > p.bottom() && x == 0) {
            x = colW + 8;
            y = top;
        }
        p.font(8, true);
        p.text(x, y, colW * 0.6, lineH, QString::fromStdString(t.units[u].title));
        p.text(x + colW * 0.6, y, colW * 0.4, lineH, countText(row.units[u]), Qt::AlignRight | Qt::AlignVCenter);
        y += lineH;
        p.font(7.5);
        for (size_t k = 0; k < t.units[u].modes.size(); ++k, y += lineH) {
            const ClassCount& c = row.modes[u][k];
            p.text(x + 3, y, colW * 0.3, lineH, QString::fromStdString(t.units[u].modes[k].caption));
            const double barX = x + colW * 0.33, barW = colW * 0.37;
            p.painter().setPen(QColor(160, 160, 160));
            p.painter().drawRect(p.rect(barX, y + 0.6, barW, lineH - 1.2));
            if (c.attempts > 0)
                p.painter().fillRect(p.rect(barX, y + 0.6, barW * sharePercent(c) / 100.0, lineH - 1.2), shareColour(c));
            p.painter().setPen(Qt::black);
            p.text(x + colW * 0.72, y, colW * 0.28, lineH,
                   c.attempts > 0 ? QString("%1% %2問中%3問").arg(sharePercent(c)).arg(c.attempts).arg(c.corrects)
                                  : QString("0問"),
                   Qt::AlignRight | Qt::AlignVCenter);
        }
        y += 1.2;
    }
}

} // namespace

void paintClassPages(QPagedPaintDevice& device, const ClassTable& table, const ClassPrintJob& job) {
    Pages p(device, job);
    if (job.table) paintTable(p, *job.table, job.order);
    for (int row : job.pupils)
        if (row >= 0 && row < int(table.rows.size()) && table.rows[size_t(row)].readable)
            paintPupil(p, table, table.rows[size_t(row)]);
}

QByteArray classPdf(const ClassTable& table, const QString& folder, const QDateTime& when) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setCreator("kaperon6");
        pdf.setTitle("クラスの成績");
        pdf.setResolution(300);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                                      QPageLayout::Millimeter));
        auto model = std::make_unique<ClassModel>(std::make_shared<const ClassTable>(table));
        ClassPrintJob job;
        job.folder = folder;
        job.when = when;
        job.table = model.get();
        for (int r = 0; r < int(table.rows.size()); ++r) job.pupils.push_back(r);
        paintClassPages(pdf, table, job);
    }
    return bytes;
}

} // namespace kap
