#include "app/MidiOut.h"
#include "app/Synth.h"

#include <fluidsynth.h>

#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <initializer_list>
#include <mutex>
#include <thread>
#include <utility>

// The chime output: an embedded FluidSynth playing the General MIDI SoundFont
// through PulseAudio or, failing that, ALSA.
//
// Start-up: makeSynthMidiOut() returns at once; prepare() (called once the
// first screen is painted, so the two do not compete) starts a worker thread
// that creates the synth, loads the SoundFont and opens the audio driver.
// open() and shortMsg() start it if nobody did and wait for it if it has not
// finished yet (it usually has: the first unit screen opens long after the
// menu appears), so no chime is ever lost to a slow start.
//
// open/close: close() ends all notes and marks the output closed; the synth
// and its audio driver stay for the next open(). Messages while closed are
// ignored. If no driver could be opened or the SoundFont is missing, the
// output keeps its open/closed state but plays nothing and prints nothing.

namespace kap {

namespace {

void silentFluidLog(int, const char*, void*) {}

// Same shape as ALSA's snd_lib_error_handler_t.
void silentAlsaError(const char*, int, const char*, int, const char*, ...) {}

using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler);

bool fileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Settings shared by the live output and the offline renderer. The default
// gain of 0.2 is barely audible; 1.0 gives a clear chime and leaves head-room
// for the overlapping release of two consecutive notes.
fluid_settings_t* newSettings(int sampleRate) {
    fluid_settings_t* s = new_fluid_settings();
    if (!s) return nullptr;
    fluid_settings_setnum(s, "synth.sample-rate", double(sampleRate));
    fluid_settings_setnum(s, "synth.gain", 1.0);
    fluid_settings_setint(s, "synth.polyphony", 16);
    fluid_settings_setint(s, "synth.reverb.active", 0);
    fluid_settings_setint(s, "synth.chorus.active", 0);
    // Load only the samples of the instruments selected on the channels (the
    // default piano and drum kit) rather than the whole SoundFont: about half
    // the memory. Sample data need not be page-locked for a few short notes.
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

// A synth with the SoundFont loaded, or null (nothing left allocated).
struct SynthPair {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
};

SynthPair newLoadedSynth(const std::string& soundFont, int sampleRate) {
    SynthPair p;
    if (!fileExists(soundFont)) return p;
    p.settings = newSettings(sampleRate);
    if (!p.settings) return p;
    p.synth = new_fluid_synth(p.settings);
    if (p.synth && fluid_synth_sfload(p.synth, soundFont.c_str(), 1) != FLUID_FAILED) return p;
    if (p.synth) delete_fluid_synth(p.synth);
    delete_fluid_settings(p.settings);
    return {};
}

class SynthMidiOut : public MidiOut {
public:
    explicit SynthMidiOut(std::string soundFont) : soundFont_(std::move(soundFont)) {}

    // Starts loading the synth on the worker thread; open() does it too.
    void prepare() override {
        if (started_) return;
        started_ = true;
        worker_ = std::thread([this] { build(); });
    }

    ~SynthMidiOut() override {
        if (worker_.joinable()) worker_.join();
        if (driver_) {
            fluid_synth_all_sounds_off(synth_, -1);
            delete_fluid_audio_driver(driver_);
        }
        if (synth_) delete_fluid_synth(synth_);
        if (settings_) delete_fluid_settings(settings_);
    }

    void open() override {
        prepare();
        waitReady();
        open_ = true;
    }

    void shortMsg(uint32_t msg) override {
        if (!open_) return;
        prepare();
        waitReady();
        if (driver_) applyShortMsg(synth_, msg);
    }

    void close() override {
        if (!open_) return;
        prepare();
        waitReady();
        if (driver_) fluid_synth_all_notes_off(synth_, -1);
        open_ = false;
    }

    bool isOpen() const override { return open_; }

private:
    // Runs on the worker thread; touches only the members below until ready_.
    void build() {
        SynthPair p = newLoadedSynth(soundFont_, kSynthSampleRate);
        fluid_audio_driver_t* driver = nullptr;
        if (p.synth) {
            for (const char* name : {"pulseaudio", "alsa"}) {
                if (fluid_settings_setstr(p.settings, "audio.driver", name) == FLUID_FAILED) continue;
                driver = new_fluid_audio_driver(p.settings, p.synth);
                if (driver) break;
            }
            if (!driver) {
                delete_fluid_synth(p.synth);
                delete_fluid_settings(p.settings);
                p = {};
            }
        }
        std::lock_guard lock(mutex_);
        settings_ = p.settings;
        synth_ = p.synth;
        driver_ = driver;
        ready_ = true;
        cv_.notify_all();
    }

    void waitReady() {
        if (readyFast_) return;
        std::unique_lock lock(mutex_);
        cv_.wait(lock, [this] { return ready_; });
        readyFast_ = true; // only the owning thread reads this
    }

    const std::string soundFont_;
    std::thread worker_;
    bool started_ = false;   // owner thread only
    std::mutex mutex_;
    std::condition_variable cv_;
    bool ready_ = false;     // guarded by mutex_
    bool readyFast_ = false; // owner thread's cached copy of ready_
    bool open_ = false;
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    fluid_audio_driver_t* driver_ = nullptr;
};

} // namespace

void quietenSoundLibraries() {
    static std::once_flag once;
    std::call_once(once, [] {
        // A JACK client library must not try to launch a server of its own.
        ::setenv("JACK_NO_START_SERVER", "1", 0);
        for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level)
            fluid_set_log_function(level, silentFluidLog, nullptr);
        // ALSA prints its errors (no card, no device) itself unless told not to.
        // FluidSynth already has libasound loaded when it was built with ALSA.
        if (void* lib = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_NOLOAD)) {
            if (auto set = reinterpret_cast<AlsaSetErrorHandler>(::dlsym(lib, "snd_lib_error_set_handler")))
                set(silentAlsaError);
            ::dlclose(lib);
        }
    });
}

