/*
 * Drives an AnswerPad from the on-screen keys Command4(0..lastKey), from typed digits and points,
 * and from the check and retry buttons, and copies the pad's text into the answer box after each
 * change. begin and rest reset the pad and show or hide the keys and box. press and retry show or
 * hide check and retry. judge compares the pad's value with the question's expected value in
 * thousandths.
 */
#include "drill/PadEntry.h"

#include <QAbstractButton>
#include <cmath>

#include "drill/DrillScreen.h"

namespace kap {

PadEntry::PadEntry(EntryStyle style, CompareStyle compare)
    : style_(style), compare_(compare), pad_(style == EntryStyle::Digits) {}

void PadEntry::attach(DrillScreen& s) {
    for (int i = 0; i <= lastKey(); ++i)
        if (auto* b = qobject_cast<QAbstractButton*>(s.control(key(i))))
            QObject::connect(b, &QAbstractButton::clicked, &s, [this, &s, i] { press(s, i); });
}

void PadEntry::scheme(DrillScreen& s, Colour panel) {
    // the picture keys stand on the answer panel: their corners take its colour
    for (int i = 0; i <= lastKey(); ++i) setBackColour(s.control(key(i)), panel);
}

void PadEntry::showKeys(DrillScreen& s, bool v) {
    for (int i = 0; i <= lastKey(); ++i) s.setShown(key(i), v);
}

void PadEntry::showEntry(DrillScreen& s) {
    setControlText(s.control(s.def().answerBox), QString::fromStdString(pad_.text()));
    // The point key shows only while a question is open and the pad says a point is available.
    if (style_ == EntryStyle::Decimal)
        s.setShown(key(10), s.questionOpen() && pad_.pointAvailable());
}

void PadEntry::begin(DrillScreen& s) {
    pad_.retry();
    showKeys(s, true);
    s.setShown("Command13", false);
    s.setShown(s.def().retryButton, false);
    s.setShown(s.def().answerBox, true);
    showEntry(s);
}

void PadEntry::rest(DrillScreen& s) {
    pad_.retry();
    showKeys(s, false);
    s.setShown("Command13", false);
    s.setShown(s.def().retryButton, false);
    s.setShown(s.def().answerBox, false);
}

void PadEntry::press(DrillScreen& s, int index) {
    if (!s.questionOpen()) return;
    // Indexes outside 0..lastKey are ignored; in digits style that includes 10.
    if (index < 0 || index > lastKey()) return;
    s.setShown("Command13", true);
    s.setShown(s.def().retryButton, true);
    pad_.press(index);
    showEntry(s);
}

void PadEntry::retry(DrillScreen& s) {
    s.setShown("Command13", false);
    s.setShown(s.def().retryButton, false);
    pad_.retry();
    showEntry(s);
}

bool PadEntry::judge(DrillScreen& s) {
    const long long expected = s.state().question.expectedMilli;
    const int32_t entry = pad_.EntryValue();
    switch (compare_) {
    case CompareStyle::Thousandths: return matchesThousandths(expected, entry);
    // An integer comparison can match only a whole expected value: 3000 thousandths compares as 3,
    // while 2500 matches no entry.
    case CompareStyle::Integer: return expected % 1000 == 0 && matchesInteger(expected / 1000, entry);
    }
    return false;
}

void PadEntry::wrong(DrillScreen& s) {
    // the wrong entry stays in the box until the next key replaces it
    pad_.clearKeepText();
    showEntry(s);
}

void PadEntry::right(DrillScreen& s) { showKeys(s, false); }

bool PadEntry::key(DrillScreen& s, int k, const QString& text, bool) {
    const int d = digitOfKey(k, text);
    // Both the ASCII point and comma and their full-width forms count as a point.
    const bool point = k == Qt::Key_Period || k == Qt::Key_Comma || text == "．" || text == "、";
    if (d < 0 && !point) return false;
    // Keys go through the screen's pressIfShown, as a click on the key would. In digits style a
    // point is still consumed but presses nothing.
    if (d >= 0) s.pressIfShown(key(d));
    else if (style_ == EntryStyle::Decimal) s.pressIfShown(key(10));
    return true;
}

} // namespace kap
