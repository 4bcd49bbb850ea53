#pragma once
#include <string>

#include "core/Question.h"
#include "core/Random.h"

namespace kap {

// One question of the prisms-and-cylinders unit (Form6).
//   mode 0: names (kinds 1..20): name the solid, the coloured part, or the
//           shape of the base. A self-check card: the answer to uncover is
//           prismNameAnswer(kind); nothing is typed or counted.
//   mode 1: counting (kinds 1..12): the number of bases, side faces, edges or
//           vertices, typed on the pad; `expectedMilli` holds it.
// Draws the kind only. Texts: Label3. Edits: the picture Image3 gets the
// kind's picture (shown at once for names kinds 1..17 with the dark panel
// drawn behind it as the figure, hidden otherwise); the uncover button
// Command3 gets its caption "答えを見る" and colour and shows in mode 0 only;
// mode 0 hides the hint button Command10 and the answer box Label4. The hint
// of mode 1 shows the picture. answerBox is the mode's own colour.
// A mode outside 0..1 gives an empty question.
Question prismQuestion(RandomSource& rng, int mode);

// The answer a names card (kind 1..20) uncovers ("三角柱"); "" for another kind.
std::string prismNameAnswer(int kind);

// The picture panel drawn behind a names picture, in drawing units.
Figure prismPanel();

} // namespace kap
