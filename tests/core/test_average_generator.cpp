/*
 * Tests averageQuestion, which builds an average word problem for a mode. It fills the eight pad
 * lines, the expected answer in thousandths and the answer box colour from the numbers it draws.
 * Scripted draws pin exact questions: one table row for each mode and kind, then every weighted
 * score table, then the inclusive range of each draw. Thousands of real draws then check general
 * properties: the text after the last "＝" of Text3 equals expectedMilli, the sums in the hints
 * divide out exactly, and group averages give the whole total. The small parsers parseMilli,
 * afterLastEquals and split read these numbers back out of the generated text.
 */
#include <gtest/gtest.h>

#include "support/DrawRanges.h"
#include "support/PadTexts.h"

#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/Random.h"
#include "units/quantity/AverageGenerator.h"

using kap::averageQuestion;
using kap::Question;
using kap::RealRandom;
using kap::ScriptedRandom;

namespace {

using kaptest::RangeCase;
using kaptest::script;

using kaptest::kPadLines;

// "94.4" -> 94400; nullopt unless digits with at most three decimals.
std::optional<long long> parseMilli(const std::string& s) {
    // Only plain unsigned decimals are read; an empty string gives nullopt.
    if (s.empty()) return std::nullopt;
    long long whole = 0, frac = 0;
    size_t i = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) whole = whole * 10 + (s[i] - '0');
    // No leading digit means no number, so a minus sign or a leading point is refused here.
    if (i == 0) return std::nullopt;
    int places = 0;
    if (i < s.size()) {
        // A character after the whole part must be the point, and the point may not end the
        // string, so "12." and "12a" are both refused.
        if (s[i] != '.' || i + 1 == s.size()) return std::nullopt;
        for (++i; i < s.size(); ++i, ++places) {
            // The check for a fourth decimal comes before that digit is added, so "1.2345" gives
            // nullopt rather than a rounded value.
            if (s[i] < '0' || s[i] > '9' || places == 3) return std::nullopt;
            frac = frac * 10 + (s[i] - '0');
        }
    }
    // The fraction is padded to thousandths: "94.4" has one place, so frac 4 becomes 400 and the
    // result is 94×1000+400 = 94400.
    for (int p = places; p < 3; ++p) frac *= 10;
    return whole * 1000 + frac;
}

// The text after the last "＝".
std::string afterLastEquals(const std::string& s) {
    // The full-width ＝ may be more than one byte, so the cut skips eq.size() bytes rather than
    // one; a text with no ＝ gives an empty string.
    const std::string eq = "＝";
    auto p = s.rfind(eq);
    return p == std::string::npos ? std::string() : s.substr(p + eq.size());
}

// Every separator splits, so adjacent or trailing separators give empty parts, and a text without
// the separator gives one part holding all of it.
std::vector<std::string> split(const std::string& s, const std::string& sep) {
    std::vector<std::string> parts;
    size_t from = 0;
    for (;;) {
        auto p = s.find(sep, from);
        if (p == std::string::npos) {
            parts.push_back(s.substr(from));
            return parts;
        }
        parts.push_back(s.substr(from, p - from));
        from = p + sep.size();
    }
}

// ---------------------------------------------------------------------------
// Every mode and kind: the eight lines, the answer and the answer box colour.

using TextCase = kaptest::PadTextCase;

// These lines recur across rows: kMeanOfPeople for measured kinds 1 to 6, kMeanOfDays with the
// book lines for kinds 7 to 9, and kMeanFromTotal with the weight or height question for kinds 10
// to 15.
const std::string kMeanOfPeople = "平均＝合計÷人数（個数）";
const std::string kMeanOfDays = "平均＝合計÷日数（個数）";
const std::string kMeanFromTotal = "平均＝合計÷人数";
const std::string kBooksAsked =
    "　よし子さんのクラスで、先週１週間に図書室から借りた本のさっ数を調べました。";
