/*
 * Checks the per-unit question generator in its three modes. Scripted draws are fed to it, and the
 * eight pad texts, the answer in thousandths and the answer box colour are compared against a
 * fixed table. Many real draws are also run, and their printed division is parsed back and
 * checked. parseMilli, splitDivision and between turn generated texts back into integers in
 * thousandths, so every comparison is exact and never depends on floating values. Scripted cases
 * list draws in the order the generator consumes them, kind first and then the values, and the
 * range table gives the inclusive bounds of each later draw.
 */
#include <gtest/gtest.h>

#include "support/DrawRanges.h"
#include "support/PadTexts.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/Random.h"
#include "units/quantity/PerUnitGenerator.h"

using kap::perUnitQuestion;
using kap::Question;
using kap::RealRandom;
using kap::ScriptedRandom;

namespace {

using kaptest::RangeCase;
using kaptest::script;

using kaptest::kPadLines;

// "0.125" -> 125; nullopt unless digits with at most three decimals.
std::optional<long long> parseMilli(const std::string& s) {
    // An empty input gives nullopt, so a field that between or splitDivision could not find fails
    // the has_value assertion instead of reading as zero.
    if (s.empty()) return std::nullopt;
    long long whole = 0, frac = 0;
    size_t i = 0;
    // Only plain digits are accepted here, with no sign or spaces, so " 1" or "-1" is rejected by
    // the check that follows.
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) whole = whole * 10 + (s[i] - '0');
    // A text that does not start with a digit, such as ".5", is rejected.
    if (i == 0) return std::nullopt;
    int places = 0;
    if (i < s.size()) {
        // Whatever follows the whole part must be a dot with at least one digit after it, so "5."
        // and "5x" both give nullopt.
        if (s[i] != '.' || i + 1 == s.size()) return std::nullopt;
        for (++i; i < s.size(); ++i, ++places) {
            // A fourth decimal digit rejects the text, so "0.1250" fails although it equals 0.125.
            // A generated number must therefore be written with no more than three decimals.
            if (s[i] < '0' || s[i] > '9' || places == 3) return std::nullopt;
            frac = frac * 10 + (s[i] - '0');
        }
    }
    // Scales the fraction to thousandths. For "0.05", frac is 5 with places 2 and becomes 50. For
    // "66.6", the result is 66×1000+600 = 66600.
    for (int p = places; p < 3; ++p) frac *= 10;
    return whole * 1000 + frac;
}

// Splits "x÷y＝z" into its three texts.
bool splitDivision(const std::string& s, std::string& x, std::string& y, std::string& z) {
    // Both signs are multi-byte UTF-8 text, so each offset advances by the sign's byte size rather
    // than by one.
    const std::string div = "÷", eq = "＝";
    auto p = s.find(div);
    auto e = s.find(eq);
    // Both signs must be present, with the equals sign after the divide sign; otherwise false is
    // returned and the outputs are left as they were.
    if (p == std::string::npos || e == std::string::npos || e < p) return false;
    x = s.substr(0, p);
    // "66.6÷111＝0.6" gives x "66.6", y "111" and z "0.6". A question line that ends in "＝" gives
    // an empty z.
    y = s.substr(p + div.size(), e - p - div.size());
    z = s.substr(e + eq.size());
    return true;
}

// The number between a prefix and a suffix of a line.
std::string between(const std::string& s, const std::string& prefix, const std::string& suffix) {
    // Gives empty text when either marker is missing, and parseMilli turns that into nullopt.
    auto p = s.find(prefix);
    if (p == std::string::npos) return {};
    p += prefix.size();
    // The suffix is searched only after the prefix. With prefix "１円あたり" and suffix "個", the text
    // "１円あたり0.1個、" gives "0.1".
    auto e = s.find(suffix, p);
    if (e == std::string::npos) return {};
    return s.substr(p, e - p);
}

// ---------------------------------------------------------------------------
// Every mode and kind: the eight lines, the answer and the answer box colour.

using TextCase = kaptest::PadTextCase;

