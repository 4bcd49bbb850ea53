#pragma once
#include <map>
#include <string>

#include "core/Colour.h"

namespace kap {

// What a unit generator produces for one question: the texts of the named
// controls (question lines, hint lines, explanation lines), the expected
// answer and the colour of the answer box.
struct Question {
    int kind = 0;
    std::map<std::string, std::string> texts; // control name -> text
    float expected = 0;        // thousandths-text and integer styles
    std::string expectedText;  // numeric style
    Colour answerBox = 0x00FFFFFF;

    const std::string& text(const std::string& control) const {
        static const std::string empty;
        auto it = texts.find(control);
        return it == texts.end() ? empty : it->second;
    }
};

} // namespace kap