std::string chimeSoundFont(const std::filesystem::path& assets, const std::string& fullSoundFont) {
    const std::string own = (assets / kChimeSoundFont).string();
    if (fileExists(own)) return own;
    return fileExists(fullSoundFont) ? fullSoundFont : std::string();
}

std::unique_ptr<MidiOut> makeSynthMidiOut(const std::string& soundFont) {
    quietenSoundLibraries();
    if (!fileExists(soundFont)) return std::make_unique<SilentMidiOut>();
    return std::make_unique<SynthMidiOut>(soundFont);
}

std::vector<float> renderOffline(const std::vector<TimedMidiMsg>& msgs, double seconds, int sampleRate,
                                 const std::string& soundFont) {
    quietenSoundLibraries();
    if (seconds <= 0 || sampleRate <= 0) return {};
    SynthPair p = newLoadedSynth(soundFont, sampleRate);
    if (!p.synth) return {};

    std::vector<TimedMidiMsg> events(msgs);
    std::stable_sort(events.begin(), events.end(),
                     [](const TimedMidiMsg& a, const TimedMidiMsg& b) { return a.at < b.at; });

    const auto total = size_t(std::llround(seconds * sampleRate));
    std::vector<float> left(total), right(total), mono(total);
    size_t done = 0;
    auto renderUpTo = [&](size_t end) {
        end = std::min(end, total);
        if (end > done) {
            fluid_synth_write_float(p.synth, int(end - done), left.data(), int(done), 1, right.data(), int(done), 1);
            done = end;
        }
    };
    for (const TimedMidiMsg& e : events) {
        renderUpTo(size_t(std::max<long long>(0, std::llround(e.at * sampleRate))));
        applyShortMsg(p.synth, e.msg);
    }
    renderUpTo(total);
    for (size_t i = 0; i < total; ++i) mono[i] = 0.5f * (left[i] + right[i]);

    delete_fluid_synth(p.synth);
    delete_fluid_settings(p.settings);
    return mono;
}

std::vector<float> renderNoteOffline(int key, int velocity, double seconds, int sampleRate,
                                     const std::string& soundFont) {
    const uint32_t msg = 0x90u | (uint32_t(key & 0x7F) << 8) | (uint32_t(velocity & 0x7F) << 16);
    return renderOffline({{0.0, msg}}, seconds, sampleRate, soundFont);
}

} // namespace kap
