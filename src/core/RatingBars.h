#pragma once
#include <optional>
#include <vector>

#include "core/AppState.h"
#include "core/Colour.h"
#include "core/Scoring.h"

namespace kap {

// One filled rectangle of a bar, in the screen's drawing units.
struct BarRect {
    double x1, y1, x2, y2;
    Colour colour;
};

struct BarsPicture {
    std::vector<BarRect> rects;         // in drawing order
    std::optional<double> characterTop; // where the character picture goes
};

enum class Ramp { Green, Pink, Blue };
Colour rampColour(Ramp ramp, int k);
double barShade(int k); // s(k)

// The two rating bars: "今回" (this visit) and "総合" (all recorded work).
// narrow: the screens whose horizontal unit is smaller (x times 1.14).
BarsPicture ratingBars(const DrillState& s, const UnitStats& stats, int modeButtons, bool narrow);

} // namespace kap
