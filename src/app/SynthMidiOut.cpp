#include "app/MidiOut.h"
#include "app/Synth.h"

// Only FluidSynth's declarations: the library itself is loaded at run time.
#include <fluidsynth.h>

#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

// The chime output: an embedded FluidSynth playing the chime's SoundFont
// through PulseAudio or, failing that, ALSA.
//
// FluidSynth is not linked: it brings some forty libraries of its own (audio
// drivers, codecs), and the program needs none of them before a unit opens.
// The worker thread loads it with dlopen when the output is first prepared or
// opened (a unit screen opening), so the records screen and the menu never
// pay for it and the main thread never waits for the dynamic loader.
//
// Start-up: makeSynthMidiOut() returns at once; prepare() or open() starts a
// worker thread that loads the library, creates the synth, loads the
// SoundFont and opens the audio driver. shortMsg() waits for it if it has not
// finished yet (it usually has: a pupil answers long after the unit opens),
// so no chime is ever lost to a slow start.
//
// open/close: close() ends all notes and marks the output closed; the synth
// and its audio driver stay for the next open(). Messages while closed are
// ignored. If the library cannot be loaded, no driver could be opened or the
// SoundFont is missing, the output keeps its open/closed state but plays
// nothing and prints nothing.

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

// The FluidSynth functions this file uses, looked up in the loaded library.
struct Fluid {
#define KAP_FLUID_FUNCTIONS(X)                                                                          \
    X(new_fluid_settings) X(delete_fluid_settings) X(fluid_settings_setnum) X(fluid_settings_setint)     \
    X(fluid_settings_setstr) X(new_fluid_synth) X(delete_fluid_synth) X(fluid_synth_sfload)             \
    X(fluid_synth_noteon) X(fluid_synth_noteoff) X(fluid_synth_key_pressure) X(fluid_synth_cc)          \
    X(fluid_synth_program_change) X(fluid_synth_channel_pressure) X(fluid_synth_pitch_bend)             \
    X(fluid_synth_all_notes_off) X(fluid_synth_all_sounds_off) X(fluid_synth_write_float)               \
    X(new_fluid_audio_driver) X(delete_fluid_audio_driver) X(fluid_set_log_function)
#define KAP_FLUID_MEMBER(name) decltype(&::name) name = nullptr;
    KAP_FLUID_FUNCTIONS(KAP_FLUID_MEMBER)
#undef KAP_FLUID_MEMBER
};

// Loads the library once per name (the first caller does the work; later
// callers wait for it) and keeps it loaded; null when it or one of the
// functions is missing. FluidSynth's and ALSA's own messages are silenced
// before anything else is done with it.
const Fluid* loadFluid(const std::string& library) {
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<Fluid>> loaded;
    std::lock_guard lock(mutex);
    if (auto it = loaded.find(library); it != loaded.end()) return it->second.get();
    std::unique_ptr<Fluid> f;
    if (void* lib = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL)) {
        f = std::make_unique<Fluid>();
        bool all = true;
#define KAP_FLUID_LOOKUP(name)                                                   \
    f->name = reinterpret_cast<decltype(&::name)>(::dlsym(lib, #name));         \
    all = all && f->name != nullptr;
        KAP_FLUID_FUNCTIONS(KAP_FLUID_LOOKUP)
#undef KAP_FLUID_LOOKUP
        if (all) {
            for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level)
                f->fluid_set_log_function(level, silentFluidLog, nullptr);
            // ALSA prints its errors (no card, no device) itself unless told
            // not to; FluidSynth has it loaded when it was built with ALSA.
            if (void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_NOLOAD)) {
                if (auto set = reinterpret_cast<AlsaSetErrorHandler>(::dlsym(alsa, "snd_lib_error_set_handler")))
                    set(silentAlsaError);
                ::dlclose(alsa);
            }
        } else {
            f.reset(); // the library stays loaded: unloading it is not worth the risk
        }
    } else {
        ::dlerror(); // forget the message
    }
    return (loaded[library] = std::move(f)).get();
}
#undef KAP_FLUID_FUNCTIONS

