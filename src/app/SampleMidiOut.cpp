#include "app/MidiOut.h"

// Only ALSA's declarations: the library itself is loaded at run time.
#include <alsa/asoundlib.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

// The chime output: the samples the build rendered, mixed on a worker thread
// and written to ALSA's default output (which is the sound server where one
// runs, through ALSA's own plugin).
//
// ALSA's library is not linked: the records screen and the menu never need
// it. The worker loads it with dlopen when the output is first prepared or
// opened (a unit screen opening), together with the sample file, so the main
// thread never waits for the dynamic loader or the sound system.
//
// Timing: every note starts about one sink buffer after it was asked for,
// whether the output was idle or still sounding the note before; so the
// second note of a right answer follows the first by the chime's note length,
// as the synth played them.

namespace kap {

namespace {

// Same shape as ALSA's snd_lib_error_handler_t.
void silentAlsaError(const char*, int, const char*, int, const char*, ...) {}

// The ALSA functions this file uses, looked up in the loaded library.
struct Alsa {
#define KAP_ALSA_FUNCTIONS(X)                                                                            \
    X(snd_lib_error_set_handler) X(snd_pcm_open) X(snd_pcm_set_params)                                   \
    X(snd_pcm_writei) X(snd_pcm_recover) X(snd_pcm_delay) X(snd_pcm_state) X(snd_pcm_prepare)            \
    X(snd_pcm_drop) X(snd_pcm_close)
#define KAP_ALSA_MEMBER(name) decltype(&::name) name = nullptr;
    KAP_ALSA_FUNCTIONS(KAP_ALSA_MEMBER)
#undef KAP_ALSA_MEMBER
};

// Loads the library once per name and keeps it loaded; null when it or one of
// the functions is missing. ALSA's own messages are silenced at once.
const Alsa* loadAlsa(const std::string& library) {
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<Alsa>> loaded;
    std::lock_guard lock(mutex);
    if (auto it = loaded.find(library); it != loaded.end()) return it->second.get();
    std::unique_ptr<Alsa> a;
    if (void* lib = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL)) {
        a = std::make_unique<Alsa>();
        bool all = true;
#define KAP_ALSA_LOOKUP(name)                                                   \
    a->name = reinterpret_cast<decltype(&::name)>(::dlsym(lib, #name));        \
    all = all && a->name != nullptr;
        KAP_ALSA_FUNCTIONS(KAP_ALSA_LOOKUP)
#undef KAP_ALSA_LOOKUP
        if (all)
            a->snd_lib_error_set_handler(silentAlsaError);
        else
            a.reset(); // the library stays loaded: unloading it is not worth the risk
    } else {
        ::dlerror(); // forget the message
    }
    return (loaded[library] = std::move(a)).get();
}
#undef KAP_ALSA_FUNCTIONS

class AlsaSink : public PcmSink {
public:
    AlsaSink(const Alsa& a, snd_pcm_t* pcm) : a_(a), pcm_(pcm) {}
    ~AlsaSink() override {
        a_.snd_pcm_drop(pcm_);
        a_.snd_pcm_close(pcm_);
    }

    bool write(const int16_t* frames, int count) override {
        if (a_.snd_pcm_state(pcm_) == SND_PCM_STATE_XRUN) a_.snd_pcm_prepare(pcm_);
        while (count > 0) {
            snd_pcm_sframes_t n = a_.snd_pcm_writei(pcm_, frames, snd_pcm_uframes_t(count));
            if (n < 0) {
                // ran dry (the chime was idle) or suspended: start again
                if (a_.snd_pcm_recover(pcm_, int(n), 1) < 0) return false;
                continue;
            }
            frames += n;
            count -= int(n);
        }
        return true;
    }

    int queued() override {
        const snd_pcm_state_t st = a_.snd_pcm_state(pcm_);
        if (st != SND_PCM_STATE_RUNNING && st != SND_PCM_STATE_PREPARED) return 0;
        snd_pcm_sframes_t d = 0;
        if (a_.snd_pcm_delay(pcm_, &d) < 0 || d < 0) return 0;
        return int(d);
    }

    void drop() override {
        a_.snd_pcm_drop(pcm_);
        a_.snd_pcm_prepare(pcm_);
    }

private:
    const Alsa& a_;
    snd_pcm_t* pcm_;
};

// What the sink buffers: short enough that a note follows its press at once,
// long enough that a busy machine does not let it run dry in a note.
constexpr unsigned kLatencyUs = 60000;

// The sample file mapped read-only: its pages are read in as the notes play
// and shared with the page cache, nothing is copied.
struct MappedFile {
    const char* data = nullptr;
    size_t size = 0;
    MappedFile() = default;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile() {
        if (data) ::munmap(const_cast<char*>(data), size);
    }
    bool map(const std::string& path) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
            void* p = ::mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (p != MAP_FAILED) {
                data = static_cast<const char*>(p);
                size = size_t(st.st_size);
            }
        }
        ::close(fd);
        return data != nullptr;
    }
};

class SampleMidiOut : public MidiOut {
public:
    SampleMidiOut(std::string file, PcmSinkFactory sink) : path_(std::move(file)), makeSink_(std::move(sink)) {}

    ~SampleMidiOut() override {
        {
            std::lock_guard lock(mutex_);
            quit_ = true;
        }
        cv_.notify_all();
        if (worker_.joinable()) worker_.join();
    }

