/*
 * Builds the rating-bar picture as stacks of shaded rectangles. The left column, for the current
 * visit, is green, with a pink share (after wrong answers) at the top and a blue share (first
 * tries) at the bottom; the right column is blue for correct and pink for the rest of the attempts
 * over the unit's mode slots.
 */
#include "core/RatingBars.h"

#include <cmath>

namespace kap {

namespace {
constexpr double kTop = 10000, kBottom = 24000, kHeight = 14000;
constexpr double kNowCentre = 31600, kAllCentre = 33200;

// Pushes 26 rectangles, one per shade step k, each narrower than the last (barShade falls from
// about 1 at k=0 to 0 at k=25), giving a rounded look. fx scales the centre and the width
// together.
void column(BarsPicture& p, Ramp ramp, double xc, double y1, double y2, double fx) {
    for (int k = 0; k <= 25; ++k) {
        double half = 800.0 * barShade(k) * fx;
        p.rects.push_back({xc * fx - half, y1, xc * fx + half, y2, rampColour(ramp, k)});
    }
}
} // namespace

double barShade(int k) { return std::sin(282.6 * (25 - k) / 4500.0); }

Colour rampColour(Ramp ramp, int k) {
    switch (ramp) {
    case Ramp::Green: return rgb(5 * k + 50, 255, 3 * k + 150);
    case Ramp::Pink: return rgb(255, 5 * k + 100, 3 * k + 200); // clamped to 255
    case Ramp::Blue: return rgb(5 * k + 50, 3 * k + 150, 255);
    }
    return 0;
}

BarsPicture ratingBars(const DrillState& s, const UnitStats& stats, int modeButtons, bool narrow) {
    BarsPicture p;
    const double fx = narrow ? 1.14 : 1.0;
    const long t = long(s.VisitFirstTry) + s.VisitAfterWrong + s.VisitHints;
    if (t > 0) {
        column(p, Ramp::Green, kNowCentre, kTop, kBottom, fx);
        if (s.VisitAfterWrong > 0)
            column(p, Ramp::Pink, kNowCentre, kTop, kTop + kHeight * s.VisitAfterWrong / double(t), fx);
        // Example: 3 first tries of 4 visits gives 24000 - 14000*3/4 = 13500. characterTop is set
        // even with no first try, when it equals kBottom.
        double top = kBottom - kHeight * s.VisitFirstTry / double(t);
        p.characterTop = top;
        if (s.VisitFirstTry > 0) column(p, Ramp::Blue, kNowCentre, top, kBottom, fx);
    }
    long a = 0, c = 0;
    // Slot 0 is never summed: only slots 1 to modeButtons, and no further than stats.slots().
    for (int i = 1; i <= modeButtons && i <= stats.slots(); ++i) {
        a += stats.Attempts[i];
        c += stats.Corrects[i];
    }
    if (a > 0) {
        column(p, Ramp::Pink, kAllCentre, kTop, kBottom, fx);
        column(p, Ramp::Blue, kAllCentre, kBottom - kHeight * double(c) / double(a), kBottom, fx);
    }
    return p;
}

} // namespace kap
