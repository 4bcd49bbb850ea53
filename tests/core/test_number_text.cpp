/*
 * Tests the number-to-text helpers. numText writes the shortest decimal, with no exponent, for
 * ints, long longs, floats and doubles. single7 rounds a float to seven significant digits and
 * switches to exponent form from ten million. printForm puts a space where a plus sign would go,
 * and one space after. decimalText turns a scaled integer into exact tenths or thousandths. One
 * test repeats the texts and the numeric answer checks under a locale whose decimal mark is a
 * comma.
 */
#include "core/AnswerPad.h"
#include "core/NumberText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

using kap::numText;
using kap::printForm;
using kap::single7;

TEST(NumText, WritesTheShortestDecimalForm) {
    EXPECT_EQ(numText(48.5f), "48.5");
    EXPECT_EQ(numText(0.25), "0.25");
    EXPECT_EQ(numText(52), "52");
    EXPECT_EQ(numText(52LL), "52");
    EXPECT_EQ(numText(52.0), "52");
    EXPECT_EQ(numText(0.1f), "0.1");
    // Negative zero, as a double or as a float, must print without its sign.
    EXPECT_EQ(numText(-0.0), "0");
    EXPECT_EQ(numText(-0.0f), "0");
    EXPECT_EQ(numText(0), "0");
    EXPECT_EQ(numText(-7), "-7");
    EXPECT_EQ(numText(-2.5), "-2.5");
    EXPECT_EQ(numText(3050 / 1000.0), "3.05");
    // 9999999 thousandths must come out digit for digit, with no error from the division showing
    // in the text.
    EXPECT_EQ(numText(9999999 / 1000.0), "9999.999");
    EXPECT_EQ(numText(0.005), "0.005");
    // no exponent form in the range used
    EXPECT_EQ(numText(10000000.0f), "10000000");
    EXPECT_EQ(numText(0.0001), "0.0001");
}

TEST(Single7, WritesSevenSignificantDigitsWithoutTrailingZeros) {
    struct Case {
        float v;
        const char* text;
    };
    // 10000000 as a float gives exponent form here, while numText writes the same value in full.
    for (const Case& c : {Case{200.0f / 3, "66.66666"}, Case{100.0f / 7, "14.28571"},
                          Case{50.0f, "50"}, Case{100.0f, "100"}, Case{0.5f, "0.5"},
                          Case{0.0f, "0"}, Case{500.0f, "500"}, Case{333.3333f, "333.3333"},
                          Case{0.5f * 1000.0f, "500"}, Case{1234567.0f, "1234567"},
                          Case{float(3000000.0 / 32767), "91.55553"},
                          Case{10000000.0f, "1E+07"}, Case{12345678.0f, "1.234568E+07"}}) {
        EXPECT_EQ(single7(c.v), c.text) << "value " << c.v;
    }
}

TEST(PrintForm, SignPlaceDigitsAndOneTrailingSpace) {
    EXPECT_EQ(printForm(12), " 12 ");
    EXPECT_EQ(printForm(0), " 0 ");
    EXPECT_EQ(printForm(-3), "-3 ");
    EXPECT_EQ(printForm(32767), " 32767 ");
    EXPECT_EQ(printForm(-32768), "-32768 ");
    // The smallest long long must print in full with its sign.
    EXPECT_EQ(printForm(-9223372036854775807LL - 1), "-9223372036854775808 ");
}

// The windowing layer switches the process to the user's locale, where the
// decimal mark may be a comma; the number texts and the numeric check must
// not follow it.
TEST(NumberTextUnderUserLocale, PointStaysAPoint) {
    const char* commaLocales[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8",
                                  "nl_NL.UTF-8", "ru_RU.UTF-8", "de_DE", "fr_FR"};
    const char* found = nullptr;
    for (const char* name : commaLocales) {
        // A locale counts only if setlocale accepts it and its decimal point is then a comma.
        if (std::setlocale(LC_ALL, name) && std::string(std::localeconv()->decimal_point) == ",") {
            found = name;
            break;
        }
    }
    // The C locale is put back before skipping, because GTEST_SKIP returns from the test.
    if (!found) {
        std::setlocale(LC_ALL, "C");
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    }
    SCOPED_TRACE(found);
    EXPECT_EQ(single7(200.0f / 3), "66.66666");
    EXPECT_EQ(single7(12345678.0f), "1.234568E+07");
    EXPECT_EQ(numText(48.5f), "48.5");
    EXPECT_TRUE(kap::matchesNumeric("3.05", 3050));
    EXPECT_FALSE(kap::matchesNumeric("3.05", 3000));
    EXPECT_TRUE(kap::matchesThousandthsText(0.5f, 500));
    EXPECT_FALSE(kap::matchesThousandthsText(1.0f / 3, 333));
    // A failed EXPECT does not return, so this line runs even after a failure and later tests
    // start in the C locale.
    std::setlocale(LC_ALL, "C");
}

// The scale is the count of decimal digits: {50, 3} is 0.050, which prints as 0.05 with its
// trailing zero dropped.
TEST(DecimalText, WritesExactTenthsAndThousandths) {
    struct Case {
        long long scaled;
        int scale;
        const char* text;
    } cases[] = {
        {666, 1, "66.6"}, // 0.6 × 111: single precision would show 66.60001
        {125, 3, "0.125"}, {50, 3, "0.05"}, {5000, 3, "5"}, {94400, 3, "94.4"},
        {0, 3, "0"}, {-15, 1, "-1.5"}, {7, 0, "7"}, {100, 2, "1"},
    };
    for (const Case& c : cases) EXPECT_EQ(kap::decimalText(c.scaled, c.scale), c.text) << c.scaled << "/" << c.scale;
}

TEST(DecimalText, ExactThousandthsCheck) {
    // the thousandths check on exact values: 0.125 right, 0.13 wrong; 94.4 and 94.40 both hold 94400
    EXPECT_TRUE(kap::matchesThousandths(125, 125));
    EXPECT_FALSE(kap::matchesThousandths(125, 130));
    EXPECT_TRUE(kap::matchesThousandths(94400, 94400));
    EXPECT_FALSE(kap::matchesThousandths(66600, 66601));
}