// Lines shared by several table rows. Each row spells out all its other lines literally, so any
// change in the generator's wording shows up as a difference.
const std::string kDivisor = "考え方①　「～あたり」のほうがわる数　";
const std::string kSquareMetre = "　　　　　　※ ｍ2 は平方メートル";
const std::string kPerSquareMetre = "　１ ｍ2 あたりにとれるさつまいものとれ高はいくらでしょう。";
const std::string kDearer = "　どちらが高いでしょう。　Ａの場合は「１」をＢの場合は「２」を入れなさい。";
const std::string kCheaper = "　どちらが安いでしょう。　Ａの場合は「１」をＢの場合は「２」を入れなさい。";
const std::string kDearerHint = "値段が高いものは、同じお金で少ししか買えない";
const std::string kCheaperHint = "値段が安いものは、同じお金でたくさん買える";
const std::string kPieceHint = "１個あたりの値段が高いほうが答えになる";
const std::string kAFewerDearer = "Ａの店のほうが買える個数が少ないので高い";
const std::string kBFewerDearer = "Ｂの店のほうが買える個数が少ないので高い";
const std::string kBMoreCheaper = "Ｂの店のほうが買える個数が多いので安い";
const std::string kAMoreCheaper = "Ａの店のほうが買える個数が多いで安い";
const std::string kDensityAsked = "　人口密度を求めましょう。";
const std::string kSquareKm = "　　　　　　※ ｋｍ2 は平方キロメートル";
const std::string kDensityMeaning = "　人口密度とは、単位面積（１ｋｍ2） あたりに住む人数";
const std::string kDensityFormula = "　　人口密度＝人口÷面積";
const std::string kCrowdedAsked = "　面積のわりに人口が多いのは、どちらでしょう。　※ ｋｍ2 は平方キロメートル";
const std::string kTownChoice = "　　Ａ町の場合は「１」、Ｂ町の場合は「２」を入れなさい。";
const std::string kCrowded0 = "　単位面積あたりに住んでいる人数が多いほど";
const std::string kCrowded1 = "　こんでいるといえる。";
const std::string kCrowded2 = "　つまり、人口密度が高いほど人がこんでいる。";

