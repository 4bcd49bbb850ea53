#pragma once
#include <chrono>
#include <functional>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/ChimeSamples.h"

namespace kap {

// A small MIDI output of our own: open, send one short channel message
// (status | data1 << 8 | data2 << 16), close.
class MidiOut {
public:
    virtual ~MidiOut() = default;
    // Lets a slow output get ready in the background before it is opened.
    virtual void prepare() {}
    // Waits until a slow output is ready (starting it if need be).
    virtual void waitReady() {}
    virtual void open() = 0;
    virtual void shortMsg(uint32_t msg) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
};

// Plays nothing; used where no audio output exists.
class SilentMidiOut : public MidiOut {
public:
    void open() override { open_ = true; }
    void shortMsg(uint32_t) override {}
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }

private:
    bool open_ = false;
};

// Keeps every message sent while open; for tests.
class RecordingMidiOut : public MidiOut {
public:
    void open() override { open_ = true; ++opens; }
    void shortMsg(uint32_t msg) override {
        if (open_) messages.push_back(msg);
    }
    void close() override { open_ = false; ++closes; }
    bool isOpen() const override { return open_; }
    std::vector<uint32_t> messages;
    int opens = 0, closes = 0;

private:
    bool open_ = false;
};

// Where the chime's samples go: a stream of mono 16-bit frames at the rate
// it was opened with.
class PcmSink {
public:
    virtual ~PcmSink() = default;
    // Queues the frames, blocking while the sink's buffer is full; false
    // when the stream broke for good.
    virtual bool write(const int16_t* frames, int count) = 0;
    // Frames written that have not been heard yet (0 when the stream ran dry).
    virtual int queued() = 0;
    // Ends what is queued at once.
    virtual void drop() = 0;
};

// Opens the sound system's default output through ALSA's library
// (`library`, loaded with dlopen on first use and kept); null when the
// library is missing or no output can be opened. Says nothing on stderr.
inline constexpr const char* kSoundLibrary = "libasound.so.2";
std::unique_ptr<PcmSink> openAlsaSink(int sampleRate, const std::string& library = kSoundLibrary);

using PcmSinkFactory = std::function<std::unique_ptr<PcmSink>(int sampleRate)>;

// The real output: plays the chime's notes rendered at build time (the file
// of core/ChimeSamples.h) into a sink, by default openAlsaSink(). A note on
// with a key and velocity the file holds starts that note, whole with its
// release, mixed with any still sounding; every other message is ignored
// (a note's end is in its samples). The file is read and the sink opened on
// a worker thread started by prepare() or the first open() (a unit screen
// opening); nothing waits for it until the first message. Without the file
// or a sound output it plays nothing and says nothing. close() ends the
// notes at once.
std::unique_ptr<MidiOut> makeSampleMidiOut(const std::string& samplesFile, PcmSinkFactory sink = {});

// The chime's sample file below the program's asset folder.
inline constexpr const char* kChimeSamplesFile = "sound/chime.pcm";

// The chime: note on (key 60 + n, velocity 127), the note length, note on
// with velocity 0. The wait blocks the calling thread, so presses made
// meanwhile are taken afterwards, in order.
class ChimePlayer {
public:
    explicit ChimePlayer(MidiOut& out, std::chrono::milliseconds noteLength = kChimeNoteLength)
        : out_(out), noteLength_(noteLength) {}
    void chime(int n);
    void setNoteLength(std::chrono::milliseconds ms) { noteLength_ = ms; }
    std::chrono::milliseconds noteLength() const { return noteLength_; }
    MidiOut& out() { return out_; }

private:
    MidiOut& out_;
    std::chrono::milliseconds noteLength_;
};

} // namespace kap
