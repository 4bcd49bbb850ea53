/*
 * Builds one question of the nets unit from fixed tables. netsOfLevel gives the nets of the mode's
 * level, and netsQuestion draws one net and one of its six (pink, opposite) pairs. From those it
 * fills the texts, cell edits, panel figure and expected choices. placeOfCell and cellName turn a
 * cell number on the three-row grid into a grid place and a control name.
 */
#include "units/geometry/NetsGenerator.h"

#include <algorithm>
#include <string>

namespace kap {

namespace nets {

namespace {

// Levels 1 and 2: a row of four faces 4, 5, 6, 7 with one face T above it
// and one face B below it.
Net rowNet(int T, int B) {
    // In the row 4 5 6 7, faces two apart land opposite each other when folded, so 4 pairs with 6,
    // 5 with 7, and T with B. Each pairs entry starts with the cell at the same index of cells, so
    // the draw l always makes a shown cell pink.
    return Net{{T, 4, 5, 6, 7, B}, {{{T, B}, {4, 6}, {5, 7}, {6, 4}, {7, 5}, {B, T}}}};
}

std::vector<Net> rowNets(const std::vector<std::pair<int, int>>& tb) {
    std::vector<Net> out;
    for (const auto& [t, b] : tb) out.push_back(rowNet(t, b));
    return out;
}

} // namespace

const std::vector<Net>& netsOfLevel(int level) {
    // Level 1 keeps T and B in one column (B = T + 8). Level 2 takes the twelve combinations where
    // their columns differ, such as (0, 9).
    static const std::vector<Net> level1 = rowNets({{0, 8}, {1, 9}, {2, 10}, {3, 11}});
    static const std::vector<Net> level2 = rowNets({{0, 9}, {0, 10}, {0, 11}, {1, 8}, {1, 10}, {1, 11},
                                                    {2, 8}, {2, 9}, {2, 11}, {3, 8}, {3, 9}, {3, 10}});
    static const std::vector<Net> level3 = {
        Net{{0, 1, 5, 6, 10, 11}, {{{0, 6}, {1, 10}, {5, 11}, {6, 0}, {10, 1}, {11, 5}}}},
        Net{{2, 3, 5, 6, 8, 9}, {{{2, 9}, {3, 5}, {5, 3}, {6, 8}, {8, 6}, {9, 2}}}},
        Net{{0, 1, 2, 6, 7, 13}, {{{0, 2}, {1, 7}, {2, 0}, {6, 13}, {7, 1}, {13, 6}}}},
        Net{{2, 3, 12, 4, 5, 6}, {{{2, 12}, {3, 5}, {12, 2}, {4, 6}, {5, 3}, {6, 4}}}},
    };
    static const std::vector<Net> none;
    switch (level) {
    case 1: return level1;
    case 2: return level2;
    case 3: return level3;
    default: return none;
    }
}

int levelOfMode(int mode) { return mode % 3 + 1; }

CellPlace placeOfCell(int cell) {
    // The fifth column is numbered after the others. Cell 13 gives row 1, column 4; cell 6 gives
    // row 1, column 2.
    if (cell >= 12) return {cell - 12, 4};
    return {cell / 4, cell % 4};
}

std::string cellName(int i) { return "Picture2(" + std::to_string(i) + ")"; }

} // namespace nets

Question netsQuestion(RandomSource& rng, int mode) {
    Question q;
    if (mode < 0 || mode > 5) return q;
    const bool perpendicular = nets::perpendicularMode(mode);
    const int level = nets::levelOfMode(mode);
    const std::vector<nets::Net>& list = nets::netsOfLevel(level);
    const int n = rng.draw(1, int(list.size()));
    const nets::Net& net = list[size_t(n - 1)];
    const int l = rng.draw(1, 6);
    const auto [pink, opposite] = net.pairs[size_t(l - 1)];

    q.kind = n;
    q.texts["Label12"] = perpendicular ? "ピンク色の面と垂直な面はどれでしょう。すべて答えなさい。"
                                       : "ピンク色の面と平行な面はどれでしょう。";
    q.texts["Label3"] = perpendicular ? "となりあう面を考える。※向かい合う面以外の４つの面"
                                      : "はこを組み立てたときに、向かい合う面を考える。";
    // every cell hidden and green, then the net's six shown, the pink one pink
    for (int i = 0; i < nets::kCellCount; ++i) q.edit(nets::cellName(i)).hide().backColour(nets::kFaceColour);
    for (int c : net.cells) q.edit(nets::cellName(c)).show();
    q.edit(nets::cellName(pink)).backColour(nets::kPinkColour);
    q.figure.fill(nets::kPanelLeft, nets::kPanelTop, nets::kPanelRight, nets::kPanelBottom, nets::kPanelColour);

    if (perpendicular) {
        // Example: level 1, net 1 (T 0, B 8) and l = 2 give pink 4 and opposite 6. The expected
        // choices are then 0, 5, 7, 8; a parallel mode would expect just 6.
        for (int c : net.cells)
            if (c != pink && c != opposite) q.expectedChoices.push_back(c);
        std::sort(q.expectedChoices.begin(), q.expectedChoices.end());
    } else {
        q.expectedChoices = {opposite};
    }
    q.values["level"] = level;
    q.values["net"] = n;
    q.values["l"] = l;
    q.values["pink"] = pink;
    q.values["opposite"] = opposite;
    return q;
}

} // namespace kap