// Each row holds a name, the mode, the scripted draws, the kind the question must report, the
// eight pad lines, the answer in thousandths and the box colour. PerUnit1Harvest666 draws kind 1,
// r 6 and area 111, so the harvest is 6/10×111 = 66.6 and 66.6÷111 = 0.6, stored as 600. For kinds
// 3 to 6, the second draw picks a price and the third a count: {3, 4, 12} gives 12 sweets at 8
// yen, which is 96 yen. Answer lines left empty are expected to be empty.
const std::vector<TextCase>& textCases() {
    static const std::vector<TextCase> cases = {
        // ---- mode 0: an amount per unit
        {"PerUnit1Harvest666", 0, {1, 6, 111}, 1,
         {"　111 ｍ2 の畑から66.6ｋｇのさつまいもがとれました｡ ", kPerSquareMetre, kSquareMetre,
          kDivisor + "66.6÷111＝", "考え方②　111 ｍ2 の111分割が 1 ｍ2 なので66.6ｋｇも111分割する", "",
          "66.6÷111＝0.6", "答え　0.6ｋｇ"},
         600, 0x00FFFFC0},
        {"PerUnit1HarvestWhole", 0, {1, 10, 150}, 1,
         {"　150 ｍ2 の畑から150ｋｇのさつまいもがとれました｡ ", kPerSquareMetre, kSquareMetre,
          kDivisor + "150÷150＝", "考え方②　150 ｍ2 の150分割が 1 ｍ2 なので150ｋｇも150分割する", "",
          "150÷150＝1", "答え　1ｋｇ"},
         1000, 0x00FFFFC0},
        {"PerUnit2Field", 0, {2, 15, 50}, 2,
         {"　75 ｍ2 の畑から50ｋｇのさつまいもがとれました｡ ", "　１ｋｇがとれる畑の広さを求めましょう。",
          kSquareMetre, kDivisor + "75÷50＝", "　　　　　　※問題を言いかえると「１ｋｇあたりの畑の広さを～」",
          "考え方②　50ｋｇの50分割が 1ｋｇなので75 ｍ2 も50分割する", "75÷50＝1.5", "答え　1.5 ｍ2 "},
         1500, 0x00FFFFC0},
        {"PerUnit2FieldTenths", 0, {2, 7, 133}, 2,
         {"　93.1 ｍ2 の畑から133ｋｇのさつまいもがとれました｡ ", "　１ｋｇがとれる畑の広さを求めましょう。",
          kSquareMetre, kDivisor + "93.1÷133＝", "　　　　　　※問題を言いかえると「１ｋｇあたりの畑の広さを～」",
          "考え方②　133ｋｇの133分割が 1ｋｇなので93.1 ｍ2 も133分割する", "93.1÷133＝0.7", "答え　0.7 ｍ2 "},
         700, 0x00FFFFC0},
        {"PerUnit3SweetPrice", 0, {3, 4, 12}, 3,
         {"　12個で96円のあめ玉があります｡ ", "　１個の値段を求めましょう。", "", kDivisor + "96÷12＝",
          "　　　　　　※問題を言いかえると「１個あたりの値段を～」", "考え方②　12個の12分割が 1個なので96円も12分割する",
          "96÷12＝8", "答え　8円"},
         8000, 0x00FFFFC0},
        {"PerUnit4SweetsPerYen", 0, {4, 4, 3}, 4,
         {"　3個で24円のあめ玉があります｡ ", "　１円あたりの個数を求めましょう。", "", kDivisor + "3÷24＝",
          "考え方②　24円の24分割が 1円なので3個も24分割する", "", "3÷24＝0.125", "答え　0.125個"},
         125, 0x00FFFFC0},
        {"PerUnit5ChocolatePrice", 0, {5, 6, 20}, 5,
         {"　１はこ400円のチョコレートを買いました。", "　はこの中には20個入っています。",
          "　チョコレート１個の値段はいくらでしょう。", kDivisor + "400÷20＝",
          "　　　　　　※問題を言いかえると「～１個あたりの値段は～」",
          "考え方②　20個の20分割が 1個なので400円も20分割する", "400÷20＝20", "答え　20円"},
         20000, 0x00FFFFC0},
        {"PerUnit6ChocolatesPerYen", 0, {6, 6, 5}, 6,
         {"　１はこ100円のチョコレートを買いました。", "　はこの中には5個入っています。",
          "　１円あたりのチョコレートの個数を求めましょう。", kDivisor + "5÷100＝",
          "考え方②　100円の100分割が 1円なので5個も100分割する", "", "5÷100＝0.05", "答え　0.05個"},
         50, 0x00FFFFC0},
        // ---- mode 1: which shop is dearer or cheaper
        {"Shop1DearerPerYen", 1, {1, 1}, 1,
         {"　Ａの店ではあめ玉を１円あたり0.1個、", "　Ｂの店ではあめ玉を１円あたり0.2個で売っています。", kDearer,
          kDearerHint, "", "", kAFewerDearer, ""},
         1000, 0x00FFE0FF},
        {"Shop2DearerPerYenSwapped", 1, {2, 2}, 2,
         {"　Ａの店ではあめ玉を１円あたり0.2個、", "　Ｂの店ではあめ玉を１円あたり0.05個で売っています。", kDearer,
          kDearerHint, "", "", kBFewerDearer, ""},
         2000, 0x00FFE0FF},
        {"Shop3DearerPerTenYen", 1, {3, 3}, 3,
         {"　Ａの店ではあめ玉を１０円あたり1個、", "　Ｂの店ではあめ玉を１０円あたり1.5個で売っています。",
          kDearer, kDearerHint, "", "", kAFewerDearer, ""},
         1000, 0x00FFE0FF},
        {"Shop4DearerPerTenYenSwapped", 1, {4, 4}, 4,
         {"　Ａの店ではあめ玉を１０円あたり1.5個、", "　Ｂの店ではあめ玉を１０円あたり0.5個で売っています。",
          kDearer, kDearerHint, "", "", kBFewerDearer, ""},
         2000, 0x00FFE0FF},
        {"Shop5CheaperPerYen", 1, {5, 2}, 5,
         {"　Ａの店ではあめ玉を１円あたり0.05個、", "　Ｂの店ではあめ玉を１円あたり0.2個で売っています。",
          kCheaper, kCheaperHint, "", "", kBMoreCheaper, ""},
         2000, 0x00FFE0FF},
        {"Shop6CheaperPerYenSwapped", 1, {6, 3}, 6,
         {"　Ａの店ではあめ玉を１円あたり0.15個、", "　Ｂの店ではあめ玉を１円あたり0.1個で売っています。",
          kCheaper, kCheaperHint, "", "", kAMoreCheaper, ""},
         1000, 0x00FFE0FF},
        {"Shop7CheaperPerTenYen", 1, {7, 4}, 7,
         {"　Ａの店ではあめ玉を１０円あたり0.5個、", "　Ｂの店ではあめ玉を１０円あたり1.5個で売っています。",
          kCheaper, kCheaperHint, "", "", kBMoreCheaper, ""},
         2000, 0x00FFE0FF},
        {"Shop8CheaperPerTenYenSwapped", 1, {8, 1}, 8,
         {"　Ａの店ではあめ玉を１０円あたり2個、", "　Ｂの店ではあめ玉を１０円あたり1個で売っています。",
          kCheaper, kCheaperHint, "", "", kAMoreCheaper, ""},
         1000, 0x00FFE0FF},
        {"Shop9DearerPerPiece", 1, {9, 1}, 9,
         {"　Ａの店ではあめ玉を１個あたり5円、", "　Ｂの店ではあめ玉を１個あたり10円で売っています。", kDearer,
          kPieceHint, "", "", "Ｂの店が高い", ""},
         2000, 0x00FFE0FF},
        {"Shop10DearerPerPiece", 1, {10, 2}, 10,
         {"　Ａの店ではあめ玉を１個あたり10円、", "　Ｂの店ではあめ玉を１個あたり20円で売っています。", kDearer,
          kPieceHint, "", "", "Ｂの店が高い", ""},
         2000, 0x00FFE0FF},
        {"Shop11DearerPerPieceSwapped", 1, {11, 3}, 11,
         {"　Ａの店ではあめ玉を１個あたり15円、", "　Ｂの店ではあめ玉を１個あたり10円で売っています。", kDearer,
          kPieceHint, "", "", "Ａの店が高い", ""},
         1000, 0x00FFE0FF},
        {"Shop12DearerPerPieceSwapped", 1, {12, 4}, 12,
         {"　Ａの店ではあめ玉を１個あたり15円、", "　Ｂの店ではあめ玉を１個あたり5円で売っています。", kDearer,
          kPieceHint, "", "", "Ａの店が高い", ""},
         1000, 0x00FFE0FF},
        // ---- mode 2: population density
        {"Density1Lowest", 2, {1, 10, 30}, 1,
         {"　Ａ町の面積は30 ｋｍ2 で人口は3000人です｡ ", kDensityAsked, kSquareKm, kDensityMeaning,
          kDensityFormula, "", "3000÷30＝100", "答え　100人"},
         100000, 0x00C0FFC0},
        {"Density2Highest", 2, {2, 50, 50}, 2,
         {"　Ａ町の面積は50 ｋｍ2 で人口は25000人です｡ ", kDensityAsked, kSquareKm, kDensityMeaning,
          kDensityFormula, "", "25000÷50＝500", "答え　500人"},
         500000, 0x00C0FFC0},
        {"Density3TownB", 2, {3, 300, 800}, 3,
         {"　Ａ町の人口密度は300人、Ｂ町の人口密度は800人です｡ ", kCrowdedAsked, kTownChoice, kCrowded0,
          kCrowded1, kCrowded2, "Ｂ町", ""},
         2000, 0x00C0FFC0},
        {"Density4TownA", 2, {4, 499, 500}, 4,
         {"　Ａ町の人口密度は500人、Ｂ町の人口密度は499人です｡ ", kCrowdedAsked, kTownChoice, kCrowded0,
          kCrowded1, kCrowded2, "Ａ町", ""},
         1000, 0x00C0FFC0},
    };
    return cases;
}

