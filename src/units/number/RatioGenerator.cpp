/*
 * Generates the five ratio question modes and the cell rules they are checked with. ratioQuestion
 * hides every label and arrow an earlier question may have shown, then passes the question to one
 * mode builder. That builder draws its numbers, writes texts through the small helpers, sets the
 * expected cells and records "t", "a", "b", "k" and "asked". ratioCells later reads "asked" and
 * the expected cells back, so both sides share one cell layout: 0 : 1 = 2 : 3 for the ratio row
 * and 4 for the applied answer.
 */
#include "units/number/RatioGenerator.h"

#include <string>

#include "core/NumberText.h"

namespace kap {

namespace {

// Indexed by a draw of 1..54 minus one. Every pair is coprime, which lets reduce name k as the
// greatest common divisor.
const RatioPair kPairs[] = {
    {1, 2}, {2, 1}, {1, 3}, {3, 1}, {1, 4}, {4, 1}, {1, 5}, {5, 1}, {1, 6}, {6, 1},
    {1, 7}, {7, 1}, {1, 8}, {8, 1}, {1, 9}, {9, 1}, {2, 3}, {3, 2}, {2, 5}, {5, 2},
    {2, 7}, {7, 2}, {2, 9}, {9, 2}, {3, 4}, {4, 3}, {3, 5}, {5, 3}, {3, 7}, {7, 3},
    {3, 8}, {8, 3}, {4, 5}, {5, 4}, {4, 7}, {7, 4}, {4, 9}, {9, 4}, {5, 6}, {6, 5},
    {5, 7}, {7, 5}, {5, 8}, {8, 5}, {5, 9}, {9, 5}, {6, 7}, {7, 6}, {7, 8}, {8, 7},
    {7, 9}, {9, 7}, {8, 9}, {9, 8},
};

constexpr Colour kBackdrop = 0x00606060;
constexpr Colour kHintPanel = 0x00707040;

std::string cell(int i) { return "Command4(" + std::to_string(i) + ")"; }
std::string arrow(int i) { return "Line1(" + std::to_string(i) + ")"; }
std::string n(int v) { return numText(v); }

void cells(Question& q, int c0, int c1, int c2, int c3, int c4) { q.expectedCells = {c0, c1, c2, c3, c4}; }

void hints(Question& q, std::string h0, std::string h1, std::string h2, std::string h3) {
    q.texts["Label5(0)"] = std::move(h0);
    q.texts["Label5(1)"] = std::move(h1);
    q.texts["Label5(2)"] = std::move(h2);
    q.texts["Label5(3)"] = std::move(h3);
}

void lines(Question& q, std::string l0, std::string l1, std::string l2) {
    q.texts["Label4(0)"] = std::move(l0);
    q.texts["Label4(1)"] = std::move(l1);
    q.texts["Label4(2)"] = std::move(l2);
}

// The arrows, the multiplier labels and the ratio row of a hint.
void arrowHint(Question& q, bool askedOnRight) {
    for (int i : ratioArrows(askedOnRight)) q.hintEdit(arrow(i)).show();
    q.hintEdit("Label2(3)").show();
    q.hintEdit("Label2(4)").show();
    q.hintEdit("Label5(0)").hide();
    q.hintEdit("Label5(1)").hide();
}

// mode 0: a ratio as stated
void basic(RandomSource& rng, Question& q) {
    const int t = rng.draw(1, 4);
    int a = 0, b = 0;
    switch (t) {
    case 1:
    case 2:
        a = 10 * rng.draw(1, 9);
        b = 10 * rng.draw(1, 9);
        break;
    case 3:
        a = rng.draw(55, 75);
        b = rng.draw(35, 45);
        break;
    default:
        a = rng.draw(2, 10);
        b = rng.draw(11, 20);
        break;
    }
    q.kind = t;
    switch (t) {
    case 1:
        lines(q, "　さとう" + n(a) + "ｇと塩" + n(b) + "ｇの重さの割合を", "　比を使って表しましょう。",
              "　　※比を簡単にしないで答えましょう。");
        break;
    case 2:
        lines(q, "　赤いテープ" + n(a) + "ｃｍと青いテープ" + n(b) + "ｃｍの長さの割合を", "　比を使って表しましょう。",
              "　　※比を簡単にしないで答えましょう。");
        break;
    case 3:
        lines(q, "　お父さんの体重" + n(a) + "ｋｇとあやさんの体重" + n(b) + "ｋｇの",
              "　重さの割合を、比を使って表しましょう。", "　　※比を簡単にしないで答えましょう。");
        break;
    default:
        lines(q, "　たて" + n(a) + "ｃｍ、横" + n(b) + "ｃｍの長方形があります。",
              "　この長方形のたてと横の比はいくらでしょう。", "　　※比を簡単にしないで答えなさい。");
        break;
    }
    hints(q, "２つの量の大きさの割合を、２つの数ａ、ｂを使って、", "　ａ：ｂ　（ａ対ｂと読む）　と表すとき、",
          "「ａとｂの比」といいます。", "");
    cells(q, a, b, -1, -1, -1);
    // k is 0 and asked is -1 because nothing is scaled or asked; the expected terms are a and b
    // exactly as drawn, not reduced.
    q.values = {{"t", t}, {"a", a}, {"b", b}, {"k", 0}, {"asked", -1}};
}

// mode 1: an equal ratio with one term asked
void equal(RandomSource& rng, Question& q) {
    const int a = rng.draw(2, 9), b = rng.draw(2, 9), k = rng.draw(2, 9);
    const int t = rng.draw(1, 8);
    q.kind = t;
    // For t 1..4 the small ratio a : b is on the left, and for t 5..8 the scaled one is. Worked: a
    // = 3, b = 4, k = 5, t = 2 gives cells 3, 4, 15, 20, and cell 2 (15) is asked.
    const bool smallLeft = t <= 4; // A : B on the left
    const int c0 = smallLeft ? a : a * k, c1 = smallLeft ? b : b * k;
    const int c2 = smallLeft ? a * k : a, c3 = smallLeft ? b * k : b;
    // Indexed by t 1..8, with slot 0 unused. t 1..4 ask cells 3, 2, 1, 0, and t 5..8 repeat that
    // order, so every cell is asked on both layouts.
    static const int kAsked[9] = {0, 3, 2, 1, 0, 3, 2, 1, 0};
    const int asked = kAsked[t];
    // ×k from the small ratio to the large one, ÷k the other way
    const bool times = t == 1 || t == 2 || t == 7 || t == 8;
    const std::string mult = (times ? "×" : "÷") + n(k);
    lines(q, "", "　次の比の式を完成させましょう。", "");
    hints(q, "", "", "　両方の数に同じ数をかけたり、わったりしても", "　同じ比であるといえる。");
    q.texts["Label2(3)"] = mult;
    q.texts["Label2(4)"] = mult;
    cells(q, c0, c1, c2, c3, -1);
    for (const char* l : {"Label2(0)", "Label2(1)", "Label2(2)"}) q.edit(l).show();
    // Cells 2 and 3 form the right side, so asked ≥ 2 picks the arrowheads into them.
    arrowHint(q, asked >= 2);
    q.values = {{"t", t}, {"a", a}, {"b", b}, {"k", k}, {"asked", asked}};
}

// modes 2 and 3: reduce a ratio
void reduce(RandomSource& rng, Question& q, bool lengths) {
    // Because the pairs are coprime, the shown terms p.a·k : p.b·k have greatest common divisor
    // exactly k, which matches the hint. For example, the pair 2 : 3 with k = 4 shows 8 : 12 and
    // expects 2 and 3.
    const RatioPair p = kPairs[rng.draw(1, 54) - 1];
    const int k = lengths ? rng.draw(5, 10) : rng.draw(2, 10);
    if (lengths)
        lines(q, "　緑色のテープ" + n(p.a * k) + "ｃｍと黄色のテープ" + n(p.b * k) + "ｃｍの長さの割合を",
              "　もっとも簡単な比を使って表しましょう。", "　");
    else
        lines(q, "　次の比を簡単にしましょう。", "　　" + n(p.a * k) + "：" + n(p.b * k), "");
    hints(q, "", "　２つの数字の最大公約数でわる。", "　この問題の場合、最大公約数は " + n(k), "");
    cells(q, p.a, p.b, -1, -1, -1);
    q.values = {{"t", 0}, {"a", p.a}, {"b", p.b}, {"k", k}, {"asked", -1}};
}

// mode 4: stories of money and paint
void applied(RandomSource& rng, Question& q) {
    const RatioPair p = kPairs[rng.draw(1, 54) - 1];
    const int a = p.a, b = p.b, s = a + b;
    const int k = 10 * rng.draw(2, 9);
    const int t = rng.draw(1, 8);
    q.kind = t;
    // Types 1, 2, 5 and 6 are money stories and the rest are paint stories; the unit in the answer
    // frame follows the same split.
    const bool money = t == 1 || t == 2 || t == 5 || t == 6;
    const std::string opening = money ? "　さち子さんとみのるさんの持っているお金の比は" + n(a) + "：" + n(b) + "で"
                                      : "　かべにぬるためのペンキを青と白のペンキを" + n(a) + "：" + n(b) + "の比に";
    q.texts["Label3"] = money ? "答え　　　円" : "答え　　　ｇ";
    std::string l1, l2, h2;
    // the diagram cells 0 : 1 = 2 : 3, the "？" cell and the answer
    int d0 = a, d1 = b, d2 = 0, d3 = 0, unknown = 3, answer = 0;
    switch (t) {
    case 1:
        l1 = "　さち子さんは" + n(a * k) + "円持っています。";
        l2 = "　みのるさんは何円持っているでしょう。";
        h2 = "　さち子：みのる を考える";
        d2 = a * k, answer = b * k;
        break;
    case 2:
        l1 = "　みのるさんは" + n(b * k) + "円持っています。";
        l2 = "　さち子さんは何円持っているでしょう。";
        h2 = "　さち子：みのる を考える";
        d3 = b * k, unknown = 2, answer = a * k;
        break;
    case 3:
        l1 = "　混ぜてつくろうと思います。青のペンキを" + n(a * k) + "ｇ使用した場合、";
        l2 = "　白のペンキを何ｇ使用することになりますか。";
        h2 = "　青のペンキ：白のペンキ を考える";
        d2 = a * k, answer = b * k;
        break;
    case 4:
        l1 = "　混ぜてつくろうと思います。白のペンキを" + n(b * k) + "ｇ使用した場合、";
        l2 = "　青のペンキを何ｇ使用することになりますか。";
        h2 = "　青のペンキ：白のペンキ を考える";
        d3 = b * k, unknown = 2, answer = a * k;
        break;
    case 5:
        l1 = "　２人のお金をあわせると" + n(s * k) + "円になります。";
        l2 = "　みのるさんは何円持っているでしょう。";
        h2 = "　合計(" + n(a) + "＋" + n(b) + ")：みのる(" + n(b) + ") を考える";
        d0 = s, d1 = b, d2 = s * k, answer = b * k;
        break;
    case 6:
        l1 = "　２人のお金をあわせると" + n(s * k) + "円になります。";
        l2 = "　さち子さんは何円持っているでしょう。";
        h2 = "　合計(" + n(a) + "＋" + n(b) + ")：さち子(" + n(a) + ") を考える";
        d0 = s, d1 = a, d2 = s * k, answer = a * k;
        break;
    case 7:
        l1 = "　混ぜてつくろうと思います。あわせて" + n(s * k) + "ｇのペンキをつくるとき、";
        l2 = "　白のペンキは何ｇ必要でしょう。";
        h2 = "　合計(" + n(a) + "＋" + n(b) + ")：白(" + n(b) + ") を考える";
        d0 = s, d1 = b, d2 = s * k, answer = b * k;
        break;
    default:
        l1 = "　混ぜてつくろうと思います。あわせて" + n(s * k) + "ｇのペンキをつくるとき、";
        l2 = "　青のペンキは何ｇ必要でしょう。";
        h2 = "　合計(" + n(a) + "＋" + n(b) + ")：青(" + n(a) + ") を考える";
        d0 = s, d1 = a, d2 = s * k, answer = a * k;
        break;
    }
    // The unknown diagram cell also receives the answer, so the hint's row is complete. Cell 4
    // holds the same answer as the one cell the learner types.
    if (unknown == 2) d2 = answer;
    else d3 = answer;
    lines(q, opening, l1, l2);
    hints(q, "", "", h2, "　");
    q.texts["Label2(3)"] = "×" + n(k);
    q.texts["Label2(4)"] = "×" + n(k);
    cells(q, d0, d1, d2, d3, answer);
    q.edit("Label3").show();
    // the hint lays the ratio row of the story over a panel
    arrowHint(q, true);
    // The unknown is always cell 2 or 3, so the hint above uses the right-side arrowheads. The
    // four diagram cells show only in the hint.
    for (int i = 0; i < 4; ++i) q.hintEdit(cell(i)).show();
    for (const char* l : {"Label2(0)", "Label2(1)", "Label2(2)"}) q.hintEdit(l).show();
    q.hintFigure.fill(1760, 4000, 29050, 15000, kHintPanel);
    q.values = {{"t", t}, {"a", a}, {"b", b}, {"k", k}, {"asked", unknown}};
}

} // namespace

std::span<const RatioPair> ratioPairs() { return kPairs; }

std::vector<int> ratioArrows(bool askedOnRight) {
    std::vector<int> v = {0, 1, 2, 3, 4, 5, 6, 7};
    for (int i : askedOnRight ? std::vector<int>{8, 9, 10, 11} : std::vector<int>{12, 13, 14, 15}) v.push_back(i);
    return v;
}

Question ratioQuestion(RandomSource& rng, int mode) {
    Question q;
    // An out-of-range mode returns an empty question before any random draw.
    if (mode < 0 || mode >= kRatioModes) return q;
    // what an earlier question or hint showed goes away
    for (const char* l : {"Label2(0)", "Label2(1)", "Label2(2)", "Label2(3)", "Label2(4)", "Label3"}) q.edit(l).hide();
    for (int i = 0; i < 16; ++i) q.edit(arrow(i)).hide();
    switch (mode) {
    case 0: basic(rng, q); break;
    case 1: equal(rng, q); break;
    case 2: reduce(rng, q, false); break;
    case 3: reduce(rng, q, true); break;
    default: applied(rng, q); break;
    }
    // Mode 1 shows its three signs inside equal, and mode 4 shows them only in the hint, so only
    // these modes show the colon here.
    if (mode == 0 || mode == 2 || mode == 3) q.edit("Label2(0)").show();
    q.figure.fill(1760, 4000, 29050, 16000, kBackdrop);
    return q;
}

std::vector<CellSpec> ratioCells(const Question& q, int mode) {
    std::vector<CellSpec> rules;
    auto at = [&](int i) { return size_t(i) < q.expectedCells.size() ? q.expectedCells[size_t(i)] : kCellEmpty; };
    const int asked = q.value("asked", -1);
    for (int i = 0; i < kRatioCells; ++i) {
        CellSpec c = CellSpec::expect(at(i));
        switch (mode) {
        case 1:
            // In mode 1, cell 4 is out of play and the three cells other than the asked one are
            // given, so only the asked cell is typed.
            if (i == kRatioAnswerCell) c.noPart().hidden().painted(CellPaint::Never);
            else if (i != asked) c.asGiven();
            break;
        case 4:
            if (i == kRatioAnswerCell) {
                // In mode 4, only cell 4 is typed and checked, and it takes the checked colour
                // once it holds a value.
                c.painted(CellPaint::WhenFilled);
            } else {
                // the diagram the hint shows: only to look at
                c.asGiven().noPart().fixed().hidden().painted(CellPaint::Never);
                if (i == asked) c.labelled("？");
            }
            break;
        default: // modes 0, 2, 3: the ratio in cells 0 and 1
            // Modes 0, 2 and 3 leave only cells 0 and 1 to type; any other mode number also lands
            // here.
            if (i >= 2) c.noPart().hidden().painted(CellPaint::Never);
            break;
        }
        rules.push_back(c);
    }
    return rules;
}

} // namespace kap
