#pragma once
#include <string>
#include <vector>

#include "core/Colour.h"

namespace kap {

// A picture as a list of drawing steps in the screen's drawing units. A unit's
// generator or hint produces it without any window; the screen replays it on
// its drawing surface, and replays it again to redraw (retry, a preview
// dropped).
struct DrawStep {
    enum class Kind { Fill, Line, Point, Text };
    Kind kind = Kind::Fill;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    Colour colour = 0;
    int width = 1;       // lines
    bool dotted = false; // lines
    std::string text;    // texts: written with its top left corner at x1, y1
    double pt = 9;       // texts
    bool bold = false;   // texts

    bool operator==(const DrawStep&) const = default;
};

struct Figure {
    std::vector<DrawStep> steps;

    // A filled box; both corners are inside it.
    Figure& fill(double x1, double y1, double x2, double y2, Colour c) {
        steps.push_back(step(DrawStep::Kind::Fill, x1, y1, x2, y2, c));
        return *this;
    }
    Figure& line(double x1, double y1, double x2, double y2, Colour c, int width = 1, bool dotted = false) {
        DrawStep st = step(DrawStep::Kind::Line, x1, y1, x2, y2, c);
        st.width = width;
        st.dotted = dotted;
        steps.push_back(std::move(st));
        return *this;
    }
    Figure& point(double x, double y, Colour c) {
        steps.push_back(step(DrawStep::Kind::Point, x, y, x, y, c));
        return *this;
    }
    Figure& text(double x, double y, std::string s, double pt, Colour c, bool bold = false) {
        DrawStep st = step(DrawStep::Kind::Text, x, y, x, y, c);
        st.text = std::move(s);
        st.pt = pt;
        st.bold = bold;
        steps.push_back(std::move(st));
        return *this;
    }
    Figure& append(const Figure& other) {
        steps.insert(steps.end(), other.steps.begin(), other.steps.end());
        return *this;
    }
    bool empty() const { return steps.empty(); }
    void clear() { steps.clear(); }

private:
    static DrawStep step(DrawStep::Kind k, double x1, double y1, double x2, double y2, Colour c) {
        DrawStep st;
        st.kind = k;
        st.x1 = x1;
        st.y1 = y1;
        st.x2 = x2;
        st.y2 = y2;
        st.colour = c;
        return st;
    }
};

} // namespace kap