class PerUnitTexts : public testing::TestWithParam<TextCase> {};

TEST_P(PerUnitTexts, AllLinesAnswerAndColour) {
    kaptest::checkPadTexts(perUnitQuestion, GetParam());
}

// Each table row becomes its own test instance, so a failure names the row that broke.
INSTANTIATE_TEST_SUITE_P(PerUnit, PerUnitTexts, testing::ValuesIn(textCases()), kaptest::padCaseName);

TEST(PerUnitTexts, TableCoversEveryModeAndKind) {
    std::set<std::pair<int, int>> seen;
    for (const TextCase& c : textCases()) seen.insert({c.mode, c.kind});
    // Kinds run 1..6 in mode 0, 1..12 in mode 1 and 1..4 in mode 2. A new kind needs a table row
    // and a higher count here, and a missing row fails with its mode and kind named.
    const int kinds[3] = {6, 12, 4};
    for (int m = 0; m < 3; ++m)
        for (int k = 1; k <= kinds[m]; ++k)
            EXPECT_TRUE(seen.count({m, k})) << "mode " << m << " kind " << k;
}

// ---------------------------------------------------------------------------
// Exact decimals.

TEST(PerUnitExact, SweetsPerYenForEveryPrice) {
    // j is the price draw and yen the price of one sweet it selects. answer and milli are the
    // per-yen count for ten sweets.
    struct Price {
        int j, yen;
        const char* answer;
        long long milli;
    };
    // Every price gives an answer that ends within three decimals. 1/8 = 0.125 uses all three, and
    // 1/20 = 0.05 checks the zero padding done by parseMilli.
    const Price prices[] = {{1, 2, "0.5", 500}, {2, 4, "0.25", 250}, {3, 5, "0.2", 200},
                            {4, 8, "0.125", 125}, {5, 10, "0.1", 100}, {6, 20, "0.05", 50}};
    // Kinds 4 and 6 both ask for sweets per yen, so both must print the same exact decimal for
    // each price.
    for (int kind : {4, 6}) {
        for (const Price& p : prices) {
            SCOPED_TRACE("kind " + std::to_string(kind) + " price " + std::to_string(p.yen));
            // The count is fixed at 10, so the cost is ten times the price. Price 8 gives
            // "10÷80＝0.125" and 125 thousandths.
            ScriptedRandom rng = script({kind, p.j, 10});
            Question q = perUnitQuestion(rng, 0);
            const std::string y = std::to_string(10 * p.yen);
            EXPECT_EQ(q.text("Text3"), "10÷" + y + "＝" + p.answer);
            EXPECT_EQ(q.text("Text9"), std::string("答え　") + p.answer + "個");
            EXPECT_EQ(q.expectedMilli, p.milli);
        }
    }
}

