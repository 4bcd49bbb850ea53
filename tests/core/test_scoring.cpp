/*
 * Tests the drill scoring functions: how the steps of one question (hint, wrong check, right
 * check) move the set, visit and per-mode counters, how beginQuestion picks a mode and clears a
 * question's flags, how endOfSetRating rates and restarts a set, and how scoreColumns turns the
 * stats into text. The helpers question and play drive one shared DrillState in a fixed order:
 * beginQuestion first, then takeHint or the check flags, then correctCount followed by
 * attemptCount. UnitStats keeps Attempts and Corrects per mode at index mode plus one, so
 * UnitStats(4) has five slots.
 */
#include "core/Scoring.h"

#include "core/Counter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace kap;

namespace {

// Drives one question the way the drill screen does: 'h' the hint button,
// 'w' a check with a wrong entry, 'r' a check with the right entry (the
// correct path: the correct count, then, after the chime, the attempt count).
void play(DrillState& s, UnitStats& stats, const std::string& steps) {
    for (char step : steps) {
        switch (step) {
        case 'h': takeHint(s); break;
        // A wrong check calls no scoring function; it only sets the flags that correctCount and
        // attemptCount read when the right answer comes.
        case 'w':
            s.answerChecked = true;
            s.answeredWrong = true;
            break;
        case 'r':
            // correctCount runs before attemptCount, the same order as the correct path described
            // above, so each sees the flags the other leaves.
            s.answerChecked = true;
            correctCount(s, stats);
            attemptCount(s, stats);
            break;
        // FAIL returns from play, so the remaining steps are skipped after an unknown letter.
        default: FAIL() << "unknown step " << step;
        }
    }
}

// A question in the fixed mode `mode`.
void question(DrillState& s, UnitStats& stats, int mode, const std::string& steps) {
    // With modeFixed set, beginQuestion takes SelectedMode. The ScriptedRandom holds no values, so
    // any draw would fail the test.
    s.modeFixed = true;
    s.SelectedMode = int16_t(mode);
    ScriptedRandom noDraws;
    beginQuestion(s, noDraws, 0, 3);
    play(s, stats, steps);
}

// Field order matches the columns of the CountingTable rows, and the defaulted == compares member
// by member so EXPECT_EQ can compare whole Counts.
struct Counts {
    int setAnswered, setFirstTry, visitFirstTry, visitAfterWrong, visitHints, attempts, corrects;
    bool operator==(const Counts&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Counts& c) {
    return os << "{SetAnswered " << c.setAnswered << ", SetFirstTry " << c.setFirstTry
              << ", VisitFirstTry " << c.visitFirstTry << ", VisitAfterWrong " << c.visitAfterWrong
              << ", VisitHints " << c.visitHints << ", Attempts " << c.attempts << ", Corrects "
              << c.corrects << "}";
}

// Reads the stats slot of `mode`; for example, mode 2 reads Attempts[3] and Corrects[3].
Counts countsOf(const DrillState& s, const UnitStats& stats, int mode) {
    return {s.SetAnswered,     s.SetFirstTry, s.VisitFirstTry,           s.VisitAfterWrong,
            s.VisitHints,      stats.Attempts[mode + 1], stats.Corrects[mode + 1]};
}

struct CountingCase {
    const char* steps;
    Counts after;
};

// Prints only the step string, so a failing parameter shows up as, for example, "whr".
std::ostream& operator<<(std::ostream& os, const CountingCase& c) { return os << '"' << c.steps << '"'; }

} // namespace

// ---- one completed (or abandoned) question ---------------------------------

class CountingTable : public ::testing::TestWithParam<CountingCase> {};

TEST_P(CountingTable, OneQuestionChangesTheCountersSo) {
    const CountingCase& c = GetParam();
    DrillState s;
    UnitStats stats(4);
    // Mode 2 lands in slot 3, so slots 1, 2 and 4 must stay zero below.
    question(s, stats, 2, c.steps);
    EXPECT_EQ(countsOf(s, stats, 2), c.after);
    // the other modes are untouched
    for (int slot : {1, 2, 4}) {
        EXPECT_EQ(stats.Attempts[slot], 0) << "slot " << slot;
        EXPECT_EQ(stats.Corrects[slot], 0) << "slot " << slot;
    }
}

// From the rows: a hint before any wrong check still counts toward SetFirstTry, but it stops
// VisitFirstTry and the per-mode counts. A hint taken after a wrong check counts in neither
// VisitHints nor VisitAfterWrong. VisitHints grows when the hint is taken ("h" alone gives 1),
// while the set counters wait for the right answer.
INSTANTIATE_TEST_SUITE_P(
    Questions, CountingTable,
    ::testing::Values(
        //                    Set  SetFT VisFT VisAW VisH  Att  Corr
        CountingCase{"r",    {1,   1,    1,    0,    0,    1,   1}}, // right at once
        CountingCase{"hr",   {1,   1,    0,    0,    1,    0,   0}}, // hint, then right
        CountingCase{"wr",   {1,   0,    0,    1,    0,    1,   0}}, // wrong, then right
        CountingCase{"wwwr", {1,   0,    0,    1,    0,    1,   0}},
        CountingCase{"whr",  {1,   0,    0,    1,    0,    1,   0}}, // hint only after the wrong
        CountingCase{"hwr",  {1,   0,    0,    0,    1,    0,   0}}, // hint, wrong, right
        CountingCase{"rh",   {1,   1,    1,    0,    0,    1,   1}}, // hint after the right answer
        CountingCase{"h",    {0,   0,    0,    0,    1,    0,   0}}, // left open after a hint
        CountingCase{"wh",   {0,   0,    0,    0,    0,    0,   0}}, // left open
        CountingCase{"",     {0,   0,    0,    0,    0,    0,   0}}));

TEST(Counting, AQuestionCountsOnceEvenIfTheCorrectPathRunsAgain) {
    for (const char* steps : {"rr", "wrr", "hrr", "rrr"}) {
        SCOPED_TRACE(steps);
        DrillState once, twice;
        UnitStats statsOnce(4), statsTwice(4);
        // The single run drops the last 'r', so "wrr" is compared against "wr".
        question(once, statsOnce, 1, std::string(steps).substr(0, std::string(steps).size() - 1));
        question(twice, statsTwice, 1, steps);
        EXPECT_EQ(countsOf(twice, statsTwice, 1), countsOf(once, statsOnce, 1));
    }
}

// Tally: mode 0 ("r", "wr") gives slot 1 two attempts and one correct. Mode 3 ("hr", "r", "hwr")
// adds only the plain "r" to slot 4. SetFirstTry counts "r", "hr" and "r", which makes 3.
TEST(Counting, ASeriesOfQuestionsAddsUpAcrossModes) {
    DrillState s;
    UnitStats stats(4);
    question(s, stats, 0, "r");
    question(s, stats, 0, "wr");
    question(s, stats, 3, "hr");
    question(s, stats, 3, "r");
    question(s, stats, 3, "hwr");
    EXPECT_EQ(s.SetAnswered, 5);
    EXPECT_EQ(s.SetFirstTry, 3);
    EXPECT_EQ(s.VisitFirstTry, 2);
    EXPECT_EQ(s.VisitAfterWrong, 1);
    EXPECT_EQ(s.VisitHints, 2);
    EXPECT_EQ(s.QuestionNumber, 5);
    EXPECT_EQ(stats.Attempts, (std::vector<int16_t>{0, 2, 0, 0, 1}));
    EXPECT_EQ(stats.Corrects, (std::vector<int16_t>{0, 1, 0, 0, 1}));
}

TEST(Counting, CountersStopAt32767) {
    DrillState s;
    UnitStats stats(4);
    // Every counter starts at kCounterMax, which the checks below expect to be 32767, so each
    // further question must leave them there.
    s.QuestionNumber = kCounterMax;
    s.SetAnswered = s.SetFirstTry = kCounterMax;
    s.VisitFirstTry = s.VisitAfterWrong = s.VisitHints = kCounterMax;
    stats.Attempts[1] = stats.Corrects[1] = kCounterMax;
    question(s, stats, 0, "r");
    question(s, stats, 0, "wr");
    question(s, stats, 0, "hr");
    EXPECT_EQ(s.QuestionNumber, 32767);
    EXPECT_EQ(countsOf(s, stats, 0), (Counts{32767, 32767, 32767, 32767, 32767, 32767, 32767}));

    // and from just below: one more reaches the top, the next stays there
    int16_t c = 32766;
    // bump adds one but saturates at the top instead of wrapping to a negative int16_t.
    bump(c);
    EXPECT_EQ(c, 32767);
    bump(c);
    EXPECT_EQ(c, 32767);
}

// ---- question start ---------------------------------------------------------

TEST(BeginQuestion, AFixedModeUsesTheSelectedModeWithoutADraw) {
    DrillState s;
    s.modeFixed = true;
    s.SelectedMode = 2;
    ScriptedRandom rng; // a draw would throw
    beginQuestion(s, rng, 0, 3);
    EXPECT_EQ(s.CurrentMode, 2);
    EXPECT_EQ(s.QuestionNumber, 1);
}

TEST(BeginQuestion, RandomModeDrawsFromTheRangeAndMapsTheDraw) {
    struct Case {
        int lo, hi, drawn;
        std::vector<int> modeMap;
        int mode;
    };
    // An empty modeMap keeps the drawn value as the mode. With {0, 1, 2, 3, 3}, a draw of 4
    // becomes mode 3.
    for (const Case& c : {Case{0, 3, 3, {}, 3}, Case{0, 3, 0, {}, 0}, Case{1, 2, 1, {}, 1},
                          Case{0, 4, 4, {0, 1, 2, 3, 3}, 3}, Case{0, 4, 2, {0, 1, 2, 3, 3}, 2}}) {
        DrillState s;
        s.SelectedMode = 1; // ignored in random mode
        ScriptedRandom rng{c.drawn};
        beginQuestion(s, rng, c.lo, c.hi, c.modeMap);
        EXPECT_EQ(s.CurrentMode, c.mode) << "drawn " << c.drawn;
        // An empty rng afterwards shows that exactly one draw was used.
        EXPECT_TRUE(rng.empty());
    }
    // the draw is asked for the unit's range
    DrillState s;
    ScriptedRandom rng{0};
    // The scripted 0 lies outside 1..2, and the test expects beginQuestion to ask for that range
    // so that ScriptedRandom throws.
    EXPECT_THROW(beginQuestion(s, rng, 1, 2), std::logic_error);
}

TEST(BeginQuestion, ClearsTheQuestionFlags) {
    DrillState s;
    UnitStats stats(4);
    question(s, stats, 0, "hw");
    // Set by hand so that the reset to 0 below is observable.
    s.CorrectCount = 1;
    ScriptedRandom rng{1};
    beginQuestion(s, rng, 0, 3);
    EXPECT_FALSE(s.answeredWrong);
    EXPECT_FALSE(s.hintTaken);
    EXPECT_FALSE(s.answerChecked);
    EXPECT_EQ(s.CorrectCount, 0);
    EXPECT_EQ(s.QuestionNumber, 2);
    EXPECT_EQ(s.VisitHints, 1); // visit counters run on
}

TEST(OpenScreen, ClearsVisitCountersButTheSetCarriesOver) {
    DrillState s;
    UnitStats stats(4);
    // Even i plays "hr" (4 times) and odd i plays "wr" (3 times), so SetFirstTry is 4 and
    // SetAnswered is 7.
    for (int i = 0; i < 7; ++i) question(s, stats, 0, i % 2 ? "wr" : "hr");
    openScreen(s);
    EXPECT_EQ(s.VisitFirstTry + s.VisitAfterWrong + s.VisitHints, 0);
    EXPECT_EQ(s.QuestionNumber, 0);
    EXPECT_FALSE(s.modeFixed);
    EXPECT_EQ(s.SetAnswered, 7);
    EXPECT_EQ(s.SetFirstTry, 4);
    // 3 more questions complete the set of 10
    for (int i = 0; i < 3; ++i) question(s, stats, 0, "r");
    // After the reset the set continues: 10 answered with 4 + 3 first tries gives 70.
    EXPECT_EQ(endOfSetRating(s, 1), 70);
}

// ---- end-of-set rating ------------------------------------------------------

TEST(EndOfSetRating, OptionZeroRestartsTheSetAndNeverRates) {
    // Option 0 empties the set even below or far beyond any size, and never touches SetScore.
    for (int answered : {0, 9, 10, 20, 32767}) {
        DrillState s;
        s.SetAnswered = int16_t(answered);
        s.SetFirstTry = int16_t(answered / 2);
        s.SetScore = 40;
        EXPECT_EQ(endOfSetRating(s, 0), std::nullopt);
        EXPECT_EQ(s.SetAnswered, 0);
        EXPECT_EQ(s.SetFirstTry, 0);
        EXPECT_EQ(s.SetScore, 40);
    }
}

TEST(EndOfSetRating, RatesWhenTheSetSizeIsReachedOrPassed) {
    struct Case {
        int option, answered, firstTry;
        std::optional<int> score;
    };
    // Option 1 needs 10 answers and option 2 needs 20. The score is firstTry * 100 / answered over
    // all answers, rounded half to even. For example, 10 of 15 is 66.67, giving 67, and 3 of 24 is
    // 12.5, giving 12.
    const Case cases[] = {
        {1, 9, 9, std::nullopt},
        {1, 0, 0, std::nullopt},
        {1, 10, 10, 100},
        {1, 10, 7, 70},
        {1, 10, 0, 0},
        // passed: 15 answered under the 20-question option, then 10 chosen
        {1, 15, 10, 67},
        {1, 15, 2, 13},
        {1, 30, 1, 3},
        // ties go to the even neighbour
        {1, 24, 3, 12},  // 12.5
        {1, 24, 9, 38},  // 37.5
        {1, 40, 1, 2},   // 2.5
        {1, 40, 3, 8},   // 7.5
        {1, 40, 5, 12},  // 12.5
        {2, 19, 19, std::nullopt},
        {2, 10, 10, std::nullopt},
        {2, 20, 19, 95},
        {2, 20, 1, 5},
        {2, 25, 25, 100},
        {2, 40, 7, 18},  // 17.5
        {2, 32767, 32767, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("option " + std::to_string(c.option) + ", " + std::to_string(c.firstTry) + " of " +
                     std::to_string(c.answered));
        DrillState s;
        s.SetAnswered = int16_t(c.answered);
        s.SetFirstTry = int16_t(c.firstTry);
        // -1 marks SetScore as unwritten, so a rating that should not happen is detected.
        s.SetScore = -1;
        EXPECT_EQ(endOfSetRating(s, c.option), c.score);
        if (c.score) {
            EXPECT_EQ(s.SetScore, *c.score);
            EXPECT_EQ(s.SetAnswered, 0);
            EXPECT_EQ(s.SetFirstTry, 0);
        } else {
            EXPECT_EQ(s.SetScore, -1);
            EXPECT_EQ(s.SetAnswered, c.answered);
            EXPECT_EQ(s.SetFirstTry, c.firstTry);
        }
    }
}

TEST(EndOfSetRating, TenthAnswerRatesAtTheNextStartAndTheEleventhBeginsANewSet) {
    DrillState s;
    UnitStats stats(4);
    ScriptedRandom rng;
    s.modeFixed = true;
    for (int i = 0; i < 10; ++i) {
        // The check comes before each beginQuestion, so the tenth answer is rated only at the
        // eleventh call.
        EXPECT_EQ(endOfSetRating(s, 1), std::nullopt) << "question " << i + 1;
        beginQuestion(s, rng, 0, 3);
        play(s, stats, i < 8 ? "r" : "hwr");
    }
    // Eight plain "r" and two "hwr" give 8 first tries out of 10.
    EXPECT_EQ(endOfSetRating(s, 1), 80);
    beginQuestion(s, rng, 0, 3);
    EXPECT_EQ(s.QuestionNumber, 11); // the caption number keeps counting
    play(s, stats, "r");
    EXPECT_EQ(s.SetAnswered, 1);
    EXPECT_EQ(s.SetFirstTry, 1);
}

TEST(EndOfSetRating, HintedAnswersScoreInTheSetButNotInTheStats) {
    DrillState s;
    UnitStats stats(4);
    // Mode 1 uses slot 2. Hinted answers count as first tries in the set, giving 100, yet add no
    // attempts.
    for (int i = 0; i < 10; ++i) question(s, stats, 1, "hr");
    EXPECT_EQ(stats.Attempts[2], 0);
    EXPECT_EQ(stats.Corrects[2], 0);
    EXPECT_EQ(endOfSetRating(s, 1), 100);
}

TEST(RatingMessage, BandTextScoreAndTen) {
    struct Case {
        int score;
        const char* band;
        const char* message;
    };
    for (const Case& c : {
             // Bands from the rows: 100, then 90–99, 80–89, 50–79 and 0–49. The message is the
             // band text followed by the score and 点です.
             Case{100, "おめでとう！　", "おめでとう！　100点です"},
             Case{99, "おしい！　", "おしい！　99点です"},
             Case{95, "おしい！　", "おしい！　95点です"},
             Case{90, "おしい！　", "おしい！　90点です"},
             Case{89, "あといっぽ！　", "あといっぽ！　89点です"},
             Case{85, "あといっぽ！　", "あといっぽ！　85点です"},
             Case{80, "あといっぽ！　", "あといっぽ！　80点です"},
             Case{79, "もうすこしがんばろう　", "もうすこしがんばろう　79点です"},
             Case{50, "もうすこしがんばろう　", "もうすこしがんばろう　50点です"},
             Case{49, "もう１どがんばろう　", "もう１どがんばろう　49点です"},
             Case{0, "もう１どがんばろう　", "もう１どがんばろう　0点です"},
         }) {
        EXPECT_EQ(bandText(c.score), c.band) << c.score;
        EXPECT_EQ(ratingMessage(c.score), c.message) << c.score;
    }
}

// ---- score grid -------------------------------------------------------------

TEST(ScoreGrid, TextsPerModeColumn) {
    DrillState s;
    UnitStats stats(4);
    // Column i shows slot i+1. Zero attempts give an empty percent. 2 of 3 is the float 66.666664,
    // shown at seven significant digits as 66.66666.
    stats.Attempts = {0, 3, 0, 2, 7};
    stats.Corrects = {0, 2, 0, 1, 1};
    auto cols = scoreColumns(s, stats, 4);
    ASSERT_EQ(cols.size(), 4u);
    const char* expected[4][3] = {
        {"3", "2", "66.66666"}, {"0", "0", ""}, {"2", "1", "50"}, {"7", "1", "14.28571"}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("column " + std::to_string(i));
        EXPECT_EQ(cols[i].attempts, expected[i][0]);
        EXPECT_EQ(cols[i].corrects, expected[i][1]);
        EXPECT_EQ(cols[i].percent, expected[i][2]);
    }
}

TEST(ScoreGrid, LargeCountsNeitherOverflowNorGoNegative) {
    DrillState s;
    UnitStats stats(3);
    // 32767 * 100 does not fit in an int16_t, yet the percent must come out positive: 30000 of
    // 32767 gives 91.55553.
    stats.Attempts = {0, 32767, 32767, 1};
    stats.Corrects = {0, 30000, 32767, 0};
    auto cols = scoreColumns(s, stats, 3);
    EXPECT_EQ(cols[0].attempts, "32767");
    EXPECT_EQ(cols[0].corrects, "30000");
    EXPECT_EQ(cols[0].percent, "91.55553");
    EXPECT_EQ(cols[1].percent, "100");
    EXPECT_EQ(cols[2].percent, "0");
}

TEST(ScoreGrid, FollowsTheStatsAsTheyGrow) {
    DrillState s;
    UnitStats stats(4);
    auto before = scoreColumns(s, stats, 4);
    for (const auto& col : before) EXPECT_EQ(col.percent, "");
    question(s, stats, 1, "r");
    question(s, stats, 1, "wr");
    question(s, stats, 1, "r");
    auto after = scoreColumns(s, stats, 4);
    EXPECT_EQ(after[1].attempts, "3");
    EXPECT_EQ(after[1].corrects, "2");
    EXPECT_EQ(after[1].percent, "66.66666");
    EXPECT_EQ(after[0].percent, "");
    // scoreColumns also stores the float percentages in the DrillState, indexed by mode like the
    // columns.
    ASSERT_TRUE(s.percentages[1].has_value());
    EXPECT_FLOAT_EQ(*s.percentages[1], 200.0f / 3);
}
