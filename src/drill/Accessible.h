#pragma once
// What assistive technology is told about our own controls.

#include <QAccessible>
#include <functional>

class QWidget;

namespace kap {

// What a screen tells assistive technology about a control beyond its name,
// as dynamic properties of the control: "kapChecked" (bool: it can be
// checked, and is), "kapSelected" (bool: it can be chosen, and is) and
// "kapRole" (int, a QAccessible::Role instead of the control's own).
inline constexpr char kAccessibleChecked[] = "kapChecked";
inline constexpr char kAccessibleSelected[] = "kapSelected";
inline constexpr char kAccessibleRole[] = "kapRole";
// "kapFocused" (bool): a control the screen's own frame is on (a cell,
// square, face or edge, which never takes the focus itself) is focusable,
// and focused while the frame is on it.
inline constexpr char kAccessibleFocused[] = "kapFocused";
// "kapPart" (QString): its part in the question (分子, 分母, …), read
// before what it shows ("分子　3", "分母　空欄").
inline constexpr char kAccessiblePart[] = "kapPart";
// "kapSpoken" (QString): the words it is read as instead of its text (the
// verdict "○" read as 正解).
inline constexpr char kAccessibleSpoken[] = "kapSpoken";

// Tells assistive technology that a control's state or name changed, or
// that it has the keyboard now (Focus), or that it wants to be heard
// (Alert: the verdict, the explanation).
void announceState(QWidget* w, QAccessible::State changed);
void announce(QWidget* w, QAccessible::Event what);
// Every event the screens send that way passes `observer` first (Qt hands
// an event on only while a screen reader listens; the tests listen here).
// Null: none.
void observeAccessibleEvents(std::function<void(QAccessibleEvent*)> observer);

// Makes every clickable picture (KImage) appear as a button named by its
// meaning, with a press action that works like a click; the buttons and
// labels of the screens are read by their names or texts, with the state
// above, and a control under a cover (isCovered) is not showing.
// Idempotent; the controls call it themselves.
void installAccessibleControls();

// The expression a screen shows in its fractions, read in words as a pupil
// says it ("3分の1 たす 9分の4 は"): the shown labels and cells on the
// row of a fraction's bar, from the left; a fraction (a number over
// another with a bar between) is read "<denominator>分の<numerator>", a
// whole number just before one "<whole>と…", the signs as words, a cell
// still empty "□"; other captions on the row are left out. Empty when the
// screen shows no fraction.
QString expressionInWords(const QWidget* screen);

// Marks a control as decoration (a title's shadow, the character picture):
// assistive technology passes over it.
void markDecoration(QWidget* w);
bool isDecoration(const QWidget* w);

} // namespace kap
