/*
 * Tests speedQuestion, the generator of the speed unit, from three sides. A parameterised table
 * runs every mode and kind through kaptest::checkPadTexts, which compares the eight pad lines, the
 * answer and the answer box colour. A range table scripts the draws at each end of every range and
 * one step past it, which pins down which ranges the generator asks for and in what order. Seeded
 * RealRandom loops then check over thousands of questions that the worked formula, the question
 * text and expectedMilli agree. Modes 0 to 3 have 8, 6, 3 and 1 kinds, and that count appears in
 * three places below.
 */
#include <gtest/gtest.h>

#include "support/PadTexts.h"

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Random.h"
#include "units/quantity/SpeedGenerator.h"

using kap::Question;
using kap::RealRandom;
using kap::ScriptedRandom;
using kap::speedQuestion;

namespace {

using kaptest::kPadLines;

using kaptest::script;

// ---------------------------------------------------------------------------
// Every mode and kind: the eight lines, the answer and the answer box colour.

using TextCase = kaptest::PadTextCase;

// Lines shared by several cases. They are spelled with the full-width spaces and digits of the
// expected output, so one changed character here fails every case that uses it.
const std::string kAskWord = "　次の文の（　）内に入る言葉を下からえらんで番号で答えましょう。";
const std::string kAskNumber = "　次の文の（　）内に入る数字を答えましょう。";
const std::string kSpeedChoices = "　　１、時速　　　２、分速　　　３、秒速";
const std::string kUnitChoices = "　　１、ｋｍ　　　２、ｍ";
// Kinds 1 to 3 of mode 0 show all three definitions whichever speed is asked, so each of those
// cases lists the same three lines.
const std::string kPerHour = "　単位時間を１時間にしたときの速さを　時速という。";
const std::string kPerMinute = "　単位時間を１分にしたときの速さを　分速という。";
const std::string kPerSecond = "　単位時間を１秒にしたときの速さを　秒速という。";
// Every mode 1 case repeats these two lines, between the "means" line and the worked division.
const std::string kDivideBy = "　「～あたり」でわる。　　※単元[単位量あたりの大小]で学習";
const std::string kThatIs = "　　つまり道のりを時間でわる。";
const std::string kMeansHour = "　この問題の速さは「１時間あたり何ｋｍ進むか」という意味。";
const std::string kMeansMinute = "　この問題の速さは「１分あたり何ｍ進むか」という意味。";
const std::string kMeansSecond = "　この問題の速さは「１秒あたり何ｍ進むか」という意味。";

// Built once as a function-local static, because ValuesIn and the coverage test both read it. Each
// row holds, in order: the name, the mode, the scripted draws (kind first), the expected kind, the
// eight lines, expectedMilli and the colour. expectedMilli is the answer times 1000, so choice 2
// gives 2000 and 480 m/min gives 480000. Example: Speed2CarPerMinute draws {2, 48, 7}. The speed
// draw counts in tens, so the speed is 480, the distance 480×7 = 3360 and the answer 480000.
const std::vector<TextCase>& textCases() {
    static const std::vector<TextCase> cases = {
        // ---- mode 0, basics
        {"Basic1PerHour", 0, {1, 37}, 1,
         {kAskWord, "　「 37ｋｍを１時間で走る自動車の速さは、（　　）37ｋｍです。」", kSpeedChoices,
          kPerHour, kPerMinute, kPerSecond, "答え　　時速", ""},
         1000, 0x00FFFFC0},
        {"Basic2PerMinute", 0, {2, 480}, 2,
         {kAskWord, "　「 480ｍを１分で走る自動車の速さは、（　　）480ｍです。」", kSpeedChoices,
          kPerHour, kPerMinute, kPerSecond, "答え　　分速", ""},
         2000, 0x00FFFFC0},
        {"Basic3PerSecond", 0, {3, 12}, 3,
         {kAskWord, "　「 12ｍを１秒で走る自動車の速さは、（　　）12ｍです。」", kSpeedChoices,
          kPerHour, kPerMinute, kPerSecond, "答え　　秒速", ""},
         3000, 0x00FFFFC0},
        {"Basic4Kilometre", 0, {4, 55}, 4,
         {kAskWord, "　「 55ｋｍを１時間で走る自動車の速さは、時速 55（　　）です。」", kUnitChoices,
          "　１時間に55ｋｍ　進めば　時速55ｋｍ", "　１時間に55ｍ　進めば　時速55ｍ", "",
          "答え　　ｋｍ", ""},
         1000, 0x00FFFFC0},
        {"Basic5Metre", 0, {5, 720}, 5,
         {kAskWord, "　「 720ｍを１分で走る自動車の速さは、分速 720（　　）です。」", kUnitChoices,
          "　１分に720ｋｍ　進めば　分速720ｋｍ", "　１分に720ｍ　進めば　分速720ｍ", "",
          "答え　　ｍ", ""},
         2000, 0x00FFFFC0},
        {"Basic6NumberPerHour", 0, {6, 100}, 6,
         {kAskNumber, "　「 100ｋｍを１時間で走る自動車の速さは、時速（　　）ｋｍです。」", "", "",
          "　１時間に100ｋｍ　進む速さは　時速100ｋｍ", "", "答え　　100", ""},
         100000, 0x00FFFFC0},
        {"Basic7NumberPerMinute", 0, {7, 150}, 7,
         {kAskNumber, "　「 150ｍを１分で走る自動車の速さは、分速（　　）ｍです。」", "", "",
          "　１分に150ｍ　進む速さは　分速150ｍ", "", "答え　　150", ""},
         150000, 0x00FFFFC0},
        {"Basic8NumberPerSecond", 0, {8, 2}, 8,
         {kAskNumber, "　「 2ｍを１秒で走る自動車の速さは、秒速（　　）ｍです。」", "", "",
          "　１秒に2ｍ　進む速さは　秒速2ｍ", "", "答え　　2", ""},
         2000, 0x00FFFFC0},
        // ---- mode 1, find the speed (kind 2 draws the speed in tens)
        {"Speed1CarPerHour", 1, {1, 40, 3}, 1,
         {"", "　120ｋｍを3時間で走る自動車は時速何ｋｍですか。 ", "", kMeansHour, kDivideBy, kThatIs,
          "120÷3＝40", "答え　時速40ｋｍ"},
         40000, 0x00FFE0FF},
        {"Speed2CarPerMinute", 1, {2, 48, 7}, 2,
         {"", "　3360ｍを7分で走る自動車は分速何ｍですか。 ", "", kMeansMinute, kDivideBy, kThatIs,
          "3360÷7＝480", "答え　分速480ｍ"},
         480000, 0x00FFE0FF},
        {"Speed3CarPerSecond", 1, {3, 15, 30}, 3,
         {"", "　450ｍを30秒で走る自動車は秒速何ｍですか。 ", "", kMeansSecond, kDivideBy, kThatIs,
          "450÷30＝15", "答え　秒速15ｍ"},
         15000, 0x00FFE0FF},
        {"Speed4WalkerPerHour", 1, {4, 4, 5}, 4,
         {"", "　20ｋｍを5時間で歩く人は時速何ｋｍですか。 ", "", kMeansHour, kDivideBy, kThatIs,
          "20÷5＝4", "答え　時速4ｋｍ"},
         4000, 0x00FFE0FF},
        {"Speed5WalkerPerMinute", 1, {5, 50, 40}, 5,
         {"", "　2000ｍを40分で歩く人は分速何ｍですか。 ", "", kMeansMinute, kDivideBy, kThatIs,
          "2000÷40＝50", "答え　分速50ｍ"},
         50000, 0x00FFE0FF},
        {"Speed6RunnerPerSecond", 1, {6, 8, 2}, 6,
         {"", "　16ｍを2秒で走る人は秒速何ｍですか。 ", "", kMeansSecond, kDivideBy, kThatIs,
          "16÷2＝8", "答え　秒速8ｍ"},
         8000, 0x00FFE0FF},
        // ---- mode 2, find the distance
        {"Distance1PerHour", 2, {1, 60, 4}, 1,
         {"　", "　時速60ｋｍで走る自動車が4時間に進む道のりは何ｋｍでしょう。 ", "",
          "　１時間に60ｋｍ進むので、4時間にはその4倍進む。", "　60×4＝", "", "60×4＝240",
          "答え　　240ｋｍ"},
         240000, 0x00C0FFC0},
        {"Distance2PerMinuteLargest", 2, {2, 99, 10}, 2,
         {"　", "　分速990ｍで走る自動車が10分に進む道のりは何ｍでしょう。 ", "",
          "　１分間に990ｍ進むので、10分間にはその10倍進む。", "　990×10＝", "", "990×10＝9900",
          "答え　　9900ｍ"},
         9900000, 0x00C0FFC0},
        {"Distance3PerSecond", 2, {3, 13, 6}, 3,
         {"　", "　秒速13ｍで走る自動車が6秒に進む道のりは何ｍでしょう。 ", "",
          "　１秒間に13ｍ進むので、6秒間にはその6倍進む。", "　13×6＝", "", "13×6＝78",
          "答え　　78ｍ"},
         78000, 0x00C0FFC0},
        // ---- mode 3, find the time
        {"Time1Hours", 3, {1, 45, 7}, 1,
         {"　", "　時速45ｋｍで走る自動車が315ｋｍ進むのにかかる時間は何時間でしょう。 ", "",
          "　時速45ｋｍとは、45ｋｍ進むのに１時間かかるということ。",
          "　315ｋｍ進むには45ｋｍの□倍進む必要があるので、",
          "　時間も１時間の□倍かかる。　　※□の数字を考えてみよう。", "315÷45＝7", "答え　　7時間"},
         7000, 0x00FFD0D0},
    };
    return cases;
}

// An empty fixture, needed only so TEST_P can take a TextCase parameter.
class SpeedTexts : public testing::TestWithParam<TextCase> {};

TEST_P(SpeedTexts, AllLinesAnswerAndColour) {
    // All comparisons happen in checkPadTexts. The test only passes in the generator and the row.
    kaptest::checkPadTexts(speedQuestion, GetParam());
}

// padCaseName names each instance after its row, so a failure points at the table entry.
INSTANTIATE_TEST_SUITE_P(Speed, SpeedTexts, testing::ValuesIn(textCases()), kaptest::padCaseName);

// The counts 8, 6, 3 and 1 must match kindHi in kRanges and kindCount further down. A kind added
// to the generator needs a new row here and a raised count in all three places.
TEST(SpeedTexts, TableCoversEveryModeAndKind) {
    // Pairs go into a set, so a duplicate row counts once and cannot make up for a missing one.
    std::set<std::pair<int, int>> seen;
    for (const TextCase& c : textCases()) seen.insert({c.mode, c.kind});
    const int kinds[4] = {8, 6, 3, 1};
    for (int m = 0; m < 4; ++m)
        for (int k = 1; k <= kinds[m]; ++k)
            EXPECT_TRUE(seen.count({m, k})) << "mode " << m << " kind " << k;
}

// ---------------------------------------------------------------------------
// The ranges drawn for each kind: both ends are accepted, one step beyond
// either end is refused by the scripted source (so the generator asks for
// exactly these ranges, in this order).

struct RangeCase {
    int mode;
    int kind;
    // Drawing a kind above kindHi must throw; the last check of BothEndsAcceptedAndNothingBeyond
    // relies on this.
    int kindHi;            // the kind is drawn from 1..kindHi
    int firstLo, firstHi;  // a (mode 0) or the drawn speed
    int secondLo, secondHi; // the time; 0..0 when there is none
};

// Mode 1 kind 2 and mode 2 kind 2 draw 15..99, and the generator multiplies that by ten. This is
// why their first range differs from the speeds the questions show, which run 150..990.
const RangeCase kRanges[] = {
    {0, 1, 8, 10, 100, 0, 0},  {0, 2, 8, 150, 999, 0, 0}, {0, 3, 8, 2, 15, 0, 0},
    {0, 4, 8, 10, 100, 0, 0},  {0, 5, 8, 150, 999, 0, 0}, {0, 6, 8, 10, 100, 0, 0},
    {0, 7, 8, 150, 999, 0, 0}, {0, 8, 8, 2, 15, 0, 0},
    {1, 1, 6, 10, 100, 2, 10}, {1, 2, 6, 15, 99, 2, 30},  {1, 3, 6, 2, 15, 2, 30},
    {1, 4, 6, 2, 5, 2, 5},     {1, 5, 6, 50, 150, 2, 40}, {1, 6, 6, 4, 8, 2, 10},
    {2, 1, 3, 10, 100, 2, 10}, {2, 2, 3, 15, 99, 2, 10},  {2, 3, 3, 2, 15, 2, 10},
    {3, 1, 1, 10, 100, 2, 10},
};

// Builds the script in the order the generator draws: the kind, the first value, then the time,
// but the time only when the case has one. Mode 0 therefore scripts two values. An unused trailing
// value would leave rng non-empty.
std::vector<int> drawsFor(const RangeCase& r, int first, int second) {
    std::vector<int> d = {r.kind, first};
    if (r.secondHi > 0) d.push_back(second);
    return d;
}

TEST(SpeedRanges, BothEndsAcceptedAndNothingBeyond) {
    for (const RangeCase& r : kRanges) {
        SCOPED_TRACE("mode " + std::to_string(r.mode) + " kind " + std::to_string(r.kind));
        // The low pair, then the high pair. For mode 0 both seconds are 0 and drawsFor leaves them
        // out.
        for (auto [first, second] : {std::pair{r.firstLo, r.secondLo}, std::pair{r.firstHi, r.secondHi}}) {
            ScriptedRandom rng = script(drawsFor(r, first, second));
            Question q;
            EXPECT_NO_THROW(q = speedQuestion(rng, r.mode));
            // An empty source shows the generator made exactly the listed draws, no more.
            EXPECT_TRUE(rng.empty());
            EXPECT_EQ(q.kind, r.kind);
        }
        {
            // The time stays at its low end, so only the first draw can cause the throw.
            ScriptedRandom low = script(drawsFor(r, r.firstLo - 1, r.secondLo));
            EXPECT_THROW(speedQuestion(low, r.mode), std::logic_error);
            ScriptedRandom high = script(drawsFor(r, r.firstHi + 1, r.secondLo));
            EXPECT_THROW(speedQuestion(high, r.mode), std::logic_error);
        }
        if (r.secondHi > 0) {
            // The first value stays in range, so here the throw can only come from the time draw.
            ScriptedRandom low = script(drawsFor(r, r.firstLo, r.secondLo - 1));
            EXPECT_THROW(speedQuestion(low, r.mode), std::logic_error);
            ScriptedRandom high = script(drawsFor(r, r.firstLo, r.secondHi + 1));
            EXPECT_THROW(speedQuestion(high, r.mode), std::logic_error);
        }
        // The kind draw itself is out of range, so the generator fails before it reaches the other
        // values.
        ScriptedRandom badKind = script({r.kindHi + 1, r.firstLo, r.secondLo});
        EXPECT_THROW(speedQuestion(badKind, r.mode), std::logic_error);
    }
}

// The tens scaling traced: draws {2, 15, 2} give 150 m/min, 300 m and 150000. Draws {2, 99, 30}
// give 990 m/min and 29700 m. In mode 2, draws {2, 15, 2} give 150×2 = 300.
TEST(SpeedRanges, MinuteSpeedsAreTensFrom150To990) {
    ScriptedRandom low = script({2, 15, 2});
    Question q = speedQuestion(low, 1);
    EXPECT_EQ(q.expectedMilli, 150000);
    // Label6 carries the question, Text3 the worked formula and Text9 the answer line.
    EXPECT_EQ(q.text("Label6"), "　300ｍを2分で走る自動車は分速何ｍですか。 ");
    EXPECT_EQ(q.text("Text3"), "300÷2＝150");

    ScriptedRandom high = script({2, 99, 30});
    q = speedQuestion(high, 1);
    EXPECT_EQ(q.expectedMilli, 990000);
    EXPECT_EQ(q.text("Label6"), "　29700ｍを30分で走る自動車は分速何ｍですか。 ");
    EXPECT_EQ(q.text("Text9"), "答え　分速990ｍ");

    ScriptedRandom distance = script({2, 15, 2});
    q = speedQuestion(distance, 2);
    EXPECT_EQ(q.text("Label6"), "　分速150ｍで走る自動車が2分に進む道のりは何ｍでしょう。 ");
    EXPECT_EQ(q.expectedMilli, 300000);
}

TEST(SpeedRanges, UnknownModeGivesEmptyQuestionWithoutDrawing) {
    for (int mode : {-1, 4, 99}) {
        // An empty script throws on its first draw, so the ASSERT_NO_THROW below proves that an
        // unknown mode never draws.
        ScriptedRandom none; // any draw would throw
        Question q;
        ASSERT_NO_THROW(q = speedQuestion(none, mode)) << mode;
        EXPECT_EQ(q.expectedMilli, 0) << mode;
        EXPECT_EQ(q.kind, 0) << mode;
        EXPECT_TRUE(q.texts.empty()) << mode;
    }
}

// ---------------------------------------------------------------------------
// Many real draws.

// Splits "x<op>y＝z" into its three numbers.
bool splitFormula(const std::string& s, const std::string& op, long& x, long& y, long& z) {
    const std::string eq = "＝";
    auto p = s.find(op);
    auto e = s.find(eq);
    // An equals sign before the operator would make the middle substring length negative.
    if (p == std::string::npos || e == std::string::npos || e < p) return false;
    try {
        size_t used = 0;
        std::string xs = s.substr(0, p), ys = s.substr(p + op.size(), e - p - op.size()),
                    zs = s.substr(e + eq.size());
        x = std::stol(xs, &used);
        if (used != xs.size()) return false;
        y = std::stol(ys, &used);
        if (used != ys.size()) return false;
        z = std::stol(zs, &used);
        return used == zs.size();
    } catch (const std::exception&) {
        return false;
    }
}

TEST(SpeedRandom, FindingTheSpeedAlwaysDividesExactly) {
    // A fixed seed makes the 4000 questions the same on every run.
    RealRandom rng(20240611u);
    std::set<int> kinds;
    for (int i = 0; i < 4000; ++i) {
        Question q = speedQuestion(rng, 1);
        kinds.insert(q.kind);
        long d = 0, t = 0, v = 0;
        ASSERT_TRUE(splitFormula(q.text("Text3"), "÷", d, t, v)) << q.text("Text3");
        // Exact equality means the generator only ever poses divisions without a remainder.
        EXPECT_EQ(d, v * t) << q.text("Text3");
        EXPECT_EQ(q.expectedMilli, 1000 * v);
        const std::string& label = q.text("Label6");
        // rfind with position 0 tests whether the label starts with the full-width space and the
        // distance.
        EXPECT_EQ(label.rfind("　" + std::to_string(d), 0), 0u) << label;
        EXPECT_NE(label.find("を" + std::to_string(t)), std::string::npos) << label;
        EXPECT_NE(q.text("Text9").find(std::to_string(v)), std::string::npos) << q.text("Text9");
    }
    // All six kinds must appear at least once in 4000 draws.
    EXPECT_EQ(kinds, (std::set<int>{1, 2, 3, 4, 5, 6}));
}

TEST(SpeedRandom, FindingTheTimeAndDistanceAgreeWithTheFormula) {
    RealRandom rng(77u);
    for (int i = 0; i < 2000; ++i) {
        // The time and distance questions share one source, so their draws interleave. The
        // sequence still follows from the seed alone.
        Question time = speedQuestion(rng, 3);
        long d = 0, v = 0, t = 0;
        ASSERT_TRUE(splitFormula(time.text("Text3"), "÷", d, v, t)) << time.text("Text3");
        EXPECT_EQ(d, v * t);
        EXPECT_EQ(time.expectedMilli, 1000 * t);
        EXPECT_EQ(time.text("Text9"), "答え　　" + std::to_string(t) + "時間");

        Question dist = speedQuestion(rng, 2);
        // Multiplication lists speed and time first and the distance after the equals sign, so the
        // output variables come in a different order from the division above.
        ASSERT_TRUE(splitFormula(dist.text("Text3"), "×", v, t, d)) << dist.text("Text3");
        EXPECT_EQ(d, v * t);
        EXPECT_EQ(dist.expectedMilli, 1000 * d);
    }
}

// Checks every mode for the pad layout and the answer range. 5000 draws per mode must also produce
// every kind.
TEST(SpeedRandom, EveryAnswerFitsThePadAndEveryLineIsSet) {
    RealRandom rng(4242u);
    const int kindCount[4] = {8, 6, 3, 1};
    for (int mode = 0; mode < 4; ++mode) {
        std::set<int> kinds;
        long long largest = 0;
        for (int i = 0; i < 5000; ++i) {
            Question q = speedQuestion(rng, mode);
            kinds.insert(q.kind);
            ASSERT_EQ(q.texts.size(), 8u);
            // Together with the size check, each expected line name must appear once and no other
            // line may be present.
            for (const char* line : kPadLines) ASSERT_EQ(q.texts.count(line), 1u) << line;
            // a whole number of at most four integer digits
            EXPECT_GE(q.expectedMilli, 1000) << "mode " << mode;
            EXPECT_LE(q.expectedMilli, 9999000) << "mode " << mode;
            EXPECT_EQ(q.expectedMilli % 1000, 0) << "mode " << mode;
            // Kinds 1 to 5 of mode 0 are answered with a choice number, at most 3.
            if (mode == 0 && q.kind <= 5) {
                EXPECT_LE(q.expectedMilli, 3000);
            }
            if (q.expectedMilli > largest) largest = q.expectedMilli;
        }
        EXPECT_EQ(int(kinds.size()), kindCount[mode]) << "mode " << mode;
        // 9900000 is the largest reachable answer: 990 m/min for 10 minutes.
        EXPECT_LE(largest, 9900000) << "mode " << mode;
    }
}

} // namespace
