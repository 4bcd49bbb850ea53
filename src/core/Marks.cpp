/*
 * Keeps one flag per choice in marked_, changed only by click() under the rule set at reset() and
 * frozen by locked_ until the next reset(). chosen() and equals() read the flags without changing
 * them.
 */
#include "core/Marks.h"

namespace kap {

void Marks::reset(int count, MarkRule rule) {
    // A negative count gives a question with no choices, so every click is refused.
    marked_.assign(size_t(count < 0 ? 0 : count), false);
    rule_ = rule;
    locked_ = false;
}

bool Marks::click(int i) {
    if (locked_ || i < 0 || i >= count()) return false;
    // The copy made before the change is what lets click report no change: a click on the only
    // marked choice under Single, or on a marked choice under AddOnly, returns false.
    const std::vector<bool> before = marked_;
    switch (rule_) {
    case MarkRule::Single:
        marked_.assign(marked_.size(), false);
        marked_[size_t(i)] = true;
        break;
    case MarkRule::AddOnly: marked_[size_t(i)] = true; break;
    case MarkRule::Toggle: marked_[size_t(i)] = !marked_[size_t(i)]; break;
    }
    return marked_ != before;
}

void Marks::clear() {
    if (locked_) return;
    marked_.assign(marked_.size(), false);
}

std::vector<int> Marks::chosen() const {
    std::vector<int> out;
    for (int i = 0; i < count(); ++i)
        if (marked_[size_t(i)]) out.push_back(i);
    return out;
}

bool Marks::equals(const std::vector<int>& expected) const {
    std::vector<bool> want(marked_.size(), false);
    for (int e : expected) {
        if (e < 0 || e >= count()) return false;
        want[size_t(e)] = true;
    }
    return want == marked_;
}

} // namespace kap
