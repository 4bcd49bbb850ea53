/*
 * Tests CellEntry by driving it with short scripts of presses and then reading back each cell's
 * entered value, caption and colour, plus whether the keys are covered, how the last check came
 * out and how many digits the chosen cell holds. Each scripted case in the table runs through one
 * parameterised test. That test calls setup, then setFixedTarget when the case asks for it, and
 * then replays the script. Standalone tests cover the lock after a right answer, re-entry after a
 * wrong check, the filled and shown helpers, setColour, resizing and labelled cells.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/CellEntry.h"

using kap::CellEntry;
using kap::CellPaint;
using kap::CellSpec;
using kap::Colour;
using kap::kCellChecked;
using kap::kCellChosen;
using kap::kCellRest;
using kap::kCellWrong;

namespace {

// A script of presses: "c1" chooses cell 1, "t5" types 5, "R" retries,
// "K" checks, "N" runs emptyEveryCell, "L" releases the chosen cell.
struct Played {
    // Only the result of the last 'K' in the script is kept; an earlier check is overwritten.
    int lastCheck = -1; // -1 no check, 0 wrong, 1 right
    int changes = 0;    // presses that changed the state
};

// Splits the script on whitespace and sends each step to one CellEntry call. A step's first
// character picks the call and the rest is read as a number with std::stoi. An unknown letter
// records a test failure but lets the script go on.
Played play(CellEntry& e, const std::string& script) {
    Played r;
    std::istringstream in(script);
    std::string step;
    while (in >> step) {
        bool changed = false;
        switch (step[0]) {
        case 'c': changed = e.choose(std::stoi(step.substr(1))); break;
        case 't': changed = e.type(std::stoi(step.substr(1))); break;
        case 'R': changed = e.retry(); break;
        case 'N': e.emptyEveryCell(); changed = true; break;
        case 'L': changed = e.release(); break;
        case 'K': {
            const bool was = e.answered();
            const bool right = e.check();
            r.lastCheck = right ? 1 : 0;
            // A check counts as a change only if the entry was not yet answered, so a repeated 'K'
            // after a right answer adds nothing.
            changed = !was;
            break;
        }
        default: ADD_FAILURE() << "bad step " << step;
        }
        if (changed) ++r.changes;
    }
    return r;
}

// The cells of a fraction answer: numerator, denominator, and a whole-number
// cell that takes no part.
std::vector<CellSpec> fraction(int num, int den) {
    // The third cell expects -1 and cannot be chosen. The cases show it still turns the checked
    // colour and that a check copies its expected value into it.
    return {CellSpec::expect(num), CellSpec::expect(den), CellSpec::expect(-1).noPart().hidden()};
}

// Builds one plain cell per value, each expecting that value, with no extra flags.
std::vector<CellSpec> expectEach(const std::vector<int>& values) {
    std::vector<CellSpec> s;
    for (int v : values) s.push_back(CellSpec::expect(v));
    return s;
}

// In the fields below, -1 in entered means an empty cell. A fixedTarget below zero means
// setFixedTarget is not called. lastCheck uses the same -1/0/1 coding as Played.
struct Case {
    const char* name;
    std::vector<CellSpec> cells;
    int fixedTarget;
    std::string script;
    std::vector<int> entered;
    std::vector<std::string> captions;
    std::vector<Colour> colours; // empty: not asserted
    bool covered;
    int lastCheck;
    int digitCount;
};

// gtest prints a failing parameter through PrintTo, so a failure shows the case name rather than
// raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// One- and two-letter aliases keep each row of the table on a few lines.
constexpr Colour R = kCellRest, Ch = kCellChosen, K = kCellChecked, W = kCellWrong;

const std::vector<Case>& cases() {
    // The function-local static is built on its first call and then shared by every instance.
    // Worked digit rules from the rows: "t1 t2 t3 t4" leaves 123, so a fourth digit is dropped.
    // "t0 t5" gives 5, yet digitCount is 2, so a leading zero still counts as a press. Three zeros
    // give 0 with a count of 3, so a following 7 is refused. UnreducedBothRed types 10/12 against
    // 5/6 and both cells turn red. The check therefore compares each cell with its own expected
    // value, not the fraction's value.
    static const std::vector<Case> all = {
        // ---- typing
        {"FourDigitsLeave123", expectEach({5, 6}), -1, "c0 t1 t2 t3 t4",
         {123, -1}, {"123", ""}, {Ch, R}, false, -1, 3},
        {"LeadingZeroVanishes", expectEach({5, 6}), -1, "c0 t0 t5", {5, -1}, {"5", ""}, {}, false, -1, 2},
        {"ZerosThenDigitStopAtThree", expectEach({5, 6}), -1, "c1 t0 t0 t0 t7",
         {-1, 0}, {"", "0"}, {}, false, -1, 3},
        {"ThreeDigits999", expectEach({5, 6}), -1, "c1 t9 t9 t9", {-1, 999}, {"", "999"}, {}, false, -1, 3},
        {"CoveredKeysTypeNothing", expectEach({5, 6}), -1, "t5 t6", {-1, -1}, {"", ""}, {R, R}, true, -1, 0},
        {"ChoosingEmptiesTheCell", expectEach({5, 6}), -1, "c0 t4 t2 c1 t3 c0",
         {-1, 3}, {"", "3"}, {Ch, R}, false, -1, 0},
        {"EachCellKeepsItsValue", expectEach({5, 6}), -1, "c1 t1 t2 c0 t7",
         {7, 12}, {"7", "12"}, {Ch, R}, false, -1, 1},
        {"HiddenCellCannotBeChosen", fraction(5, 6), -1, "c2 t3", {-1, -1, -1}, {"", "", ""}, {}, true, -1, 0},
        {"FixedCellCannotBeChosen", {CellSpec::expect(4).fixed(), CellSpec::expect(5)}, -1, "c0 t3",
         {-1, -1}, {"", ""}, {R, R}, true, -1, 0},
        {"ReleaseCoversTheKeys", expectEach({5, 6}), -1, "c0 t4 L t5", {4, -1}, {"4", ""}, {}, true, -1, 0},

        // ---- retry and emptying every cell
        {"RetryEmptiesAndCovers", expectEach({5, 6}), -1, "c0 t4 c1 t2 R t9",
         {-1, -1}, {"", ""}, {R, R}, true, -1, 0},
        {"RetryAfterWrongCheckRestsColours", fraction(5, 6), -1, "c1 t1 t2 c0 t1 t0 K R",
         {-1, -1, -1}, {"", "", ""}, {R, R, R}, true, 0, 0},
        {"EmptyingRestoresGivenCells",
         {CellSpec::expect(2).asGiven(), CellSpec::expect(3), CellSpec::expect(4).asGiven()}, -1,
         "c0 t7 c1 t3 N", {2, -1, 4}, {"2", "", "4"}, {R, R, R}, false, -1, 0},
        {"GivenCellChosenIsErased",
         {CellSpec::expect(2).asGiven(), CellSpec::expect(3)}, -1, "c0", {-1, -1}, {"", ""}, {Ch, R}, false, -1, 0},

        // ---- the check and its colours
        {"RightFraction", fraction(5, 6), -1, "c1 t6 c0 t5 K",
         {5, 6, -1}, {"5", "6", ""}, {K, K, K}, true, 1, 0},
        {"UnreducedBothRed", fraction(5, 6), -1, "c1 t1 t2 c0 t1 t0 K",
         {10, 12, -1}, {"10", "12", ""}, {W, W, K}, true, 0, 0},
        {"OnlyDenominatorRed", fraction(1, 2), -1, "c1 t4 c0 t1 K",
         {1, 4, -1}, {"1", "4", ""}, {K, W, K}, true, 0, 0},
        {"EmptyCellJudgedWrong", fraction(1, 2), -1, "c1 t2 K", {-1, 2, -1}, {"", "2", ""}, {W, K, K}, true, 0, 0},
        {"NoPartTakesExpected",
         {CellSpec::expect(3), CellSpec::expect(7).noPart()}, -1, "c0 t3 K",
         {3, 7}, {"3", "7"}, {K, K}, true, 1, 0},
        {"WhenFilledWrongOrder",
         {CellSpec::expect(1).painted(CellPaint::WhenFilled), CellSpec::expect(13).painted(CellPaint::WhenFilled),
          CellSpec::expect(-1).painted(CellPaint::WhenFilled), CellSpec::expect(-1).painted(CellPaint::WhenFilled)},
         -1, "c0 t1 t3 c1 t1 K", {13, 1, -1, -1}, {"13", "1", "", ""}, {W, W, R, R}, true, 0, 0},
        {"WhenFilledMissingValueRed",
         {CellSpec::expect(1).painted(CellPaint::WhenFilled), CellSpec::expect(13).painted(CellPaint::WhenFilled),
          CellSpec::expect(-1).painted(CellPaint::WhenFilled)},
         -1, "c0 t1 K", {1, -1, -1}, {"1", "", ""}, {K, W, R}, true, 0, 0},
        {"NeverPaintedKeepsRestColour",
         {CellSpec::expect(4).asGiven().fixed().painted(CellPaint::Never).restColour(0x00C0FFC0),
          CellSpec::expect(8)},
         -1, "c1 t9 K", {4, 9}, {"4", "9"}, {0x00C0FFC0, W}, true, 0, 0},
        {"ChosenColourOnlyOnChosen",
         {CellSpec::expect(4).restColour(0x00C0FFC0), CellSpec::expect(8), CellSpec::expect(9)}, -1,
         "c1 t8 K c2", {-1, 8, -1}, {"", "8", ""}, {0x00C0FFC0, R, Ch}, false, 0, 0},

        // ---- after a right answer nothing changes
        {"RightLocksChoosing", fraction(5, 6), -1, "c1 t6 c0 t5 K c0 t1 K R",
         {5, 6, -1}, {"5", "6", ""}, {K, K, K}, true, 0, 0},

        // ---- a single answer box that takes digits without a click
        {"FixedTargetTakesDigits", expectEach({42}), 0, "t4 t2", {42}, {"42"}, {}, false, -1, 2},
        {"FixedTargetWrongStartsAfresh", expectEach({42}), 0, "t4 t3 K t4 t2 K",
         {42}, {"42"}, {}, true, 1, 0},
        {"FixedTargetWrongKeepsKeys", expectEach({42}), 0, "t4 t3 K", {43}, {"43"}, {W}, false, 0, 0},
        {"FixedTargetRetryKeepsKeys", expectEach({42}), 0, "t4 R t7", {7}, {"7"}, {}, false, -1, 1},
    };
    return all;
}

class CellEntryCase : public ::testing::TestWithParam<Case> {};

TEST_P(CellEntryCase, EnteredCaptionsColoursCover) {
    const Case& c = GetParam();
    CellEntry e;
    e.setup(c.cells);
    // Only a non-negative target is passed on; the single-box cases use cell 0.
    if (c.fixedTarget >= 0) e.setFixedTarget(c.fixedTarget);
    const Played r = play(e, c.script);
    // ASSERT stops the test here, so the loop below never indexes past the end of the expected
    // vectors.
    ASSERT_EQ(e.size(), int(c.entered.size()));
    for (int i = 0; i < e.size(); ++i) {
        EXPECT_EQ(e.entered(i), c.entered[size_t(i)]) << "cell " << i;
        EXPECT_EQ(e.caption(i), c.captions[size_t(i)]) << "cell " << i;
        // An empty colours vector skips the colour comparison for every cell of that case.
        if (!c.colours.empty()) EXPECT_EQ(e.colour(i), c.colours[size_t(i)]) << "cell " << i;
    }
    EXPECT_EQ(e.covered(), c.covered);
    EXPECT_EQ(r.lastCheck, c.lastCheck);
    EXPECT_EQ(e.digitCount(), c.digitCount);
}

// The generator names each instance after Case::name. gtest requires these names to be unique and
// made only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Scripts, CellEntryCase, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// After a right check every input call returns false, a second check included, and caption and
// colour stay as they were. Only a new setup clears values, colours, the chosen cell and both
// flags.
TEST(CellEntry, RightAnswerLocksEverythingUntilSetup) {
    CellEntry e;
    e.setup(fraction(1, 2));
    play(e, "c1 t2 c0 t1");
    EXPECT_TRUE(e.check());
    EXPECT_TRUE(e.answered());
    EXPECT_FALSE(e.choose(0));
    EXPECT_FALSE(e.type(3));
    EXPECT_FALSE(e.retry());
    EXPECT_FALSE(e.release());
    EXPECT_FALSE(e.check());
    EXPECT_EQ(e.caption(0), "1");
    EXPECT_EQ(e.colour(0), kCellChecked);
    // the next question opens the entry again
    e.setup(fraction(3, 4));
    EXPECT_FALSE(e.answered());
    EXPECT_FALSE(e.checked());
    EXPECT_TRUE(e.covered());
    EXPECT_EQ(e.chosen(), -1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(e.entered(i), -1);
        EXPECT_EQ(e.colour(i), kCellRest);
    }
    EXPECT_TRUE(e.choose(1));
    EXPECT_TRUE(e.type(4));
}

// A wrong check sets checked but not answered, keeps both values and leaves the keys covered.
// Choosing a cell again empties that cell, uncovers the keys and puts the other cell back to its
// rest colour.
TEST(CellEntry, WrongCheckKeepsValuesAndCellsStayChoosable) {
    CellEntry e;
    e.setup(fraction(1, 2));
    play(e, "c1 t4 c0 t2");
    EXPECT_FALSE(e.check());
    EXPECT_TRUE(e.checked());
    EXPECT_FALSE(e.answered());
    EXPECT_TRUE(e.covered());
    EXPECT_EQ(e.entered(0), 2);
    EXPECT_EQ(e.entered(1), 4);
    // Choosing is allowed again because the check was wrong.
    EXPECT_TRUE(e.choose(1)); // re-entering after a wrong answer
    EXPECT_FALSE(e.covered());
    EXPECT_EQ(e.entered(1), -1);
    EXPECT_EQ(e.colour(0), kCellRest);
    EXPECT_EQ(e.colour(1), kCellChosen);
    EXPECT_TRUE(e.type(2));
    play(e, "c0 t1");
    EXPECT_TRUE(e.check());
}

// allFilled is true only when every listed index is in range and holds a value. setEntered with -5
// counts as unfilled, just as -1 does.
TEST(CellEntry, FilledAndShownHelpers) {
    CellEntry e;
    e.setup(fraction(5, 6));
    EXPECT_FALSE(e.allFilled({0, 1}));
    EXPECT_FALSE(e.shown(2));
    e.setShown(2, true);
    EXPECT_TRUE(e.shown(2));
    play(e, "c1 t6");
    EXPECT_FALSE(e.allFilled({0, 1}));
    EXPECT_TRUE(e.allFilled({1}));
    play(e, "c0 t5");
    EXPECT_TRUE(e.allFilled(std::vector<int>{0, 1}));
    EXPECT_FALSE(e.allFilled({0, 7})); // out of range counts as not filled
    e.setEntered(1, -5);
    EXPECT_FALSE(e.filled(1));
    e.setEntered(1, 6);
    // At this point the numerator and denominator hold their expected values and the third cell
    // still holds -1, which equals its expectation.
    EXPECT_TRUE(e.matches());
    e.rule(2).expected = 1; // a cell that takes no part agrees only after the check copies it
    EXPECT_FALSE(e.matches());
    EXPECT_TRUE(e.check());
    EXPECT_EQ(e.entered(2), 1);
}

// setColour overrides one cell's colour, and an out-of-range index is ignored. The next choose
// repaints the cells: the chosen one turns the chosen colour and the overridden one stays at rest.
TEST(CellEntry, SetColourPaintsOneCellUntilTheNextChoice) {
    CellEntry e;
    e.setup(fraction(5, 6));
    play(e, "c1 t7 c0 t5");
    EXPECT_FALSE(e.check());
    EXPECT_EQ(e.colour(1), kap::kCellWrong);
    e.setColour(1, kap::kCellRest); // a hint puts a red cell back to rest
    EXPECT_EQ(e.colour(1), kap::kCellRest);
    EXPECT_EQ(e.colour(0), kap::kCellChecked);
    e.setColour(9, kap::kCellWrong); // out of range: nothing
    play(e, "c0");
    EXPECT_EQ(e.colour(0), kap::kCellChosen);
    EXPECT_EQ(e.colour(1), kap::kCellRest);
}

// The size constructor makes cells that are empty and expect empty, so matches holds at once.
// setExpected replaces the cells, and here the count shrinks from four to two.
TEST(CellEntry, ResizeGivesEmptyCellsExpectingEmpty) {
    CellEntry e(4);
    EXPECT_EQ(e.size(), 4);
    EXPECT_TRUE(e.matches());
    EXPECT_TRUE(e.covered());
    e.setExpected({7, -1});
    EXPECT_EQ(e.size(), 2);
    EXPECT_EQ(e.expected(0), 7);
    e.rule(1).expected = 3;
    EXPECT_EQ(e.expected(1), 3);
}

// A labelled cell shows its label whatever its value, and the check still
// compares the value (a diagram's "？" cell that only shows).
TEST(CellEntry, LabelledCellShowsItsLabel) {
    using kap::CellSpec;
    // The first cell is given, fixed, takes no part and carries a label. Its caption is the label
    // while entered still reads 4. It cannot be chosen, and the check succeeds once the second
    // cell holds 12.
    CellEntry e;
    e.setup({CellSpec::expect(4).asGiven().fixed().noPart().labelled("？"), CellSpec::expect(12)});
    EXPECT_EQ(e.caption(0), "？");
    EXPECT_EQ(e.entered(0), 4);
    EXPECT_FALSE(e.choose(0));
    EXPECT_TRUE(e.choose(1));
    EXPECT_TRUE(e.type(1));
    EXPECT_TRUE(e.type(2));
    EXPECT_EQ(e.caption(1), "12");
    EXPECT_TRUE(e.check());
    EXPECT_EQ(e.caption(0), "？");
}

} // namespace