const std::string kBooksPerDay = "　１日平均何さつ借りたことになるでしょう。";
const std::string kWeightEach = "　１人の体重は、平均何ｋｇでしょう。";
const std::string kHeightEach = "　１人の身長は、平均何ｃｍでしょう。";

const std::vector<TextCase>& textCases() {
    // Each draws list starts with the kind, followed by that kind's numbers in draw order. For
    // measured kinds 1 to 6 the first number is the average and the rest are offsets, with the
    // last value balancing them: Measured2 draws 50, 3 and -5 and shows 53, 45 and 52, which sum
    // to 150 and average exactly 50. Total kinds draw the average and the count, for example 42×7
    // = 294. All rows of one mode share one box colour.
    static const std::vector<TextCase> cases = {
        // ---- mode 0: the average of measured values
        {"Measured1TwoEqualWeights", 0, {1, 30, 0}, 1,
         {"　２人の体重をはかったら、30ｋｇ、30ｋｇでした｡ ", "　２人の体重の平均は何ｋｇでしょう。", "",
          kMeanOfPeople, "（30＋30）÷２＝", "", "（30＋30）÷２＝30", "答え　30ｋｇ"},
         30000, 0x00FFFFC0},
        {"Measured2ThreeWeights", 0, {2, 50, 3, -5}, 2,
         {"　３人の体重をはかったら、53ｋｇ、45ｋｇ、52ｋｇでした｡ ", "　３人の体重の平均は何ｋｇでしょう。",
          "", kMeanOfPeople, "（53＋45＋52）÷３＝", "", "（53＋45＋52）÷３＝50", "答え　50ｋｇ"},
         50000, 0x00FFFFC0},
        {"Measured3FourWeights", 0, {3, 60, 5, 5, 5}, 3,
         {"　４人の体重をはかったら、65ｋｇ、65ｋｇ、65ｋｇ、45ｋｇでした｡ ",
          "　４人の体重の平均は何ｋｇでしょう。", "", kMeanOfPeople, "（65＋65＋65＋45）÷４＝", "",
          "（65＋65＋65＋45）÷４＝60", "答え　60ｋｇ"},
         60000, 0x00FFFFC0},
        {"Measured4TwoHeights", 0, {4, 150, -10}, 4,
         {"　２人の身長をはかったら、140ｃｍ、160ｃｍでした｡ ", "　２人の身長の平均は何ｃｍでしょう。", "",
          kMeanOfPeople, "（140＋160）÷２＝", "", "（140＋160）÷２＝150", "答え　150ｃｍ"},
         150000, 0x00FFFFC0},
        {"Measured5ThreeHeights", 0, {5, 135, -5, 2}, 5,
         {"　３人の身長をはかったら、130ｃｍ、137ｃｍ、138ｃｍでした｡ ",
          "　３人の身長の平均は何ｃｍでしょう。", "", kMeanOfPeople, "（130＋137＋138）÷３＝", "",
          "（130＋137＋138）÷３＝135", "答え　135ｃｍ"},
         135000, 0x00FFFFC0},
        {"Measured6FourHeights", 0, {6, 165, 1, -2, 3}, 6,
         {"　４人の身長をはかったら、166ｃｍ、163ｃｍ、168ｃｍ、163ｃｍでした｡ ",
          "　４人の身長の平均は何ｃｍでしょう。", "", kMeanOfPeople, "（166＋163＋168＋163）÷４＝", "",
          "（166＋163＋168＋163）÷４＝165", "答え　165ｃｍ"},
         165000, 0x00FFFFC0},
        {"Measured7BooksWithEmptyDay", 0, {7, 3, 2, 1, 0}, 7,
         {kBooksAsked, "　月曜 5さつ、火曜 4さつ、水曜 0さつ、木曜 3さつ、金曜 3さつでした｡ ", kBooksPerDay,
          kMeanOfDays, "（5＋4＋0＋3＋3）÷5＝", "", "（5＋4＋0＋3＋3）÷5＝3", "答え　3さつ"},
         3000, 0x00FFFFC0},
        {"Measured8Books", 0, {8, 7, -2, -1, -3}, 8,
         {kBooksAsked, "　月曜 5さつ、火曜 6さつ、水曜 10さつ、木曜 4さつ、金曜 10さつでした｡ ",
          kBooksPerDay, kMeanOfDays, "（5＋6＋10＋4＋10）÷5＝", "", "（5＋6＋10＋4＋10）÷5＝7",
          "答え　7さつ"},
         7000, 0x00FFFFC0},
        {"Measured9Books", 0, {9, 5, 0, 0, 3}, 9,
         {kBooksAsked, "　月曜 5さつ、火曜 5さつ、水曜 5さつ、木曜 8さつ、金曜 2さつでした｡ ", kBooksPerDay,
          kMeanOfDays, "（5＋5＋5＋8＋2）÷5＝", "", "（5＋5＋5＋8＋2）÷5＝5", "答え　5さつ"},
         5000, 0x00FFFFC0},
        {"Measured10TotalWeight", 0, {10, 42, 7}, 10,
         {"　7人の体重の合計は 294ｋｇです｡ ", kWeightEach, "", kMeanFromTotal, "294÷7＝", "", "294÷7＝42",
          "答え　42ｋｇ"},
         42000, 0x00FFFFC0},
        {"Measured11TotalWeight", 0, {11, 30, 2}, 11,
         {"　2人の体重の合計は 60ｋｇです｡ ", kWeightEach, "", kMeanFromTotal, "60÷2＝", "", "60÷2＝30",
          "答え　30ｋｇ"},
         30000, 0x00FFFFC0},
        {"Measured12TotalWeight", 0, {12, 60, 10}, 12,
         {"　10人の体重の合計は 600ｋｇです｡ ", kWeightEach, "", kMeanFromTotal, "600÷10＝", "",
          "600÷10＝60", "答え　60ｋｇ"},
         60000, 0x00FFFFC0},
        {"Measured13TotalHeight", 0, {13, 120, 2}, 13,
         {"　2人の身長の合計は 240ｃｍです｡ ", kHeightEach, "", kMeanFromTotal, "240÷2＝", "",
          "240÷2＝120", "答え　120ｃｍ"},
         120000, 0x00FFFFC0},
        {"Measured14TotalHeight", 0, {14, 180, 10}, 14,
         {"　10人の身長の合計は 1800ｃｍです｡ ", kHeightEach, "", kMeanFromTotal, "1800÷10＝", "",
          "1800÷10＝180", "答え　180ｃｍ"},
         180000, 0x00FFFFC0},
        {"Measured15TotalHeight", 0, {15, 147, 6}, 15,
         {"　6人の身長の合計は 882ｃｍです｡ ", kHeightEach, "", kMeanFromTotal, "882÷6＝", "",
          "882÷6＝147", "答え　147ｃｍ"},
         147000, 0x00FFFFC0},
        // ---- mode 1: a total from an average
        {"Total1Books", 1, {1, 4, 6}, 1,
         {"　たかしさんは、１ヶ月に平均 4さつの本を借ります。", "　6ヶ月間ではおよそ何さつの本を借りるでしょう。",
          "", "１ヶ月平均さっ数が6ヶ月間続いたと考える", "4×6＝", "", "4×6＝24", "答え　24さつ"},
         24000, 0x00FFE0FF},
        {"Total2Absentees", 1, {2, 10, 3}, 2,
         {"　みさ子さんのクラスの欠席者数を調べたら、１ヶ月に平均 10人休んでいました。",
          "　3ヶ月間ではおよそ何人が欠席すると考えられるでしょう。", "",
          "１ヶ月平均欠席者数が3ヶ月間続いたと考える", "10×3＝", "", "10×3＝30", "答え　30人"},
         30000, 0x00FFE0FF},
        {"Total3Exercises", 1, {3, 20, 20}, 3,
         {"　たくやさんは、１日に平均 20問の計算問題を家でといています。",
          "　20日間におよそ何問とくことになるでしょう。", "", "１日の平均問題数を20日間続けると考える",
          "20×20＝", "", "20×20＝400", "答え　400問"},
         400000, 0x00FFE0FF},
        // ---- mode 2: a total predicted from a record
        {"Record1BooksTwoEmptyDays", 2, {1, 3, 2, 1, -3, 30}, 1,
         {kBooksAsked, "　月曜 5さつ、火曜 4さつ、水曜 0さつ、木曜 0さつ、金曜 6さつでした｡ ",
          "　この結果から、30日間に何さつの本を借りると考えられるでしょう。",
          "１日平均さっ数が30日間続いた場合を考える", "（5＋4＋0＋0＋6）÷5＝□", "□×30＝",
          "（5＋4＋0＋0＋6）÷5＝3　　3×30＝90", "　答え　90さつ"},
         90000, 0x00C0FFC0},
        {"Record2Milk", 2, {2, 4, -2, 1, 12}, 2,
         {"　けんたさんが、１日に飲む牛乳の本数を３日間調べてみました。",
          "　１日目は 2本、２日目は 5本、３日目は 5本でした。 ",
          "　この結果から、12日間に何本の牛乳を飲むと予想できますか。", "", "（2＋5＋5）÷3＝□", "□×12＝",
          "（2＋5＋5）÷3＝4　　4×12＝48", "　答え　48本"},
         48000, 0x00C0FFC0},
        // ---- mode 3: applied averages
        {"Applied1FivePeopleHalf", 3, {1, 50, 1}, 1,
         {"　５人の体重を調べました。そのうちの３人の平均体重は51ｋｇ、", "　それ以外の２人の平均体重は48.5ｋｇです。",
          "　５人の体重の平均は何ｋｇでしょう。", "５人の合計体重の求めかたに注意", "51×3＋48.5×2＝",
          "※たし算で表すと　51＋51＋51＋48.5＋48.5＝", "51×3＋48.5×2＝250　　250÷5＝50",
          "　答え　50ｋｇ"},
         50000, 0x00FFD0D0},
        {"Applied1FivePeopleWhole", 3, {1, 65, 4}, 1,
         {"　５人の体重を調べました。そのうちの３人の平均体重は69ｋｇ、", "　それ以外の２人の平均体重は59ｋｇです。",
          "　５人の体重の平均は何ｋｇでしょう。", "５人の合計体重の求めかたに注意", "69×3＋59×2＝",
          "※たし算で表すと　69＋69＋69＋59＋59＝", "69×3＋59×2＝325　　325÷5＝65", "　答え　65ｋｇ"},
         65000, 0x00FFD0D0},
        {"Applied2ThreePeople", 3, {2, 55, 3}, 2,
         {"　３人の体重を調べました。そのうちの２人の平均体重は58ｋｇ、", "　残りの１人の体重は49ｋｇです。",
          "　３人の体重の平均は何ｋｇでしょう。", "３人の合計体重の求めかたに注意", "58×2＋49＝",
          "※たし算で表すと　58＋58＋49＝", "58×2＋49＝165　　165÷3＝55", "　答え　55ｋｇ"},
         55000, 0x00FFD0D0},
        {"Applied3ScoresTable11", 3, {3, 11}, 3,
         {"　しんごさんは、国語のテストを5回うけました。", "　82点が1回、95点が2回、100点が2回でした。",
          "　しんごさんの平均点は何点でしょう。", "　点数ごとに分けて考える",
          "82×1＝○　　　95×2＝△　　　100×2＝□", "　（○＋△＋□）÷テストの回数　5",
          "（82×1＋95×2＋100×2）÷5＝94.4", "　答え　94.4点"},
         94400, 0x00FFD0D0},
        {"Applied4ScoresTable1", 3, {4, 1}, 4,
         {"　しんごさんは、国語のテストを6回うけました。", "　60点が1回、90点が2回、100点が3回でした。",
          "　しんごさんの平均点は何点でしょう。", "　点数ごとに分けて考える",
          "60×1＝○　　　90×2＝△　　　100×3＝□", "　（○＋△＋□）÷テストの回数　6",
          "（60×1＋90×2＋100×3）÷6＝90", "　答え　90点"},
         90000, 0x00FFD0D0},
        {"Applied5LastTest", 3, {5, 80, 5}, 5,
         {"　あやさんは、理科のテストを３回うけて、平均点は85点でした。", "　もう１回うけると平均点が80点になりました。",
          "　最後に受けたテストは何点だったのでしょう。", "４回分の合計と３回分の合計のちがいが",
          "最後のテストの点数になる", "80×4－85×3＝", "80×4－85×3＝65", "　答え　65点"},
         65000, 0x00FFD0D0},
        {"Applied6LastTestHighest", 3, {6, 80, -5}, 6,
         {"　あやさんは、理科のテストを３回うけて、平均点は75点でした。", "　もう１回うけると平均点が80点になりました。",
          "　最後に受けたテストは何点だったのでしょう。", "４回分の合計と３回分の合計のちがいが",
          "最後のテストの点数になる", "80×4－75×3＝", "80×4－75×3＝95", "　答え　95点"},
         95000, 0x00FFD0D0},
    };
    return cases;
}

