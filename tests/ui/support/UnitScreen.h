#pragma once
// What the unit screen tests do over and over: open a unit the way the
// menu does, and press the pad keys for a number.
#include <QString>
#include <QWidget>

#include "support/TestApp.h"

namespace kap {
class DrillScreen;
}

namespace kaptest {

// Opens unit `form` while learning with a record, in layout 1 (800×600) or
// 2 (1024×768), with the two character-frame draws of the opening scripted.
// Returns the unit's screen (null when none opened).
kap::DrillScreen* openUnit(TestApp& t, int form, int layout);

// Presses the pad keys Command4(0..9) for the digits of `keys` and
// Command4(10) for ".", e.g. "120" or "3.5"; fails the running test at a
// key that cannot be clicked.
void typeOnPad(QWidget* screen, const QString& keys);

} // namespace kaptest
