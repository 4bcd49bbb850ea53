#pragma once
#include <QString>

#include "core/AnswerPad.h"
#include "drill/AnswerEntry.h"
#include "drill/UnitDefinition.h"

namespace kap {

// The on-screen number pad as an answer entry: keys `Command4(0..9)` and the
// point `Command4(10)` (none in the digits-only form), the answer box, the
// check and retry buttons, and one of the three comparisons.
class PadEntry : public AnswerEntry {
public:
    PadEntry(EntryStyle style, CompareStyle compare);

    void attach(DrillScreen& s) override;
    void scheme(DrillScreen& s, Colour panel) override;
    void begin(DrillScreen& s) override;
    void rest(DrillScreen& s) override;
    void retry(DrillScreen& s) override;
    bool judge(DrillScreen& s) override;
    void wrong(DrillScreen& s) override;
    void right(DrillScreen& s) override;
    bool key(DrillScreen& s, int key, const QString& text, bool shift) override;

    // A key press (0..9, 10 the point), as a press of Command4(index) does.
    void press(DrillScreen& s, int index);
    const AnswerPad& pad() const { return pad_; }

    static QString key(int i) { return QString("Command4(%1)").arg(i); }

private:
    void showKeys(DrillScreen& s, bool v);
    void showEntry(DrillScreen& s);
    int lastKey() const { return style_ == EntryStyle::Digits ? 9 : 10; }

    EntryStyle style_;
    CompareStyle compare_;
    AnswerPad pad_;
};

} // namespace kap