// Settings shared by the live output and the offline renderer. The default
// gain of 0.2 is barely audible; 1.0 gives a clear chime and leaves head-room
// for the overlapping release of two consecutive notes.
fluid_settings_t* newSettings(const Fluid& fl, int sampleRate) {
    fluid_settings_t* s = fl.new_fluid_settings();
    if (!s) return nullptr;
    fl.fluid_settings_setnum(s, "synth.sample-rate", double(sampleRate));
    fl.fluid_settings_setnum(s, "synth.gain", 1.0);
    fl.fluid_settings_setint(s, "synth.polyphony", 16);
    fl.fluid_settings_setint(s, "synth.reverb.active", 0);
    fl.fluid_settings_setint(s, "synth.chorus.active", 0);
    // Load only the samples of the instruments selected on the channels
    // rather than the whole SoundFont (the full one holds every General MIDI
    // instrument). Sample data need not be page-locked for a few short notes.
    fl.fluid_settings_setint(s, "synth.dynamic-sample-loading", 1);
    fl.fluid_settings_setint(s, "synth.lock-memory", 0);
    return s;
}

// Decodes one short message (status | data1 << 8 | data2 << 16) and plays it.
void applyShortMsg(const Fluid& fl, fluid_synth_t* synth, uint32_t msg) {
    const int status = int(msg & 0xFF);
    const int data1 = int((msg >> 8) & 0x7F);
    const int data2 = int((msg >> 16) & 0x7F);
    const int chan = status & 0x0F;
    switch (status & 0xF0) {
    case 0x80: fl.fluid_synth_noteoff(synth, chan, data1); break;
    case 0x90:
        if (data2 == 0)
            fl.fluid_synth_noteoff(synth, chan, data1);
        else
            fl.fluid_synth_noteon(synth, chan, data1, data2);
        break;
    case 0xA0: fl.fluid_synth_key_pressure(synth, chan, data1, data2); break;
    case 0xB0: fl.fluid_synth_cc(synth, chan, data1, data2); break;
    case 0xC0: fl.fluid_synth_program_change(synth, chan, data1); break;
    case 0xD0: fl.fluid_synth_channel_pressure(synth, chan, data1); break;
    case 0xE0: fl.fluid_synth_pitch_bend(synth, chan, data1 | (data2 << 7)); break;
    default: break; // running status and system messages are not used
    }
}

// A synth with the SoundFont loaded, or null (nothing left allocated).
struct SynthPair {
    const Fluid* fl = nullptr;
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    explicit operator bool() const { return synth != nullptr; }
    void free() {
        if (synth) fl->delete_fluid_synth(synth);
        if (settings) fl->delete_fluid_settings(settings);
        settings = nullptr;
        synth = nullptr;
    }
};

SynthPair newLoadedSynth(const std::string& library, const std::string& soundFont, int sampleRate) {
    SynthPair p;
    if (!fileExists(soundFont)) return p;
    p.fl = loadFluid(library);
    if (!p.fl) return p;
    p.settings = newSettings(*p.fl, sampleRate);
    if (!p.settings) return p;
    p.synth = p.fl->new_fluid_synth(p.settings);
    if (p.synth && p.fl->fluid_synth_sfload(p.synth, soundFont.c_str(), 1) != FLUID_FAILED) return p;
    p.free();
    return p;
}

class SynthMidiOut : public MidiOut {
public:
    SynthMidiOut(std::string soundFont, std::string library)
        : soundFont_(std::move(soundFont)), library_(std::move(library)) {}

    // Starts loading the synth on the worker thread; open() does it too.
    void prepare() override {
        if (started_) return;
        started_ = true;
        worker_ = std::thread([this] { build(); });
    }

    ~SynthMidiOut() override {
        if (worker_.joinable()) worker_.join();
        if (driver_) {
            synth_.fl->fluid_synth_all_sounds_off(synth_.synth, -1);
            synth_.fl->delete_fluid_audio_driver(driver_);
        }
        synth_.free();
    }

    // Does not wait for the synth: the first message does.
    void open() override {
        prepare();
        open_ = true;
    }

    void waitReady() override {
        if (readyFast_) return;
        prepare();
        std::unique_lock lock(mutex_);
        cv_.wait(lock, [this] { return ready_; });
        readyFast_ = true; // only the owning thread reads this
    }

    void shortMsg(uint32_t msg) override {
        if (!open_) return;
        waitReady();
        if (driver_) applyShortMsg(*synth_.fl, synth_.synth, msg);
    }

