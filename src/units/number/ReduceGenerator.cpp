/*
 * Builds fraction questions in three modes: reducing a fraction, bringing two fractions to a
 * common denominator, and finding a reciprocal. It also states the cell rules used to check them.
 * reduceQuestion hides every given label, bar and hint label and tints the given numbers. The mode
 * builder then draws from its table, sets texts and shown controls, and writes the answer into a
 * cell vector that starts all empty. Cell 0 holds the first answer's denominator and cell 1 its
 * numerator, cells 2 and 3 the second fraction's, and kWholeCell a whole-number answer.
 * reduceCellSpecs reads "mode" and "kind" back from values to choose which cells show and count.
 */
#include "units/number/ReduceGenerator.h"

#include <numeric>

#include "core/NumberText.h"

namespace kap {

namespace {

const SimpleFraction kReduce[] = {
    {2, 4},   {3, 6},   {4, 6},   {4, 8},   {5, 10},  {6, 12},  {6, 8},   {6, 9},   {7, 14},  {8, 16},
    {8, 12},  {8, 10},  {9, 18},  {9, 12},  {9, 15},  {10, 20}, {10, 12}, {10, 15}, {12, 24}, {12, 15},
    {12, 16}, {12, 18}, {14, 21}, {15, 20}, {15, 18}, {15, 30}, {15, 45}, {16, 20}, {16, 24}, {16, 32},
    {18, 27}, {18, 24}, {18, 30}, {18, 36}, {20, 30}, {20, 25}, {20, 40},
};

const FractionPair kCommon[] = {
    {{1, 2}, {2, 3}}, {{1, 2}, {1, 4}},  {{1, 2}, {3, 5}}, {{1, 2}, {1, 6}},  {{1, 2}, {5, 7}},
    {{1, 2}, {3, 8}}, {{1, 2}, {2, 9}},  {{1, 2}, {7, 10}}, {{2, 3}, {1, 4}}, {{1, 3}, {4, 5}},
    {{2, 3}, {5, 6}}, {{1, 3}, {1, 7}},  {{2, 3}, {5, 8}}, {{1, 3}, {5, 9}},  {{2, 3}, {3, 10}},
    {{1, 4}, {1, 5}}, {{3, 4}, {1, 6}},  {{1, 4}, {6, 7}}, {{3, 4}, {3, 8}},  {{1, 4}, {7, 9}},
    {{3, 4}, {1, 10}}, {{1, 5}, {5, 6}}, {{2, 5}, {4, 7}}, {{3, 5}, {1, 8}},  {{4, 5}, {7, 9}},
    {{1, 5}, {3, 10}}, {{1, 6}, {6, 7}}, {{5, 6}, {7, 8}}, {{1, 6}, {1, 9}},  {{5, 6}, {1, 10}},
};

const SimpleFraction kReciprocal[] = {
    {2, 3}, {2, 5}, {2, 7}, {2, 9}, {3, 4}, {3, 5}, {3, 7}, {3, 8}, {4, 5}, {4, 7},
    {4, 9}, {5, 6}, {5, 7}, {5, 8}, {5, 9}, {6, 7}, {7, 8}, {7, 9}, {8, 9},
    {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}, {1, 8}, {1, 9},
};

// Each value t is the decimal t tenths: the question prints it with one decimal place, and the
// given fraction is t/10.
const int kTenths[] = {3, 7, 9, 4, 6, 8, 2, 5};

// Indexed by mode; reduceQuestion uses it only after its range check.
const Colour kNumberColours[kReduceModes] = {0x00FFFFC0, 0x00FFC0FF, 0x00C0FFC0};

std::string n(int v) { return numText(v); }

// The given fraction: numerator and denominator labels, the bar and the sign.
void given(Question& q, int which, SimpleFraction f, const char* sign, bool shown) {
    // which 0 selects the left fraction's controls, and any other value selects the right one's.
    const std::string numLabel = which == 0 ? "Label4(3)" : "Label4(5)";
    const std::string denLabel = which == 0 ? "Label4(2)" : "Label4(4)";
    const std::string bar = which == 0 ? "Line1(0)" : "Line1(2)";
    const std::string signLabel = which == 0 ? "Label4(6)" : "Label4(7)";
    q.texts[numLabel] = n(f.num);
    q.texts[denLabel] = n(f.den);
    q.texts[signLabel] = sign;
    for (const std::string& c : {numLabel, denLabel, bar, signLabel}) q.edit(c).show(shown);
}

// The factor labels over and under a given fraction with their arrows.
void factors(Question& q, int which, const std::string& text) {
    const std::string above = which == 0 ? "Label5(1)" : "Label5(3)";
    const std::string below = which == 0 ? "Label5(0)" : "Label5(2)";
    q.texts[above] = text;
    q.texts[below] = text;
    static const char* const shown[2][4] = {{"Label5(1)", "Label5(0)", "Label5(5)", "Label5(4)"},
                                            {"Label5(3)", "Label5(2)", "Label5(7)", "Label5(6)"}};
    for (const char* c : shown[which]) q.hintEdit(c).show();
}

void reduce(RandomSource& rng, Question& q, std::vector<int>& cells) {
    // Draws a 1-based index over the whole table, so adding entries widens the draw with no other
    // change.
    const int k = rng.draw(1, int(std::size(kReduce)));
    const SimpleFraction f = kReduce[k - 1];
    const int g = std::gcd(f.num, f.den);
    q.texts["Label4(0)"] = "　次の分数を約分しましょう。";
    given(q, 0, f, "＝", true);
    q.edit("Line1(1)").show();
    // Worked: 6/8 has g = 2, so the cells hold 4 (denominator) and 3 (numerator), and the factor
    // label reads ÷2.
    cells[1] = f.num / g;
    cells[0] = f.den / g;
    q.texts["Label4(1)"] = "　分母と分子の数の最大公約数を考える。";
    q.texts["Label4(8)"] = "　　" + n(f.den) + "と" + n(f.num) + "の最大公約数は" + n(g) + "。";
    factors(q, 0, "÷" + n(g));
}

void common(RandomSource& rng, Question& q, std::vector<int>& cells) {
    const int k = rng.draw(1, int(std::size(kCommon)));
    const FractionPair p = kCommon[k - 1];
    const int d = p.first.den, e = p.second.den;
    // Worked: 1/2 and 2/3 give l = 6, so the cells hold 6 and 3, then 6 and 4, and the factor
    // labels read ×3 and ×2.
    const int l = std::lcm(d, e);
    q.texts["Label4(0)"] = "　次の分数を通分しましょう。";
    given(q, 0, p.first, "＝", true);
    given(q, 1, p.second, "＝", true);
    q.edit("Line1(1)").show();
    q.edit("Line1(3)").show();
    cells[1] = l / d * p.first.num;
    cells[0] = l;
    cells[3] = l / e * p.second.num;
    cells[2] = l;
    q.texts["Label4(1)"] = "　分母どうしの最小公倍数を考える。" + n(d) + "と" + n(e) + "の最小公倍数は" + n(l) + "。";
    q.texts["Label4(8)"] = "　　分母を" + n(l) + "にするために何倍にしたらよいか考えましょう。";
    factors(q, 0, "×" + n(l / d));
    factors(q, 1, "×" + n(l / e));
}

// The reciprocal of num/den: the fraction den/num in lowest terms, or the
// whole number when it is one.
void reciprocalCells(std::vector<int>& cells, int num, int den) {
    const int g = std::gcd(num, den);
    const int rn = den / g, rd = num / g;
    // A reduced denominator of 1 moves the answer into the whole-number cell and leaves cells 0
    // and 1 empty. For example, 1/2 gives 2, and 0.5 (5/10, g = 5) also gives 2, while 0.4 gives
    // 5/2.
    if (rd == 1) {
        cells[kWholeCell] = rn;
    } else {
        cells[1] = rn;
        cells[0] = rd;
    }
}

void reciprocal(RandomSource& rng, Question& q, std::vector<int>& cells) {
    const int kind = rng.draw(1, 3);
    q.kind = kind;
    q.edit("Line1(1)").show();
    switch (kind) {
    case 1: {
        const int k = rng.draw(1, int(std::size(kReciprocal)));
        const SimpleFraction f = kReciprocal[k - 1];
        q.texts["Label4(0)"] = "　次の分数の逆数を求めましょう。";
        given(q, 0, f, "→", true);
        reciprocalCells(cells, f.num, f.den);
        q.texts["Label4(1)"] = "　分母と分子を入れかえます。";
        q.texts["Label4(8)"] = "";
        break;
    }
    case 2: {
        const int k = rng.draw(1, int(std::size(kTenths)));
        const int t = kTenths[k - 1];
        q.values["tenths"] = t;
        q.texts["Label4(0)"] = "　" + decimalText(t, 1) + "の逆数を求めましょう。";
        given(q, 0, {t, 10}, "→", false);
        reciprocalCells(cells, t, 10);
        q.texts["Label4(1)"] = "　小数を分数になおして、分母と分子を入れかえます。";
        q.texts["Label4(8)"] = "　　約分できる場合は約分しましょう。";
        break;
    }
    default: {
        const int w = rng.draw(2, 10);
        q.values["whole"] = w;
        q.texts["Label4(0)"] = "　" + n(w) + "の逆数を求めましょう。";
        given(q, 0, {w, 1}, "→", false);
        // 1/w is already in lowest terms for w ≥ 2, so the whole-number cell stays empty.
        cells[1] = 1;
        cells[0] = w;
        q.texts["Label4(1)"] = "　整数を分数になおして、分母と分子を入れかえます。";
        q.texts["Label4(8)"] = "";
        break;
    }
    }
    if (kind != 3) q.edit("Label4(9)").show(); // the caption of the whole-number cell
    // The hint reveals the left given fraction, which kinds 2 and 3 set up hidden. This shows the
    // decimal or whole number written as a fraction.
    for (const char* c : {"Label4(2)", "Label4(3)", "Label4(6)", "Line1(0)"}) q.hintEdit(c).show();
}

} // namespace

std::span<const SimpleFraction> reduceFractions() { return kReduce; }
std::span<const FractionPair> commonDenominatorPairs() { return kCommon; }
std::span<const SimpleFraction> reciprocalFractions() { return kReciprocal; }
std::span<const int> reciprocalTenths() { return kTenths; }

Colour reduceNumberColour(int mode) {
    return mode >= 0 && mode < kReduceModes ? kNumberColours[mode] : kRandomAnswerBox;
}

Question reduceQuestion(RandomSource& rng, int mode) {
    Question q;
    // An out-of-range mode returns an empty question before any draw.
    if (mode < 0 || mode >= kReduceModes) return q;
    // Every cell starts as kCellEmpty, so any cell a mode leaves alone is expected to stay empty.
    std::vector<int> cells(kReduceCells, kCellEmpty);
    // every given number, sign, bar, caption and hint label hides first;
    // the mode shows its own
    for (const char* c : {"Label4(2)", "Label4(3)", "Label4(4)", "Label4(5)", "Label4(6)", "Label4(7)", "Label4(9)",
                          "Line1(0)", "Line1(1)", "Line1(2)", "Line1(3)", "Label5(0)", "Label5(1)", "Label5(2)",
                          "Label5(3)", "Label5(4)", "Label5(5)", "Label5(6)", "Label5(7)"})
        q.edit(c).hide();
    // the given numbers take the mode's colour
    for (const char* c : {"Label4(2)", "Label4(3)", "Label4(4)", "Label4(5)"}) q.edit(c).foreColour(kNumberColours[mode]);
    switch (mode) {
    case 0: reduce(rng, q, cells); break;
    case 1: common(rng, q, cells); break;
    default: reciprocal(rng, q, cells); break;
    }
    q.expectedCells = cells;
    q.values["mode"] = mode;
    q.values["kind"] = q.kind;
    q.figure.fill(1760, 4000, 29050, 16000, 0x00606060);
    return q;
}

std::vector<CellSpec> reduceCellSpecs(const Question& q) {
    // A question without "mode" reads -1 and falls to the default branch, which hides every cell
    // and takes none into the check.
    const int mode = q.value("mode", -1);
    const int kind = q.value("kind", 0);
    auto at = [&](int i) { return i < int(q.expectedCells.size()) ? q.expectedCells[size_t(i)] : kCellEmpty; };
    std::vector<CellSpec> s;
    for (int i = 0; i < kReduceCells; ++i) s.push_back(CellSpec::expect(at(i)).hidden());
    // cells 0 and 1, the first answer fraction, show in every mode
    s[0].show(true);
    s[1].show(true);
    switch (mode) {
    case 0:
        for (int i : {2, 3}) s[size_t(i)].noPart().painted(CellPaint::Never);
        s[kWholeCell].noPart();
        break;
    case 1:
        s[2].show(true);
        s[3].show(true);
        s[kWholeCell].noPart().painted(CellPaint::Never);
        break;
    case 2:
        for (int i : {2, 3}) s[size_t(i)].noPart().painted(CellPaint::Never);
        // Kinds 1 and 2 may answer with a whole number, so the whole-number cell shows beside
        // cells 0 and 1. Whichever side does not hold the answer is expected to stay empty.
        if (kind == 3) s[kWholeCell].noPart();
        else s[kWholeCell].show(true);
        break;
    default:
        for (CellSpec& c : s) c.noPart().hidden();
        break;
    }
    return s;
}

} // namespace kap
