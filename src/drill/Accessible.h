#pragma once
// What assistive technology is told about our own controls.

class QWidget;

namespace kap {

// What a screen tells assistive technology about a control beyond its name,
// as dynamic properties of the control: "kapChecked" (bool: it can be
// checked, and is), "kapSelected" (bool: it can be chosen, and is) and
// "kapRole" (int, a QAccessible::Role instead of the control's own).
inline constexpr char kAccessibleChecked[] = "kapChecked";
inline constexpr char kAccessibleSelected[] = "kapSelected";
inline constexpr char kAccessibleRole[] = "kapRole";

// Makes every clickable picture (KImage) appear as a button named by its
// meaning, with a press action that works like a click; the buttons and
// labels of the screens are read by their names or texts, with the state
// above, and a control under a cover (isCovered) is not showing.
// Idempotent; the controls call it themselves.
void installAccessibleControls();

// Marks a control as decoration (a title's shadow, the character picture):
// assistive technology passes over it.
void markDecoration(QWidget* w);
bool isDecoration(const QWidget* w);

} // namespace kap
