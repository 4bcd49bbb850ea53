#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/Colour.h"
#include "core/Figure.h"

namespace kap {

// What a question or its hint changes on the screen besides texts: whether a
// control shows, its colours, its text, its picture. Unset fields leave the
// control as it is.
struct ControlEdit {
    std::string name;
    std::optional<bool> visible;
    std::optional<Colour> fore, back;
    std::optional<std::string> text;
    std::optional<std::string> picture; // a file of the picture folder; "" takes it away

    ControlEdit& show(bool v = true) { visible = v; return *this; }
    ControlEdit& hide() { visible = false; return *this; }
    ControlEdit& foreColour(Colour c) { fore = c; return *this; }
    ControlEdit& backColour(Colour c) { back = c; return *this; }
    ControlEdit& setText(std::string s) { text = std::move(s); return *this; }
    ControlEdit& setPicture(std::string file) { picture = std::move(file); return *this; }
};

using ControlEdits = std::vector<ControlEdit>;

// The edit of a named control in a list, added when missing.
inline ControlEdit& editOf(ControlEdits& edits, const std::string& name) {
    for (ControlEdit& e : edits)
        if (e.name == name) return e;
    ControlEdit e;
    e.name = name;
    edits.push_back(std::move(e));
    return edits.back();
}

// What a unit generator produces for one question: the texts of the named
// controls (question lines, hint lines, explanation lines), the expected
// answer, the colour of the answer box, and what the question and its hint
// change and draw besides.
struct Question {
    int kind = 0;
    std::map<std::string, std::string> texts; // control name -> text
    // The number expected on the pad, exactly, in thousandths (2.5 is 2500;
    // 0 when nothing is typed).
    long long expectedMilli = 0;
    Colour answerBox = 0x00FFFFFF;

    ControlEdits edits;     // applied at question start, after the texts
    ControlEdits hintEdits; // applied by the hint button
    Figure figure;          // drawn at question start, over the rating bars
    Figure hintFigure;      // drawn by the hint button

    // Answers that are not one number: the expected value of every answer
    // cell (-1: to stay empty), or the expected choices of a marking screen.
    std::vector<int> expectedCells;
    std::vector<int> expectedChoices;
    // Further numbers of the question that a unit's screen needs (named by the unit).
    std::map<std::string, int> values;

    const std::string& text(const std::string& control) const {
        static const std::string empty;
        auto it = texts.find(control);
        return it == texts.end() ? empty : it->second;
    }
    int value(const std::string& name, int otherwise = 0) const {
        auto it = values.find(name);
        return it == values.end() ? otherwise : it->second;
    }
    ControlEdit& edit(const std::string& name) { return editOf(edits, name); }
    ControlEdit& hintEdit(const std::string& name) { return editOf(hintEdits, name); }
};

} // namespace kap
