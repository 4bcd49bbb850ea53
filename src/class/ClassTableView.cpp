/*
 * Provides the keyboard-driven class table, whose first columns stay fixed at the left. A second
 * table view (FixedView) shares the model and selection model and is laid over the left of the
 * main viewport, with the two vertical scroll bars linked both ways. Both views get a ClassHeader,
 * and heading_ is shared state: while it is -1 the keyboard is in the rows, otherwise it is on
 * that heading. A focus frame is painted by exactly one of the two views or two headers. Heading
 * clicks sort at once, or after the double-click interval on columns where opens() is true.
 */
#include "class/ClassTableView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include "drill/Widgets.h"

namespace kap {

namespace {

// Cells without the style's dotted focus outline: the orange frame shows
// where the keyboard is.
class NoOutlineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The base fills the option first, then the focus flag is cleared so the style draws no dotted
    // outline; paintEvent draws the orange frame instead.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->state &= ~QStyle::State_HasFocus;
    }
};

// The fixed columns, drawn over the left of the table; the keyboard stays
// with the table, which this view shows the frame for.
class FixedView : public QTableView {
public:
    // The view is a child of the table, so it is drawn inside the table's area and deleted with
    // it.
    FixedView(ClassTableView* owner) : QTableView(owner), owner_(owner) {}

protected:
    // Draws the frame only for a current cell in a fixed column while the table has focus and the
    // keyboard is in the rows; ClassTableView::paintEvent covers the other columns, so only one
    // view ever frames the cell.
    void paintEvent(QPaintEvent* e) override {
        QTableView::paintEvent(e);
        const QModelIndex i = owner_->currentIndex();
        if (owner_->hasFocus() && owner_->keyboardHeading() < 0 && i.isValid() && i.column() < owner_->fixedColumns()) {
            QPainter p(viewport());
            paintFocusFrame(p, visualRect(i));
        }
    }

private:
    ClassTableView* owner_;
};

// Both views get the same settings, so the fixed columns look and select like the rest; Tab key
// navigation is off so that Tab leaves the table and it stays one Tab stop.
void setUpView(QTableView* v) {
    v->verticalHeader()->hide();
    // one row height and fixed widths: a thousand rows scroll without
    // measuring any of them
    v->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    v->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    v->horizontalHeader()->setSectionsClickable(true);
    v->horizontalHeader()->setHighlightSections(false);
    v->horizontalHeader()->setSortIndicatorShown(true);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setWordWrap(false);
    v->setTabKeyNavigation(false);
    v->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    v->setItemDelegate(new NoOutlineDelegate(v));
}

} // namespace

ClassHeader::ClassHeader(ClassTableView* owner, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), owner_(owner) {}

// Each view's header draws the frame only for its own columns: a heading left of fixedColumns() is
// framed by the fixed view's header, and any other heading by the main header.
void ClassHeader::paintEvent(QPaintEvent* e) {
    QHeaderView::paintEvent(e);
    const int s = owner_->keyboardHeading();
    if (!owner_->hasFocus() || s < 0 || s >= count()) return;
    // Only the fixed view's header differs from the owner's horizontalHeader(), which is how the
    // header tells which view it serves.
    const bool fixedHere = this != owner_->horizontalHeader();
    if ((s < owner_->fixedColumns()) != fixedHere) return;
    QPainter p(viewport());
    paintFocusFrame(p, QRect(sectionViewportPosition(s), 0, sectionSize(s), height()));
}

ClassTableView::ClassTableView(QWidget* parent, int fixedColumns)
    : QTableView(parent), fixedColumns_(fixedColumns) {
    // The header is installed before setUpView so that the shared header settings apply to it.
    head_ = new ClassHeader(this, this);
    setHorizontalHeader(head_);
    setUpView(this);
    setFocusPolicy(Qt::StrongFocus);

    // NoFocus keeps the keyboard with this table, and the fixed view has no scroll bars of its
    // own: the main view's scroll bars drive it.
    fixed_ = new FixedView(this);
    fixed_->setObjectName("FixedColumns");
    fixed_->setHorizontalHeader(new ClassHeader(this, fixed_));
    setUpView(fixed_);
    fixed_->setFocusPolicy(Qt::NoFocus);
    fixed_->setFrameStyle(QFrame::NoFrame);
    fixed_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fixed_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fixed_->setVerticalScrollMode(verticalScrollMode());
    // The viewport goes under fixed_, so the fixed columns are painted over the scrolled cells.
    viewport()->stackUnder(fixed_);
    // Each scroll bar follows the other; a scroll bar emits valueChanged only on a change, so the
    // pair settles instead of looping.
    connect(fixed_->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(), &QScrollBar::setValue);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, fixed_->verticalScrollBar(), &QScrollBar::setValue);
    // A click in the fixed columns gives this table the focus and is passed on as this table's own
    // click.
    connect(fixed_, &QTableView::clicked, this, [this](const QModelIndex& i) {
        setFocus(Qt::MouseFocusReason);
        Q_EMIT clicked(i);
    });

    // A single-shot sort that waits for the double-click interval; headingDoubleClicked stops it
    // and clears pendingColumn_.
    pendingSort_.setSingleShot(true);
    connect(&pendingSort_, &QTimer::timeout, this, [this] {
        if (pendingColumn_ >= 0) sortBy(pendingColumn_);
        pendingColumn_ = -1;
    });
    for (QHeaderView* h : {horizontalHeader(), fixed_->horizontalHeader()}) {
        connect(h, &QHeaderView::sectionClicked, this, &ClassTableView::headingClicked);
        connect(h, &QHeaderView::sectionDoubleClicked, this, &ClassTableView::headingDoubleClicked);
    }
    // Dragging a fixed column's width in the main header copies it to the fixed view and resizes
    // the overlay.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int c, int, int w) {
        if (c < fixedColumns_) {
            fixed_->setColumnWidth(c, w);
            placeFixed();
        }
    });
}

