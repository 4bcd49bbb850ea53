#include "app/MidiOut.h"

namespace kap {

// Placeholder until the FluidSynth backend lands: silent.
std::unique_ptr<MidiOut> makeSynthMidiOut() { return std::make_unique<SilentMidiOut>(); }

} // namespace kap
