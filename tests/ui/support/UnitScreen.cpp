/*
 * Sets the record and layout state before opening the unit, then drives the number pad key by key.
 */
#include "support/UnitScreen.h"

#include <QTest>

#include "drill/DrillScreen.h"

namespace kaptest {

kap::DrillScreen* openUnit(TestApp& t, int form, int layout) {
    t.app->state().RecordMode = 1;
    t.app->state().ResolutionMode = int16_t(layout);
    // Queued before openUnit because opening draws them.
    t.rng->push({1, 1}); // the character frames
    t.app->openUnit(form);
    return qobject_cast<kap::DrillScreen*>(t.current());
}

void typeOnPad(QWidget* screen, const QString& keys) {
    for (QChar ch : keys) {
        // "3.5" clicks Command4(3), Command4(10), Command4(5).
        const QString key = ch == '.' ? "Command4(10)" : QString("Command4(%1)").arg(ch.digitValue());
        QVERIFY2(click(screen, key), qPrintable("pad key not clickable: " + key));
    }
}

} // namespace kaptest
