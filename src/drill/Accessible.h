#pragma once
// What assistive technology is told about our own controls.

namespace kap {

// Makes every clickable picture (KImage) appear as a button named by its
// meaning, with a press action that works like a click. Idempotent; the
// picture boxes call it themselves.
void installAccessibleControls();

} // namespace kap
