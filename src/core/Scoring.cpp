/*
 * Steps a DrillState through one unit screen. openScreen clears the visit counters when the screen
 * opens, and beginQuestion resets the per-question flags before each question. When a right answer
 * is marked, correctCount runs first and attemptCount after it: attemptCount counts only when
 * CorrectCount is exactly 1, which holds only once correctCount has run once since beginQuestion.
 * endOfSetRating turns the set counters into a score, and scoreColumns turns the stored per-mode
 * counters into grid texts.
 */
#include "core/Scoring.h"

#include "core/Counter.h"
#include "core/NumberText.h"

#include <cmath>

namespace kap {

void openScreen(DrillState& s) {
    s.VisitFirstTry = s.VisitAfterWrong = s.VisitHints = 0;
    s.modeFixed = false;
    s.QuestionNumber = 0;
    s.answeredWrong = false;
    s.questionOpen = false;
    s.questionDone = false;
}

// Option 0 clears the set counters and rates nothing; 1 means sets of 10, 2 sets of 20, and any
// other value rates nothing and clears nothing. Because SetAnswered is at least the size, the
// divisor is never zero: 7 first tries of 10 give 70, and 8 of 12 give 66.67, rounded to 67.
std::optional<int> endOfSetRating(DrillState& s, int option) {
    if (option == 0) {
        s.SetFirstTry = 0;
        s.SetAnswered = 0;
        return std::nullopt;
    }
    int size = option == 1 ? 10 : option == 2 ? 20 : 0;
    if (size == 0 || s.SetAnswered < size) return std::nullopt;
    // reaching or passing the set size rates: the option may have changed
    // on the menu while a longer set was under way
    double q = double(s.SetFirstTry) * 100.0 / double(s.SetAnswered);
    int score = int(std::nearbyint(q));
    s.SetScore = int16_t(score);
    s.SetFirstTry = 0;
    s.SetAnswered = 0;
    return score;
}

std::string bandText(int score) {
    if (score >= 100) return "おめでとう！　";
    if (score >= 90) return "おしい！　";
    if (score >= 80) return "あといっぽ！　";
    if (score >= 50) return "もうすこしがんばろう　";
    return "もう１どがんばろう　";
}

std::string ratingMessage(int score) { return bandText(score) + numText(score) + "点です"; }

// Clears the per-question flags, so a hint or wrong answer from the last question never carries
// over.
void beginQuestion(DrillState& s, RandomSource& rng, int lo, int hi, const std::vector<int>& modeMap) {
    bump(s.QuestionNumber);
    s.hintTaken = false;
    s.CorrectCount = 0;
    s.answeredWrong = false;
    s.answerChecked = false;
    if (s.modeFixed) {
        s.CurrentMode = s.SelectedMode;
    } else {
        int m = rng.draw(lo, hi);
        // A drawn value is replaced only when it indexes into modeMap; otherwise the drawn value
        // is used as it is.
        if (m >= 0 && m < int(modeMap.size())) m = modeMap[m];
        s.CurrentMode = int16_t(m);
    }
    s.questionOpen = true;
    s.questionDone = false;
}

void takeHint(DrillState& s) {
    if (s.answeredWrong) return;
    s.hintTaken = true;
    if (!s.answerChecked) bump(s.VisitHints);
}

void correctCount(DrillState& s, UnitStats& stats) {
    int16_t old = s.CorrectCount;
    bump(s.CorrectCount);
    // Mode 0 uses slot 1 of the stats; a slot outside 1..slots() is not counted.
    int slot = s.CurrentMode + 1;
    if (old == 0 && !s.answeredWrong && !s.hintTaken && slot >= 1 && slot <= stats.slots())
        bump(stats.Corrects[slot]);
}

void attemptCount(DrillState& s, UnitStats& stats) {
    // A question counts once: should the correct path run again for the
    // same question (CorrectCount past 1), nothing is counted again.
    if (s.CorrectCount != 1) return;
    // The set counters include hinted questions, while the visit and per-mode counters below skip
    // them.
    if (!s.answeredWrong) bump(s.SetFirstTry);
    bump(s.SetAnswered);
    if (s.hintTaken) return;
    if (!s.answeredWrong)
        bump(s.VisitFirstTry);
    else
        bump(s.VisitAfterWrong);
    int slot = s.CurrentMode + 1;
    if (slot >= 1 && slot <= stats.slots()) bump(stats.Attempts[slot]);
}

std::vector<GridColumn> scoreColumns(DrillState& s, const UnitStats& stats, int modeButtons) {
    // The list only grows, so a column keeps the last percentage it got.
    if (int(s.percentages.size()) < modeButtons) s.percentages.resize(modeButtons);
    std::vector<GridColumn> cols;
    for (int i = 1; i <= modeButtons; ++i) {
        int a = i <= stats.slots() ? stats.Attempts[i] : 0;
        int c = i <= stats.slots() ? stats.Corrects[i] : 0;
        // A column with no attempts keeps its old value but shows no percent; 3 right of 4 give
        // 75.
        if (a > 0) s.percentages[i - 1] = float(double(c) * 100.0 / double(a));
        GridColumn col;
        col.attempts = numText(a);
        col.corrects = numText(c);
        if (a > 0 && s.percentages[i - 1]) col.percent = single7(*s.percentages[i - 1]);
        cols.push_back(col);
    }
    return cols;
}

} // namespace kap
