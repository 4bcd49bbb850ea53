// chimerender SOUNDFONT OUT
//
// Renders every note the chime plays (key 60 + n at velocity 127 for the n of
// kChimeOffsets, held for kChimeNoteLength, then released) with the synth and
// the given SoundFont, each note on its own from its start to the end of its
// release, and writes them as the chime's sample file (core/ChimeSamples.h).
// Exits 1 with a message when the SoundFont cannot be rendered; OUT is then
// not written.

#include "core/ChimeSamples.h"
#include "synth/Synth.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// Long enough for the release of every note the chime plays; what is left
// after the last audible sample is cut off.
constexpr double kRenderSeconds = 3.0;

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: chimerender SOUNDFONT OUT\n");
        return 2;
    }
    const std::string soundFont = argv[1], outPath = argv[2];
    kap::ChimeSamples s;
    s.sampleRate = kap::kSynthSampleRate;
    const int holdMs = int(kap::kChimeNoteLength.count());
    for (int n : kap::kChimeOffsets) {
        const int key = kap::kChimeBaseKey + n;
        const uint32_t on = 0x90u | (uint32_t(key) << 8) | (uint32_t(kap::kChimeVelocity) << 16);
        const uint32_t off = 0x90u | (uint32_t(key) << 8);
        const std::vector<float> f =
            kap::renderOffline({{0.0, on}, {holdMs / 1000.0, off}}, kRenderSeconds, s.sampleRate, soundFont);
        if (f.empty()) {
            std::fprintf(stderr, "chimerender: cannot render key %d with %s\n", key, soundFont.c_str());
            return 1;
        }
        kap::ChimeNote note;
        note.key = key;
        note.velocity = kap::kChimeVelocity;
        note.holdMs = holdMs;
        note.frames.reserve(f.size());
        size_t audible = 0; // one past the last sample that is not silence in 16 bits
        for (float v : f) {
            note.frames.push_back(kap::toPcm16(v));
            if (note.frames.back() != 0) audible = note.frames.size();
        }
        note.frames.resize(audible);
        if (audible == 0) {
            std::fprintf(stderr, "chimerender: key %d is silent with %s\n", key, soundFont.c_str());
            return 1;
        }
        s.notes.push_back(std::move(note));
    }
    const std::string bytes = kap::encodeChimeSamples(s);
    const std::string tmp = outPath + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        if (!out.flush()) {
            std::fprintf(stderr, "chimerender: cannot write %s\n", tmp.c_str());
            return 1;
        }
    }
    if (std::rename(tmp.c_str(), outPath.c_str()) != 0) {
        std::fprintf(stderr, "chimerender: cannot write %s\n", outPath.c_str());
        return 1;
    }
    return 0;
}