void ClassTableView::setModel(QAbstractItemModel* model) {
    QTableView::setModel(model);
    fixed_->setModel(model);
    // The selection model is shared, so the current row, the selection and the frames agree in
    // both views; it must come after QTableView::setModel, which creates it.
    fixed_->setSelectionModel(selectionModel());
    fixed_->setFont(font());
    fixed_->horizontalHeader()->setFont(horizontalHeader()->font());
    fixed_->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    const int columns = model ? model->columnCount() : 0;
    for (int c = 0; c < columns; ++c) {
        // The fixed view keeps only columns 0..fixedColumns_-1; with a null model no columns are
        // set up.
        fixed_->setColumnHidden(c, c >= fixedColumns_);
        if (c < fixedColumns_) fixed_->setColumnWidth(c, columnWidth(c));
    }
    // A new model starts with the keyboard in the rows.
    heading_ = -1;
    placeFixed();
}

void ClassTableView::setWidth(int column, int width) {
    setColumnWidth(column, width);
    if (column < fixedColumns_) fixed_->setColumnWidth(column, width);
    placeFixed();
}

// The overlay's width, e.g. widths 40 and 120 for two fixed columns give 160.
int ClassTableView::fixedWidth() const {
    int w = 0;
    for (int c = 0; c < fixedColumns_; ++c) w += columnWidth(c);
    return w;
}

void ClassTableView::placeFixed() {
    // fixed_ stays null until the constructor creates it, and the overrides that call placeFixed
    // may run before that.
    if (!fixed_) return;
    fixed_->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
    fixed_->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    // The overlay starts inside the frame and is tall enough for the header plus the viewport, so
    // the fixed headings are covered too.
    fixed_->setGeometry(frameWidth(), frameWidth(), fixedWidth(), viewport()->height() + horizontalHeader()->height());
    fixed_->verticalScrollBar()->setValue(verticalScrollBar()->value());
}

void ClassTableView::updateGeometries() {
    QTableView::updateGeometries();
    placeFixed();
}

void ClassTableView::resizeEvent(QResizeEvent* e) {
    QTableView::resizeEvent(e);
    placeFixed();
}

// After the base move, a scrollable cell whose left edge lies under the fixed columns is scrolled
// right into view: left 40 with fixedWidth 160 lowers the scroll value by 120, so the cell starts
// at the overlay's edge.
QModelIndex ClassTableView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const QModelIndex current = QTableView::moveCursor(action, modifiers);
    if (current.isValid() && current.column() >= fixedColumns_) {
        const int left = visualRect(current).left();
        if (left < fixedWidth()) horizontalScrollBar()->setValue(horizontalScrollBar()->value() + left - fixedWidth());
    }
    return current;
}

void ClassTableView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (!index.isValid()) return;
    // A fixed column is always visible, so only the vertical scroll is kept and the horizontal
    // position is restored.
    if (index.column() < fixedColumns_) {
        // shown at the left whatever the scroll: only the row matters
        const int keep = horizontalScrollBar()->value();
        QTableView::scrollTo(index, hint);
        horizontalScrollBar()->setValue(keep);
        return;
    }
    QTableView::scrollTo(index, hint);
    const int left = visualRect(index).left();
    if (left < fixedWidth()) horizontalScrollBar()->setValue(horizontalScrollBar()->value() + left - fixedWidth());
}

void ClassTableView::sortAs(int column, Qt::SortOrder order) {
    sortColumn_ = column;
    sortOrder_ = order;
    if (model()) model()->sort(column, order);
    // The signals are blocked so that setting the arrow does not re-enter the header's own sort
    // handling; both headers show the same arrow.
    for (QHeaderView* h : {horizontalHeader(), fixed_->horizontalHeader()}) {
        const QSignalBlocker block(h);
        h->setSortIndicator(column, order);
    }
    // Sorting moves rows, so the current cell is scrolled back into view.
    if (currentIndex().isValid()) scrollTo(currentIndex());
}

