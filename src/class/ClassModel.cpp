/*
 * Turns a class table into what the teacher reads: free functions format counts, days and periods,
 * colour a count and build a name's sort key. ClassModel reads a shared, unchanging table, works
 * out the average row's figures once in its constructor, and answers each cell by column position,
 * with SortRole giving values that compare in the intended order. ClassProxy sits on top of a
 * ClassModel, hiding the built-in record unless asked and keeping the average row last in either
 * sort direction.
 */
#include "class/ClassModel.h"

#include <algorithm>
#include <cstdio>

namespace kap {

QColor shareColour(const ClassCount& c) {
    if (c.attempts <= 0) return QColor(255, 255, 255);
    // a count that cannot be true never gets here (the table calls it
    // damage); kept within the scale all the same
    const int share = std::clamp(sharePercent(c), 0, 100);
    // The hue is share × 120 / 100 degrees: 0 % gives 0 (red), 50 % gives 60 (yellow), 100 % gives
    // 120 (green).
    const QColor full = QColor::fromHsv(share * 120 / 100, 150, 255);
    // Each channel is blended toward white by the weight: 1 attempt gives 0.24, 20 or more give
    // 1.0; at weight 0.2 a channel of 55 becomes int(255 − 40 + 0.5) = 215.
    const double weight = 0.2 + 0.8 * std::min(c.attempts, 20) / 20.0;
    auto mix = [weight](int v) { return int(255 + (v - 255) * weight + 0.5); };
    return QColor(mix(full.red()), mix(full.green()), mix(full.blue()));
}

QString countText(const ClassCount& c) {
    if (c.attempts <= 0) return QString();
    return QString("%1% %2問").arg(sharePercent(c)).arg(c.attempts);
}

QString japaneseDay(const std::string& day) {
    int y = 0, m = 0, d = 0;
    // Only a ten-character day with three numbers is rewritten, and leading zeros drop:
    // "2026-01-05" gives "2026年1月5日".
    if (day.size() != 10 || std::sscanf(day.c_str(), "%4d-%2d-%2d", &y, &m, &d) != 3) return QString::fromStdString(day);
    return QString("%1年%2月%3日").arg(y).arg(m).arg(d);
}

QString periodText(const ClassTable& t) {
    // Both ends empty means the whole period; equal non-empty ends name a single day.
    if (t.since.empty() && t.until.empty()) return {};
    if (t.since == t.until) return japaneseDay(t.since);
    if (t.until.empty()) return japaneseDay(t.since) + "から";
    if (t.since.empty()) return japaneseDay(t.until) + "まで";
    return japaneseDay(t.since) + "〜" + japaneseDay(t.until);
}

QString historyStartText(const ClassTable& t) {
    if (t.historyStart.empty()) return "学習の記録はまだありません";
    return "学習の記録は" + japaneseDay(t.historyStart) + "から";
}

QString nameSortKey(const QString& name) {
    // half-width kana as full-width, then voiced marks apart
    const QString split = name.normalized(QString::NormalizationForm_KC).normalized(QString::NormalizationForm_D);
    static const QString small = QString::fromUtf8("ぁぃぅぇぉっゃゅょゎゕゖ");
    static const QString large = QString::fromUtf8("あいうえおつやゆよわかけ");
    QString first;
    for (QChar c : split) {
        char16_t u = c.unicode();
        if (u == 0x3099 || u == 0x309A) continue;    // ゛ ゜
        // Moving by 0x60 maps katakana U+30A1–U+30F6 onto hiragana U+3041–U+3096, so ヵ becomes ゕ
        // and then か through the small-kana table.
        if (u >= 0x30A1 && u <= 0x30F6) u -= 0x60;  // katakana as hiragana
        const qsizetype k = small.indexOf(QChar(u));
        if (k >= 0) u = large[k].unicode();
        first += QChar(u);
    }
    // where the kana are the same: the name as written decides
    return first + QChar(1) + name.normalized(QString::NormalizationForm_KC);
}

ClassModel::ClassModel(std::shared_ptr<const ClassTable> table, int unit, QObject* parent)
    : QAbstractTableModel(parent), table_(std::move(table)), unit_(unit) {
    int pupils = 0;
    long seconds = 0;
    // One Average per column from 2 up to and including 合計; readable records other than the
    // built-in one are summed.
    average_.assign(size_t(totalColumn() - 1), Average{});
    for (int row = 0; row < int(table_->rows.size()); ++row) {
        const ClassRow& r = table_->rows[size_t(row)];
        if (!r.readable || r.number == kBuiltInRecord) continue;
        ++pupils;
        seconds += r.seconds;
        for (int c = 2; c <= totalColumn(); ++c)
            if (const ClassCount* n = countAt(row, c)) average_[size_t(c - 2)].all += *n;
    }
    minutesPerPupil_ = pupils > 0 ? minutesOf(int(seconds / pupils)) : 0;
    for (Average& a : average_)
        a.perPupil = pupils > 0 ? int((long(a.all.attempts) * 2 + pupils) / (long(pupils) * 2)) : 0;
}

int ClassModel::rowCount(const QModelIndex& parent) const {
    // The extra last row, index rows.size(), is the average row.
    return parent.isValid() ? 0 : int(table_->rows.size()) + 1;
}

QString ClassModel::averageText(int column) const {
    if (column == minutesColumn()) return QString("%1分").arg(minutesPerPupil_);
    if (column < 2 || column > totalColumn()) return {};
    const Average& a = average_[size_t(column - 2)];
    if (a.all.attempts <= 0) return {};
    return QString("%1% %2問").arg(sharePercent(a.all)).arg(a.perPupil);
}

int ClassModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    // Number, name, the middle columns, 合計, then two history columns when present: 10 units with
    // history give totalColumn 12 and 15 columns.
    return totalColumn() + 1 + (minutesColumn() >= 0 ? 2 : 0);
}

