#pragma once
// What assistive technology is told about our own controls.

class QWidget;

namespace kap {

// Makes every clickable picture (KImage) appear as a button named by its
// meaning, with a press action that works like a click. Idempotent; the
// picture boxes call it themselves.
void installAccessibleControls();

// Marks a control as decoration (a title's shadow, the character picture):
// assistive technology passes over it.
void markDecoration(QWidget* w);
bool isDecoration(const QWidget* w);

} // namespace kap