void ClassTableView::sortBy(int column) {
    // Column 3 sorted ascending becomes descending on 3; any other column, or column 3 when
    // descending, sorts ascending.
    const Qt::SortOrder order =
        column == sortColumn_ && sortOrder_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    sortAs(column, order);
}

void ClassTableView::headingClicked(int column) {
    // the header turned its arrow at the click: the order is ours to say
    for (QHeaderView* h : {horizontalHeader(), fixed_->horizontalHeader()}) {
        const QSignalBlocker block(h);
        h->setSortIndicator(sortColumn_, sortOrder_);
    }
    // A click arriving within the double-click interval after a double click is ignored, so it
    // does not sort.
    if (sinceDouble_.isValid() && sinceDouble_.elapsed() < QApplication::doubleClickInterval()) return;
    // On a column that opens, the sort waits; a double click within the interval cancels it and
    // opens instead.
    if (opens && opens(column)) {
        pendingColumn_ = column;
        pendingSort_.start(QApplication::doubleClickInterval());
        return;
    }
    sortBy(column);
}

// Stopping the timer here is what keeps a double click from also sorting.
void ClassTableView::headingDoubleClicked(int column) {
    pendingSort_.stop();
    pendingColumn_ = -1;
    sinceDouble_.start();
    if (opens && opens(column)) Q_EMIT unitOpened(column);
}

void ClassTableView::setHeading(int column) {
    heading_ = column;
    if (column >= 0) {
        // The current row is kept (row 0 when there is none), so the heading and its column scroll
        // into view together.
        const int row = std::max(0, currentIndex().row());
        if (model() && model()->rowCount() > 0) scrollTo(model()->index(row, column));
        else if (column >= fixedColumns_) horizontalHeader()->setOffsetToSectionPosition(column);
    }
    refreshFrames();
}

// The frame can move between either view and either header, so all four viewports are repainted.
void ClassTableView::refreshFrames() {
    viewport()->update();
    horizontalHeader()->viewport()->update();
    fixed_->viewport()->update();
    fixed_->horizontalHeader()->viewport()->update();
}

void ClassTableView::keyPressEvent(QKeyEvent* e) {
    const int columns = model() ? model()->columnCount() : 0;
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (heading_ >= 0) {
        switch (e->key()) {
        case Qt::Key_Left: setHeading(std::max(0, heading_ - 1)); return;
        // With no columns, Right and End give -1, which leaves the heading row.
        case Qt::Key_Right: setHeading(std::min(columns - 1, heading_ + 1)); return;
        case Qt::Key_Home: setHeading(0); return;
        case Qt::Key_End: setHeading(columns - 1); return;
        case Qt::Key_Space: sortBy(heading_); return;
        case Qt::Key_Down:
        // Down and Escape return to the rows in the heading's column, keeping the current row or
        // using row 0.
        case Qt::Key_Escape: {
            const int column = heading_;
            heading_ = -1;
            if (model() && model()->rowCount() > 0)
                setCurrentIndex(model()->index(std::max(0, currentIndex().row()), column));
            refreshFrames();
            return;
        }
        default:
            if (enter) {
                if (opens && opens(heading_)) Q_EMIT unitOpened(heading_);
                else sortBy(heading_);
                return;
            }
            // Other keys are swallowed, so the base cannot move the cell while the keyboard is on
            // the headings.
            e->accept();
            return;
        }
    }
    // Up without modifiers from the first row, or with no current cell (row -1), goes onto the
    // current column's heading, or column 0.
    if (e->key() == Qt::Key_Up && e->modifiers() == Qt::NoModifier && currentIndex().row() <= 0) {
        setHeading(currentIndex().isValid() ? currentIndex().column() : 0);
        return;
    }
    // Enter emits activated for the current cell and never reaches the base, which would otherwise
    // pass it on to its parent.
    if (enter) {
        if (currentIndex().isValid()) Q_EMIT activated(currentIndex());
        return;
    }
    QTableView::keyPressEvent(e);
}

void ClassTableView::paintEvent(QPaintEvent* e) {
    QTableView::paintEvent(e);
    const QModelIndex i = currentIndex();
    // Frames the current cell only in a scrollable column; FixedView::paintEvent frames cells in
    // the fixed columns.
    if (hasFocus() && heading_ < 0 && i.isValid() && i.column() >= fixedColumns_) {
        QPainter p(viewport());
        paintFocusFrame(p, visualRect(i));
    }
}

void ClassTableView::focusInEvent(QFocusEvent* e) {
    QTableView::focusInEvent(e);
    // With no current cell, the first row is made current and selected, so the frame has a cell to
    // show on entry.
    if (!currentIndex().isValid() && model() && model()->rowCount() > 0)
        selectionModel()->setCurrentIndex(model()->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    refreshFrames();
}

void ClassTableView::focusOutEvent(QFocusEvent* e) {
    QTableView::focusOutEvent(e);
    // Leaving the table drops the heading position, so the next entry starts in the rows.
    heading_ = -1;
    refreshFrames();
}

void ClassTableView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    refreshFrames();
}

} // namespace kap
