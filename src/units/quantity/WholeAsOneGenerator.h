#pragma once
#include <span>
#include <vector>

#include "core/CellEntry.h"
#include "core/Question.h"
#include "core/Random.h"

namespace kap {

// The whole-as-one unit (全体を１と考える): a distance or a tank taken as 1.
// Fractions are answered in the cells Command4(1) (numerator) over
// Command4(0) (denominator), minutes in Command4(2) inside the answer frame.
//   mode 0 "１分の量": the part done in one minute, 1/T;
//   mode 1 "□分の量": the part done in L minutes, L/K in lowest terms;
//   mode 2 "残りの量": the part that remains, 1 - L/K in lowest terms;
//   mode 3 "じゅんに": minutes needed by the other means after a change;
//   mode 4 "あわせて": minutes two pipes need together.
constexpr int kWholeModes = 5;
constexpr int kWholeCells = 3;
constexpr int kWholeDen = 0, kWholeNum = 1, kWholeMinutes = 2;

// A row of the minutes table: the whole time K of a means, the minutes L it
// was used, L/K = n/d in lowest terms; and for mode 3 the whole time W of
// the other means with the minutes it then needs, (d - n)/d × W.
struct WholeMinutesRow {
    int K, L, n, d;
    int W, rest;
};
std::span<const WholeMinutesRow> wholeMinutesTable(); // rows k = 1..17

// A row of the two-pipe table of mode 4: pipe A alone, pipe B alone, and
// both together A·B ÷ (A + B).
struct WholePipesRow {
    int A, B, together;
};
std::span<const WholePipesRow> wholePipesTable(); // rows j = 1..21

// One question of mode 0..4 (ProblemKind = the story type t; mode 4: 0).
// Draws, in this order:
//   mode 0: t 1..4; t 1, 2: W = 2·(10..20), then B from W/2..W/2+5;
//           t 3, 4: A 10..20, then B 20..30;
//   modes 1, 2: t 1..4, the row k 1..17, then the other means' time
//           (t 1: walking 35..45; t 2: bicycle 15..20; t 3: pipe A 10..15;
//           t 4: pipe B 10..15);
//   mode 3: t 1..2, the row k;   mode 4: the row j 1..21.
// Texts: Label4(0..2) the question, Label5(0..3) the hint lines, the hint
// calculation labels Label2(0..7). expectedCells: denominator, numerator,
// minutes (-1 where nothing is expected). values: "t", "row" and the
// numbers of the story ("T" the denominator of mode 0). Edits show the
// fraction bar or the answer frame; the hint edits show the calculation;
// the figure is the backdrop; the hint figure the panel of the calculation,
// in mode 0 the tape diagram.
Question wholeAsOneQuestion(RandomSource& rng, int mode);

// The cells of a question at its start: the fraction in modes 0 to 2, the
// minutes cell in modes 3 and 4; the others hidden and out of the check.
std::vector<CellSpec> wholeAsOneCells(const Question& q, int mode);

// The tape diagram of the mode 0 hint for the denominator T, in drawing units.
Figure wholeTapeDiagram(int T);

} // namespace kap