int ClassModel::totalColumn() const {
    const int middle = unit_ < 0 ? int(table_->units.size()) : int(table_->units[size_t(unit_)].modes.size());
    return 2 + middle;
}

// History columns appear only in the all-units view of a table read with its history.
int ClassModel::minutesColumn() const { return unit_ < 0 && table_->withHistory ? totalColumn() + 1 : -1; }
int ClassModel::lastDayColumn() const { return unit_ < 0 && table_->withHistory ? totalColumn() + 2 : -1; }

int ClassModel::unitOfColumn(int column) const {
    if (unit_ >= 0) return -1;
    const int u = column - 2;
    return u >= 0 && u < int(table_->units.size()) ? u : -1;
}

const ClassCount* ClassModel::countAt(int row, int column) const {
    if (row < 0 || row >= int(table_->rows.size()) || column < 2 || column > totalColumn()) return nullptr;
    const ClassRow& r = table_->rows[size_t(row)];
    if (!r.readable) return nullptr;
    const int i = column - 2;
    // The index one past the last unit or mode is the 合計 column, answered by the record's total or
    // its unit count.
    if (unit_ < 0) return i < int(r.units.size()) ? &r.units[size_t(i)] : &r.total;
    const auto& modes = r.modes[size_t(unit_)];
    return i < int(modes.size()) ? &modes[size_t(i)] : &r.units[size_t(unit_)];
}

QString ClassModel::heading(int column) const {
    if (column == 0) return "番号";
    if (column == 1) return "名前";
    if (column == totalColumn()) return "合計";
    if (column == minutesColumn()) return "学習時間";
    if (column == lastDayColumn()) return "最後に学習した日";
    // Only middle columns get here: a unit's title in the all-units view, else the mode's caption.
    const ClassUnit& u = table_->units[size_t(unit_ < 0 ? column - 2 : unit_)];
    if (unit_ < 0) return QString::fromStdString(u.title);
    return QString::fromStdString(u.modes[size_t(column - 2)].caption);
}

