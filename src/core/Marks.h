#pragma once
#include <cstddef>
#include <vector>

namespace kap {

// How a click on a choice changes the marks of a marking screen:
//   Single  - the clicked choice becomes the only marked one (clicking it
//             again keeps it marked);
//   AddOnly - the clicked choice is added to the marked set (clicking a
//             marked one again keeps it marked; only clear() empties it);
//   Toggle  - the clicked choice flips between marked and unmarked.
enum class MarkRule { Single, AddOnly, Toggle };

// The marks of a marking screen: a set of choices 0 .. count-1 changed by
// clicks under one of the rules above. Once locked (a right answer), clicks
// change nothing until the marks are reset for the next question.
class Marks {
public:
    Marks() = default;
    Marks(int count, MarkRule rule) { reset(count, rule); }

    // A new question: `count` choices, none marked, unlocked.
    void reset(int count, MarkRule rule);
    // A click on choice i. Returns whether any mark changed.
    bool click(int i);
    // All marks taken away (the retry button); a locked set stays as it is.
    void clear();
    void lock() { locked_ = true; }
    bool locked() const { return locked_; }

    int count() const { return int(marked_.size()); }
    MarkRule rule() const { return rule_; }
    bool marked(int i) const { return i >= 0 && i < count() && marked_[size_t(i)]; }
    // The marked choices in increasing order.
    std::vector<int> chosen() const;
    // True when exactly the given choices are marked (their order does not
    // matter; a choice outside 0 .. count-1 never matches).
    bool equals(const std::vector<int>& expected) const;

private:
    std::vector<bool> marked_;
    MarkRule rule_ = MarkRule::Toggle;
    bool locked_ = false;
};

} // namespace kap
