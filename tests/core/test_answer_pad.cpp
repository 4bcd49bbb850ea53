/*
 * Tests kap::AnswerPad, the keypad entry that turns presses into the text shown in the box and a
 * value held in thousandths. It also tests the three answer checks that compare such a value with
 * an expected one. Every case is written as the keys a pupil would press, and type() maps each
 * character to a digit or to AnswerPad::kPoint. Table cases check text() and EntryValue() on the
 * decimal and digits-only pads, and state tests check what retry(), clearKeepText() and the next
 * press do. The check tests feed EntryValue() of a typed pad into matchesThousandthsText,
 * matchesNumeric and matchesInteger, and pressesFor is checked by typing its presses back.
 */
#include "core/AnswerPad.h"

#include <gtest/gtest.h>

#include <string>

using kap::AnswerPad;

namespace {

// Presses written as the pupil would type them: digits, '.' for the point.
void type(AnswerPad& pad, const std::string& keys) {
    // A character other than '.' becomes its digit by subtracting '0', so keys are expected to
    // hold only digits and '.'.
    for (char ch : keys) pad.press(ch == '.' ? AnswerPad::kPoint : ch - '0');
}

// digitsOnly selects the integer pad used by the DigitsOnlyPad and IntegerCheck tests; the default
// false gives the decimal pad.
AnswerPad typed(const std::string& keys, bool digitsOnly = false) {
    AnswerPad pad(digitsOnly);
    type(pad, keys);
    return pad;
}

// One row of a pad table: the keys pressed, the text the box must then show, and the value
// EntryValue() must hold. That value is in thousandths on the decimal pad and is the plain integer
// on the digits-only pad.
struct PadCase {
    const char* keys;
    const char* shown;
    int32_t value;
};

// gtest prints a parameter with this operator when a row fails, so a failing row is named by its
// keys alone.
std::ostream& operator<<(std::ostream& os, const PadCase& c) { return os << '"' << c.keys << '"'; }

} // namespace

// ---- the decimal pad: what the box shows and what is held ----------------

class DecimalPad : public ::testing::TestWithParam<PadCase> {};

// Each row is typed on a fresh decimal pad and the value is in thousandths, so "3.5" must hold
// 3500 and "3" must hold 3000.
TEST_P(DecimalPad, ShowsTextAndHoldsThousandths) {
    const PadCase& c = GetParam();
    AnswerPad pad = typed(c.keys);
    EXPECT_EQ(pad.text(), c.shown);
    EXPECT_EQ(pad.EntryValue(), c.value);
}

// The rows pin the pad's rules: four integer digits and three decimals at most, extra presses
// dropped, a leading zero replaced by the next digit, and a first point shown as "0.". A zero in
// the third decimal is held back until a non-zero digit follows, so "3.5007" reads 3.507 while
// "3.500" stays "3.50".
INSTANTIATE_TEST_SUITE_P(
    Presses, DecimalPad,
    ::testing::Values(
        PadCase{"3", "3", 3000},
        PadCase{"3.", "3.", 3000},
        PadCase{"3.0", "3.0", 3000},
        PadCase{"3.00", "3.00", 3000},
        PadCase{"3.5", "3.5", 3500},
        PadCase{"3.50", "3.50", 3500},
        PadCase{"3.05", "3.05", 3050},
        PadCase{"3.507", "3.507", 3507},
        // a zero in the third place is swallowed; the next digit takes it
        PadCase{"3.5007", "3.507", 3507},
        PadCase{"3.500", "3.50", 3500},
        PadCase{"3.000", "3.00", 3000},
        PadCase{"3.0005", "3.005", 3005},
        PadCase{"3.050", "3.05", 3050},
        // three decimals typed: a further zero is ignored and does not
        // reopen the third place (3.516 was never typed)
        PadCase{"3.50709", "3.507", 3507},
        PadCase{"3.5070", "3.507", 3507},
        PadCase{"3.507000009", "3.507", 3507},
        // a fourth non-zero decimal is ignored
        PadCase{"3.5078", "3.507", 3507},
        PadCase{"3.12345", "3.123", 3123},
        // a leading zero is a digit of its own
        PadCase{"0", "0", 0},
        PadCase{"00", "0", 0},
        PadCase{"05", "5", 5000},
        PadCase{"0512", "512", 512000},
        PadCase{"05123", "512", 512000},
        PadCase{"10", "10", 10000},
        // the point first builds on 0
        PadCase{".", "0.", 0},
        PadCase{".5", "0.5", 500},
        PadCase{".0", "0.0", 0},
        PadCase{".05", "0.05", 50},
        PadCase{".005", "0.005", 5},
        // four integer digits at most
        PadCase{"1234", "1234", 1234000},
        PadCase{"12345", "1234", 1234000},
        PadCase{"12345.6", "1234.6", 1234600},
        PadCase{"1234.567", "1234.567", 1234567},
        PadCase{"9999.999", "9999.999", 9999999},
        // a second point changes nothing
        PadCase{"12..5", "12.5", 12500}));