    void prepare() override {
        if (started_) return;
        started_ = true;
        worker_ = std::thread([this] { run(); });
    }

    void open() override {
        prepare();
        open_ = true;
    }

    void waitReady() override {
        if (readyFast_) return;
        prepare();
        std::unique_lock lock(mutex_);
        cv_.wait(lock, [this] { return ready_; });
        readyFast_ = true;
    }

    void shortMsg(uint32_t msg) override {
        if (!open_) return;
        const int status = int(msg & 0xF0), key = int((msg >> 8) & 0x7F), velocity = int((msg >> 16) & 0x7F);
        if (status != 0x90 || velocity == 0) return; // a note's end is in its samples
        waitReady();
        if (!sink_) return;
        const ChimeNoteView* note = nullptr;
        for (const ChimeNoteView& n : notes_)
            if (n.key == key && n.velocity == velocity) note = &n;
        if (!note) return;
        {
            std::lock_guard lock(mutex_);
            commands_.push_back(note);
        }
        cv_.notify_all();
    }

    void close() override {
        if (!open_) return;
        open_ = false;
        if (!readyFast_ || !sink_) return; // nothing can be sounding yet
        {
            std::lock_guard lock(mutex_);
            commands_.push_back(nullptr); // silence
        }
        cv_.notify_all();
    }

    bool isOpen() const override { return open_; }

private:
    struct Voice {
        const ChimeNoteView* note;
        long pos; // the next frame of the note; negative: not started yet
    };

    // The worker: loads, then mixes the sounding notes into the sink.
    void run() {
        {
            int rate = 0;
            std::vector<ChimeNoteView> notes;
            if (file_.map(path_) && viewChimeSamples(file_.data, file_.size, rate, notes) && !notes.empty()) {
                std::unique_ptr<PcmSink> sink = makeSink_ ? makeSink_(rate) : openAlsaSink(rate);
                if (sink) {
                    notes_ = std::move(notes);
                    sink_ = std::move(sink);
                    lead_ = long(rate) * long(kLatencyUs) / 1000000L;
                }
            }
            std::lock_guard lock(mutex_);
            ready_ = true;
        }
        cv_.notify_all();
        if (!sink_) return;

        std::vector<Voice> voices;
        std::vector<int32_t> mix;
        std::vector<int16_t> out;
        for (;;) {
            std::deque<const ChimeNoteView*> taken;
            {
                std::unique_lock lock(mutex_);
                cv_.wait(lock, [&] { return quit_ || !commands_.empty() || !voices.empty(); });
                if (quit_) break;
                taken.swap(commands_);
            }
            for (const ChimeNoteView* n : taken) {
                if (!n) {
                    voices.clear();
                    sink_->drop();
                    continue;
                }
                // start one buffer from now: as late as a note asked for while
                // the buffer is full
                const long wait = std::max(0L, lead_ - long(sink_->queued()));
                voices.push_back({n, -wait});
            }
            if (voices.empty()) continue;

            constexpr long kChunk = 256;
            mix.assign(size_t(kChunk), 0);
            for (Voice& v : voices) {
                const long size = long(v.note->count);
                for (long i = 0; i < kChunk; ++i, ++v.pos)
                    if (v.pos >= 0 && v.pos < size) mix[size_t(i)] += v.note->frames[size_t(v.pos)];
            }
            std::erase_if(voices, [](const Voice& v) { return v.pos >= long(v.note->count); });
            out.resize(mix.size());
            for (size_t i = 0; i < mix.size(); ++i) out[i] = int16_t(std::clamp(mix[i], -32768, 32767));
            if (!sink_->write(out.data(), int(out.size()))) {
                voices.clear();
                sink_.reset(); // the output is gone: silent from now on
                return;
            }
        }
    }

    const std::string path_;
    const PcmSinkFactory makeSink_;
    std::thread worker_;
    bool started_ = false;   // owner thread only
    bool readyFast_ = false; // owner thread's copy of ready_
    bool open_ = false;      // owner thread only
    std::mutex mutex_;
    std::condition_variable cv_;
    bool ready_ = false;                    // guarded by mutex_
    bool quit_ = false;                     // guarded by mutex_
    std::deque<const ChimeNoteView*> commands_; // guarded by mutex_; null: silence
    // set by the worker before ready_, read-only afterwards
    MappedFile file_;
    std::vector<ChimeNoteView> notes_;
    std::unique_ptr<PcmSink> sink_;
    long lead_ = 0;
};

} // namespace

std::unique_ptr<PcmSink> openAlsaSink(int sampleRate, const std::string& library) {
    const Alsa* a = loadAlsa(library);
    if (!a) return nullptr;
    snd_pcm_t* pcm = nullptr;
    if (a->snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0) < 0) return nullptr;
    if (a->snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 1, unsigned(sampleRate), 1,
                              kLatencyUs) < 0) {
        a->snd_pcm_close(pcm);
        return nullptr;
    }
    return std::make_unique<AlsaSink>(*a, pcm);
}

std::unique_ptr<MidiOut> makeSampleMidiOut(const std::string& samplesFile, PcmSinkFactory sink) {
    // A JACK client library behind ALSA must not launch a server of its own.
    // Set here, on the main thread: the worker's dlopen must not race a change
    // of the environment.
    ::setenv("JACK_NO_START_SERVER", "1", 0);
    return std::make_unique<SampleMidiOut>(samplesFile, std::move(sink));
}

} // namespace kap