class AverageTexts : public testing::TestWithParam<TextCase> {};

// checkPadTexts scripts the row's draws, builds the question for the row's mode, and also fails if
// any scripted draw is left unused.
TEST_P(AverageTexts, AllLinesAnswerAndColour) {
    kaptest::checkPadTexts(averageQuestion, GetParam());
}

// padCaseName names each instance after its row's name, so a failing row is listed by that name
// rather than by an index.
INSTANTIATE_TEST_SUITE_P(Average, AverageTexts, testing::ValuesIn(textCases()), kaptest::padCaseName);

TEST(AverageTexts, TableCoversEveryModeAndKind) {
    std::set<std::pair<int, int>> seen;
    for (const TextCase& c : textCases()) seen.insert({c.mode, c.kind});
    // The kind counts per mode are 15, 3, 2 and 6, and every pair must have a row, so a kind added
    // without a row fails here. The random test expects the same counts to be drawn.
    const int kinds[4] = {15, 3, 2, 6};
    for (int m = 0; m < 4; ++m)
        for (int k = 1; k <= kinds[m]; ++k)
            EXPECT_TRUE(seen.count({m, k})) << "mode " << m << " kind " << k;
}

// ---------------------------------------------------------------------------
// The weighted test scores: every table, its average and how it is written.

