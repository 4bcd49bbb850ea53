#include "synth/Synth.h"

#include <fluidsynth.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>

// The offline renderer: FluidSynth without an audio driver, writing float
// samples. The build renders the chime's notes with it; the tests compare
// those samples with a fresh rendering.

namespace kap {

namespace {

void silentFluidLog(int, const char*, void*) {}

bool fileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The default gain of 0.2 is barely audible; 1.0 gives a clear chime and
// leaves head-room for the overlapping release of two consecutive notes.
fluid_settings_t* newSettings(int sampleRate) {
    fluid_settings_t* s = new_fluid_settings();
    if (!s) return nullptr;
    fluid_settings_setnum(s, "synth.sample-rate", double(sampleRate));
    fluid_settings_setnum(s, "synth.gain", 1.0);
    fluid_settings_setint(s, "synth.polyphony", 16);
    fluid_settings_setint(s, "synth.reverb.active", 0);
    fluid_settings_setint(s, "synth.chorus.active", 0);
    fluid_settings_setint(s, "synth.dynamic-sample-loading", 1);
    fluid_settings_setint(s, "synth.lock-memory", 0);
    return s;
}

// Decodes one short message (status | data1 << 8 | data2 << 16) and plays it.
void applyShortMsg(fluid_synth_t* synth, uint32_t msg) {
    const int status = int(msg & 0xFF);
    const int data1 = int((msg >> 8) & 0x7F);
    const int data2 = int((msg >> 16) & 0x7F);
    const int chan = status & 0x0F;
    switch (status & 0xF0) {
    case 0x80: fluid_synth_noteoff(synth, chan, data1); break;
    case 0x90:
        if (data2 == 0)
            fluid_synth_noteoff(synth, chan, data1);
        else
            fluid_synth_noteon(synth, chan, data1, data2);
        break;
    case 0xA0: fluid_synth_key_pressure(synth, chan, data1, data2); break;
    case 0xB0: fluid_synth_cc(synth, chan, data1, data2); break;
    case 0xC0: fluid_synth_program_change(synth, chan, data1); break;
    case 0xD0: fluid_synth_channel_pressure(synth, chan, data1); break;
    case 0xE0: fluid_synth_pitch_bend(synth, chan, data1 | (data2 << 7)); break;
    default: break; // running status and system messages are not used
    }
}

} // namespace

void quietenSoundLibraries() {
    static std::once_flag once;
    std::call_once(once, [] {
        // A JACK client library must not try to launch a server of its own.
        ::setenv("JACK_NO_START_SERVER", "1", 0);
        for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level)
            fluid_set_log_function(level, silentFluidLog, nullptr);
    });
}

std::vector<float> renderOffline(const std::vector<TimedMidiMsg>& msgs, double seconds, int sampleRate,
                                 const std::string& soundFont) {
    quietenSoundLibraries();
    if (seconds <= 0 || sampleRate <= 0 || !fileExists(soundFont)) return {};
    fluid_settings_t* settings = newSettings(sampleRate);
    if (!settings) return {};
    fluid_synth_t* synth = new_fluid_synth(settings);
    if (!synth || fluid_synth_sfload(synth, soundFont.c_str(), 1) == FLUID_FAILED) {
        if (synth) delete_fluid_synth(synth);
        delete_fluid_settings(settings);
        return {};
    }

    std::vector<TimedMidiMsg> events(msgs);
    std::stable_sort(events.begin(), events.end(),
                     [](const TimedMidiMsg& a, const TimedMidiMsg& b) { return a.at < b.at; });

    const auto total = size_t(std::llround(seconds * sampleRate));
    std::vector<float> left(total), right(total), mono(total);
    size_t done = 0;
    auto renderUpTo = [&](size_t end) {
        end = std::min(end, total);
        if (end > done) {
            fluid_synth_write_float(synth, int(end - done), left.data(), int(done), 1, right.data(), int(done), 1);
            done = end;
        }
    };
    for (const TimedMidiMsg& e : events) {
        renderUpTo(size_t(std::max<long long>(0, std::llround(e.at * sampleRate))));
        applyShortMsg(synth, e.msg);
    }
    renderUpTo(total);
    for (size_t i = 0; i < total; ++i) mono[i] = 0.5f * (left[i] + right[i]);

    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    return mono;
}

std::vector<float> renderNoteOffline(int key, int velocity, double seconds, int sampleRate,
                                     const std::string& soundFont) {
    const uint32_t msg = 0x90u | (uint32_t(key & 0x7F) << 8) | (uint32_t(velocity & 0x7F) << 16);
    return renderOffline({{0.0, msg}}, seconds, sampleRate, soundFont);
}

} // namespace kap
