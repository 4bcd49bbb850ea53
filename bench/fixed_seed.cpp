// Preloaded into kaperon6 by bench/outside_press (LD_PRELOAD): every
// std::random_device draw gives the number in KAP_OUTSIDE_SEED, so the
// program's questions are the ones a copy of the drill inside the driver,
// seeded alike, draws for the same presses; the driver then knows each
// answer and types it as a pupil would. Nothing of the program changes.
#include <cstdlib>

// std::random_device::_M_getval(), by its symbol in libstdc++
extern "C" unsigned int _ZNSt13random_device9_M_getvalEv(void*) {
    const char* s = std::getenv("KAP_OUTSIDE_SEED");
    return s ? static_cast<unsigned int>(std::strtoul(s, nullptr, 10)) : 20261213u;
}