struct ScoreCase {
    int table;
    const char* scores; // Label6
    const char* text3;
    const char* answer;
    long long milli;
};

// There are twelve score tables, each checked under both weighted kinds. Averages have at most one
// decimal: table 11 gives 82+190+200 = 472, and 472÷5 = 94.4, held as 94400.
const ScoreCase kScoreCases[] = {
    {1, "　60点が1回、90点が2回、100点が3回でした。", "（60×1＋90×2＋100×3）÷6＝90", "90", 90000},
    {2, "　75点が1回、80点が2回、90点が2回でした。", "（75×1＋80×2＋90×2）÷5＝83", "83", 83000},
    {3, "　70点が2回、80点が2回、90点が1回でした。", "（70×2＋80×2＋90×1）÷5＝78", "78", 78000},
    {4, "　70点が3回、75点が2回、90点が1回でした。", "（70×3＋75×2＋90×1）÷6＝75", "75", 75000},
    {5, "　70点が2回、78点が1回、90点が1回でした。", "（70×2＋78×1＋90×1）÷4＝77", "77", 77000},
    {6, "　60点が2回、68点が1回、96点が1回でした。", "（60×2＋68×1＋96×1）÷4＝71", "71", 71000},
    {7, "　86点が1回、98点が1回、100点が2回でした。", "（86×1＋98×1＋100×2）÷4＝96", "96", 96000},
    {8, "　90点が2回、95点が3回、100点が5回でした。", "（90×2＋95×3＋100×5）÷10＝96.5", "96.5", 96500},
    {9, "　80点が2回、90点が4回、100点が4回でした。", "（80×2＋90×4＋100×4）÷10＝92", "92", 92000},
    {10, "　80点が1回、95点が5回、100点が4回でした。", "（80×1＋95×5＋100×4）÷10＝95.5", "95.5", 95500},
    {11, "　82点が1回、95点が2回、100点が2回でした。", "（82×1＋95×2＋100×2）÷5＝94.4", "94.4", 94400},
    {12, "　90点が2回、96点が1回、100点が2回でした。", "（90×2＋96×1＋100×2）÷5＝95.2", "95.2", 95200},
};