// pointAvailable() turns false as soon as the point is pressed and stays false while decimals
// follow; retry() then empties the text and the value and zeroes both digit counts.
TEST(DecimalPadState, PointIsGoneOnceUsedAndBackAfterRetry) {
    AnswerPad pad;
    EXPECT_TRUE(pad.pointAvailable());
    type(pad, "3");
    EXPECT_TRUE(pad.pointAvailable());
    type(pad, ".");
    EXPECT_FALSE(pad.pointAvailable());
    type(pad, "25");
    EXPECT_FALSE(pad.pointAvailable());

    pad.retry();
    EXPECT_TRUE(pad.pointAvailable());
    EXPECT_EQ(pad.text(), "");
    EXPECT_EQ(pad.EntryValue(), 0);
    EXPECT_EQ(pad.IntegerDigits(), 0);
    EXPECT_EQ(pad.DecimalDigits(), 0);
}

TEST(DecimalPadState, RetryForgetsEverythingOfTheOldEntry) {
    // After "3.00" the zero-after-point mark is set and four integer digits
    // would be used up by "1234"; a fresh entry must not inherit either.
    for (const char* before : {"3.00", "1234", "3.507", "."}) {
        SCOPED_TRACE(before);
        AnswerPad pad = typed(before);
        pad.retry();
        type(pad, "3.50");
        EXPECT_EQ(pad.text(), "3.50");
        EXPECT_EQ(pad.EntryValue(), 3500);
        // The second retry checks that all four integer places are free again: "5678" needs all of
        // them, and "1234" typed before would have used them up.
        pad.retry();
        type(pad, "5678");
        EXPECT_EQ(pad.text(), "5678");
    }
}

// clearKeepText() keeps the wrong entry's text in the box but zeroes the value and frees the
// point. The next press then replaces that text instead of extending it, so "3.5" followed by "7"
// shows "7" and holds 7000, not "3.57".
TEST(DecimalPadState, WrongEntryStaysShownUntilTheNextPressStartsANewNumber) {
    struct Case {
        const char* wrong;
        const char* next;
        const char* shown;
        int32_t value;
    };
    for (const Case& c : {Case{"3.5", "7", "7", 7000}, Case{"3.00", ".", "0.", 0},
                          Case{"3.0", "3.50", "3.50", 3500}, Case{"1234", "56", "56", 56000},
                          Case{"12.5", "0", "0", 0}}) {
        SCOPED_TRACE(c.wrong);
        AnswerPad pad = typed(c.wrong);
        const std::string wrongText = pad.text();
        pad.clearKeepText();
        EXPECT_EQ(pad.text(), wrongText);
        EXPECT_EQ(pad.EntryValue(), 0);
        EXPECT_TRUE(pad.pointAvailable());
        type(pad, c.next);
        EXPECT_EQ(pad.text(), c.shown);
        EXPECT_EQ(pad.EntryValue(), c.value);
    }
}

// ---- the digits-only pad ---------------------------------------------------

class DigitsOnlyPad : public ::testing::TestWithParam<PadCase> {};

// The digits-only pad holds the typed integer itself, not thousandths. Points are ignored, six
// digits at most are kept, and leading zeros take up places: "0071234" keeps the presses 007123
// and shows "7123".
TEST_P(DigitsOnlyPad, TypesAnIntegerOfUpToSixDigits) {
    const PadCase& c = GetParam();
    AnswerPad pad = typed(c.keys, true);
    EXPECT_EQ(pad.text(), c.shown);
    EXPECT_EQ(pad.EntryValue(), c.value);
}

INSTANTIATE_TEST_SUITE_P(Presses, DigitsOnlyPad,
                         ::testing::Values(PadCase{"7", "7", 7},
                                           PadCase{"123456", "123456", 123456},
                                           PadCase{"1234567", "123456", 123456},
                                           PadCase{"999999", "999999", 999999},
                                           PadCase{"12.3", "123", 123},
                                           PadCase{".", "", 0},
                                           PadCase{"007", "7", 7},
                                           // leading zeros use up digit places
                                           PadCase{"0071234", "7123", 7123}));

// After six nines fill the pad, retry() must free all six places again, so seven presses give
// "100000" with the seventh zero dropped.
TEST(DigitsOnlyPadState, RetryStartsAfreshWithSixPlaces) {
    AnswerPad pad = typed("999999", true);
    pad.retry();
    EXPECT_EQ(pad.text(), "");
    EXPECT_EQ(pad.EntryValue(), 0);
    type(pad, "1000000");
    EXPECT_EQ(pad.text(), "100000");
    EXPECT_EQ(pad.EntryValue(), 100000);
}

// ---- comparison styles -----------------------------------------------------

