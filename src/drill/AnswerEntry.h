#pragma once
#include <QPointF>
#include <QString>
#include <QStringList>

#include "core/Colour.h"

namespace kap {

class DrillScreen;

// How a unit screen takes its answer: the pad, answer cells, choices on a
// figure. The drill screen runs the common flow and hands these steps to the
// entry its unit names; the entry owns its own controls and state.
class AnswerEntry {
public:
    virtual ~AnswerEntry() = default;
    // After the layout is built: connect the entry's own controls.
    virtual void attach(DrillScreen&) {}
    // At opening, with the colour scheme's panel colour.
    virtual void scheme(DrillScreen&, Colour /*panel*/) {}
    // Question start, after the generator: the entry is emptied and shown,
    // check and retry hidden.
    virtual void begin(DrillScreen&) = 0;
    // Question start of an unscored mode, instead of begin: the entry's
    // controls stay hidden and it takes no input.
    virtual void rest(DrillScreen&) {}
    // The retry button.
    virtual void retry(DrillScreen&) = 0;
    // The check button: is the entry right? (answerChecked is already set.)
    virtual bool judge(DrillScreen&) = 0;
    // After a wrong check ("×" shown, check hidden, answeredWrong set).
    virtual void wrong(DrillScreen&) {}
    // At the end of the correct path.
    virtual void right(DrillScreen&) {}
    // The hint button, after the hint's lines, edits and figure.
    virtual void hint(DrillScreen&) {}
    // The pointer over the form's background (drawing units).
    virtual void pointer(DrillScreen&, QPointF /*units*/) {}
    // A key the drill screen does not handle itself (Qt::Key value, its
    // text, whether Shift is held). True when the entry took it. Keys press
    // the entry's own controls, so they follow the same rules as presses.
    virtual bool key(DrillScreen&, int /*key*/, const QString& /*text*/, bool /*shift*/) { return false; }
    // Tab (step 1) or Shift+Tab (step -1) while the keyboard is on the
    // entry: moves to the next or previous of the entry's choices open now,
    // or, `entering` from the screen's buttons, to the first or last one.
    // False when there is none that way: the keyboard goes on to the
    // buttons (and the entry shows no choice of its own as the keyboard's).
    virtual bool tab(DrillScreen&, int /*step*/, bool /*entering*/) { return false; }
    // The entry's own controls, reached by tab() rather than as buttons.
    virtual QStringList ownControls() const { return {}; }
};

// The digit a key stands for (main row or keypad), or -1.
int digitOfKey(int key, const QString& text);

} // namespace kap