// Every harvest and field of kinds 1 and 2: the amount r/10 × A is written
// exactly (66.6, never 66.60001), and the division in the explanation holds.
TEST(PerUnitExact, EveryHarvestAndFieldIsWrittenExactly) {
    // Covers the full ranges of the two draws, 5..15 and 50..150 as listed in rangeCases: 2×11×101
    // = 2222 questions.
    for (int kind : {1, 2}) {
        for (int r = 5; r <= 15; ++r) {
            for (int a = 50; a <= 150; ++a) {
                ScriptedRandom rng = script({kind, r, a});
                Question q = perUnitQuestion(rng, 0);
                std::string x, y, z;
                ASSERT_TRUE(splitDivision(q.text("Text3"), x, y, z)) << q.text("Text3");
                const auto part = parseMilli(x);
                ASSERT_TRUE(part.has_value()) << q.text("Text3");
                // 100·r·a thousandths equals r/10 × a. For r 6 and a 111 this is 66600, that is
                // 66.6; an unrounded float product such as 66.60001 would fail parseMilli's
                // three-decimal limit.
                EXPECT_EQ(*part, 100LL * r * a) << q.text("Text3");
                EXPECT_EQ(y, std::to_string(a));
                // The harvest divided by the area is r/10 exactly, for both kinds.
                EXPECT_EQ(parseMilli(z), 100LL * r) << q.text("Text3");
                EXPECT_EQ(q.expectedMilli, 100LL * r);
                // Kind 1 answers in kilograms per square metre. Kind 2 answers with an area per
                // kilogram.
                const std::string unit = kind == 1 ? "ｋｇ" : " ｍ2 ";
                // In kind 1, the area y is the divisor and appears first in the story line. In
                // kind 2, the field is the dividend x and the harvest y is the divisor, yet the
                // field still comes first in the line.
                EXPECT_EQ(q.text("Label3").find("　" + (kind == 1 ? y + " ｍ2 の畑から" + x
                                                                 : x + " ｍ2 の畑から" + y)),
                          0u)
                    << q.text("Label3");
                EXPECT_EQ(q.text("Text9"), "答え　" + z + unit);
            }
        }
    }
}