TEST(AverageScores, EveryTableHasItsExactAverage) {
    // Kinds 3 and 4 must read each table the same way, giving the same Label6, Text3 and answer
    // for a given table number.
    for (int kind : {3, 4}) {
        for (const ScoreCase& c : kScoreCases) {
            SCOPED_TRACE("kind " + std::to_string(kind) + " table " + std::to_string(c.table));
            ScriptedRandom rng = script({kind, c.table});
            Question q = averageQuestion(rng, 3);
            // An empty script confirms that these kinds draw nothing beyond the kind and the table
            // number.
            EXPECT_TRUE(rng.empty());
            EXPECT_EQ(q.text("Label6"), c.scores);
            EXPECT_EQ(q.text("Text3"), c.text3);
            EXPECT_EQ(q.text("Text9"), std::string("　答え　") + c.answer + "点");
            EXPECT_EQ(q.expectedMilli, c.milli);
        }
    }
}

// ---------------------------------------------------------------------------
// The ranges drawn for each kind, in order: both ends are accepted, one step
// beyond either end of any draw is refused by the scripted source.

const std::vector<RangeCase>& rangeCases() {
    // dev5 is the ±5 offset range most measured kinds draw for each value, and weekday holds the
    // three narrower offset ranges the book kinds draw in turn.
    const std::pair<int, int> dev5{-5, 5}, weekday[3] = {{-2, 2}, {-1, 1}, {-3, 3}};
    // Each row gives the mode, the kind, that mode's kind count, then the inclusive range of each
    // draw after the kind in draw order.
    static const std::vector<RangeCase> cases = {
        {0, 1, 15, {{30, 60}, dev5}},
        {0, 2, 15, {{40, 60}, dev5, dev5}},
        {0, 3, 15, {{45, 60}, dev5, dev5, dev5}},
        {0, 4, 15, {{135, 165}, {-10, 10}}},
        {0, 5, 15, {{135, 165}, dev5, dev5}},
        {0, 6, 15, {{135, 165}, dev5, dev5, dev5}},
        {0, 7, 15, {{3, 7}, weekday[0], weekday[1], weekday[2]}},
        {0, 8, 15, {{3, 7}, weekday[0], weekday[1], weekday[2]}},
        {0, 9, 15, {{3, 7}, weekday[0], weekday[1], weekday[2]}},
        {0, 10, 15, {{30, 60}, {2, 10}}},
        {0, 11, 15, {{30, 60}, {2, 10}}},
        {0, 12, 15, {{30, 60}, {2, 10}}},
        {0, 13, 15, {{120, 180}, {2, 10}}},
        {0, 14, 15, {{120, 180}, {2, 10}}},
        {0, 15, 15, {{120, 180}, {2, 10}}},
        {1, 1, 3, {{2, 6}, {3, 10}}},
        {1, 2, 3, {{5, 10}, {3, 10}}},
        {1, 3, 3, {{5, 20}, {5, 20}}},
        {2, 1, 2, {{3, 7}, weekday[0], weekday[1], weekday[2], {10, 30}}},
        {2, 2, 2, {{3, 6}, {-2, 2}, {-1, 1}, {5, 20}}},
        {3, 1, 6, {{45, 65}, {1, 5}}},
        {3, 2, 6, {{45, 65}, {1, 5}}},
        {3, 3, 6, {{1, 12}}},
        {3, 4, 6, {{1, 12}}},
        {3, 5, 6, {{50, 80}, {-5, 5}}},
        {3, 6, 6, {{50, 80}, {-5, 5}}},
    };
    return cases;
}

