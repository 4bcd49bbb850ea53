#pragma once
// Small pieces every generator of a pad unit uses.
#include <string>

#include "core/Colour.h"
#include "core/Question.h"
#include "core/Random.h"

namespace kap {

// The eight text lines of a pad screen: three question lines, three hint
// lines, two explanation lines.
void setLines(Question& q, std::string label3, std::string label6, std::string label7, std::string hint0,
              std::string hint1, std::string hint2, std::string text3, std::string text9);

// The expected answer, in thousandths or whole.
void answerMilli(Question& q, long long milli);
inline void answerWhole(Question& q, long long v) { answerMilli(q, 1000 * v); }

// Runs the generator part of `mode` and gives the answer box that mode's
// colour; a mode outside the list gives an empty question.
using ModePart = void (*)(RandomSource&, Question&);
template <size_t N>
Question questionOfMode(RandomSource& rng, int mode, const ModePart (&parts)[N], const Colour (&boxes)[N]) {
    Question q;
    if (mode < 0 || mode >= int(N)) return q;
    parts[mode](rng, q);
    q.answerBox = boxes[mode];
    return q;
}

} // namespace kap
