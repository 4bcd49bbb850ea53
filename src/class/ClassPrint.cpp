#include "class/ClassPrint.h"

#include <QBuffer>
#include <QFontMetricsF>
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

// The smallest size a text is shrunk to before it is wrapped or, for a
// folder, shortened.
constexpr double kSmallestPt = 4.0;

// Paints page after page; the header and footer on each. Every text is
// painted whole inside the rectangle it is given: in a smaller size of its
// font when it is too wide (see fitText).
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

    // The width of a text's widest line in the painter's font, in mm.
    double textWidth(const QString& t) const {
        const QFontMetricsF fm(painter_.font(), &device_);
        double w = 0;
        for (const QString& line : t.split('\n')) w = std::max(w, fm.horizontalAdvance(line));
        return w / unit_;
    }

    // Paints t in the rectangle; when it does not fit, in the largest
    // smaller size that does (not below kSmallestPt), and below that wrapped
    // at any character. The painter's font is left as it was.
    void text(double x, double y, double w, double h, const QString& t, int flags = Qt::AlignLeft | Qt::AlignVCenter) {
        const QRectF r = rect(x, y, w, h);
        const QFont original = painter_.font();
        QFont f = original;
        auto fits = [&](int how) {
            const QRectF need = painter_.boundingRect(r, how, t);
            return need.width() <= r.width() + 0.01 && need.height() <= r.height() + 0.01;
        };
        int how = flags;
        while (!fits(how) && f.pointSizeF() > kSmallestPt) {
            f.setPointSizeF(std::max(kSmallestPt, f.pointSizeF() - 0.25));
            painter_.setFont(f);
        }
        if (!fits(how)) how = (flags & ~Qt::TextWordWrap) | Qt::TextWrapAnywhere;
        painter_.drawText(r, how, t);
        painter_.setFont(original);
    }

    // Starts a page (the first one is there already) and draws its header
    // with the title; returns where the contents begin. The title keeps its
    // room; the working folder is shortened from the left ("…") to the room
    // beside it.
    double begin(const QString& title) {
        if (pages_ > 0) device_.newPage();
        ++pages_;
        painter_.setPen(Qt::black);
        font(8);
        const QString date = job_.when.toString("yyyy年M月d日 H:mm");
        const QString label = "作業フォルダー：";
        const double labelW = textWidth(label);
        font(13, true);
        const double titleW = std::min(textWidth(title), width_ * 0.6);
        text(0, 0, titleW, 8, title);
        font(8);
        const double room = width_ - titleW - 6;
        text(width_ - room, 0, room, 4, date, Qt::AlignRight | Qt::AlignVCenter);
        const QFontMetricsF fm(painter_.font(), &device_);
        const QString folder = fm.elidedText(job_.folder, Qt::ElideLeft, mm(std::max(0.0, room - labelW - 0.5)));
        text(width_ - room, 4, room, 4, label + folder, Qt::AlignRight | Qt::AlignVCenter);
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

constexpr double kCellPad = 0.8; // mm either side of a cell's text

void cell(Pages& p, double x, double y, double w, double h, const QString& t, const QColor& back, int flags) {
    QPainter& g = p.painter();
    if (back.isValid()) g.fillRect(p.rect(x, y, w, h), back);
    g.setPen(QColor(128, 128, 128));
    g.drawRect(p.rect(x, y, w, h));
    g.setPen(Qt::black);
    p.text(x + kCellPad, y, w - 2 * kCellPad, h, t, flags);
}

void paintTable(Pages& p, const ClassModel& m, const std::vector<int>& order) {
    const int columns = m.columnCount();
    const int rows = m.rowCount();
    // every column as wide as its widest cell at the table's size; where
    // they do not fit across the page, the table is set smaller as a whole
    double cellPt = 8, headPt = 7;
    p.font(cellPt);
    std::vector<double> widths(size_t(columns), 0);
    widths[0] = std::max(8.0, p.textWidth("0000"));
    widths[1] = std::max(20.0, p.textWidth("ああああああ"));
    for (int c = 2; c < columns; ++c) widths[size_t(c)] = std::max(12.0, p.textWidth("100% 999問"));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) widths[size_t(c)] = std::max(widths[size_t(c)], p.textWidth(m.data(m.index(r, c)).toString()));
    widths[1] = std::min(widths[1], 36.0); // a longer name is set smaller in its cell
    double total = 0;
    for (double& w : widths) total += (w += 2 * kCellPad + 0.4);
    if (total > p.width()) {
        const double scale = p.width() / total;
        for (double& w : widths) w *= scale;
        cellPt *= scale;
        headPt *= scale;
    }
    const double headH = 11, rowH = 6.5;
    QString title = m.unit() < 0 ? QString("クラスの成績")
                                 : "クラスの成績　" + QString::fromStdString(m.table().units[size_t(m.unit())].title);
    if (!periodText(m.table()).isEmpty()) title += "　" + periodText(m.table());
    int r = 0;
    do {
        double y = p.begin(title);
        double x = 0;
        p.font(headPt, true);
        for (int c = 0; c < columns; ++c) {
            cell(p, x, y, widths[size_t(c)], headH, m.headerData(c, Qt::Horizontal).toString(), QColor(224, 224, 224),
                 Qt::AlignCenter | Qt::TextWordWrap);
            x += widths[size_t(c)];
        }
        y += headH;
        p.font(cellPt);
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
            p.text(x + 3, y, colW * 0.3 - 3, lineH, QString::fromStdString(t.units[u].modes[k].caption));
            // the bar: as long as this mode's share of the whole bar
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

QByteArray classPdf(const ClassTable& table, const QString& folder, const QDateTime& when, bool withBuiltIn) {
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
        for (int r = 0; r < model->rowCount(); ++r) {
            if (!withBuiltIn && !model->isAverageRow(r) && table.rows[size_t(r)].number == kBuiltInRecord) continue;
            job.order.push_back(r);
            if (!model->isAverageRow(r)) job.pupils.push_back(r);
        }
        paintClassPages(pdf, table, job);
    }
    return bytes;
}

} // namespace kap