TEST(AverageRanges, BothEndsAcceptedAndNothingBeyond) { kaptest::checkDrawRanges(averageQuestion, rangeCases()); }

// Modes outside 0 to 3 must give an empty question and draw nothing; -1, 4 and 99 cover one below,
// one above and far above.
TEST(AverageRanges, UnknownModeGivesEmptyQuestionWithoutDrawing) { kaptest::checkUnknownModes(averageQuestion, {-1, 4, 99}); }

// ---------------------------------------------------------------------------
// Many real draws.

TEST(AverageRandom, AnswerAgreesWithExplanationAndFitsThePad) {
    RealRandom rng(20240612u);
    const int kindCount[4] = {15, 3, 2, 6};
    for (int mode = 0; mode < 4; ++mode) {
        std::set<int> kinds;
        for (int i = 0; i < 4000; ++i) {
            Question q = averageQuestion(rng, mode);
            kinds.insert(q.kind);
            ASSERT_EQ(q.texts.size(), 8u);
            for (const char* line : kPadLines) ASSERT_EQ(q.texts.count(line), 1u) << line;
            const long long milli = q.expectedMilli;
            const std::string answer = afterLastEquals(q.text("Text3"));
            EXPECT_EQ(parseMilli(answer), milli) << q.text("Text3");
            EXPECT_NE(q.text("Text9").find("答え　" + answer), std::string::npos) << q.text("Text9");
            EXPECT_GT(milli, 0);
            EXPECT_LT(milli, 10000000); // four integer digits
            // Only the weighted score kinds may carry a decimal, and at most one (94.4 is 94400, a
            // multiple of 100); every other answer is whole.
            const bool weighted = mode == 3 && (q.kind == 3 || q.kind == 4);
            if (weighted) EXPECT_EQ(milli % 100, 0) << "one decimal at most";
            else EXPECT_EQ(milli % 1000, 0) << "mode " << mode << " kind " << q.kind;
        }
        // Every kind of the mode must come up within 4000 draws, so a kind that can never be drawn
        // fails.
        EXPECT_EQ(int(kinds.size()), kindCount[mode]) << "mode " << mode;
    }
}

