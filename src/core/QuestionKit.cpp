/*
 * Fills the eight fixed text controls of a pad question and its expected answer, so that unit
 * generators need not spell the control names themselves.
 */
#include "core/QuestionKit.h"

namespace kap {

void setLines(Question& q, std::string label3, std::string label6, std::string label7, std::string hint0,
              std::string hint1, std::string hint2, std::string text3, std::string text9) {
    // Plain assignment overwrites each key, so a second call replaces all eight lines.
    q.texts["Label3"] = std::move(label3);
    q.texts["Label6"] = std::move(label6);
    q.texts["Label7"] = std::move(label7);
    q.texts["Text1(0)"] = std::move(hint0);
    q.texts["Text1(1)"] = std::move(hint1);
    q.texts["Text1(2)"] = std::move(hint2);
    q.texts["Text3"] = std::move(text3);
    q.texts["Text9"] = std::move(text9);
}

void answerMilli(Question& q, long long milli) {
    q.expectedMilli = milli;
}

} // namespace kap
