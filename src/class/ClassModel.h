#pragma once
#include <QAbstractTableModel>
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

// The class table as the class screen, the printed page and the CSV show
// it. With unit < 0, one row a record: 番号, 名前, one column per unit and
// 合計; with a unit, its modes and 合計 in place of the units. An unreadable
// record shows its number and "読めません" only.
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
    int unit() const { return unit_; }
    // The unit a column of the class view stands for, or -1.
    int unitOfColumn(int column) const;
    // The count shown in a cell; nullptr for the number and name columns
    // and for unreadable records.
    const ClassCount* countAt(int row, int column) const;
    // The heading of a column on one line.
    QString heading(int column) const;

private:
    std::shared_ptr<const ClassTable> table_;
    int unit_;
};

} // namespace kap