TEST(AverageRandom, MeasuredValuesAverageExactlyAndNoCountIsNegative) {
    RealRandom rng(99u);
    for (int i = 0; i < 6000; ++i) {
        Question q = averageQuestion(rng, 0);
        // Kinds 10 to 15 show a total and a count in Text1(1) rather than the single values.
        if (q.kind > 9) {
            // "T÷n＝": the total is n times the answer
            const auto parts = split(q.text("Text1(1)"), "÷");
            ASSERT_EQ(parts.size(), 2u);
            // std::stoll stops at the first non-digit, so "294" and "7＝" read as 294 and 7.
            // total×1000 must then equal count×answer: 294000 = 7×42000.
            const long long total = std::stoll(parts[0]);
            const long long count = std::stoll(parts[1]);
            EXPECT_EQ(total * 1000, count * q.expectedMilli) << q.text("Text3");
            continue;
        }
        // "（x1＋…＋xP）÷P＝"
        const std::string hint = q.text("Text1(1)");
        const std::string open = "（", close = "）÷";
        // rfind with a start of 0 returns 0 only when the hint begins with the bracket.
        ASSERT_EQ(hint.rfind(open, 0), 0u) << hint;
        const auto end = hint.find(close);
        ASSERT_NE(end, std::string::npos) << hint;
        long long sum = 0;
        // The values between the bracket and "）÷" are split on ＋. No value may be negative, though
        // a book day of 0 is allowed.
        const auto values = split(hint.substr(open.size(), end - open.size()), "＋");
        for (const std::string& v : values) {
            const long long x = std::stoll(v);
            EXPECT_GE(x, 0) << hint;
            sum += x;
        }
        // Kinds 1 to 6 show (kind−1)%3+2 values, for example 3 for kind 5, and the book kinds 7 to
        // 9 show five days.
        const size_t expectedCount = q.kind <= 6 ? size_t((q.kind - 1) % 3 + 2) : 5u;
        EXPECT_EQ(values.size(), expectedCount) << hint;
        // The mean must be exact, with sum×1000 equal to count×answer, so three values summing to
        // 150 need an answer of 50000.
        EXPECT_EQ(sum * 1000, (long long)(values.size()) * q.expectedMilli) << hint;
    }
}

