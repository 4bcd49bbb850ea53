#pragma once
#include <span>
#include <vector>

#include "core/CellEntry.h"
#include "core/Question.h"
#include "core/Random.h"

namespace kap {

// The ratio unit (比). Answers are whole numbers in the cells
// Command4(0) … Command4(4): cells 0 : 1 = 2 : 3 form the ratio row, cell 4
// stands in the answer frame of the applied problems.
//   mode 0 "基本": a ratio of two quantities as stated, not reduced;
//   mode 1 "同じ比": the missing term of an equal ratio (three cells given);
//   mode 2 "簡単な比１": reduce A·k : B·k;
//   mode 3 "簡単な比２": reduce a ratio of two lengths;
//   mode 4 "応用問題": a story answered in cell 4; the hint shows the ratio row.
constexpr int kRatioModes = 5;
constexpr int kRatioCells = 5;
constexpr int kRatioAnswerCell = 4;

struct RatioPair {
    int a, b;
};

// The 54 ordered pairs of different coprime numbers 1..9 of modes 2 to 4, in
// the order they are drawn from.
std::span<const RatioPair> ratioPairs();

// One question of mode 0..4 (ProblemKind = the problem type t; 0 in modes 2
// and 3). Draws, in this order:
//   mode 0: t 1..4, then A and B (t 1, 2: 10·(1..9) each; t 3: 55..75 and
//           35..45; t 4: 2..10 and 11..20);
//   mode 1: A, B, k from 2..9, then t 1..8;
//   mode 2: the pair 1..54, k 2..10;   mode 3: the pair, k 5..10;
//   mode 4: the pair, k = 10·(2..9), then t 1..8.
// Texts: Label4(0..2) the question, Label5(0..3) the hint lines, Label2(3)
// and Label2(4) the multiplier labels, Label3 the answer frame (mode 4).
// expectedCells: cells 0..4 (-1 where nothing is expected). values: "t",
// "a", "b", "k", "asked" (the asked cell of mode 1, the "？" cell of mode 4,
// else -1). Edits hide what a question may have shown and show the ratio
// labels of the mode; the hint edits show the arrows, the multiplier labels
// and, in mode 4, the ratio row; the figure is the backdrop, the hint
// figure of mode 4 the panel behind the diagram.
Question ratioQuestion(RandomSource& rng, int mode);

// The cells of a ratio question at its start: which are shown, given,
// selectable, take part in the check and are coloured by it.
std::vector<CellSpec> ratioCells(const Question& q, int mode);

// The arrow lines Line1(i) the hint of mode 1 or 4 shows: 0..11 (into cells
// 2 and 3) when the asked cell is on the right, else 0..7 and 12..15.
std::vector<int> ratioArrows(bool askedOnRight);

} // namespace kap
