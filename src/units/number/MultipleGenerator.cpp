/*
 * Generates the multiples and divisors questions of modes 0 to 5: the first three multiples of a
 * number, three common multiples and the least common multiple of a pair, the divisors of a
 * number, and the common divisors and the greatest common divisor of a pair. multipleQuestion
 * draws the numbers, writes the question, caption and four hint lines, and stores the expected
 * cells with the "mode" and "cells" values. multipleCellSpecs reads those two values back to
 * decide which cells show, take part and get painted.
 */
#include "units/number/MultipleGenerator.h"

#include <numeric>

#include "core/NumberText.h"

namespace kap {

namespace {

// In every pair of both lists x is the smaller number; the mode 1 hint relies on y being the
// larger, and the mode 4 hint on x being the smaller.
const NumberPair kMultiplePairs[] = {
    {2, 3}, {2, 4}, {2, 5}, {2, 6}, {2, 7}, {2, 8}, {2, 9}, {2, 10}, {3, 4}, {3, 5}, {3, 6},
    {3, 7}, {3, 8}, {3, 9}, {3, 10}, {4, 5}, {4, 6}, {4, 7}, {4, 8}, {5, 6}, {6, 8},
};

const NumberPair kDivisorPairs[] = {
    {2, 4},   {3, 6},   {4, 6},   {4, 8},   {5, 10},  {6, 12},  {6, 8},   {6, 9},   {7, 14},
    {8, 16},  {8, 12},  {8, 10},  {9, 18},  {9, 12},  {9, 15},  {10, 20}, {10, 12}, {10, 15},
    {12, 24}, {12, 15}, {12, 16}, {12, 18}, {14, 21}, {15, 20}, {15, 18}, {16, 20},
};

const Colour kCaptionColours[kMultipleModes] = {0x00FFFFC0, 0x00FFC0FF, 0x00C0FFC0,
                                               0x00FFC0C0, 0x00C0FFFF, 0x00C0C0FF};

// Cells shown per mode: three for modes 0 and 1, one for the single answers of modes 2 and 5, six
// for the divisor lists of modes 3 and 4.
const int kShownCells[kMultipleModes] = {3, 3, 1, 6, 6, 1};

const char* const kFewerThanSix = "６こより少ない場合はあけておいて下さい";

std::string n(int v) { return numText(v); }

// The divisors of v in increasing order.
std::vector<int> divisorsOf(int v) {
    // Uses trial division from 1 to v; for example, 12 gives 1, 2, 3, 4, 6, 12. A v below 1 gives
    // an empty list.
    std::vector<int> d;
    for (int k = 1; k <= v; ++k)
        if (v % k == 0) d.push_back(k);
    return d;
}

// Draws a pair of the list and the coin: the two numbers as named.
NumberPair drawPair(RandomSource& rng, std::span<const NumberPair> list, Question& q) {
    // x and y keep the list order, while first and second follow the coin; for example, {3, 8}
    // with a draw of 2 is named as 8 and 3.
    const int k = rng.draw(1, int(list.size()));
    const NumberPair p = list[size_t(k - 1)];
    const bool smallerFirst = rng.draw(1, 2) == 1;
    q.values["x"] = p.x;
    q.values["y"] = p.y;
    q.values["first"] = smallerFirst ? p.x : p.y;
    q.values["second"] = smallerFirst ? p.y : p.x;
    return p;
}

void lines(Question& q, std::string l0, std::string l1, std::string l2, std::string l3) {
    q.texts["Label5(0)"] = std::move(l0);
    q.texts["Label5(1)"] = std::move(l1);
    q.texts["Label5(2)"] = std::move(l2);
    q.texts["Label5(3)"] = std::move(l3);
}

} // namespace

std::span<const NumberPair> multiplePairs() { return kMultiplePairs; }
std::span<const NumberPair> divisorPairs() { return kDivisorPairs; }

Colour multipleCaptionColour(int mode) {
    return mode >= 0 && mode < kMultipleModes ? kCaptionColours[mode] : kRandomAnswerBox;
}

Question multipleQuestion(RandomSource& rng, int mode) {
    Question q;
    if (mode < 0 || mode >= kMultipleModes) return q;
    std::vector<int> cells(kMultipleCells, kCellEmpty);
    std::string question, caption;
    switch (mode) {
    case 0: {
        const int x = rng.draw(2, 11);
        q.values["x"] = x;
        question = "　" + n(x) + "の倍数を小さい順に３つ書きましょう。";
        for (int i = 0; i < 3; ++i) cells[size_t(i)] = x * (i + 1);
        lines(q, "", "　" + n(x) + "×1＝　　　" + n(x) + "×2＝　　　" + n(x) + "×3＝", "", "");
        break;
    }
    case 1:
    case 2: {
        const NumberPair p = drawPair(rng, kMultiplePairs, q);
        // For example, {4, 6} has lcm 12, so mode 1 expects 12, 24, 36 and mode 2 expects 12
        // alone.
        const int l = std::lcm(p.x, p.y);
        const std::string named = "　" + n(q.values["first"]) + "と" + n(q.values["second"]);
        if (mode == 1) {
            question = named + "の公倍数を小さい順に３つ書きましょう。";
            for (int i = 0; i < 3; ++i) cells[size_t(i)] = l * (i + 1);
            std::string multiples;
            for (int i = 1; i <= 6; ++i) multiples += n(p.y * i) + ",";
            lines(q, "　大きいほうの数字の倍数を元に考えるとよい", "　　" + n(p.y) + "の倍数　　" + multiples + "・・・",
                  "　　" + n(p.y) + "の倍数が" + n(p.x) + "の倍数になっているか？",
                  "　　つまり" + n(p.y) + "の倍数の中で" + n(p.x) + "で割れる数字が公倍数になる");
        } else {
            question = named + "の最小公倍数を書きましょう。";
            caption = "最小公倍数";
            cells[0] = l;
            lines(q, "", "　公倍数の中で一番小さい数字", "　　公倍数　　" + n(l) + "," + n(2 * l) + "," + n(3 * l) + ",・・・",
                  "");
        }
        break;
    }
    case 3: {
        const int v = rng.draw(2, 22);
        q.values["n"] = v;
        question = "　" + n(v) + "の約数を小さい順からすべて書きましょう。";
        caption = kFewerThanSix;
        const std::vector<int> d = divisorsOf(v);
        // Divisors beyond the cell count are cut off. The cells left over stay kCellEmpty, which
        // the caption asks the pupil to leave blank.
        for (size_t i = 0; i < d.size() && i < cells.size(); ++i) cells[i] = d[i];
        lines(q, "", "　わり切れる数字をさがす", "　　" + n(v) + "÷1," + n(v) + "÷2,・・・　と順々に調べる", "");
        break;
    }
    case 4:
    case 5: {
        const NumberPair p = drawPair(rng, kDivisorPairs, q);
        // For example, {12, 18} has gcd 6, so mode 4 expects 1, 2, 3, 6 and leaves the other cells
        // empty, while mode 5 expects 6.
        const int g = std::gcd(p.x, p.y);
        const std::string named = "　" + n(q.values["first"]) + "と" + n(q.values["second"]);
        if (mode == 4) {
            question = named + "の公約数を小さい順からすべて書きましょう。";
            caption = kFewerThanSix;
            const std::vector<int> d = divisorsOf(g);
            for (size_t i = 0; i < d.size() && i < cells.size(); ++i) cells[i] = d[i];
            lines(q, "", "　小さいほうの数字の約数を元に考えるとよい",
                  "　　" + n(p.x) + "の約数の中で" + n(p.y) + "も割れる数をさがす", "");
        } else {
            question = named + "の最大公約数を書きましょう。";
            caption = "最大公約数";
            cells[0] = g;
            lines(q, "", "　公約数の中で一番大きい数字が最大公約数", "", "");
        }
        break;
    }
    }
    q.texts["Label4(0)"] = question;
    q.texts["Label4(1)"] = caption;
    q.expectedCells = cells;
    q.values["mode"] = mode;
    // The number of visible cells travels with the question so that multipleCellSpecs can read it
    // back.
    q.values["cells"] = kShownCells[mode];
    q.edit("Label4(1)").foreColour(kCaptionColours[mode]).show();
    q.figure.fill(1760, 4000, 29050, 16000, 0x00606060);
    return q;
}

std::vector<CellSpec> multipleCellSpecs(const Question& q) {
    // A question without these values gives mode -1 and no shown cells, so every cell is hidden
    // and none takes part.
    const int mode = q.value("mode", -1);
    const int shown = q.value("cells", 0);
    std::vector<CellSpec> rules;
    for (int i = 0; i < kMultipleCells; ++i) {
        const int v = i < int(q.expectedCells.size()) ? q.expectedCells[size_t(i)] : kCellEmpty;
        CellSpec s = CellSpec::expect(v).show(i < shown);
        if (mode == 3 || mode == 4) {
            // all six take part: a cell due empty must stay empty
            s.painted(CellPaint::WhenFilled);
        } else if (i >= 3) {
            // In modes 0, 1, 2 and 5, cells from index 3 on neither count nor get painted.
            s.noPart().painted(CellPaint::Never);
        } else if (i >= shown) {
            s.noPart(); // modes 2 and 5: one cell decides
        }
        rules.push_back(s);
    }
    return rules;
}

} // namespace kap
