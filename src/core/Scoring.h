#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/AppState.h"
#include "core/Question.h"
#include "core/Random.h"

namespace kap {

// The state record of one unit screen. It lives for the whole run: leaving
// the screen destroys its window, not this record.
struct DrillState {
    int16_t QuestionNumber = 0;
    int16_t CurrentMode = 0;
    int16_t SelectedMode = 0;
    bool modeFixed = false;
    int16_t ProblemKind = 0;
    bool answeredWrong = false;
    bool hintTaken = false;
    bool answerChecked = false;
    int16_t CorrectCount = 0;
    int16_t SetAnswered = 0;
    int16_t SetFirstTry = 0;
    int16_t SetScore = 0;
    int16_t VisitFirstTry = 0;
    int16_t VisitAfterWrong = 0;
    int16_t VisitHints = 0;
    std::vector<std::optional<float>> percentages;
    int16_t AnimationPhase = 0;
    Question question;
    // A question counts once: set on the correct path, cleared when the
    // next question starts. While set, nothing runs the check again.
    bool questionDone = false;
    bool questionOpen = false;
};

// Opening of the screen: visit counters, question number, wrong flag, random mode.
void openScreen(DrillState& s);

// End-of-set check at the start of the start/next press. Returns the score
// when a set is complete (the set counters restart); with option 0 the set
// counters restart at every question and nothing is rated.
std::optional<int> endOfSetRating(DrillState& s, int questionCountOption);
std::string bandText(int score);
// "おめでとう！　100点です" and the like.
std::string ratingMessage(int score);

// Question start: number and flags (the screen empties its entry); the mode fixed or drawn from lo..hi.
// modeMap turns a drawn mode into the mode used (identity when empty).
void beginQuestion(DrillState& s, RandomSource& rng, int randomLo, int randomHi,
                   const std::vector<int>& modeMap = {});

// Hint rule: hintTaken only before any wrong answer, VisitHints only before
// the first check.
void takeHint(DrillState& s);

// Correct count, the last step of marking a right answer.
void correctCount(DrillState& s, UnitStats& stats);
// Attempt count, after the chime of a right answer. Counts only the first time the
// question reaches the correct path.
void attemptCount(DrillState& s, UnitStats& stats);

// Grid: recompute percentages and give the three texts per mode column.
struct GridColumn {
    std::string attempts, corrects, percent;
};
std::vector<GridColumn> scoreColumns(DrillState& s, const UnitStats& stats, int modeButtons);

} // namespace kap
