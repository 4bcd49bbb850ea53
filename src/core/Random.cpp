/*
 * Implements the two random sources: a Mersenne Twister seeded from std::random_device, and a
 * scripted queue that hands test values back in order and checks each against the asked range.
 */
#include "core/Random.h"

#include <stdexcept>
#include <string>

namespace kap {

RealRandom::RealRandom() : engine_(std::random_device{}()) {}

int RealRandom::draw(int lo, int hi) {
    // An empty range gives lo, since uniform_int_distribution requires lo <= hi.
    if (hi < lo) return lo;
    std::uniform_int_distribution<int> d(lo, hi);
    return d(engine_);
}

int ScriptedRandom::draw(int lo, int hi) {
    if (values_.empty())
        throw std::logic_error("scripted random: no value left for draw(" + std::to_string(lo) +
                               ", " + std::to_string(hi) + ")");
    // The value is taken off before the range check, so a throw still consumes it.
    int v = values_.front();
    values_.pop_front();
    if (v < lo || v > hi)
        throw std::logic_error("scripted random: " + std::to_string(v) + " outside " +
                               std::to_string(lo) + ".." + std::to_string(hi));
    return v;
}

} // namespace kap
