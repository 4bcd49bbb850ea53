#pragma once
#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <QColor>
#include <QString>
#include <memory>

#include "core/ClassTable.h"

namespace kap {

// One colour scale for every count the teacher sees: no question answered
// is white; otherwise the hue runs from red (0 % right at the first try)
// over yellow to green (100 %), pale while few questions were answered and
// full from 20 questions on.
QColor shareColour(const ClassCount& c);
// "85% 12問"; empty when no question was answered.
QString countText(const ClassCount& c);
// "2026年12月13日" for "2026-12-13" (as it is when it does not read).
QString japaneseDay(const std::string& day);
// The table's period as the screen, the pages and their titles say it:
// "2026年12月7日〜2026年12月13日", "2026年12月7日から"; empty for 全期間.
QString periodText(const ClassTable& table);
// Where the history starts: "学習の記録は2026年12月13日から", or
// "学習の記録はまだありません".
QString historyStartText(const ClassTable& table);

// The order a teacher reads a class list in, as far as the name alone tells
// it: kana in 五十音 order, hiragana, katakana and half-width katakana alike,
// small kana as their full size and voiced marks only where all else is the
// same (か, が, カ, ｶﾞ next to each other); names in kanji by their
// characters' order, which is not their reading (the record holds none).
QString nameSortKey(const QString& name);

// The class table as the class screen, the printed page and the CSV show
// it. With unit < 0, one row a record: 番号, 名前, one column per unit and
// 合計; with a unit, its modes and 合計 in place of the units. An unreadable
// record shows its number and "読めません" only. A last row, "クラス平均",
// holds for each column the share right at the first try of all the class's
// questions together and the questions a pupil answered on average, over the
// readable records but the built-in 123. A table read with its history
// has two more columns in the class view: 学習時間 ("12分", the period's
// minutes; the average row a pupil's on average) and 最後に学習した日.
class ClassModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The value a click on a heading sorts by: the number order, the name,
    // or the share (no question lowest) and then the question count.
    static constexpr int SortRole = Qt::UserRole;

    explicit ClassModel(std::shared_ptr<const ClassTable> table, int unit = -1, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

    const ClassTable& table() const { return *table_; }
    bool isAverageRow(int row) const { return row == int(table_->rows.size()); }
    int unit() const { return unit_; }
    // The unit a column of the class view stands for, or -1.
    int unitOfColumn(int column) const;
    // The count shown in a cell; nullptr for the number and name columns
    // and for unreadable records.
    const ClassCount* countAt(int row, int column) const;
    // The heading of a column on one line.
    QString heading(int column) const;
    // The column of 合計, after which the history's columns come.
    int totalColumn() const;
    // The history's columns (-1 when the table has none).
    int minutesColumn() const;
    int lastDayColumn() const;

private:
    struct Average {
        ClassCount all; // the class's questions together
        int perPupil = 0;
    };
    QString averageText(int column) const;
    std::shared_ptr<const ClassTable> table_;
    int unit_;
    std::vector<Average> average_; // per column from 2
    int minutesPerPupil_ = 0;
};

// The rows of a class table the screen shows and their order: the built-in
// record 123 only when asked for, the average row last whichever way a
// column is sorted.
class ClassProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit ClassProxy(QObject* parent = nullptr);
    void setShowBuiltIn(bool show);
    bool showBuiltIn() const { return showBuiltIn_; }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    bool showBuiltIn_ = false;
};

} // namespace kap
