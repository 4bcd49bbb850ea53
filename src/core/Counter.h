#pragma once
#include <cstdint>

namespace kap {

// Counters are 16-bit. They stop at the largest value instead of wrapping
// negative, so a pupil who answers very many questions never sees a
// negative count or a crash.
constexpr int16_t kCounterMax = 32767;

inline void bump(int16_t& c) {
    if (c < kCounterMax) ++c;
}

} // namespace kap
