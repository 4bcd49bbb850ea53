#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// The software synthesiser behind makeSynthMidiOut(), and an offline renderer
// that drives the same synth set-up without any audio device (used by the
// tests to check what the chimes actually sound like).

namespace kap {

// The General MIDI SoundFont the synth loads.
inline constexpr const char* kSoundFontPath = "/usr/share/sounds/sf2/TimGM6mb.sf2";
inline constexpr int kSynthSampleRate = 44100;

// FluidSynth's library, loaded at run time on the synth's worker thread.
inline constexpr const char* kFluidSynthLibrary = "libfluidsynth.so.3";

// The chime's own SoundFont (the one preset it plays, made at build time from
// the full one) below the program's asset folder.
inline constexpr const char* kChimeSoundFont = "sound/chime.sf2";

// The SoundFont to play the chime with: the chime's own one under `assets`,
// or the full one when that is missing; empty when neither is there.
std::string chimeSoundFont(const std::filesystem::path& assets,
                           const std::string& fullSoundFont = kSoundFontPath);

// One MIDI short message (status | data1 << 8 | data2 << 16) at a time in
// seconds from the start of an offline rendering.
struct TimedMidiMsg {
    double at = 0.0;
    uint32_t msg = 0;
};

// Renders the messages offline with the same settings as the live output
// (gain, polyphony, no reverb or chorus) and returns `seconds` of mono float
// samples (left and right averaged) at `sampleRate`. Returns an empty vector
// when the SoundFont is missing or the synth cannot be created.
std::vector<float> renderOffline(const std::vector<TimedMidiMsg>& msgs, double seconds, int sampleRate,
                                 const std::string& soundFont = kSoundFontPath);

// Note on for `key` with `velocity` on the first channel at time 0, held for
// the whole rendering. Empty when the SoundFont is missing.
std::vector<float> renderNoteOffline(int key, int velocity, double seconds, int sampleRate,
                                     const std::string& soundFont = kSoundFontPath);

// Keeps JACK from starting a server of its own; idempotent. Done by
// makeSynthMidiOut() and the offline renderer themselves. FluidSynth and ALSA
// are told to keep quiet on stderr where FluidSynth is loaded.
void quietenSoundLibraries();

} // namespace kap