// Kind 1 is per yen, kind 3 per ten yen and kind 9 per piece, and j picks one of four value pairs.
// In every row of this table, shop Ａ gets the smaller value of its pair.
TEST(PerUnitExact, AllFourValuePairsOfEveryShopShape) {
    struct Pair {
        int kind, j;
        const char* a;
        const char* b;
    };
    const Pair pairs[] = {
        {1, 1, "１円あたり0.1個、", "１円あたり0.2個で"},    {1, 2, "１円あたり0.05個、", "１円あたり0.2個で"},
        {1, 3, "１円あたり0.1個、", "１円あたり0.15個で"},   {1, 4, "１円あたり0.05個、", "１円あたり0.15個で"},
        {3, 1, "１０円あたり1個、", "１０円あたり2個で"},    {3, 2, "１０円あたり0.5個、", "１０円あたり2個で"},
        {3, 3, "１０円あたり1個、", "１０円あたり1.5個で"},  {3, 4, "１０円あたり0.5個、", "１０円あたり1.5個で"},
        {9, 1, "１個あたり5円、", "１個あたり10円で"},       {9, 2, "１個あたり10円、", "１個あたり20円で"},
        {9, 3, "１個あたり10円、", "１個あたり15円で"},      {9, 4, "１個あたり5円、", "１個あたり15円で"},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE("kind " + std::to_string(p.kind) + " pair " + std::to_string(p.j));
        ScriptedRandom rng = script({p.kind, p.j});
        Question q = perUnitQuestion(rng, 1);
        EXPECT_EQ(q.text("Label3"), std::string("　Ａの店ではあめ玉を") + p.a);
        EXPECT_EQ(q.text("Label6"), std::string("　Ｂの店ではあめ玉を") + p.b + "売っています。");
    }
}

// ---------------------------------------------------------------------------
// Ranges, in the order drawn.

const std::vector<RangeCase>& rangeCases() {
    // Each row gives the mode, the kind, the number of kinds in that mode, and then the inclusive
    // range of each draw after the kind, in draw order. Mode 1 has a single pair draw, 1..4.
    static const std::vector<RangeCase> cases = {
        {0, 1, 6, {{5, 15}, {50, 150}}}, {0, 2, 6, {{5, 15}, {50, 150}}}, {0, 3, 6, {{1, 6}, {3, 20}}},
        {0, 4, 6, {{1, 6}, {3, 20}}},    {0, 5, 6, {{1, 6}, {3, 20}}},    {0, 6, 6, {{1, 6}, {3, 20}}},
        {1, 1, 12, {{1, 4}}},            {1, 4, 12, {{1, 4}}},            {1, 8, 12, {{1, 4}}},
        {1, 12, 12, {{1, 4}}},           {2, 1, 4, {{10, 50}, {30, 50}}}, {2, 2, 4, {{10, 50}, {30, 50}}},
        {2, 3, 4, {{300, 499}, {500, 800}}}, {2, 4, 4, {{300, 499}, {500, 800}}},
    };
    return cases;
}

TEST(PerUnitRanges, BothEndsAcceptedAndNothingBeyond) { kaptest::checkDrawRanges(perUnitQuestion, rangeCases()); }

// Modes -1, 3 and 99 lie outside 0..2.
TEST(PerUnitRanges, UnknownModeGivesEmptyQuestionWithoutDrawing) { kaptest::checkUnknownModes(perUnitQuestion, {-1, 3, 99}); }

// ---------------------------------------------------------------------------
// Many real draws.

TEST(PerUnitRandom, AnswersAgreeWithExplanationAndFitThePad) {
    // A fixed seed makes the same 15000 draws on every run, so a failure can be reproduced.
    RealRandom rng(20240613u);
    const int kindCount[3] = {6, 12, 4};
    for (int mode = 0; mode < 3; ++mode) {
        std::set<int> kinds;
        // 5000 draws per mode are expected to reach every kind; the check after the loop requires
        // that.
        for (int i = 0; i < 5000; ++i) {
            Question q = perUnitQuestion(rng, mode);
            kinds.insert(q.kind);
            ASSERT_EQ(q.texts.size(), 8u);
            for (const char* line : kPadLines) ASSERT_EQ(q.texts.count(line), 1u) << line;
            const long long milli = q.expectedMilli;
            EXPECT_GT(milli, 0);
            EXPECT_LT(milli, 10000000);
            // Shop questions and town comparisons (mode 2, kinds 3 and 4) answer 1 or 2, stored as
            // 1000 or 2000, and print no division to parse.
            const bool choice = mode == 1 || (mode == 2 && q.kind >= 3);
            if (choice) {
                EXPECT_TRUE(milli == 1000 || milli == 2000) << milli;
                continue;
            }
            std::string x, y, z;
            ASSERT_TRUE(splitDivision(q.text("Text3"), x, y, z)) << q.text("Text3");
            const auto dividend = parseMilli(x), divisor = parseMilli(y);
            ASSERT_TRUE(dividend && divisor) << q.text("Text3");
            EXPECT_EQ(parseMilli(z), milli) << q.text("Text3");
            // dividend = answer × divisor, all in thousandths
            EXPECT_EQ(*dividend * 1000, milli * *divisor) << q.text("Text3");
            // The answer line must start with the answer prefix followed by the very number the
            // division printed.
            EXPECT_EQ(q.text("Text9").rfind("答え　" + z, 0), 0u) << q.text("Text9");
        }
        EXPECT_EQ(int(kinds.size()), kindCount[mode]) << "mode " << mode;
    }
}

