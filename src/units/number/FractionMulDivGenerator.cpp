/*
 * Builds the fraction multiplication and division questions from four fixed problem lists, one per
 * mode. mulDivQuestion gets a list through mulDivProblems and draws one entry. It writes the
 * problem's texts and asks mulDivWorking for the four numbers of the hint's working, where a
 * divisor is turned over and a whole number n becomes n/1. hintLines chooses the three hint
 * captions from the mode and the entry's hint kind, and the same kind decides which working labels
 * the hint colours. The answer becomes a numerator/denominator pair or one whole-number cell,
 * depending on whether the entry's den is 1.
 */
#include "units/number/FractionMulDivGenerator.h"

#include <array>

#include "core/NumberText.h"

namespace kap {

namespace {

// The lists as the pupil meets them: a/b, the second operand c/d (d == 0:
// the whole number c), the hint kind, the answer num/den (den == 1: whole).
// mode 0: fraction × fraction
const MulDivProblem kMode0[] = {
    {1, 2, 1, 2, 0, 1, 4}, {1, 2, 1, 3, 0, 1, 6}, {1, 3, 1, 3, 0, 1, 9}, {2, 3, 1, 3, 0, 2, 9}, {2, 3, 2, 3, 0, 4, 9},
    {1, 2, 1, 4, 0, 1, 8}, {1, 2, 3, 4, 0, 3, 8}, {1, 3, 1, 4, 0, 1, 12}, {1, 4, 1, 4, 0, 1, 16}, {3, 4, 1, 4, 0, 3, 16},
    {3, 4, 3, 4, 0, 9, 16}, {1, 2, 1, 5, 0, 1, 10}, {1, 2, 3, 5, 0, 3, 10}, {1, 3, 1, 5, 0, 1, 15}, {2, 3, 1, 5, 0, 2, 15},
    {2, 3, 2, 5, 0, 4, 15}, {2, 3, 4, 5, 0, 8, 15}, {1, 4, 1, 5, 0, 1, 20}, {3, 4, 1, 5, 0, 3, 20}, {3, 4, 3, 5, 0, 9, 20},
    {1, 5, 1, 5, 0, 1, 25}, {2, 5, 1, 5, 0, 2, 25}, {2, 5, 2, 5, 0, 4, 25}, {3, 5, 2, 5, 0, 6, 25}, {3, 5, 3, 5, 0, 9, 25},
    {3, 5, 4, 5, 0, 12, 25}, {4, 5, 4, 5, 0, 16, 25}, {1, 2, 1, 6, 0, 1, 12}, {1, 2, 5, 6, 0, 5, 12}, {1, 3, 1, 6, 0, 1, 18},
    {1, 3, 5, 6, 0, 5, 18}, {1, 4, 5, 6, 0, 5, 24}, {5, 6, 5, 6, 0, 25, 36}, {2, 3, 1, 7, 0, 2, 21}, {2, 3, 2, 7, 0, 4, 21},
    {2, 3, 4, 7, 0, 8, 21}, {2, 3, 5, 7, 0, 10, 21}, {3, 4, 3, 7, 0, 9, 28}, {3, 4, 5, 7, 0, 15, 28}, {2, 5, 6, 7, 0, 12, 35},
    {4, 5, 2, 7, 0, 8, 35}, {5, 6, 5, 7, 0, 25, 42}, {5, 8, 3, 4, 0, 15, 32}, {7, 8, 3, 5, 0, 21, 40}, {5, 8, 5, 6, 0, 25, 48},
    {3, 8, 5, 7, 0, 15, 56}, {5, 8, 5, 7, 0, 25, 56}, {2, 3, 5, 9, 0, 10, 27}, {4, 5, 7, 9, 0, 28, 45}, {2, 5, 4, 9, 0, 8, 45},
    {5, 6, 7, 9, 0, 35, 54}, {4, 7, 2, 9, 0, 8, 63}, {5, 8, 7, 9, 0, 35, 72},
};

// mode 1: fraction × whole number (5/6×1 stands twice)
const MulDivProblem kMode1[] = {
    {1, 2, 1, 0, 0, 1, 2}, {1, 3, 1, 0, 0, 1, 3}, {1, 3, 2, 0, 0, 2, 3}, {2, 3, 1, 0, 0, 2, 3}, {2, 3, 2, 0, 0, 4, 3},
    {1, 4, 1, 0, 0, 1, 4}, {1, 4, 3, 0, 0, 3, 4}, {3, 4, 3, 0, 0, 9, 4}, {1, 5, 2, 0, 0, 2, 5}, {1, 5, 3, 0, 0, 3, 5},
    {1, 5, 4, 0, 0, 4, 5}, {2, 5, 2, 0, 0, 4, 5}, {2, 5, 3, 0, 0, 6, 5}, {2, 5, 4, 0, 0, 8, 5}, {3, 5, 2, 0, 0, 6, 5},
    {3, 5, 4, 0, 0, 12, 5}, {4, 5, 1, 0, 0, 4, 5}, {4, 5, 3, 0, 0, 12, 5}, {5, 6, 1, 0, 0, 5, 6}, {5, 6, 5, 0, 0, 25, 6},
    {2, 7, 2, 0, 0, 4, 7}, {2, 7, 5, 0, 0, 10, 7}, {3, 7, 3, 0, 0, 9, 7}, {3, 7, 4, 0, 0, 12, 7}, {4, 7, 6, 0, 0, 24, 7},
    {4, 7, 2, 0, 0, 8, 7}, {5, 7, 3, 0, 0, 15, 7}, {5, 7, 6, 0, 0, 30, 7}, {6, 7, 2, 0, 0, 12, 7}, {6, 7, 3, 0, 0, 18, 7},
    {3, 8, 1, 0, 0, 3, 8}, {3, 8, 5, 0, 0, 15, 8}, {5, 8, 3, 0, 0, 15, 8}, {5, 8, 7, 0, 0, 35, 8}, {7, 8, 1, 0, 0, 7, 8},
    {7, 8, 5, 0, 0, 35, 8}, {7, 8, 3, 0, 0, 21, 8}, {1, 8, 3, 0, 0, 3, 8}, {1, 9, 5, 0, 0, 5, 9}, {2, 9, 4, 0, 0, 8, 9},
    {2, 9, 7, 0, 0, 14, 9}, {4, 9, 2, 0, 0, 8, 9}, {4, 9, 8, 0, 0, 32, 9}, {5, 9, 4, 0, 0, 20, 9}, {5, 9, 7, 0, 0, 35, 9},
    {7, 9, 2, 0, 0, 14, 9}, {8, 9, 5, 0, 0, 40, 9}, {5, 6, 1, 0, 0, 5, 6}, {5, 6, 7, 0, 0, 35, 6}, {1, 6, 5, 0, 0, 5, 6},
};

// mode 2: multiplication with cancelling, by hint kind
const MulDivProblem kMode2[] = {
    // Kind 2, fraction × whole number with a whole result
    {3, 5, 25, 0, 2, 15, 1}, {3, 5, 30, 0, 2, 18, 1}, {4, 5, 40, 0, 2, 32, 1}, {4, 5, 10, 0, 2, 8, 1}, {1, 6, 42, 0, 2, 7, 1},
    {1, 6, 48, 0, 2, 8, 1}, {1, 6, 24, 0, 2, 4, 1}, {5, 6, 54, 0, 2, 45, 1}, {5, 6, 18, 0, 2, 15, 1}, {5, 6, 36, 0, 2, 30, 1},
    {1, 7, 56, 0, 2, 8, 1}, {2, 7, 21, 0, 2, 6, 1}, {3, 7, 49, 0, 2, 21, 1}, {4, 7, 35, 0, 2, 20, 1}, {5, 7, 63, 0, 2, 45, 1},
    {6, 7, 14, 0, 2, 12, 1}, {1, 8, 48, 0, 2, 6, 1}, {3, 8, 32, 0, 2, 12, 1}, {5, 8, 56, 0, 2, 35, 1}, {7, 8, 16, 0, 2, 14, 1},
    {1, 9, 45, 0, 2, 5, 1}, {2, 9, 72, 0, 2, 16, 1}, {4, 9, 27, 0, 2, 12, 1}, {5, 9, 18, 0, 2, 10, 1}, {7, 9, 36, 0, 2, 28, 1},
    {8, 9, 54, 0, 2, 48, 1},
    // Kind 2, fraction × whole number with a fraction result
    {1, 4, 2, 0, 2, 1, 2}, {1, 4, 6, 0, 2, 3, 2}, {1, 4, 10, 0, 2, 5, 2}, {1, 6, 2, 0, 2, 1, 3}, {1, 6, 3, 0, 2, 1, 2},
    {1, 6, 4, 0, 2, 2, 3}, {1, 6, 8, 0, 2, 4, 3}, {5, 6, 3, 0, 2, 5, 2}, {5, 6, 4, 0, 2, 10, 3}, {5, 6, 9, 0, 2, 15, 2},
    {1, 8, 6, 0, 2, 3, 4}, {3, 8, 2, 0, 2, 3, 4}, {5, 8, 10, 0, 2, 25, 4}, {7, 8, 6, 0, 2, 21, 4}, {3, 8, 4, 0, 2, 3, 2},
    {7, 8, 4, 0, 2, 7, 2}, {1, 9, 3, 0, 2, 1, 3}, {2, 9, 3, 0, 2, 2, 3}, {4, 9, 6, 0, 2, 8, 3}, {7, 9, 6, 0, 2, 14, 3},
    {2, 9, 12, 0, 2, 8, 3}, {4, 9, 15, 0, 2, 20, 3},
    // Kind 1
    {3, 2, 1, 3, 1, 1, 2}, {3, 2, 5, 6, 1, 5, 4}, {9, 2, 5, 6, 1, 15, 4}, {5, 2, 3, 10, 1, 3, 4}, {2, 3, 1, 4, 1, 1, 6},
    {4, 3, 5, 6, 1, 10, 9}, {10, 3, 4, 15, 1, 8, 9}, {4, 3, 7, 8, 1, 7, 6}, {3, 4, 5, 6, 1, 5, 8}, {15, 4, 7, 5, 1, 21, 4},
    {9, 4, 11, 6, 1, 33, 8}, {2, 5, 3, 4, 1, 3, 10}, {6, 5, 1, 9, 1, 2, 15}, {5, 6, 1, 10, 1, 1, 12}, {3, 7, 2, 3, 1, 2, 7},
    {3, 8, 7, 6, 1, 7, 16}, {4, 9, 5, 6, 1, 10, 27},
    // Kind 2, fraction × fraction
    {1, 2, 4, 3, 2, 2, 3}, {3, 2, 6, 7, 2, 9, 7}, {2, 3, 6, 5, 2, 4, 5}, {5, 4, 10, 3, 2, 25, 6}, {7, 6, 9, 4, 2, 21, 8},
    {3, 8, 4, 5, 2, 3, 10}, {4, 9, 6, 5, 2, 8, 15},
    // Kind 3 with a fraction result
    {3, 2, 2, 9, 3, 1, 3}, {5, 2, 4, 15, 3, 2, 3}, {3, 2, 8, 15, 3, 4, 5}, {15, 2, 2, 9, 3, 5, 3}, {7, 2, 8, 35, 3, 4, 5},
    {55, 2, 10, 33, 3, 25, 3}, {2, 3, 3, 4, 3, 1, 2}, {5, 3, 6, 25, 3, 2, 5}, {4, 3, 9, 8, 3, 3, 2}, {10, 3, 21, 4, 3, 35, 2},
    {9, 4, 2, 15, 3, 3, 10}, {3, 4, 4, 6, 3, 1, 2}, {15, 4, 6, 25, 3, 9, 10}, {9, 4, 8, 27, 3, 2, 3}, {2, 5, 5, 4, 3, 1, 2},
    {6, 5, 10, 9, 3, 4, 3}, {5, 6, 3, 5, 3, 1, 2},
    // Kind 3 with a whole result
    {3, 2, 2, 3, 3, 1, 1}, {3, 2, 4, 3, 3, 2, 1}, {9, 2, 2, 3, 3, 3, 1}, {15, 2, 4, 3, 3, 10, 1}, {4, 3, 3, 4, 3, 1, 1},
    {4, 3, 3, 2, 3, 2, 1}, {5, 3, 6, 5, 3, 2, 1}, {16, 3, 9, 4, 3, 12, 1}, {4, 3, 15, 2, 3, 10, 1}, {3, 4, 8, 3, 3, 2, 1},
};

// mode 3: division, by hint kind
const MulDivProblem kMode3[] = {
    // Kind 3 with a fraction result
    {3, 2, 9, 2, 3, 1, 3}, {5, 2, 15, 4, 3, 2, 3}, {3, 2, 15, 8, 3, 4, 5}, {15, 2, 9, 2, 3, 5, 3}, {7, 2, 35, 8, 3, 4, 5},
    {55, 2, 33, 10, 3, 25, 3}, {2, 3, 4, 3, 3, 1, 2}, {5, 3, 25, 6, 3, 2, 5}, {4, 3, 8, 9, 3, 3, 2}, {10, 3, 4, 21, 3, 35, 2},
    {9, 4, 15, 2, 3, 3, 10}, {3, 4, 6, 4, 3, 1, 2}, {15, 4, 25, 6, 3, 9, 10}, {9, 4, 27, 8, 3, 2, 3}, {2, 5, 4, 5, 3, 1, 2},
    {6, 5, 9, 10, 3, 4, 3}, {5, 6, 5, 3, 3, 1, 2},
    // Kind 2, division by a unit fraction with a whole result
    {2, 5, 1, 15, 2, 6, 1}, {2, 5, 1, 35, 2, 14, 1}, {3, 5, 1, 25, 2, 15, 1}, {3, 5, 1, 30, 2, 18, 1}, {4, 5, 1, 40, 2, 32, 1},
    {4, 5, 1, 10, 2, 8, 1}, {1, 6, 1, 42, 2, 7, 1}, {1, 6, 1, 48, 2, 8, 1}, {1, 6, 1, 24, 2, 4, 1}, {5, 6, 1, 54, 2, 45, 1},
    {5, 6, 1, 18, 2, 15, 1}, {5, 6, 1, 36, 2, 30, 1}, {1, 7, 1, 56, 2, 8, 1}, {2, 7, 1, 21, 2, 6, 1}, {3, 7, 1, 49, 2, 21, 1},
    {4, 7, 1, 35, 2, 20, 1}, {5, 7, 1, 63, 2, 45, 1}, {6, 7, 1, 14, 2, 12, 1}, {1, 8, 1, 48, 2, 6, 1}, {3, 8, 1, 32, 2, 12, 1},
    {5, 8, 1, 56, 2, 35, 1}, {7, 8, 1, 16, 2, 14, 1}, {1, 9, 1, 45, 2, 5, 1}, {2, 9, 1, 72, 2, 16, 1}, {4, 9, 1, 27, 2, 12, 1},
    {5, 9, 1, 18, 2, 10, 1}, {7, 9, 1, 36, 2, 28, 1}, {8, 9, 1, 54, 2, 48, 1},
    // Kind 1 (three divisors are whole numbers)
    {3, 2, 3, 0, 1, 1, 2}, {3, 2, 6, 5, 1, 5, 4}, {9, 2, 6, 5, 1, 15, 4}, {5, 2, 10, 3, 1, 3, 4}, {2, 3, 4, 0, 1, 1, 6},
    {4, 3, 6, 5, 1, 10, 9}, {10, 3, 15, 4, 1, 8, 9}, {4, 3, 8, 7, 1, 7, 6}, {3, 4, 6, 5, 1, 5, 8}, {15, 4, 5, 7, 1, 21, 4},
    {9, 4, 6, 11, 1, 33, 8}, {2, 5, 4, 3, 1, 3, 10}, {6, 5, 9, 0, 1, 2, 15}, {5, 6, 10, 0, 1, 1, 12}, {3, 7, 3, 2, 1, 2, 7},
    {3, 8, 6, 7, 1, 7, 16}, {4, 9, 6, 5, 1, 10, 27},
    // Kind 2, fraction ÷ fraction
    {1, 2, 3, 4, 2, 2, 3}, {3, 2, 7, 6, 2, 9, 7}, {2, 3, 5, 6, 2, 4, 5}, {5, 4, 3, 10, 2, 25, 6}, {7, 6, 4, 9, 2, 21, 8},
    {3, 8, 5, 4, 2, 3, 10}, {4, 9, 5, 6, 2, 8, 15},
    // Kind 3 with a whole result
    {3, 2, 3, 2, 3, 1, 1}, {3, 2, 3, 4, 3, 2, 1}, {9, 2, 3, 2, 3, 3, 1}, {15, 2, 3, 4, 3, 10, 1}, {4, 3, 4, 3, 3, 1, 1},
    {4, 3, 2, 3, 3, 2, 1}, {5, 3, 5, 6, 3, 2, 1}, {16, 3, 4, 9, 3, 12, 1}, {4, 3, 2, 15, 3, 10, 1}, {3, 4, 3, 8, 3, 2, 1},
    // Kind 1, division by a whole number
    {5, 9, 5, 0, 1, 1, 9}, {4, 3, 8, 0, 1, 1, 6}, {10, 3, 8, 0, 1, 5, 12}, {9, 4, 3, 0, 1, 3, 4}, {6, 5, 4, 0, 1, 3, 10},
    {4, 5, 8, 0, 1, 1, 10}, {25, 6, 10, 0, 1, 5, 12}, {6, 7, 6, 0, 1, 1, 7}, {2, 3, 2, 0, 1, 1, 3},
    // Kind 4, no cancelling
    {3, 4, 7, 5, 4, 15, 28}, {2, 5, 7, 6, 4, 12, 35}, {4, 5, 7, 2, 4, 8, 35}, {5, 6, 7, 5, 4, 25, 42}, {5, 8, 4, 3, 4, 15, 32},
    {7, 8, 5, 3, 4, 21, 40}, {5, 8, 6, 5, 4, 25, 48}, {3, 8, 7, 5, 4, 15, 56}, {5, 8, 7, 5, 4, 25, 56}, {2, 3, 9, 5, 4, 10, 27},
    {4, 5, 9, 7, 4, 28, 45}, {2, 5, 9, 4, 4, 8, 45}, {5, 6, 9, 7, 4, 35, 54}, {4, 7, 9, 2, 4, 8, 63}, {5, 8, 9, 7, 4, 35, 72},
};

// The hint lines Label8, Label3, Label7.
struct HintLines {
    // mulDivQuestion writes first to Label8, second to Label3 and third to Label7.
    const char* first;
    const char* second;
    const char* third;
};
// Mode 0: the first line says to multiply the numerators and the third the denominators; the
// middle line holds a single full-width space.
constexpr HintLines kMultiplyHint = {"←　分子どうしをかける。", "　", "←　分母どうしをかける。"};
// Mode 1: only the middle line has words, telling the pupil to write the whole number as a
// fraction over 1.
constexpr HintLines kWholeHint = {"", "　整数は分母が１の分数になおす。", ""};
// These are the first two lines of every division hint (mode 3): turn the divisor over, then work
// it as a multiplication.
constexpr const char* kTurnOver = "　わる数の分母分子を入れかえ、";
constexpr const char* kAsMultiplication = "　かけ算になおして計算する。";
// multiplications with cancelling point at the coloured numbers instead of
// speaking of a divisor
constexpr const char* kMultiplyAcross = "　分子どうし、分母どうしをかける。";
// Second line of mode 2: cancel what can be cancelled before multiplying.
constexpr const char* kCancelFirst = "　かける前に、約分できる数を約分する。";
// Third line for hint kinds 1 and 2, where one yellow pair cancels; kind 3 takes kYellowBlue for
// its two pairs, and kind 4 gets an empty third line.
constexpr const char* kYellow = "　黄色の数字を約分する。";
constexpr const char* kYellowBlue = "　黄色、水色の数字を約分する。";

// Modes 0 and 1 have fixed lines whatever the kind; in modes 2 and 3 the third line follows the
// kind. For example, a division entry of kind 3 gives kTurnOver, kAsMultiplication, kYellowBlue.
// Any mode other than 0, 1 and 3 falls through to the mode 2 lines.
HintLines hintLines(int mode, int kind) {
    if (mode == 0) return kMultiplyHint;
    if (mode == 1) return kWholeHint;
    const char* third = kind == 3 ? kYellowBlue : kind == kMulDivNoCancel ? "" : kYellow;
    if (mode == kMulDivDivision) return {kTurnOver, kAsMultiplication, third};
    return {kMultiplyAcross, kCancelFirst, third};
}

// The working's labels: top row Label5(10) × Label5(12), bottom row
// Label5(9) × Label5(11).
constexpr const char* kTopLeft = "Label5(10)";
// kTopLeft shows a, kTopRight c', kBottomLeft b and kBottomRight d'. The same names receive both
// the numbers and the hint's colour edits, so changing one mapping moves both.
constexpr const char* kTopRight = "Label5(12)";
constexpr const char* kBottomLeft = "Label5(9)";
constexpr const char* kBottomRight = "Label5(11)";

} // namespace

// These are the four working numbers plus Label5(13) and Label5(14), which hold the two "×" signs.
// mulDivQuestion hides all six for the question and shows them in the hint, and the screen's begin
// hook walks this list to reset their colours.
const std::array<const char*, 6> kMulDivWorkingLabels = {"Label5(9)",  "Label5(10)", "Label5(11)",
                                                         "Label5(12)", "Label5(13)", "Label5(14)"};

// Returns a view of a static table, so the span stays valid for the program's whole run. Any other
// mode gets an empty span, which mulDivQuestion answers with a default Question.
std::span<const MulDivProblem> mulDivProblems(int mode) {
    switch (mode) {
    case 0: return kMode0;
    case 1: return kMode1;
    case 2: return kMode2;
    case 3: return kMode3;
    default: return {};
    }
}

// Example, the division 3/2 ÷ 3: d is 0, so top is 3 and bottom is 1. Dividing swaps them, giving
// 3 × 1 over 2 × 3, and the kind 1 cancelling of a with d' leads to the listed 1/2. A
// multiplication keeps c over d.
MulDivWorking mulDivWorking(const MulDivProblem& p, bool divide) {
    // a whole number n is n/1; a divisor is turned over
    const int top = p.c, bottom = p.d == 0 ? 1 : p.d;
    return divide ? MulDivWorking{p.a, bottom, p.b, top} : MulDivWorking{p.a, top, p.b, bottom};
}

// After drawing the entry it fills three layers: the texts every label shows, the edits applied
// when the question appears, and the hint edits and hint figure applied when the hint is asked
// for.
Question mulDivQuestion(RandomSource& rng, int mode) {
    Question q;
    const auto list = mulDivProblems(mode);
    if (list.empty()) return q;
    // k is 1-based and is kept as the question's kind, so the kind identifies the entry and not
    // the hint kind; the hint kind goes into values as "hintKind".
    const int k = rng.draw(1, int(list.size()));
    const MulDivProblem& p = list[size_t(k - 1)];
    const bool divide = mode == kMulDivDivision;
    // In whole, the second operand is a whole number shown in Label5(8) instead of a fraction. In
    // wholeAnswer, the answer goes into the whole-number cell; in the shown lists den is 1 only in
    // modes 2 and 3.
    const bool whole = p.d == 0;
    const bool wholeAnswer = p.den == 1;
    q.kind = k;

    q.texts["Label4(0)"] = divide ? "次のわり算をしましょう。" : "次のかけ算をしましょう。";
    q.texts["Label5(1)"] = numText(p.a);
    q.texts["Label5(0)"] = numText(p.b);
    q.texts["Label5(4)"] = divide ? "÷" : "×";
    if (whole) {
        q.texts["Label5(8)"] = numText(p.c);
    } else {
        q.texts["Label5(3)"] = numText(p.c);
        q.texts["Label5(2)"] = numText(p.d);
    }
    q.texts["Label5(5)"] = "＝";
    // The working's numbers are written now, although their labels stay hidden until the hint.
    const MulDivWorking w = mulDivWorking(p, divide);
    q.texts[kTopLeft] = numText(w.topLeft);
    q.texts[kTopRight] = numText(w.topRight);
    q.texts[kBottomLeft] = numText(w.bottomLeft);
    q.texts[kBottomRight] = numText(w.bottomRight);
    q.texts["Label5(13)"] = "×";
    q.texts["Label5(14)"] = "×";
    const HintLines lines = hintLines(mode, p.kind);
    q.texts["Label8"] = lines.first;
    q.texts["Label3"] = lines.second;
    q.texts["Label7"] = lines.third;

    // A -1 marks a cell that stays empty. For example, 3/5 × 25 = 15/1 gives {-1, -1, 15}, while
    // 1/4 × 2 = 1/2 gives {1, 2, -1}.
    q.expectedCells = wholeAnswer ? std::vector<int>{-1, -1, p.num} : std::vector<int>{p.num, p.den, -1};

    // the first fraction, the operator, "＝" and the answer bar; the second
    // operand as a fraction with its bar or as one number; the whole-number
    // caption in modes 2 and 3. What another question showed goes.
    for (const char* name : {"Label5(0)", "Label5(1)", "Label5(4)", "Label5(5)", "Line2(0)", "Line2(2)"})
        q.edit(name).show();
    // Both operand forms get an edit every time, so labels left visible by a previous question of
    // the other form are hidden again.
    for (const char* name : {"Label5(2)", "Label5(3)", "Line2(1)"}) q.edit(name).show(!whole);
    q.edit("Label5(8)").show(whole);
    // Label5(6) is the whole-number caption; modes 0 and 1 hide it.
    q.edit("Label5(6)").show(mode >= 2);
    // the working waits for the hint (the screen makes its colours grey again)
    for (const char* name : kMulDivWorkingLabels) q.edit(name).hide();
    q.edit("Line2(3)").hide();
    q.figure.fill(1760, 4000, 29050, 16000, 0x00606060);

    // the hint: the working on a dark rectangle over the lower panel, the
    // cancelling numbers coloured
    for (const char* name : kMulDivWorkingLabels) q.hintEdit(name).show();
    q.hintEdit("Line2(3)").show();
    // Kind 4 and the kind 0 entries of modes 0 and 1 reach default and stay uncoloured. For
    // example, 3/2 ÷ 9/2 (kind 3) works as 3 × 2 over 2 × 9, so the two 2s turn yellow and the 3
    // and 9 turn light blue.
    switch (p.kind) {
    case 1:
        q.hintEdit(kTopLeft).foreColour(kMulDivYellow);
        q.hintEdit(kBottomRight).foreColour(kMulDivYellow);
        break;
    case 2:
        q.hintEdit(kBottomLeft).foreColour(kMulDivYellow);
        q.hintEdit(kTopRight).foreColour(kMulDivYellow);
        break;
    case 3:
        q.hintEdit(kBottomLeft).foreColour(kMulDivYellow);
        q.hintEdit(kTopRight).foreColour(kMulDivYellow);
        q.hintEdit(kTopLeft).foreColour(kMulDivBlue);
        q.hintEdit(kBottomRight).foreColour(kMulDivBlue);
        break;
    default: break;
    }
    // The hint's rectangle starts lower than the problem panel (10000 against 4000). It uses the
    // same background colour as the hint lines in the screen's layout.
    q.hintFigure.fill(1760, 10000, 29050, 16000, kMulDivHintBack);

    // The values keep the raw entry: d stays 0 for a whole-number operand, and "whole" is num only
    // when den is 1, otherwise -1.
    q.values = {{"mode", mode},     {"a", p.a},          {"b", p.b},     {"c", p.c},
                {"d", p.d},         {"hintKind", p.kind}, {"num", p.num}, {"den", p.den},
                {"whole", wholeAnswer ? p.num : -1}};
    return q;
}

} // namespace kap