    // A note can only sound once the synth is ready (shortMsg waits for it),
    // so there is nothing to end before.
    void close() override {
        if (!open_) return;
        if (readyFast_ && driver_) synth_.fl->fluid_synth_all_notes_off(synth_.synth, -1);
        open_ = false;
    }

    bool isOpen() const override { return open_; }

private:
    // Runs on the worker thread; touches only the members below until ready_.
    void build() {
        SynthPair p = newLoadedSynth(library_, soundFont_, kSynthSampleRate);
        fluid_audio_driver_t* driver = nullptr;
        if (p) {
            for (const char* name : {"pulseaudio", "alsa"}) {
                if (p.fl->fluid_settings_setstr(p.settings, "audio.driver", name) == FLUID_FAILED) continue;
                driver = p.fl->new_fluid_audio_driver(p.settings, p.synth);
                if (driver) break;
            }
            if (!driver) p.free();
        }
        std::lock_guard lock(mutex_);
        synth_ = p;
        driver_ = driver;
        ready_ = true;
        cv_.notify_all();
    }

    const std::string soundFont_;
    const std::string library_;
    std::thread worker_;
    bool started_ = false;   // owner thread only
    std::mutex mutex_;
    std::condition_variable cv_;
    bool ready_ = false;     // guarded by mutex_
    bool readyFast_ = false; // owner thread's cached copy of ready_
    bool open_ = false;
    SynthPair synth_;
    fluid_audio_driver_t* driver_ = nullptr;
};

} // namespace

void quietenSoundLibraries() {
    static std::once_flag once;
    // A JACK client library must not try to launch a server of its own. Set
    // on the calling (main) thread: the worker's dlopen must not race a
    // change of the environment. FluidSynth's and ALSA's messages are
    // silenced where the library is loaded.
    std::call_once(once, [] { ::setenv("JACK_NO_START_SERVER", "1", 0); });
}

std::string chimeSoundFont(const std::filesystem::path& assets, const std::string& fullSoundFont) {
    const std::string own = (assets / kChimeSoundFont).string();
    if (fileExists(own)) return own;
    return fileExists(fullSoundFont) ? fullSoundFont : std::string();
}

std::unique_ptr<MidiOut> makeSynthMidiOut(const std::string& soundFont, const std::string& library) {
    quietenSoundLibraries();
    if (!fileExists(soundFont)) return std::make_unique<SilentMidiOut>();
    return std::make_unique<SynthMidiOut>(soundFont, library);
}

std::vector<float> renderOffline(const std::vector<TimedMidiMsg>& msgs, double seconds, int sampleRate,
                                 const std::string& soundFont) {
    quietenSoundLibraries();
    if (seconds <= 0 || sampleRate <= 0) return {};
    SynthPair p = newLoadedSynth(kFluidSynthLibrary, soundFont, sampleRate);
    if (!p) return {};

    std::vector<TimedMidiMsg> events(msgs);
    std::stable_sort(events.begin(), events.end(),
                     [](const TimedMidiMsg& a, const TimedMidiMsg& b) { return a.at < b.at; });

    const auto total = size_t(std::llround(seconds * sampleRate));
    std::vector<float> left(total), right(total), mono(total);
    size_t done = 0;
    auto renderUpTo = [&](size_t end) {
        end = std::min(end, total);
        if (end > done) {
            p.fl->fluid_synth_write_float(p.synth, int(end - done), left.data(), int(done), 1, right.data(), int(done),
                                          1);
            done = end;
        }
    };
    for (const TimedMidiMsg& e : events) {
        renderUpTo(size_t(std::max<long long>(0, std::llround(e.at * sampleRate))));
        applyShortMsg(*p.fl, p.synth, e.msg);
    }
    renderUpTo(total);
    for (size_t i = 0; i < total; ++i) mono[i] = 0.5f * (left[i] + right[i]);

    p.free();
    return mono;
}

std::vector<float> renderNoteOffline(int key, int velocity, double seconds, int sampleRate,
                                     const std::string& soundFont) {
    const uint32_t msg = 0x90u | (uint32_t(key & 0x7F) << 8) | (uint32_t(velocity & 0x7F) << 16);
    return renderOffline({{0.0, msg}}, seconds, sampleRate, soundFont);
}

} // namespace kap