TEST(PerUnitRandom, ShopAnswerNamesTheRightShop) {
    RealRandom rng(31u);
    // Keys are 0 for per yen, 1 for per ten yen and 2 for per piece. Each value is the set of
    // value pairs seen for that shape.
    std::map<int, std::set<std::string>> pairsByShape; // per yen, per ten yen, per piece
    for (int i = 0; i < 6000; ++i) {
        Question q = perUnitQuestion(rng, 1);
        const int k = q.kind;
        const bool perPiece = k >= 9;
        // Among kinds 1..8, those with (k−1)%4 of 2 or 3 quote per ten yen: kinds 3, 4, 7 and 8.
        // Kind 7 gives 6%4 = 2.
        const bool perTen = !perPiece && (k - 1) % 4 >= 2;
        const std::string per = perPiece ? "１個あたり" : (perTen ? "１０円あたり" : "１円あたり");
        const std::string unit = perPiece ? "円" : "個";
        const auto x = parseMilli(between(q.text("Label3"), per, unit));
        const auto y = parseMilli(between(q.text("Label6"), per, unit));
        ASSERT_TRUE(x && y) << q.text("Label3") << q.text("Label6");
        ASSERT_NE(*x, *y);
        int dearer = 0;
        // Per piece, the higher price is the dearer one. Otherwise, the shop giving fewer sweets
        // for the same money is dearer.
        if (perPiece) dearer = *x > *y ? 1 : 2;
        else dearer = *x < *y ? 1 : 2; // fewer sweets for the same money
        // Kinds 5..8 ask for the cheaper shop, so the answer is the other one: 3−1 = 2 and 3−2 =
        // 1.
        const bool cheaperAsked = k >= 5 && k <= 8;
        const int shop = cheaperAsked ? 3 - dearer : dearer;
        EXPECT_EQ(q.expectedMilli, 1000LL * shop) << "kind " << k;
        EXPECT_EQ(q.text("Text3").rfind(shop == 1 ? "Ａ" : "Ｂ", 0), 0u) << q.text("Text3");
        const long long lo = std::min(*x, *y), hi = std::max(*x, *y);
        // The pair is stored low/high, so a swapped kind folds into the same entry as its
        // unswapped shape.
        pairsByShape[perPiece ? 2 : (perTen ? 1 : 0)].insert(std::to_string(lo) + "/" + std::to_string(hi));
    }
    // Each shape must show exactly four distinct pairs, one for each value of the pair draw.
    for (const auto& [shape, pairs] : pairsByShape) EXPECT_EQ(pairs.size(), 4u) << "shape " << shape;
    EXPECT_EQ(pairsByShape.size(), 3u);
}

TEST(PerUnitRandom, MoreCrowdedTownIsTheAnswer) {
    RealRandom rng(7u);
    for (int i = 0; i < 3000; ++i) {
        Question q = perUnitQuestion(rng, 2);
        // Kinds 1 and 2 compute a density and are checked in the test above. Only kinds 3 and 4
        // compare two towns.
        if (q.kind <= 2) continue;
        const auto a = parseMilli(between(q.text("Label3"), "Ａ町の人口密度は", "人"));
        const auto b = parseMilli(between(q.text("Label3"), "Ｂ町の人口密度は", "人"));
        ASSERT_TRUE(a && b) << q.text("Label3");
        // The two densities come from the draws 300..499 and 500..800, so they are never equal and
        // the comparison always has one winner.
        EXPECT_EQ(q.expectedMilli, *a > *b ? 1000 : 2000) << q.text("Label3");
        EXPECT_EQ(q.text("Text3"), *a > *b ? "Ａ町" : "Ｂ町");
    }
}

} // namespace
