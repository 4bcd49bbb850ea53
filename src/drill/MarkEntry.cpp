/*
 * Connects the clickable controls of every mark group to click(). At each question start, begin
 * picks the question's group, resets the Marks set to that group's size and rule, and records each
 * control's current colour. click, retry and right change marks_ and then repaint the group
 * through paint, which also keeps the accessible checked and focused properties in step. The
 * keyboard moves focus_ over openChoices and shows it with a KFocusFrame made when first needed;
 * Space presses the framed control. group_ stays -1 until begin runs, and every method that reads
 * the group checks its range first.
 */
#include "drill/MarkEntry.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QEvent>
#include <QMouseEvent>
#include <algorithm>

#include "drill/Accessible.h"
#include "drill/DrillScreen.h"
#include "drill/Widgets.h"

namespace kap {

MarkEntry::MarkEntry(MarkSetup setup) : setup_(std::move(setup)) {}

namespace {

// Pointer moves over a control of a hover group: the entry hears of them,
// and a move without a button held goes no further (it is not a move over
// the screen's background).
class HoverFilter : public QObject {
public:
    HoverFilter(std::function<void()> onHover, QObject* parent) : QObject(parent), onHover_(std::move(onHover)) {}

protected:
    // Enter and MouseMove both report hover. A move with no button held is swallowed (true), so
    // the screen never sees it, while a move during a drag goes on to the control.
    bool eventFilter(QObject*, QEvent* ev) override {
        if (ev->type() == QEvent::Enter) onHover_();
        if (ev->type() == QEvent::MouseMove) {
            onHover_();
            if (static_cast<QMouseEvent*>(ev)->buttons() == Qt::NoButton) return true;
        }
        return false;
    }

private:
    std::function<void()> onHover_;
};

} // namespace

void MarkEntry::attach(DrillScreen& s) {
    for (int g = 0; g < int(setup_.groups.size()); ++g) {
        const QStringList& names = setup_.groups[size_t(g)].controls;
        for (int i = 0; i < names.size(); ++i) {
            QWidget* w = s.control(names[i]);
            // Each control's click calls click with its group and choice index; a control that is
            // not a button, click label or picture gets no connection, and a missing (null)
            // control is skipped for hover too.
            auto onClick = [this, &s, g, i] { click(s, g, i); };
            if (auto* b = qobject_cast<QAbstractButton*>(w)) QObject::connect(b, &QAbstractButton::clicked, &s, onClick);
            else if (auto* l = qobject_cast<KClickLabel*>(w)) QObject::connect(l, &KClickLabel::clicked, &s, onClick);
            else if (auto* im = qobject_cast<KImage*>(w)) QObject::connect(im, &KImage::clicked, &s, onClick);
            if (w && setup_.groups[size_t(g)].hover) {
                w->setMouseTracking(true);
                // Mouse tracking is needed for moves without a button to arrive at all; the filter
                // is parented to the screen, which deletes it.
                w->installEventFilter(new HoverFilter([this, &s, g, i] { hovered(s, g, i); }, &s));
            }
        }
    }
}

void MarkEntry::paint(DrillScreen& s) {
    if (group_ < 0 || group_ >= int(setup_.groups.size())) return;
    const MarkGroup& g = setup_.groups[size_t(group_)];
    for (int i = 0; i < g.controls.size(); ++i) {
        // Colour per choice: the marked colour when marked, else the group's fixed unmarked
        // colour, else the one recorded at begin. For a Back group with no fixed colour, unmarked
        // choice 2 takes questionColours_[2].
        const Colour c = marks_.marked(i) ? g.marked : g.unmarked ? *g.unmarked : questionColours_[size_t(i)];
        QWidget* w = s.control(g.controls[i]);
        // marked is checked for assistive technology, whatever its colour;
        // every choice is focusable (the frame's)
        if (w && w->property(kAccessibleFocused).isNull()) w->setProperty(kAccessibleFocused, focus_ == i);
        // The checked state is announced only when the stored property differs from the mark.
        if (w && w->property(kAccessibleChecked) != QVariant(marks_.marked(i))) {
            w->setProperty(kAccessibleChecked, marks_.marked(i));
            QAccessible::State changed;
            changed.checked = true;
            announceState(w, changed);
        }
        // Colours are written only when they differ, so a repaint leaves unchanged controls alone.
        if (g.paint == MarkPaint::Back) {
            if (backColour(w) != c) setBackColour(w, c);
        } else if (foreColour(w) != c) {
            setForeColour(w, c);
        }
    }
}

void MarkEntry::begin(DrillScreen& s) {
    // The frame is taken away while group_ still names the old group, because showFocus looks up
    // the framed control in the current group.
    showFocus(s, -1);
    group_ = setup_.groupOf(s);
    questionColours_.clear();
    if (group_ >= 0 && group_ < int(setup_.groups.size())) {
        const MarkGroup& g = setup_.groups[size_t(group_)];
        marks_.reset(int(g.controls.size()), setup_.ruleOf(s));
        for (const QString& n : g.controls) {
            QWidget* w = s.control(n);
            // The colour recorded is the one the control has now, after the question's edits;
            // paint falls back to it when the group has no fixed unmarked colour.
            questionColours_.push_back(g.paint == MarkPaint::Back ? backColour(w) : foreColour(w));
        }
    } else {
        // No valid group: an empty mark set and nothing to paint.
        marks_.reset(0, MarkRule::Toggle);
    }
    paint(s);
    s.setShown(setup_.check, false);
    s.setShown(s.def().retryButton, false);
}

void MarkEntry::click(DrillScreen& s, int group, int choice) {
    // A click is ignored when no question is open, after a right answer has locked the marks, or
    // for a control outside the question's group.
    if (!s.questionOpen() || marks_.locked() || group != group_) return;
    s.setShown(setup_.check, true);
    s.setShown(s.def().retryButton, true);
    // Check and retry show even when the rule leaves the marks as they were; only a real change
    // repaints and runs changed.
    if (!marks_.click(choice)) return;
    paint(s);
    changed(s, choice);
}

void MarkEntry::changed(DrillScreen& s, int choice) {
    if (setup_.changed) setup_.changed(s, *this, choice);
}

void MarkEntry::retried(DrillScreen& s) {
    if (setup_.retried) setup_.retried(s, *this);
}

void MarkEntry::judging(DrillScreen& s) {
    if (setup_.judging) setup_.judging(s, *this);
}

void MarkEntry::retry(DrillScreen& s) {
    s.setShown(setup_.check, false);
    s.setShown(s.def().retryButton, false);
    marks_.clear();
    paint(s);
    retried(s);
}

bool MarkEntry::judge(DrillScreen& s) {
    // judging runs first so a unit can adjust things before the marks are compared with the
    // question's expected choices.
    judging(s);
    return marks_.equals(s.state().question.expectedChoices);
}

void MarkEntry::wrong(DrillScreen& s) {
    // the marks stay; the pupil changes them and checks again
    s.setShown(setup_.check, true);
    s.setShown(s.def().retryButton, true);
}

void MarkEntry::right(DrillScreen& s) {
    marks_.lock();
    showFocus(s, -1);
}

void MarkEntry::showFocus(DrillScreen& s, int choice) {
    auto controlOf = [&](int c) -> QWidget* {
        // Gives null for -1 or when no group is valid.
        if (c < 0 || group_ < 0 || group_ >= int(setup_.groups.size())) return nullptr;
        return s.control(setup_.groups[size_t(group_)].controls.value(c));
    };
    // The old control loses its focused property and is announced as a state change; the new one
    // gains it with a Focus event.
    if (choice != focus_) {
        // the choice with the frame is the focused one for assistive technology
        QAccessible::State focus;
        focus.focused = true;
        if (QWidget* was = controlOf(focus_)) {
            was->setProperty(kAccessibleFocused, false);
            announceState(was, focus);
        }
        if (QWidget* now = controlOf(choice)) {
            now->setProperty(kAccessibleFocused, true);
            announce(now, QAccessible::Focus);
        }
    }
    focus_ = choice;
    QWidget* target = controlOf(choice);
    // The frame is made only when there is a control to show it around; once made, it is passed
    // every target, null included.
    if (!frame_ && !target) return;
    if (!frame_) frame_ = new KFocusFrame(&s);
    frame_->showAround(target);
}

std::vector<int> MarkEntry::openChoices(DrillScreen& s) const {
    std::vector<int> open;
    if (group_ < 0 || group_ >= int(setup_.groups.size())) return open;
    const QStringList& names = setup_.groups[size_t(group_)].controls;
    for (int i = 0; i < names.size(); ++i)
        if (QWidget* w = s.control(names[i]); w && w->isVisibleTo(&s) && w->isEnabled()) open.push_back(i);
    return open;
}

bool MarkEntry::key(DrillScreen& s, int k, const QString&, bool shift) {
    int step = 0;
    if ((k == Qt::Key_Tab && !shift) || k == Qt::Key_Right || k == Qt::Key_Down) step = 1;
    if (k == Qt::Key_Backtab || (k == Qt::Key_Tab && shift) || k == Qt::Key_Left || k == Qt::Key_Up) step = -1;
    const bool press = k == Qt::Key_Space;
    // Other keys return false so the screen handles them; these keys are consumed even when
    // nothing can move.
    if (step == 0 && !press) return false;
    if (!s.questionOpen() || marks_.locked() || group_ < 0 || group_ >= int(setup_.groups.size())) return true;
    // the controls a pupil could click now, in their order; the arrows go round
    const std::vector<int> open = openChoices(s);
    const auto at = std::find(open.begin(), open.end(), focus_);
    if (press) {
        // Space presses only when the frame sits on an open choice.
        if (at != open.end()) pressControl(s.control(setup_.groups[size_t(group_)].controls[focus_]));
        return true;
    }
    if (open.empty()) return true;
    int next;
    if (at == open.end()) {
        // No framed open choice yet: the first one going forward, the last one going back.
        next = step > 0 ? open.front() : open.back();
    } else if (k == Qt::Key_Tab || k == Qt::Key_Backtab) {
        // Tab wraps round. With 4 open choices, position 3 and step 1 give (3+1+4)%4 = 0; position
        // 0 and step -1 give (0-1+4)%4 = 3. Adding the size keeps the operand non-negative.
        next = open[size_t((int(at - open.begin()) + step + int(open.size())) % int(open.size()))];
    } else {
        // an arrow: the nearest square, face or edge that way on the figure
        // (none that way: the frame stays)
        QList<QRect> places;
        for (int c : open) {
            QWidget* w = s.control(setup_.groups[size_t(group_)].controls[c]);
            // Places are mapped to screen coordinates, so controls inside different boxes compare
            // correctly.
            places << QRect(w->mapTo(&s, QPoint(0, 0)), w->size());
        }
        const int i = nearestInDirection(places, int(at - open.begin()), Qt::Key(k));
        if (i < 0) return true;
        next = open[size_t(i)];
    }
    showFocus(s, next);
    return true;
}

bool MarkEntry::tab(DrillScreen& s, int step, bool entering) {
    const std::vector<int> open =
        s.questionOpen() && !marks_.locked() ? openChoices(s) : std::vector<int>{};
    const auto at = std::find(open.begin(), open.end(), focus_);
    int next = -1;
    if (open.empty()) next = -1;
    else if (entering || at == open.end()) next = step > 0 ? open.front() : open.back();
    else if (const int i = int(at - open.begin()) + step; i >= 0 && i < int(open.size())) next = open[size_t(i)];
    // leaving for the buttons, the frame goes with the keyboard
    if (next >= 0 || focus_ >= 0) showFocus(s, next);
    return next >= 0;
}

QStringList MarkEntry::ownControls() const {
    QStringList names;
    for (const MarkGroup& g : setup_.groups) names += g.controls;
    return names;
}

std::function<std::unique_ptr<AnswerEntry>(const UnitDefinition&)> markEntry(MarkSetup setup) {
    // Every entry the factory makes holds its own copy of the setup; the unit definition is not
    // read.
    return [setup](const UnitDefinition&) { return std::make_unique<MarkEntry>(setup); };
}

} // namespace kap
