#pragma once
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

// The chime's notes as sample data. The program plays a known, small set of
// notes (key 60 + n at velocity 127, held for the note length, for the n of
// kChimeOffsets); the build renders each of them once with the synth,
// release included, into one file (share/kaperon6/sound/chime.pcm), and the
// program plays those samples.
//
// The file, little-endian throughout:
//   "KAPCHIM1"                      8 bytes
//   sample rate, note count         uint32 each
//   per note: key, velocity, hold in ms, frame count   uint32 each
//   per note, in the same order: its frames, mono int16

namespace kap {

// The chime offsets the screens play: a right answer chimes 24 then 20, a
// wrong one 4.
inline constexpr int kChimeOffsets[] = {24, 20, 4};
inline constexpr int kChimeBaseKey = 60;
inline constexpr int kChimeVelocity = 127;
// How long each note is held before its release.
inline constexpr std::chrono::milliseconds kChimeNoteLength{180};

struct ChimeNote {
    int key = 0;
    int velocity = 0;
    int holdMs = 0;
    std::vector<int16_t> frames; // mono, the whole note with its release
};

struct ChimeSamples {
    int sampleRate = 0;
    std::vector<ChimeNote> notes;
    // The note for key and velocity, or null.
    const ChimeNote* find(int key, int velocity) const;
};

// The file's bytes.
std::string encodeChimeSamples(const ChimeSamples& s);
// Reads the bytes of such a file; false (and `out` empty) when they are not
// one: a wrong header, a count or length that the bytes do not hold.
bool decodeChimeSamples(const std::string& bytes, ChimeSamples& out);

// The notes of a file's bytes in place, without copying its frames (the
// program maps the file and plays from the mapping). Little-endian hosts
// only, as the file; false where decodeChimeSamples() refuses the bytes.
struct ChimeNoteView {
    int key = 0;
    int velocity = 0;
    const int16_t* frames = nullptr;
    size_t count = 0;
};
bool viewChimeSamples(const char* bytes, size_t size, int& sampleRate, std::vector<ChimeNoteView>& notes);

// A float sample in [-1, 1] as int16, rounded and clamped.
int16_t toPcm16(float v);

} // namespace kap
