#pragma once
// Answering by marking controls on the screen (squares of a net, face
// buttons, edge markers): the widget layer over the Marks set (core/Marks.h).
//
// A unit describes its markable controls as groups and names the entry in
// its definition:
//
//   MarkSetup m;
//   m.groups = {MarkGroup{faceButtons, MarkPaint::Back, marked, unmarked}, ...};
//   m.groupOf = [](DrillScreen& s) { return s.state().CurrentMode < 2 ? 0 : 1; };
//   m.ruleOf = [](DrillScreen&) { return MarkRule::Toggle; };
//   def.entry = markEntry(m);
//
// What the layer does:
//   * at question start (after the question's edits) the marks of the
//     question's group are emptied, every control of the group takes its
//     unmarked colour (a fixed one, or the colour it has now, remembered as
//     the question's colour), check and retry are hidden;
//   * a click on a control of that group while the question is open shows
//     check and retry, changes the marks by the rule and colours the group's
//     controls again, then runs `changed`;
//   * retry: check and retry hidden, the marks emptied, the colours back,
//     `retried`;
//   * check: `judging`, then right when exactly the question's expected
//     choices are marked; a wrong check leaves the marks and shows check and
//     retry again;
//   * after a right answer the marks are locked: clicks change nothing until
//     the next question;
//   * a group marked `hover` hands pointer moves over its controls to the
//     entry (a preview), and they are not moves over the screen;
//   * keys: Tab and Shift+Tab move an orange frame along the group's shown
//     controls, the arrows to the nearest one in their direction on the
//     screen; Space presses the one in the frame (the same handler as its
//     click); Enter is the screen's (the check button).
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/Colour.h"
#include "core/Marks.h"
#include "drill/AnswerEntry.h"
#include "drill/UnitDefinition.h"

namespace kap {

class DrillScreen;
class MarkEntry;
class KFocusFrame;

// Which colour of a control shows its mark: the back colour (buttons,
// squares) or the text colour (markers on a figure).
enum class MarkPaint { Back, Fore };

struct MarkGroup {
    QStringList controls;           // in choice order
    MarkPaint paint = MarkPaint::Back;
    Colour marked = 0;
    std::optional<Colour> unmarked; // none: the colour at question start
    // Pointer moves over the group's controls reach the entry (hovered) and
    // are not moves over the screen's background.
    bool hover = false;
};

struct MarkSetup {
    std::vector<MarkGroup> groups;
    // The group answered in the current question (called at its start).
    std::function<int(DrillScreen&)> groupOf = [](DrillScreen&) { return 0; };
    std::function<MarkRule(DrillScreen&)> ruleOf = [](DrillScreen&) { return MarkRule::Toggle; };
    QString check = "Command13";
    std::function<void(DrillScreen&, MarkEntry&, int choice)> changed; // after a click changed the marks
    std::function<void(DrillScreen&, MarkEntry&)> retried;
    std::function<void(DrillScreen&, MarkEntry&)> judging; // before the marks are compared
};

class MarkEntry : public AnswerEntry {
public:
    explicit MarkEntry(MarkSetup setup);

    void attach(DrillScreen& s) override;
    void begin(DrillScreen& s) override;
    void retry(DrillScreen& s) override;
    bool judge(DrillScreen& s) override;
    void wrong(DrillScreen& s) override;
    void right(DrillScreen& s) override;
    bool key(DrillScreen& s, int key, const QString& text, bool shift) override;
    bool tab(DrillScreen& s, int step, bool entering) override;
    QStringList ownControls() const override;

    // A click on control `choice` of group `group`, as a click on it does.
    void click(DrillScreen& s, int group, int choice);

    const Marks& marks() const { return marks_; }
    int group() const { return group_; }
    const MarkSetup& setup() const { return setup_; }
    // The control the keyboard is on (-1: none).
    int focus() const { return focus_; }

protected:
    // Steps a unit's own entry may take over; by default they run the
    // setup's functions of the same name.
    virtual void changed(DrillScreen& s, int choice);
    virtual void retried(DrillScreen& s);
    virtual void judging(DrillScreen& s);
    // The pointer came onto, or moves over, control `choice` of a hover group.
    virtual void hovered(DrillScreen&, int /*group*/, int /*choice*/) {}

private:
    void paint(DrillScreen& s);
    void showFocus(DrillScreen& s, int choice);
    // The group's controls a pupil could click now, by choice index.
    std::vector<int> openChoices(DrillScreen& s) const;

    MarkSetup setup_;
    Marks marks_;
    int group_ = -1;
    std::vector<Colour> questionColours_;
    int focus_ = -1;
    KFocusFrame* frame_ = nullptr; // made at the first key, a child of the screen
};

std::function<std::unique_ptr<AnswerEntry>(const UnitDefinition&)> markEntry(MarkSetup setup);

} // namespace kap
