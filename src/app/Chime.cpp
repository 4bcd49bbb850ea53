/*
 * Plays a chime as two short messages to the output, separated by the note length when it is
 * positive.
 */
#include "app/MidiOut.h"

#include <thread>

namespace kap {

void ChimePlayer::chime(int n) {
    out_.shortMsg(0x007F3C90u + uint32_t(n) * 256u);
    if (noteLength_.count() > 0) std::this_thread::sleep_for(noteLength_);
    out_.shortMsg(0x00003C90u + uint32_t(n) * 256u);
}

} // namespace kap
