// The template unit's generator: the texts and the answer of scripted
// questions, every draw's range, unknown modes.
#include <gtest/gtest.h>

#include "support/DrawRanges.h"

#include <string>
#include <vector>

#include "core/Random.h"
#include "units/template/TemplateGenerator.h"

namespace {

using kaptest::script;

struct Case {
    int mode;
    std::vector<int> draws;
    const char* question;
    const char* hint;
    const char* explanation;
    long long answer;
};

TEST(TemplateGenerator, ScriptedQuestionsGiveTheirTextsAndAnswer) {
    const Case cases[] = {
        {0, {1, 7, 8}, "　7×8＝", "　7の段の九九です。", "7×8＝56", 56},
        {0, {1, 2, 9}, "　2×9＝", "　2の段の九九です。", "2×9＝18", 18},
        {1, {1, 6, 4}, "　24÷6＝", "　6×□＝24の□です。", "24÷6＝4", 4},
        {1, {1, 9, 9}, "　81÷9＝", "　9×□＝81の□です。", "81÷9＝9", 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        kap::ScriptedRandom rng = script(c.draws);
        const kap::Question q = kap::templateQuestion(rng, c.mode);
        // An empty script shows that exactly the listed draws were taken: kind, a and b.
        EXPECT_TRUE(rng.empty());
        EXPECT_EQ(q.text("Label3"), c.question);
        EXPECT_EQ(q.text("Text1(0)"), c.hint);
        EXPECT_EQ(q.text("Text3"), c.explanation);
        // The answer is compared in thousandths, the unit expectedMilli is kept in.
        EXPECT_EQ(q.expectedMilli, 1000 * c.answer);
        for (const char* empty : {"Label6", "Label7", "Text1(1)", "Text1(2)", "Text9"}) EXPECT_EQ(q.text(empty), "");
    }
}

TEST(TemplateGenerator, DrawsStayInTheirRanges) {
    // Each mode draws kind 1 (at most 1), then a and b in 2..9; each range is tried at both ends
    // and one step beyond.
    kaptest::checkDrawRanges(kap::templateQuestion, {{0, 1, 1, {{2, 9}, {2, 9}}}, {1, 1, 1, {{2, 9}, {2, 9}}}});
    // Modes -1, 2 and 5 lie outside 0..1 and must give an empty question without drawing.
    kaptest::checkUnknownModes(kap::templateQuestion, {-1, 2, 5});
}

} // namespace