TEST(ThousandthsTextCheck, AcceptsExactlyTheEntriesThatReadTheSame) {
    struct Case {
        float expected;
        const char* keys;
        bool right;
    };
    // A float matches only an entry that reads the same to three decimals. Values with more
    // decimals, such as 1/3 or 1.0005, match no entry, while 0.7f and 12.3f, not exact in binary,
    // still match their typed text.
    const Case cases[] = {
        {0.5f, "0.5", true},
        {0.5f, "0.50", true},
        {0.5f, ".5", true},
        {0.5f, "5", false},
        {0.5f, "50", false},
        {0.5f, ".05", false},
        // more than three decimals: nothing can match
        {1.0f / 3, ".333", false},
        {1.0f / 3, ".334", false},
        {1.0f / 3, "0.333", false},
        {2.0f / 3, ".667", false},
        {1.0005f, "1.0005", false},
        {1.0005f, "1.001", false},
        {1.0005f, "1", false},
        // values that are not exact in single precision still read right
        {0.7f, "0.7", true},
        {12.3f, "12.3", true},
        {2.25f, "2.25", true},
        {0.125f, ".125", true},
        {1234.567f, "1234.567", true},
        {9900.0f, "9900", true},
        {9900.0f, "990", false},
        {48.0f, "48.000", true},
    };
    // The value comes from a typed pad, so the check sees thousandths: ".5" gives 500 for an
    // expected 0.5.
    for (const Case& c : cases) {
        AnswerPad pad = typed(c.keys);
        EXPECT_EQ(kap::matchesThousandthsText(c.expected, pad.EntryValue()), c.right)
            << "expected " << c.expected << ", typed " << c.keys;
    }
    // an entry value held directly: 9900 as thousandths is 9900000
    EXPECT_TRUE(kap::matchesThousandthsText(9900.0f, 9900000));
    // A raw 9900 is 9.9 in thousandths, so it must not match an expected 9900.
    EXPECT_FALSE(kap::matchesThousandthsText(9900.0f, 9900));
}

// matchesNumeric takes the expected answer as text. Trailing zeros and a leading point in the
// entry do not matter, a leading space in the expected text is accepted, and a shifted point
// ("305", "1.2") fails.
TEST(NumericCheck, ComparesTheEntryWithTheNumberOfTheText) {
    struct Case {
        const char* expected;
        const char* keys;
        bool right;
    };
    const Case cases[] = {
        {"3.05", "3.05", true},  {"3.05", "3.050", true}, {"3.05", "3.5", false},
        {"3.05", "305", false},  {"0.5", ".5", true},     {"0.5", "0.50", true},
        {"12", "12", true},      {"12", "12.0", true},    {"12", "1.2", false},
        {"2.4", "2.4", true},    {"0.1", ".1", true},     {"1234.567", "1234.567", true},
        {" 3.05", "3.05", true},
    };
    for (const Case& c : cases) {
        AnswerPad pad = typed(c.keys);
        EXPECT_EQ(kap::matchesNumeric(c.expected, pad.EntryValue()), c.right)
            << "expected " << c.expected << ", typed " << c.keys;
    }
    // A raw value of 3050 thousandths is 3.05, the same as typing it.
    EXPECT_TRUE(kap::matchesNumeric("3.05", 3050));
}

// Integer answers are typed on the digits-only pad, so EntryValue() is the integer itself. A
// leading zero is dropped ("0123" is 123), but a trailing one changes the value.
TEST(IntegerCheck, ComparesTheTypedInteger) {
    struct Case {
        long long expected;
        const char* keys;
        bool right;
    };
    for (const Case& c : {Case{123, "123", true}, Case{123, "0123", true}, Case{123, "1230", false},
                          Case{123, "12", false}, Case{600000, "600000", true}}) {
        AnswerPad pad = typed(c.keys, true);
        EXPECT_EQ(kap::matchesInteger(c.expected, pad.EntryValue()), c.right)
            << "expected " << c.expected << ", typed " << c.keys;
    }
}

// The presses that type a value give that value back on the decimal pad,
// the decimals without trailing zeros.
TEST(DecimalPadState, PressesForAValueTypeItBack) {
    // Each row gives a value in thousandths, the exact presses pressesFor must return, and the
    // text those presses show. Decimals carry no trailing zeros, so 2500 is 2, point, 5 rather
    // than 2.500.
    const struct {
        long long thousandths;
        std::vector<int> presses;
        std::string text;
    } cases[] = {
        {0, {0}, "0"},
        {45000, {4, 5}, "45"},
        {2500, {2, AnswerPad::kPoint, 5}, "2.5"},
        {1050, {1, AnswerPad::kPoint, 0, 5}, "1.05"},
        {3, {0, AnswerPad::kPoint, 0, 0, 3}, "0.003"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AnswerPad::pressesFor(c.thousandths), c.presses) << c.thousandths;
        AnswerPad pad(false);
        // Typing the presses back on a fresh decimal pad must give the same value, which ties
        // pressesFor to press().
        for (int k : AnswerPad::pressesFor(c.thousandths)) pad.press(k);
        EXPECT_EQ(pad.EntryValue(), c.thousandths);
        EXPECT_EQ(pad.text(), c.text);
    }
    // A negative value gives no presses.
    EXPECT_TRUE(AnswerPad::pressesFor(-1).empty());
}
