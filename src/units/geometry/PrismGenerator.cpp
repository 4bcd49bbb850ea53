/*
 * Builds prisms-and-cylinders questions from two fixed card tables. prismQuestion sends mode 0 to
 * names and mode 1 to counting, and each draws a card by kind and writes its question line and
 * control edits. A names answer is not stored in the question: it is looked up later by kind
 * through prismNameAnswer. prismPanel supplies the dark backdrop for pictures that are shown at
 * once.
 */
#include "units/geometry/PrismGenerator.h"

#include <string>

namespace kap {

namespace {

constexpr Colour kUncoverColour = 0x0080FF80;
constexpr Colour kCountBox = 0x00FFC0FF;

const char* const kNameSolid = "次の立体の名前を答えなさい。";
const char* const kNamePart = "色のついた部分の名前を答えなさい。";

struct Card {
    const char* picture;
    const char* question;
    const char* answer;
};

// Names mode, kinds 1..20.
const Card kNames[20] = {
    {"三角柱１.gif", kNameSolid, "三角柱"},
    {"三角柱２.gif", kNameSolid, "三角柱"},
    {"四角柱１.gif", kNameSolid, "四角柱"},
    {"四角柱２.gif", kNameSolid, "四角柱"},
    {"円柱１.gif", kNameSolid, "円柱"},
    {"円柱２.gif", kNameSolid, "円柱"},
    {"三角柱１底面.gif", kNamePart, "底面"},
    {"四角柱１底面.gif", kNamePart, "底面"},
    {"円柱１底面.gif", kNamePart, "底面"},
    {"三角柱１側面.gif", kNamePart, "側面"},
    {"四角柱１側面.gif", kNamePart, "側面"},
    {"三角柱１頂点.gif", kNamePart, "頂点"},
    {"四角柱１頂点.gif", kNamePart, "頂点"},
    {"三角柱１辺.gif", kNamePart, "辺"},
    {"四角柱１辺.gif", kNamePart, "辺"},
    {"三角柱１高さ.gif", kNamePart, "高さ"},
    {"円柱１高さ.gif", kNamePart, "高さ"},
    {"三角柱１底面.gif", "三角柱の底面の形を答えなさい。", "三角形"},
    {"四角柱１底面.gif", "四角柱の底面の形を答えなさい。", "四角形"},
    {"円柱１底面.gif", "円柱の底面の形を答えなさい。", "円"},
};

// Counting mode, kinds 1..12.
const Card kCounts[12] = {
    {"三角柱１.gif", "三角柱の底面の数を答えなさい。", "2"},
    {"四角柱１.gif", "四角柱の底面の数を答えなさい。", "2"},
    {"円柱１.gif", "円柱の底面の数を答えなさい。", "2"},
    {"三角柱１.gif", "三角柱の側面の数を答えなさい。", "3"},
    {"四角柱１.gif", "四角柱の側面の数を答えなさい。", "4"},
    {"円柱１.gif", "円柱の側面の数を答えなさい。", "1"},
    {"三角柱１.gif", "三角柱の辺の数を答えなさい。", "9"},
    {"四角柱１.gif", "四角柱の辺の数を答えなさい。", "12"},
    {"円柱１.gif", "円柱の辺の数を答えなさい。", "0"},
    {"三角柱１.gif", "三角柱の頂点の数を答えなさい。", "6"},
    {"四角柱１.gif", "四角柱の頂点の数を答えなさい。", "8"},
    {"円柱１.gif", "円柱の頂点の数を答えなさい。", "0"},
};

void names(RandomSource& rng, Question& q) {
    const int g = rng.draw(1, 20);
    q.kind = g;
    const Card& card = kNames[g - 1];
    // Kinds 18 to 20 ask for the shape of the base, so their picture starts hidden and without the
    // panel. uncoverPrismAnswer shows it together with the answer.
    const bool shownAtOnce = g <= 17;
    q.texts["Label3"] = card.question;
    q.edit("Command10").hide();
    q.edit("Label4").hide();
    q.edit("Command3").setText("答えを見る").backColour(kUncoverColour).show();
    q.edit("Image3").setPicture(card.picture).show(shownAtOnce);
    if (shownAtOnce) q.figure = prismPanel();
}

void counting(RandomSource& rng, Question& q) {
    const int g = rng.draw(1, 12);
    q.kind = g;
    const Card& card = kCounts[g - 1];
    q.texts["Label3"] = card.question;
    // Every counting answer is a plain digit string, so stoi succeeds; for example "12" becomes
    // 12000 thousandths.
    q.expectedMilli = 1000LL * std::stoi(card.answer);
    q.answerBox = kCountBox;
    q.edit("Command3").setText("答えを見る").backColour(kUncoverColour).hide();
    q.edit("Image3").setPicture(card.picture).hide();
    // The picture stays hidden during the question, and only the hint brings it up.
    q.hintEdit("Image3").show();
}

} // namespace

Figure prismPanel() {
    Figure f;
    // it ends where the answer panel begins (4800 twips down), so neither covers the other
    f.fill(2400, 2500, 33080, 16200, 0x00606060);
    return f;
}

// Kinds outside 1..20 give an empty string instead of indexing the table.
std::string prismNameAnswer(int kind) { return kind >= 1 && kind <= 20 ? kNames[kind - 1].answer : ""; }

Question prismQuestion(RandomSource& rng, int mode) {
    Question q;
    switch (mode) {
    case 0: names(rng, q); break;
    case 1: counting(rng, q); break;
    // Any other mode returns q as it was default-constructed.
    default: break;
    }
    return q;
}

} // namespace kap
