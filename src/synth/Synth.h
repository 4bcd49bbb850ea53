#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The software synthesiser, offline only: the build renders the chime's notes
// with it (tools/chimerender) and the tests check what they sound like. The
// program itself plays the rendered samples and never loads the synth.

namespace kap {

// The General MIDI SoundFont the chime's preset comes from.
inline constexpr const char* kSoundFontPath = "/usr/share/sounds/sf2/TimGM6mb.sf2";
inline constexpr int kSynthSampleRate = 44100;

// One MIDI short message (status | data1 << 8 | data2 << 16) at a time in
// seconds from the start of an offline rendering.
struct TimedMidiMsg {
    double at = 0.0;
    uint32_t msg = 0;
};

// Renders the messages offline (gain 1.0, polyphony 16, no reverb or chorus)
// and returns `seconds` of mono float samples (left and right averaged) at
// `sampleRate`. Returns an empty vector when the SoundFont is missing or the
// synth cannot be created.
std::vector<float> renderOffline(const std::vector<TimedMidiMsg>& msgs, double seconds, int sampleRate,
                                 const std::string& soundFont = kSoundFontPath);

// Note on for `key` with `velocity` on the first channel at time 0, held for
// the whole rendering. Empty when the SoundFont is missing.
std::vector<float> renderNoteOffline(int key, int velocity, double seconds, int sampleRate,
                                     const std::string& soundFont = kSoundFontPath);

// Keeps JACK from starting a server of its own (JACK_NO_START_SERVER=1) and
// FluidSynth quiet on stderr; idempotent, done by the renderer itself.
void quietenSoundLibraries();

} // namespace kap