TEST(AverageRandom, GroupAveragesGiveTheWholeTotal) {
    RealRandom rng(5150u);
    std::set<std::string> secondGroup;
    for (int i = 0; i < 6000; ++i) {
        Question q = averageQuestion(rng, 3);
        if (q.kind == 1 || q.kind == 2) {
            // "X×3＋Y×2＝T　　T÷5＝a" or "X×2＋Y＝T　　T÷3＝a", checked in tenths
            const std::string text3 = q.text("Text3");
            const auto halves = split(text3, "　　");
            ASSERT_EQ(halves.size(), 2u) << text3;
            const auto sides = split(halves[0], "＝");
            ASSERT_EQ(sides.size(), 2u);
            const auto terms = split(sides[0], "＋");
            ASSERT_EQ(terms.size(), 2u);
            const auto x = split(terms[0], "×");
            const auto y = split(terms[1], "×");
            // Group averages may end in .5, so they are read as tenths: 48.5 becomes 48500/100 =
            // 485.
            const long long xTenths = *parseMilli(x[0]) / 100, yTenths = *parseMilli(y[0]) / 100;
            const long long people = q.kind == 1 ? 5 : 3;
            // Kind 2 writes its second group without "×1", so a lone term counts once: 58×2＋49
            // gives 580×2 + 490 = 1650 tenths, which is 10×165.
            const long long total = xTenths * std::stoll(x[1]) + yTenths * (y.size() > 1 ? std::stoll(y[1]) : 1);
            EXPECT_EQ(total, 10 * std::stoll(sides[1])) << text3;
            // The total must also be the number of people times the answer: 1650 tenths ×100 =
            // 165000 = 3×55000.
            EXPECT_EQ(total * 100, people * q.expectedMilli) << text3;
            // Only kind 1's second group average is collected, since it may be half (48.5) or
            // whole (59).
            if (q.kind == 1) secondGroup.insert(y[0]);
        } else if (q.kind >= 5) {
            // The last-test kinds 5 and 6 must give a score from 35 to 95 points.
            EXPECT_GE(q.expectedMilli, 35000);
            EXPECT_LE(q.expectedMilli, 95000);
        }
    }
    // both whole and half second-group averages occur
    bool half = false, whole = false;
    // A ".5" in the text marks a half average, and every other text counts as whole.
    for (const std::string& y : secondGroup) (y.find(".5") != std::string::npos ? half : whole) = true;
    EXPECT_TRUE(half);
    EXPECT_TRUE(whole);
}

} // namespace
