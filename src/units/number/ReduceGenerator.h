#pragma once
#include <span>
#include <vector>

#include "core/CellEntry.h"
#include "core/Colour.h"
#include "core/Question.h"
#include "core/Random.h"

namespace kap {

// The reducing, common denominator and reciprocal unit. Answer cells
// Command4(0..4): 0 the first answer's denominator, 1 its numerator, 2 the
// second answer's denominator, 3 its numerator, 4 the whole number.
//   mode 0 "約分": a fraction of 37 reduced to lowest terms;
//   mode 1 "通分": a pair of 30 brought to the least common denominator;
//   mode 2 "逆数": the reciprocal of a fraction (27), a decimal (8 tenths)
//                  or a whole number (2..10); kind 1, 2, 3.
constexpr int kReduceModes = 3;
constexpr int kReduceCells = 5;
constexpr int kWholeCell = 4;

struct SimpleFraction {
    int num, den;
};
struct FractionPair {
    SimpleFraction first, second; // first.den < second.den
};

std::span<const SimpleFraction> reduceFractions();       // mode 0
std::span<const FractionPair> commonDenominatorPairs();  // mode 1
std::span<const SimpleFraction> reciprocalFractions();   // mode 2, kind 1
std::span<const int> reciprocalTenths();                 // mode 2, kind 2: 3 for 0.3

// The text colour of the given fraction's digits Label4(2..5) in mode 0..2.
Colour reduceNumberColour(int mode);

// One question of mode 0..2. Draws: the index into the mode's list; in
// mode 2 first the kind 1..3, then the fraction index 1..27, the decimal
// index 1..8 or the whole number 2..10. kind = the kind in mode 2, else 0.
// Texts: Label4(0) the question, Label4(1)/Label4(8) the hint lines,
// Label4(3)/Label4(2) and Label4(5)/Label4(4) the given fractions (numerator
// / denominator), Label4(6)/Label4(7) the signs, Label5(0..3) the hint
// factors. expectedCells: five values (-1: empty). Edits colour the given
// numbers and show what the question shows; hint edits show the factors and
// arrows (modes 0, 1) or the given fraction (mode 2). The figure is the
// problem panel. values: "mode", "kind".
Question reduceQuestion(RandomSource& rng, int mode);

// The cells of a question: which show, which take part, which are painted.
std::vector<CellSpec> reduceCellSpecs(const Question& q);

} // namespace kap
