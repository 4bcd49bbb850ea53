/*
 * Binds the CellEntry state machine to a drill screen's widgets. Clicks on cell buttons and digit
 * keys go to chooseCell and digit, which change the machine and run the unit's edits and hooks
 * from CellSetup. They then call sync, which repaints only what differs. begin rebuilds the cells
 * for each question and names their accessible parts from where they sit; retry, judge, wrong,
 * right and hint follow the drill screen's flow. A keyboard frame (framed_) moves among the
 * clickable cells through key and tab without choosing any, and a digit then presses the framed
 * cell and the key, so keyboard and mouse take the same path.
 */
#include "drill/CellEntryWidgets.h"

#include <QAbstractButton>
#include <QLabel>
#include <algorithm>
#include <cmath>

#include "drill/Accessible.h"
#include "drill/DrillScreen.h"
#include "drill/Widgets.h"

namespace kap {

// The machine gets one slot per named cell and the unit's fixed target before any question; begin
// sets both again for each question.
CellEntryWidgets::CellEntryWidgets(CellSetup setup) : setup_(std::move(setup)) {
    entry_.resize(int(setup_.cells.size()));
    entry_.setFixedTarget(setup_.fixedTarget);
}

namespace {

// The parts the cells shown play, from their places: a cell over another
// with a fraction's bar between them is its numerator (分子), the other its
// denominator (分母); with several such answers shown, numbered from the
// left ("1つめの答えの分子"); a cell just left of a fraction, as high as the
// bar, its whole number (整数).
void nameParts(DrillScreen& s, const QStringList& cells) {
    struct Fraction {
        QWidget *top, *bottom;
    };
    std::vector<Fraction> fractions;
    QList<KLine*> bars;
    // Only horizontal lines, whose two ends share a y, can be fraction bars.
    for (KLine* l : s.findChildren<KLine*>())
        if (l->from().y() == l->to().y()) bars << l;
    // Every ordered pair is tried, so each pair of cells is seen both ways; the position checks
    // below keep only the order where a lies above b.
    for (const QString& a : cells)
        for (const QString& b : cells) {
            QWidget *top = s.control(a), *bottom = s.control(b);
            // Labels are skipped, as in sync's accessibility step, so a label never forms part of
            // a fraction.
            if (!top || !bottom || top == bottom || qobject_cast<QLabel*>(top) || qobject_cast<QLabel*>(bottom)) continue;
            // Centres within a quarter of the top cell's width count as one column; for 852-wide
            // cells, centres up to 213 apart still pair.
            if (std::abs(top->geometry().center().x() - bottom->geometry().center().x()) > top->width() / 4) continue;
            // The bottom cell must start lower, and its gap below the top cell may be no more than
            // the top cell's height, e.g. at most 492 for 492-high cells.
            if (bottom->y() <= top->y() || bottom->y() - top->geometry().bottom() > top->height()) continue;
            for (KLine* l : bars) {
                const int y = l->from().y();
                // A bar matches when its y lies in the gap between the two cells, with 2 units of
                // slack each way, and it spans the top cell's centre x.
                if (y >= top->geometry().bottom() - 2 && y <= bottom->y() + 2 &&
                    std::min(l->from().x(), l->to().x()) <= top->geometry().center().x() &&
                    std::max(l->from().x(), l->to().x()) >= top->geometry().center().x()) {
                    fractions.push_back({top, bottom});
                    // One matching bar is enough; the break keeps a pair from being added once for
                    // each bar that crosses it.
                    break;
                }
            }
        }
    // Sorting by the numerator's left edge makes the numbering below run from left to right.
    std::sort(fractions.begin(), fractions.end(), [](const Fraction& x, const Fraction& y) { return x.top->x() < y.top->x(); });
    // the answers the question shows (a numerator shows with the first digit)
    int shown = 0;
    for (const Fraction& f : fractions) shown += f.bottom->isVisibleTo(&s) ? 1 : 0;
    int n = 0;
    for (const Fraction& f : fractions) {
        if (!f.bottom->isVisibleTo(&s)) continue;
        // With only one fraction shown the prefix is empty, so the parts read just 分子 and 分母; with
        // two, the leftmost gets 1つめの答えの分子 and so on.
        const QString which = shown > 1 ? QString("%1つめの答えの").arg(++n) : QString();
        f.top->setProperty(kAccessiblePart, which + "分子");
        f.bottom->setProperty(kAccessiblePart, which + "分母");
        // the whole number: a cell left of the fraction, level with its bar
        for (const QString& name : cells) {
            QWidget* w = s.control(name);
            if (!w || w == f.top || w == f.bottom || qobject_cast<QLabel*>(w)) continue;
            // mid is halfway between the numerator's bottom and the denominator's top, roughly
            // where the bar lies.
            const int mid = (f.top->geometry().bottom() + f.bottom->y()) / 2;
            // A whole-number cell must end left of the numerator, within two of its own widths,
            // and straddle mid vertically.
            if (w->geometry().right() < f.top->x() && w->geometry().right() > f.top->x() - 2 * w->width() && w->y() < mid &&
                w->geometry().bottom() > mid)
                w->setProperty(kAccessiblePart, which + "整数");
        }
    }
}

} // namespace

void CellEntryWidgets::attach(DrillScreen& s) {
    // Cells that are not buttons, such as label cells, get no click connection; each lambda
    // captures the cell's index, not its widget.
    for (int i = 0; i < setup_.cells.size(); ++i)
        if (auto* b = qobject_cast<QAbstractButton*>(s.control(setup_.cells[i])))
            QObject::connect(b, &QAbstractButton::clicked, &s, [this, &s, i] { chooseCell(s, i); });
    for (int d = 0; d <= 9; ++d)
        if (auto* b = qobject_cast<QAbstractButton*>(s.control(key(d))))
            QObject::connect(b, &QAbstractButton::clicked, &s, [this, &s, d] { digit(s, d); });
}

void CellEntryWidgets::scheme(DrillScreen& s, Colour panel) {
    // the cover takes the panel colour; the picture keys' corners too
    setBackColour(s.control(setup_.cover), panel);
    for (int d = 0; d <= 9; ++d) setBackColour(s.control(key(d)), panel);
}

// Gives -1 for a name that is not one of the cells, which sends that edit on to the screen in
// applyEdits.
int CellEntryWidgets::cellIndex(const std::string& name) const {
    return int(setup_.cells.indexOf(QString::fromStdString(name)));
}

// For a cell, only the edit's visibility is used, because sync paints each cell's caption, colour
// and visibility from the machine.
void CellEntryWidgets::applyEdits(DrillScreen& s, const ControlEdits& edits) {
    ControlEdits others;
    for (const ControlEdit& e : edits) {
        const int i = cellIndex(e.name);
        // The second bound matters when the machine has fewer slots than there are cell names.
        if (i >= 0 && i < entry_.size()) {
            if (e.visible) entry_.setShown(i, *e.visible);
        } else {
            others.push_back(e);
        }
    }
    // Edits of other controls reach the screen first; sync then paints the cells' new shown state.
    s.applyEdits(others);
    sync(s);
}

void CellEntryWidgets::showFrame(DrillScreen& s, int i) {
    // Accessibility notices fire only when the framed cell changes, but the frame widget is moved
    // on every call, so it follows a cell that has moved or shown again.
    if (framed_ != i) {
        // the cell with the frame is the focused one for assistive technology
        QAccessible::State focus;
        focus.focused = true;
        // The previous cell is told that its focus state changed; the new one gets a Focus event.
        if (QWidget* was = framed_ >= 0 ? s.control(setup_.cells.value(framed_)) : nullptr) {
            was->setProperty(kAccessibleFocused, false);
            announceState(was, focus);
        }
        if (QWidget* now = i >= 0 ? s.control(setup_.cells.value(i)) : nullptr) {
            now->setProperty(kAccessibleFocused, true);
            announce(now, QAccessible::Focus);
        }
    }
    framed_ = i;
    QWidget* target = i >= 0 ? s.control(setup_.cells.value(i)) : nullptr;
    // No frame widget is created only to take it away again.
    if (!frame_ && !target) return;
    if (!frame_) frame_ = new KFocusFrame(&s);
    // A null target is the frame's "away" case.
    frame_->showAround(target);
}

// Reads only the machine and framed_, so a second call in a row changes nothing.
void CellEntryWidgets::sync(DrillScreen& s) {
    for (int i = 0; i < entry_.size() && i < setup_.cells.size(); ++i) {
        QWidget* w = s.control(setup_.cells[i]);
        if (!w) continue;
        // only what changed, so a press repaints only the cells it touched
        const QString text = QString::fromStdString(entry_.caption(i));
        if (controlText(w) != text) setControlText(w, text);
        if (backColour(w) != entry_.colour(i)) setBackColour(w, entry_.colour(i));
        if (w->isVisibleTo(&s) != entry_.shown(i)) w->setVisible(entry_.shown(i));
        // for assistive technology: a cell to fill is focusable and the
        // chosen one selected; one that only shows a given number is text
        if (qobject_cast<QLabel*>(w)) continue;
        // Here "open" means the cell's rule lets it be chosen, whether it is shown or not.
        const bool open = entry_.cell(i).rule.selectable;
        // The focused flag is set only the first time a cell is seen open; after that showFrame
        // keeps it current.
        if (w->property(kAccessibleFocused).isNull() && open) w->setProperty(kAccessibleFocused, framed_ == i);
        // A null role leaves the widget its default role; cells that cannot be chosen read as
        // static text.
        const QVariant role = open ? QVariant() : QVariant(int(QAccessible::StaticText));
        if (w->property(kAccessibleRole) != role) w->setProperty(kAccessibleRole, role);
        const bool chosen = open && entry_.chosen() == i;
        // A selection change is announced only when the stored flag differs, so one choice gives
        // one notice per cell whose state flipped.
        if (w->property(kAccessibleSelected) != QVariant(chosen)) {
            w->setProperty(kAccessibleSelected, chosen);
            QAccessible::State selected;
            selected.selected = true;
            announceState(w, selected);
        }
    }
    // a framed cell that went away (retry hides it) takes the frame with it
    if (framed_ >= 0) {
        // openCells checks visibility, so this must come after the loop has shown and hidden the
        // cells.
        const std::vector<int> open = openCells(s);
        if (std::find(open.begin(), open.end(), framed_) == open.end()) showFrame(s, -1);
    }
    const bool covered = entry_.covered();
    if (!setup_.cover.isEmpty()) {
        if (QWidget* c = s.control(setup_.cover); c && c->isVisibleTo(&s) != covered) {
            if (covered) c->raise(); // above the keys before it shows: they are no longer drawn
            c->setVisible(covered);
        }
    } else {
        // Without a cover, the keys themselves are hidden while the machine is covered.
        for (int d = 0; d <= 9; ++d)
            if (QWidget* k = s.control(key(d)); k && k->isVisibleTo(&s) != !covered) k->setVisible(!covered);
    }
}

bool CellEntryWidgets::checkReady() const {
    // True as soon as any one group is filled. With no groups it is never true, and digit shows
    // check up front instead.
    for (const auto& group : setup_.checkWhenFilled)
        if (entry_.allFilled(group)) return true;
    return false;
}

// Order matters: rules, reset, buttons, paint, the unit's hook, paint again, and then part names,
// because nameParts reads which cells are visible after the hook.
void CellEntryWidgets::begin(DrillScreen& s) {
    std::vector<CellSpec> rules;
    if (setup_.cellsOf) {
        rules = setup_.cellsOf(s);
    } else {
        for (int v : s.state().question.expectedCells) rules.push_back(CellSpec::expect(v));
    }
    // Missing rules are padded as empty, hidden cells that take no part, and extra rules are cut
    // off. With 3 cells and 2 expected values, cell 2 gets the padding.
    rules.resize(size_t(setup_.cells.size()), CellSpec::expect(kCellEmpty).hidden().noPart());
    // The frame is taken away before the reset, so it never points into the previous question's
    // cells.
    showFrame(s, -1);
    // setup runs with no fixed target, and the target is set again afterwards on the new cells.
    entry_.setFixedTarget(-1);
    entry_.setup(rules);
    entry_.setFixedTarget(setup_.fixedTarget);
    s.setShown(setup_.check, false);
    s.setShown(setup_.retry, false);
    // the keys are shown under the cover (without a cover: while usable)
    if (!setup_.cover.isEmpty())
        for (int d = 0; d <= 9; ++d) s.setShown(key(d), true);
    sync(s);
    if (setup_.begun) {
        setup_.begun(s, *this);
        sync(s);
    }
    // the parts of the cells this question shows
    nameParts(s, setup_.cells);
    // Parts from partsOf replace those found from position; an empty string keeps the one found.
    if (setup_.partsOf) {
        const QStringList parts = setup_.partsOf(s);
        for (int i = 0; i < parts.size() && i < setup_.cells.size(); ++i)
            if (QWidget* w = s.control(setup_.cells[i]); w && !parts[i].isEmpty()) w->setProperty(kAccessiblePart, parts[i]);
    }
}

void CellEntryWidgets::chooseCell(DrillScreen& s, int i) {
    // Once the question is closed, a click does nothing, not even the chose hook.
    if (!s.questionOpen()) return;
    // taken is false when the machine ignores the click, e.g. on a cell that only shows a given
    // value; the frame and onChoose edits are then left alone, but chose still runs.
    const bool taken = entry_.choose(i);
    if (taken) {
        // a click while the keyboard is among the cells takes the frame along
        if (framed_ >= 0) showFrame(s, i);
        auto it = setup_.onChoose.find(i);
        if (it != setup_.onChoose.end()) applyEdits(s, it->second);
    }
    if (setup_.chose) setup_.chose(s, *this, i, taken);
    sync(s);
}

void CellEntryWidgets::digit(DrillScreen& s, int d) {
    // Digits are ignored after a right answer, once the question is closed, while covered, or when
    // there is no cell to type into (target below 0).
    if (!s.questionOpen() || entry_.answered()) return;
    if (entry_.covered() || entry_.target() < 0) return;
    s.setShown(setup_.retry, true);
    if (setup_.checkWhenFilled.empty()) s.setShown(setup_.check, true);
    // kAnyCell is -1 and the target is never negative here, so the two edit sets never repeat;
    // both run before the digit changes the machine.
    for (int k : {kAnyCell, entry_.target()}) {
        auto it = setup_.onDigit.find(k);
        if (it != setup_.onDigit.end()) applyEdits(s, it->second);
    }
    entry_.type(d);
    // Readiness is checked after the digit, so the digit that completes a group shows check.
    if (checkReady()) s.setShown(setup_.check, true);
    if (setup_.typed) setup_.typed(s, *this, d);
    sync(s);
}

void CellEntryWidgets::retry(DrillScreen& s) {
    // Check and retry are hidden before the reset, so the retried hook sees them hidden and may
    // show them again.
    s.setShown(setup_.check, false);
    s.setShown(setup_.retry, false);
    entry_.retry();
    applyEdits(s, setup_.onRetry);
    if (setup_.retried) setup_.retried(s, *this);
    sync(s);
}

bool CellEntryWidgets::judge(DrillScreen& s) {
    // The verdict colours are painted before the checked hook runs, so the hook sees the marked
    // cells.
    const bool right = entry_.check();
    sync(s);
    if (setup_.checked) setup_.checked(s, *this, right);
    return right;
}

void CellEntryWidgets::wrong(DrillScreen& s) { sync(s); }

void CellEntryWidgets::right(DrillScreen& s) {
    // After a right answer the machine is locked, so the keyboard frame has nowhere to go and is
    // taken away.
    showFrame(s, -1);
    sync(s);
}

void CellEntryWidgets::hint(DrillScreen& s) {
    // Only the hint edits that name cells are applied again here, through the machine, so its
    // shown state matches what the hint showed.
    if (setup_.hintShowsCells) {
        ControlEdits ofCells;
        for (const ControlEdit& e : s.state().question.hintEdits)
            if (setup_.cells.contains(QString::fromStdString(e.name))) ofCells.push_back(e);
        if (!ofCells.empty()) applyEdits(s, ofCells);
    }
    if (setup_.hinted) {
        setup_.hinted(s, *this);
        sync(s);
    }
}

std::function<std::unique_ptr<AnswerEntry>(const UnitDefinition&)> cellEntry(CellSetup setup) {
    // The setup is copied into the factory and again into each entry it makes, so no two entries
    // share state.
    return [setup](const UnitDefinition&) { return std::make_unique<CellEntryWidgets>(setup); };
}

// A cell is open when it is a visible, enabled button whose rule is selectable, so label cells
// never are.
std::vector<int> CellEntryWidgets::openCells(DrillScreen& s) {
    std::vector<int> open;
    for (int i = 0; i < entry_.size() && i < setup_.cells.size(); ++i) {
        auto* b = qobject_cast<QAbstractButton*>(s.control(setup_.cells[i]));
        if (b && b->isVisibleTo(&s) && b->isEnabled() && entry_.cell(i).rule.selectable) open.push_back(i);
    }
    return open;
}

// Called only with a non-empty list. With open {1, 3, 4} and cell 4 framed, step 1 gives (2+1+3)%3
// = 0, cell 1; step -1 from cell 1 gives (0-1+3)%3 = 2, cell 4. Adding the size keeps the
// remainder non-negative.
int CellEntryWidgets::nextCell(const std::vector<int>& open, int step) const {
    const int from = framed_ >= 0 ? framed_ : entry_.chosen();
    const auto at = std::find(open.begin(), open.end(), from);
    if (at == open.end()) return step > 0 ? open.front() : open.back();
    return open[size_t((int(at - open.begin()) + step + int(open.size())) % int(open.size()))];
}

bool CellEntryWidgets::key(DrillScreen& s, int k, const QString& text, bool shift) {
    const int d = digitOfKey(k, text);
    if (d >= 0) {
        // the framed cell is chosen by the digit, as a click on it would
        if (framed_ >= 0 && framed_ != entry_.chosen() && s.questionOpen() && !entry_.answered()) {
            const std::vector<int> open = openCells(s);
            if (std::find(open.begin(), open.end(), framed_) != open.end()) s.pressIfShown(setup_.cells[framed_]);
        }
        // The digit goes through its key button, so it keeps the same rules as a click on that
        // key.
        s.pressIfShown(key(d));
        return true;
    }
    int step = 0;
    // Right, Down and Tab step forward; Left, Up, Backtab and Shift+Tab step back.
    if ((k == Qt::Key_Tab && !shift) || k == Qt::Key_Right || k == Qt::Key_Down) step = 1;
    if (k == Qt::Key_Backtab || (k == Qt::Key_Tab && shift) || k == Qt::Key_Left || k == Qt::Key_Up) step = -1;
    if (step == 0) return false;
    // the cells a pupil could click now, in their order; the arrows go round
    const std::vector<int> open = openCells(s);
    // The key counts as taken even when nothing can be framed, so it does not fall through to the
    // screen.
    if (open.empty() || !s.questionOpen()) return true;
    showFrame(s, nextCell(open, step));
    return true;
}

bool CellEntryWidgets::tab(DrillScreen& s, int step, bool entering) {
    // Unlike key, tab does not wrap. Stepping past either end, or a closed question, gives -1,
    // which takes the frame away and returns false so the keyboard goes on to the buttons.
    const std::vector<int> open = s.questionOpen() ? openCells(s) : std::vector<int>{};
    int next = -1;
    if (!open.empty()) {
        const int from = framed_ >= 0 ? framed_ : entry_.chosen();
        const auto at = std::find(open.begin(), open.end(), from);
        // When entering, or when the frame is on no open cell, it starts at the first cell for
        // step 1 and the last for step -1.
        if (entering || at == open.end()) {
            next = step > 0 ? open.front() : open.back();
        } else {
            const int i = int(at - open.begin()) + step;
            if (i >= 0 && i < int(open.size())) next = open[size_t(i)];
        }
    }
    // leaving for the buttons, the frame goes with the keyboard
    showFrame(s, next);
    return next >= 0;
}

} // namespace kap
