#pragma once
#include <QElapsedTimer>
#include <QHeaderView>
#include <QTableView>
#include <QTimer>
#include <functional>

namespace kap {

class ClassTableView;

// The heading row of a class table: paints the program's orange frame
// around the heading the keyboard is on.
class ClassHeader : public QHeaderView {
    Q_OBJECT
public:
    ClassHeader(ClassTableView* owner, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    ClassTableView* owner_;
};

// A table of the class screen as the teacher uses it:
//   * one Tab stop: Tab and Shift+Tab enter and leave it; the arrows, Home,
//     End, Page Up and Page Down move inside it; Enter opens the row
//     (activated); an orange frame shows the cell the keyboard is on;
//   * the headings by keys: Up from the first row goes onto the heading row
//     (Left and Right along it), Space sorts by the heading, Enter opens a
//     unit's heading (unitOpened) and sorts by any other; Down or Escape goes
//     back into the rows;
//   * a click on a heading sorts by it, again the other way; on a heading
//     that also opens (a unit's) the sort waits for the double-click time, so
//     a double click opens without sorting;
//   * the first columns (number and name) stay at the left while the rest
//     scrolls sideways under them.
class ClassTableView : public QTableView {
    Q_OBJECT
public:
    ClassTableView(QWidget* parent, int fixedColumns);

    void setModel(QAbstractItemModel* model) override;
    // Shows the cell beside the fixed columns, not under them.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    // Which columns open something on a double click or Enter.
    std::function<bool(int column)> opens;

    // Sorts by a column: ascending, or the other way when it is sorted by it.
    void sortBy(int column);
    int sortColumn() const { return sortColumn_; }
    Qt::SortOrder sortOrder() const { return sortOrder_; }
    // Sorts as given (the screen's first order).
    void sortAs(int column, Qt::SortOrder order);

    // The heading the keyboard is on, or -1 while it is in the rows.
    int keyboardHeading() const { return heading_; }
    // The view that shows the fixed columns over this one.
    QTableView* fixedView() const { return fixed_; }
    int fixedColumns() const { return fixedColumns_; }
    // Column widths (both views).
    void setWidth(int column, int width);

Q_SIGNALS:
    void unitOpened(int column);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void updateGeometries() override;

private:
    friend class ClassHeader;
    void headingClicked(int column);
    void headingDoubleClicked(int column);
    void setHeading(int column);
    void placeFixed();
    void refreshFrames();
    int fixedWidth() const;
    void scrollHeadingIntoView(int column);

    int fixedColumns_;
    QTableView* fixed_ = nullptr;
    ClassHeader* head_ = nullptr;
    int heading_ = -1;
    int sortColumn_ = 0;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    QTimer pendingSort_;
    int pendingColumn_ = -1;
    QElapsedTimer sinceDouble_;
};

} // namespace kap
