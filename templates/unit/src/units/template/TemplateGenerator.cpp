/*
 * Builds the times-table questions of the template unit. Each builder draws a kind that is always
 * 1, then a and b, and fills the eight pad lines and the whole answer. questionOfMode picks the
 * builder and the box colour by mode.
 */
#include "units/template/TemplateGenerator.h"

#include "core/NumberText.h"
#include "core/QuestionKit.h"

namespace kap {

namespace {

constexpr Colour kBoxColour[2] = {0x00FFFFC0, 0x00FFE0FF};

void product(RandomSource& rng, Question& q) {
    q.kind = rng.draw(1, 1);
    const int a = rng.draw(2, 9), b = rng.draw(2, 9);
    setLines(q, "　" + numText(a) + "×" + numText(b) + "＝", "", "", "　" + numText(a) + "の段の九九です。", "", "",
             numText(a) + "×" + numText(b) + "＝" + numText(a * b), "");
    answerWhole(q, a * b);
}

void quotient(RandomSource& rng, Question& q) {
    q.kind = rng.draw(1, 1);
    const int a = rng.draw(2, 9), b = rng.draw(2, 9);
    // The dividend is built as a·b, so the quotient b is always a whole number.
    setLines(q, "　" + numText(a * b) + "÷" + numText(a) + "＝", "", "",
             "　" + numText(a) + "×□＝" + numText(a * b) + "の□です。", "", "",
             numText(a * b) + "÷" + numText(a) + "＝" + numText(b), "");
    answerWhole(q, b);
}

constexpr ModePart kParts[2] = {product, quotient};

} // namespace

Question templateQuestion(RandomSource& rng, int mode) { return questionOfMode(rng, mode, kParts, kBoxColour); }

} // namespace kap
