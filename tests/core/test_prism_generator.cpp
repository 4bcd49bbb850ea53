/*
 * Checks the prism generator by scripting a single kind draw. Mode 0 shows a solid or a coloured
 * part and asks its name; mode 1 asks a count whose answer is typed. Each Card holds the kind, the
 * picture file expected on Image3, the question line and the answer. Names cards are checked for
 * the edits that set up the uncover button. Count cards keep the picture hidden until the hint
 * edits show it. Other tests reject kinds outside each mode's range and check that the 32 kinds
 * use 17 distinct picture files.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/Random.h"
#include "units/geometry/PrismGenerator.h"

using kap::ControlEdit;
using kap::prismQuestion;
using kap::Question;
using kap::ScriptedRandom;

namespace {

// Returns the first edit with that name, or nullptr when none has it.
const ControlEdit* findEdit(const kap::ControlEdits& edits, const std::string& name) {
    for (const ControlEdit& e : edits)
        if (e.name == name) return &e;
    return nullptr;
}

struct Card {
    int kind;
    std::string picture;
    std::string question;
    std::string answer;
};

// Lets gtest print a failing parameter as its kind instead of dumping the Card's bytes.
void PrintTo(const Card& c, std::ostream* os) { *os << "kind " << c.kind; }

const std::string kSolid = "次の立体の名前を答えなさい。";
const std::string kPart = "色のついた部分の名前を答えなさい。";

// Kinds 1..20 of mode 0. Kinds 18..20 reuse the base pictures of kinds 7..9 but ask for the shape
// of the base.
const std::vector<Card> kNameCards = {
    {1, "三角柱１.gif", kSolid, "三角柱"},
    {2, "三角柱２.gif", kSolid, "三角柱"},
    {3, "四角柱１.gif", kSolid, "四角柱"},
    {4, "四角柱２.gif", kSolid, "四角柱"},
    {5, "円柱１.gif", kSolid, "円柱"},
    {6, "円柱２.gif", kSolid, "円柱"},
    {7, "三角柱１底面.gif", kPart, "底面"},
    {8, "四角柱１底面.gif", kPart, "底面"},
    {9, "円柱１底面.gif", kPart, "底面"},
    {10, "三角柱１側面.gif", kPart, "側面"},
    {11, "四角柱１側面.gif", kPart, "側面"},
    {12, "三角柱１頂点.gif", kPart, "頂点"},
    {13, "四角柱１頂点.gif", kPart, "頂点"},
    {14, "三角柱１辺.gif", kPart, "辺"},
    {15, "四角柱１辺.gif", kPart, "辺"},
    {16, "三角柱１高さ.gif", kPart, "高さ"},
    {17, "円柱１高さ.gif", kPart, "高さ"},
    {18, "三角柱１底面.gif", "三角柱の底面の形を答えなさい。", "三角形"},
    {19, "四角柱１底面.gif", "四角柱の底面の形を答えなさい。", "四角形"},
    {20, "円柱１底面.gif", "円柱の底面の形を答えなさい。", "円"},
};

// Kinds 1..12 of mode 1. Each answer is read with stoi and compared in thousandths, so "12" must
// give 12000.
const std::vector<Card> kCountCards = {
    {1, "三角柱１.gif", "三角柱の底面の数を答えなさい。", "2"},
    {2, "四角柱１.gif", "四角柱の底面の数を答えなさい。", "2"},
    {3, "円柱１.gif", "円柱の底面の数を答えなさい。", "2"},
    {4, "三角柱１.gif", "三角柱の側面の数を答えなさい。", "3"},
    {5, "四角柱１.gif", "四角柱の側面の数を答えなさい。", "4"},
    {6, "円柱１.gif", "円柱の側面の数を答えなさい。", "1"},
    {7, "三角柱１.gif", "三角柱の辺の数を答えなさい。", "9"},
    {8, "四角柱１.gif", "四角柱の辺の数を答えなさい。", "12"},
    {9, "円柱１.gif", "円柱の辺の数を答えなさい。", "0"},
    {10, "三角柱１.gif", "三角柱の頂点の数を答えなさい。", "6"},
    {11, "四角柱１.gif", "四角柱の頂点の数を答えなさい。", "8"},
    {12, "円柱１.gif", "円柱の頂点の数を答えなさい。", "0"},
};

class PrismNames : public testing::TestWithParam<Card> {};

TEST_P(PrismNames, PictureQuestionAndAnswerToUncover) {
    const Card& c = GetParam();
    // The script holds only the kind. rng.empty() afterwards shows the generator drew exactly
    // once.
    ScriptedRandom rng{c.kind};
    const Question q = prismQuestion(rng, 0);
    EXPECT_TRUE(rng.empty());
    EXPECT_EQ(q.kind, c.kind);
    EXPECT_EQ(q.text("Label3"), c.question);
    EXPECT_EQ(kap::prismNameAnswer(q.kind), c.answer);
    // A names card is marked by uncovering the answer, which prismNameAnswer gives, rather than by
    // a typed value.
    EXPECT_EQ(q.expectedMilli, 0) << "nothing is typed on a names card";

    const ControlEdit* image = findEdit(q.edits, "Image3");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->picture, c.picture);
    // Kinds 18..20 ask for the shape of the base: its picture would give it away.
    const bool atOnce = c.kind <= 17;
    EXPECT_EQ(image->visible, atOnce);
    if (atOnce) {
        kap::Figure panel;
        // A picture shown at once comes with this one filled panel; a picture held back comes with
        // no figure at all.
        panel.fill(2400, 2500, 33080, 16200, 0x00606060);
        EXPECT_EQ(q.figure.steps, panel.steps);
    } else {
        EXPECT_TRUE(q.figure.empty());
    }

    const ControlEdit* uncover = findEdit(q.edits, "Command3");
    ASSERT_NE(uncover, nullptr);
    EXPECT_EQ(uncover->visible, true);
    EXPECT_EQ(uncover->text, "答えを見る");
    EXPECT_EQ(uncover->back, 0x0080FF80u);
    ASSERT_NE(findEdit(q.edits, "Command10"), nullptr);
    EXPECT_EQ(findEdit(q.edits, "Command10")->visible, false);
    ASSERT_NE(findEdit(q.edits, "Label4"), nullptr);
    EXPECT_EQ(findEdit(q.edits, "Label4")->visible, false);
    EXPECT_TRUE(q.hintEdits.empty());
}

INSTANTIATE_TEST_SUITE_P(Prism, PrismNames, testing::ValuesIn(kNameCards),
                         [](const testing::TestParamInfo<Card>& info) {
                             return "Kind" + std::to_string(info.param.kind);
                         });

class PrismCounts : public testing::TestWithParam<Card> {};

TEST_P(PrismCounts, QuestionHiddenPictureAndNumber) {
    const Card& c = GetParam();
    ScriptedRandom rng{c.kind};
    const Question q = prismQuestion(rng, 1);
    EXPECT_TRUE(rng.empty());
    EXPECT_EQ(q.kind, c.kind);
    EXPECT_EQ(q.text("Label3"), c.question);
    // "9" edges gives 9000, and the cylinder's "0" edges gives 0.
    EXPECT_EQ(q.expectedMilli, 1000LL * std::stoi(c.answer));
    EXPECT_EQ(q.answerBox, 0x00FFC0FFu);
    EXPECT_TRUE(q.figure.empty());

    // The picture is loaded hidden; only the hint shows it.
    const ControlEdit* image = findEdit(q.edits, "Image3");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->picture, c.picture);
    EXPECT_EQ(image->visible, false);
    // The hint's only edit makes Image3 visible.
    const ControlEdit* hint = findEdit(q.hintEdits, "Image3");
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->visible, true);
    EXPECT_EQ(q.hintEdits.size(), 1u);
    const ControlEdit* uncover = findEdit(q.edits, "Command3");
    ASSERT_NE(uncover, nullptr);
    EXPECT_EQ(uncover->visible, false);
    // Count cards leave Label4 and Command10 unedited, unlike names cards, which hide both.
    EXPECT_EQ(findEdit(q.edits, "Label4"), nullptr) << "the answer box stays as the pad sets it";
    EXPECT_EQ(findEdit(q.edits, "Command10"), nullptr) << "the hint button stays as the pad sets it";
}

INSTANTIATE_TEST_SUITE_P(Prism, PrismCounts, testing::ValuesIn(kCountCards),
                         [](const testing::TestParamInfo<Card>& info) {
                             return "Kind" + std::to_string(info.param.kind);
                         });

TEST(PrismRanges, KindsOutsideTheRangesAreRefusedAndUnknownModesDrawNothing) {
    // Kind 0 and one past the last kind of each mode must throw, rather than produce a question.
    for (auto [mode, kind] : std::vector<std::pair<int, int>>{{0, 0}, {0, 21}, {1, 0}, {1, 13}}) {
        ScriptedRandom rng{kind};
        EXPECT_THROW(prismQuestion(rng, mode), std::logic_error) << mode << " " << kind;
    }
    ScriptedRandom none;
    // Mode 2 is unknown. It gives empty texts without drawing, since an empty script has nothing
    // to draw.
    EXPECT_TRUE(prismQuestion(none, 2).texts.empty());
}

// 20 + 12 kinds use 17 files. Kinds 18..20 repeat the base pictures, and every count card repeats
// a solid picture from mode 0.
TEST(PrismPictures, SeventeenDifferentPicturesAreNamed) {
    std::set<std::string> files;
    for (const auto& [mode, count] : std::vector<std::pair<int, int>>{{0, 20}, {1, 12}})
        for (int g = 1; g <= count; ++g) {
            ScriptedRandom rng{g};
            files.insert(*findEdit(prismQuestion(rng, mode).edits, "Image3")->picture);
        }
    EXPECT_EQ(files.size(), 17u);
}

} // namespace
