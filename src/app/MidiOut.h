#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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

// The real output: an embedded FluidSynth with the given SoundFont (see
// chimeSoundFont()), played through PulseAudio or ALSA. When neither works,
// or the SoundFont is missing, it plays nothing and says nothing. FluidSynth
// (`library`, by default kFluidSynthLibrary) is loaded at run time, with the
// synth and the SoundFont, on a worker thread started by prepare() or by the
// first open() (a unit screen opening); nothing waits for it until the first
// message. When the library is missing the output stays silent.
std::unique_ptr<MidiOut> makeSynthMidiOut(const std::string& soundFont,
                                          const std::string& library = "libfluidsynth.so.3");

// The chime: note on (key 60 + n, velocity 127), the note length, note on
// with velocity 0. The wait blocks the calling thread, so presses made
// meanwhile are taken afterwards, in order.
class ChimePlayer {
public:
    explicit ChimePlayer(MidiOut& out, std::chrono::milliseconds noteLength = std::chrono::milliseconds(180))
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