QVariant ClassModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const int row = index.row(), col = index.column();
    if (isAverageRow(row)) {
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            if (col == 0) return QString();
            if (col == 1) return QString("クラス平均");
            return averageText(col);
        case Qt::ToolTipRole:
            if (col < 2) return QString("クラス平均：全員の問題を合わせた正答率と、一人あたりの問題数");
            return averageText(col);
        case Qt::BackgroundRole:
            // The average row takes its colour from the class's summed counts; number and name
            // cells are grey.
            return col >= 2 && col <= totalColumn() ? shareColour(average_[size_t(col - 2)].all) : QColor(240, 240, 240);
        case Qt::TextAlignmentRole:
            return col >= 2 ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant(int(Qt::AlignLeft | Qt::AlignVCenter));
        default:
            return {};
        }
    }
    const ClassRow& r = table_->rows[size_t(row)];
    const ClassCount* c = countAt(row, col);
    // Only the all-units view with history has columns past 合計.
    if (col > totalColumn()) { // the history's minutes and last day
        const bool minutes = col == minutesColumn();
        const QString text = !r.readable ? QString()
                             : minutes  ? QString("%1分").arg(minutesOf(r.seconds))
                                        : (r.lastDay.empty() ? QString() : japaneseDay(r.lastDay));
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
        case Qt::ToolTipRole:
            return text;
        case Qt::TextAlignmentRole:
            return int(Qt::AlignRight | Qt::AlignVCenter);
        case SortRole:
            // Unreadable records sort below all others; days sort as strings, which follows date
            // order in the YYYY-MM-DD form japaneseDay reads.
            if (!r.readable) return minutes ? qlonglong(-1) : QVariant(QString());
            return minutes ? QVariant(qlonglong(r.seconds)) : QVariant(QString::fromStdString(r.lastDay));
        default:
            return {};
        }
    }
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        if (col == 0) return QString::fromStdString(r.number);
        if (col == 1) return QString::fromStdString(r.readable ? r.name : std::string(kUnreadable));
        return c ? countText(*c) : QString();
    case Qt::BackgroundRole:
        if (col >= 2) return c ? shareColour(*c) : QColor(255, 255, 255);
        return {};
    case Qt::TextAlignmentRole:
        return col >= 2 ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant(int(Qt::AlignLeft | Qt::AlignVCenter));
    case Qt::ToolTipRole:
        // a long name or number is cut in its column: read whole here
        if (col == 0) return QString::fromStdString(r.number);
        if (col == 1) return QString::fromStdString(r.readable ? r.name : std::string(kUnreadable));
        if (c && c->attempts > 0)
            return QString("%1　%2問中%3問が一回で正解").arg(heading(col)).arg(c->attempts).arg(c->corrects);
        return {};
    case SortRole:
        if (col == 0) return row; // the rows come in number order
        if (col == 1) return r.readable ? nameSortKey(QString::fromStdString(r.name)) : QString();
        if (!c || c->attempts <= 0) return qlonglong(-1);
        // The share outweighs the count: 85 % of 12 gives 8500012, below 85 % of 30 at 8500030; an
        // empty cell, −1, is below 0 % of 1 at 1.
        return qlonglong(sharePercent(*c)) * 100000 + c->attempts;
    default:
        return {};
    }
}

QVariant ClassModel::headerData(int section, Qt::Orientation o, int role) const {
    if (o != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
    if (role == Qt::DisplayRole) {
        // long unit titles on two lines, at their "・" or in the middle
        QString h = heading(section);
        // Headings over five characters break after a "・" that is neither first nor last, else in
        // the middle: seven characters split four and three.
        if (h.size() > 5) {
            const int dot = h.indexOf("・");
            const int at = dot > 0 && dot < h.size() - 1 ? dot + 1 : (h.size() + 1) / 2;
            h.insert(at, '\n');
        }
        return h;
    }
    if (role == Qt::AccessibleTextRole || role == Qt::ToolTipRole) return heading(section);
    return {};
}

ClassProxy::ClassProxy(QObject* parent) : QSortFilterProxyModel(parent) {
    setSortRole(ClassModel::SortRole);
    setSortLocaleAware(false); // the names' keys are in the order they compare in
}

void ClassProxy::setShowBuiltIn(bool show) {
    if (show == showBuiltIn_) return;
    showBuiltIn_ = show;
    invalidateFilter();
}

bool ClassProxy::filterAcceptsRow(int row, const QModelIndex&) const {
    const auto* m = qobject_cast<const ClassModel*>(sourceModel());
    // The average row always passes; only the built-in record is hidden.
    if (!m || showBuiltIn_ || m->isAverageRow(row)) return true;
    return m->table().rows[size_t(row)].number != kBuiltInRecord;
}

bool ClassProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const auto* m = qobject_cast<const ClassModel*>(sourceModel());
    // Kept last: in ascending order the average row is never less than another, and in descending
    // order it is less, so the reversed order puts it last.
    if (m && m->isAverageRow(left.row())) return sortOrder() == Qt::DescendingOrder;
    if (m && m->isAverageRow(right.row())) return sortOrder() == Qt::AscendingOrder;
    return QSortFilterProxyModel::lessThan(left, right);
}

} // namespace kap
