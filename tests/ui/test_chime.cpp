// The chime: the messages it sends, how long a note lasts, what the synth
// makes of them, the samples the build rendered from it, how the real output
// plays them, and its open/close cycle.

#include "app/MidiOut.h"
#include "core/ChimeSamples.h"
#include "synth/Synth.h"

#include <fluidsynth.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>
#include <vector>

using namespace kap;
using namespace std::chrono_literals;

Q_DECLARE_METATYPE(std::vector<int>)
Q_DECLARE_METATYPE(std::vector<uint32_t>)

namespace {

// Records when each message arrives, in milliseconds since construction.
class TimedMidiOut : public MidiOut {
public:
    TimedMidiOut() { clock.start(); }
    void open() override { open_ = true; }
    void shortMsg(uint32_t msg) override {
        if (open_) events.push_back({clock.elapsed(), msg});
    }
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }

    struct Event {
        qint64 ms;
        uint32_t msg;
    };
    std::vector<Event> events;
    QElapsedTimer clock;

private:
    bool open_ = false;
};

double frequencyOfKey(int key) { return 440.0 * std::pow(2.0, (key - 69) / 12.0); }

double rms(const std::vector<float>& s, int rate, double from, double to) {
    const size_t b = size_t(from * rate), e = std::min(s.size(), size_t(to * rate));
    if (e <= b) return 0.0;
    double sum = 0;
    for (size_t i = b; i < e; ++i) sum += double(s[i]) * s[i];
    return std::sqrt(sum / double(e - b));
}

float peak(const std::vector<float>& s) {
    float p = 0;
    for (float v : s) p = std::max(p, std::fabs(v));
    return p;
}

// Fundamental frequency of s[from, to) by normalised autocorrelation: the
// first lag whose correlation comes within 10 % of the best one (so an
// octave below is not taken for the period), refined by a parabola.
double fundamental(const std::vector<float>& s, int rate, double from, double to) {
    const int minLag = rate / 3000, maxLag = rate / 80;
    const size_t b = size_t(from * rate), e = std::min(s.size(), size_t(to * rate));
    if (e <= b + size_t(2 * maxLag)) return 0.0;
    const size_t n = e - b - size_t(maxLag);
    std::vector<double> r(size_t(maxLag) + 2, 0.0);
    for (int lag = minLag - 1; lag <= maxLag + 1 && size_t(lag) < r.size(); ++lag) {
        double xy = 0, xx = 0, yy = 0;
        for (size_t i = b; i < b + n; ++i) {
            const double x = s[i], y = s[i + size_t(lag)];
            xy += x * y;
            xx += x * x;
            yy += y * y;
        }
        r[size_t(lag)] = (xx > 0 && yy > 0) ? xy / std::sqrt(xx * yy) : 0.0;
    }
    double best = 0;
    for (int lag = minLag; lag <= maxLag; ++lag) best = std::max(best, r[size_t(lag)]);
    if (best < 0.5) return 0.0; // not periodic enough to tell
    for (int lag = minLag; lag <= maxLag; ++lag) {
        const double a = r[size_t(lag) - 1], c = r[size_t(lag)], d = r[size_t(lag) + 1];
        if (c >= 0.9 * best && c >= a && c >= d) {
            const double denom = a - 2 * c + d;
            const double shift = denom != 0 ? 0.5 * (a - d) / denom : 0.0;
            return rate / (lag + shift);
        }
    }
    return 0.0;
}

// Sends everything written to stderr into a temporary file while alive.
class StderrCapture {
public:
    StderrCapture() {
        if (!file_.open()) return;
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        if (saved_ >= 0) ::dup2(file_.handle(), STDERR_FILENO);
    }
    ~StderrCapture() { restore(); }
    QByteArray finish() {
        restore();
        QFile f(file_.fileName());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(capture failed)");
    }

private:
    void restore() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        saved_ = -1;
    }
    QTemporaryFile file_;
    int saved_ = -1;
};

constexpr int kRate = 44100;

bool haveSoundFont() { return QFile::exists(QString::fromUtf8(kSoundFontPath)); }

// The chime's own SoundFont as the build made it, and the samples rendered
// with it.
const std::string kOwnSoundFont = KAP_CHIME_SOUNDFONT;
bool haveOwnSoundFont() { return QFile::exists(QString::fromStdString(kOwnSoundFont)); }
const std::string kSamplesFile = std::string(KAP_ASSET_DIR) + "/" + kChimeSamplesFile;

ChimeSamples readSamples() {
    std::ifstream in(kSamplesFile, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ChimeSamples s;
    decodeChimeSamples(bytes, s);
    return s;
}

std::vector<float> toFloat(const std::vector<int16_t>& f) {
    std::vector<float> out;
    out.reserve(f.size());
    for (int16_t v : f) out.push_back(float(v) / 32767.0f);
    return out;
}

uint32_t noteOn(int key) { return 0x90u | (uint32_t(key) << 8) | (uint32_t(kChimeVelocity) << 16); }
uint32_t noteOff(int key) { return 0x90u | (uint32_t(key) << 8); }

// A sound output that plays in real time: a buffer of `buffer` frames that
// empties at the sample rate from the first write, and runs dry when nothing
// more is written. Keeps every frame written.
struct ClockSink : PcmSink {
    struct Stream {
        std::vector<int16_t> frames;
        int writes = 0;
    };
    ClockSink(int rate, int buffer, std::shared_ptr<Stream> out) : rate_(rate), buffer_(buffer), out_(std::move(out)) {}
    using Clock = std::chrono::steady_clock;

    long played() {
        const long written = long(out_->frames.size());
        if (!running_) return written;
        const double secs = std::chrono::duration<double>(Clock::now() - start_).count();
        const long p = startFrame_ + long(secs * rate_);
        if (p >= written) {
            running_ = false; // ran dry
            return written;
        }
        return p;
    }
    bool write(const int16_t* f, int n) override {
        played();
        if (!running_) { // starts playing with this write
            running_ = true;
            start_ = Clock::now();
            startFrame_ = long(out_->frames.size());
        }
        out_->frames.insert(out_->frames.end(), f, f + n);
        ++out_->writes;
        while (long(out_->frames.size()) - played() > buffer_ && running_)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return true;
    }
    int queued() override { return int(long(out_->frames.size()) - played()); }
    void drop() override { running_ = false; }

    const int rate_, buffer_;
    std::shared_ptr<Stream> out_;
    bool running_ = false;
    Clock::time_point start_;
    long startFrame_ = 0;
};


// The bank:program of every preset the SoundFont holds, read by FluidSynth.
std::vector<std::pair<int, int>> presetsIn(const std::string& path) {
    std::vector<std::pair<int, int>> out;
    fluid_settings_t* settings = new_fluid_settings();
    fluid_synth_t* synth = new_fluid_synth(settings);
    const int id = fluid_synth_sfload(synth, path.c_str(), 0);
    if (fluid_sfont_t* sf = id == FLUID_FAILED ? nullptr : fluid_synth_get_sfont_by_id(synth, id)) {
        fluid_sfont_iteration_start(sf);
        while (fluid_preset_t* p = fluid_sfont_iteration_next(sf))
            out.push_back({fluid_preset_get_banknum(p), fluid_preset_get_num(p)});
    }
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    return out;
}

// The three notes the chimes play, each note 180 ms as the program plays them.
std::vector<TimedMidiMsg> chimeNotes() {
    RecordingMidiOut rec;
    rec.open();
    ChimePlayer player(rec, 0ms);
    player.chime(24);
    player.chime(20);
    player.chime(4);
    std::vector<TimedMidiMsg> events;
    for (size_t i = 0; i < rec.messages.size(); ++i) events.push_back({0.18 * double((i + 1) / 2), rec.messages[i]});
    return events;
}

} // namespace

class TestChime : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void messages_data();
    void messages();
    void noteLengthBlocksAndNotesDoNotOverlap();
    void pitchOfRenderedNote_data();
    void pitchOfRenderedNote();
    void correctAnswerChimeRendersCleanly();
    void noteEnds_data();
    void noteEnds();
    void ownSoundFontHoldsOnlyTheChimePreset();
    void ownSoundFontSoundsLikeTheFullOne_data();
    void ownSoundFontSoundsLikeTheFullOne();
    void samplesHoldEveryNoteTheScreensPlay();
    void samplesSoundLikeTheSynth_data();
    void samplesSoundLikeTheSynth();
    void mixedSamplesSoundLikeTheSynthsChime_data();
    void mixedSamplesSoundLikeTheSynthsChime();
    void outputPlaysTheRightAnswerChimeInTime();
    void outputEndsTheNotesOnClose();
    void damagedSampleFilesRefused_data();
    void damagedSampleFilesRefused();
    void realOutputOpensClosesReopensSilently();
    void realOutputDestroyedAtOnce();
    void realOutputWithoutTheLibraryOrFileIsSilent_data();
    void realOutputWithoutTheLibraryOrFileIsSilent();
};

void TestChime::messages_data() {
    QTest::addColumn<std::vector<int>>("offsets");
    QTest::addColumn<std::vector<uint32_t>>("expected");
    QTest::newRow("correct answer: chime(24), chime(20)")
        << std::vector<int>{24, 20} << std::vector<uint32_t>{0x007F5490, 0x00005490, 0x007F5090, 0x00005090};
    QTest::newRow("wrong answer: chime(4)") << std::vector<int>{4} << std::vector<uint32_t>{0x007F4090, 0x00004090};
    QTest::newRow("middle C: chime(0)") << std::vector<int>{0} << std::vector<uint32_t>{0x007F3C90, 0x00003C90};
}

void TestChime::messages() {
    QFETCH(std::vector<int>, offsets);
    QFETCH(std::vector<uint32_t>, expected);
    RecordingMidiOut out;
    out.open();
    ChimePlayer player(out, 0ms);
    for (int n : offsets) player.chime(n);
    QCOMPARE(out.messages, expected);
}

void TestChime::noteLengthBlocksAndNotesDoNotOverlap() {
    TimedMidiOut out;
    out.open();
    ChimePlayer player(out, 150ms);
    QElapsedTimer timer;
    timer.start();
    player.chime(24);
    QVERIFY2(timer.elapsed() >= 150, qPrintable(QString::number(timer.elapsed())));
    player.chime(20);
    QVERIFY(timer.elapsed() >= 300);

    QCOMPARE(out.events.size(), size_t(4));
    // Each note sounds for at least its length and ends before the next starts.
    QCOMPARE(out.events[0].msg, 0x007F5490u);
    QCOMPARE(out.events[1].msg, 0x00005490u);
    QCOMPARE(out.events[2].msg, 0x007F5090u);
    QCOMPARE(out.events[3].msg, 0x00005090u);
    QVERIFY(out.events[1].ms - out.events[0].ms >= 150);
    QVERIFY(out.events[2].ms >= out.events[1].ms);
    QVERIFY(out.events[3].ms - out.events[2].ms >= 150);
}

void TestChime::pitchOfRenderedNote_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("C6, first correct note") << 84;
    QTest::newRow("G#5, second correct note") << 80;
    QTest::newRow("E4, wrong answer") << 64;
}

void TestChime::pitchOfRenderedNote() {
    if (!haveSoundFont()) QSKIP("SoundFont not installed");
    QFETCH(int, key);
    const std::vector<float> s = renderNoteOffline(key, 127, 0.6, kRate);
    QCOMPARE(s.size(), size_t(0.6 * kRate));
    // Loud enough to hear: the default synth gain would leave this far lower.
    QVERIFY2(rms(s, kRate, 0.05, 0.3) > 0.03, qPrintable(QString::number(rms(s, kRate, 0.05, 0.3))));
    QVERIFY(peak(s) < 1.0f);
    const double f = fundamental(s, kRate, 0.08, 0.3);
    const double want = frequencyOfKey(key);
    QVERIFY2(std::fabs(f - want) <= 0.03 * want, qPrintable(QStringLiteral("%1 Hz, want %2 Hz").arg(f).arg(want)));
}

// The exact messages of the correct-answer chime, each note 180 ms, rendered
// as the live output would play them: no clipping, both pitches, and silence
// once the notes have been released.
void TestChime::correctAnswerChimeRendersCleanly() {
    if (!haveSoundFont()) QSKIP("SoundFont not installed");
    RecordingMidiOut rec;
    rec.open();
    ChimePlayer player(rec, 0ms);
    player.chime(24);
    player.chime(20);
    QCOMPARE(rec.messages.size(), size_t(4));
    std::vector<TimedMidiMsg> events;
    for (size_t i = 0; i < rec.messages.size(); ++i) events.push_back({0.18 * double((i + 1) / 2), rec.messages[i]});

    const std::vector<float> s = renderOffline(events, 1.5, kRate);
    QCOMPARE(s.size(), size_t(1.5 * kRate));
    QVERIFY2(peak(s) < 1.0f, qPrintable(QString::number(peak(s))));
    const double f1 = fundamental(s, kRate, 0.04, 0.17), f2 = fundamental(s, kRate, 0.22, 0.35);
    QVERIFY2(std::fabs(f1 - 1046.5) <= 0.03 * 1046.5, qPrintable(QString::number(f1)));
    QVERIFY2(std::fabs(f2 - 830.6) <= 0.03 * 830.6, qPrintable(QString::number(f2)));
    const double sounding = rms(s, kRate, 0.22, 0.35), after = rms(s, kRate, 1.2, 1.5);
    QVERIFY2(after < 0.01 * sounding, qPrintable(QStringLiteral("%1 vs %2").arg(after).arg(sounding)));
}

void TestChime::noteEnds_data() {
    QTest::addColumn<uint32_t>("ending");
    QTest::addColumn<bool>("ends");
    QTest::newRow("note on, velocity 0") << 0x00005490u << true;
    QTest::newRow("note off") << 0x00405480u << true;
    QTest::newRow("all notes off (controller 123)") << 0x00007BB0u << true;
    QTest::newRow("velocity 0 for another key") << 0x00005090u << false;
    QTest::newRow("velocity 0 on another channel") << 0x00005491u << false;
}

void TestChime::noteEnds() {
    if (!haveSoundFont()) QSKIP("SoundFont not installed");
    QFETCH(uint32_t, ending);
    QFETCH(bool, ends);
    const std::vector<float> s = renderOffline({{0.0, 0x007F5490}, {0.2, ending}}, 1.2, kRate);
    QVERIFY(!s.empty());
    const double sounding = rms(s, kRate, 0.05, 0.2), after = rms(s, kRate, 0.9, 1.2);
    const QByteArray detail = QStringLiteral("%1 vs %2").arg(after).arg(sounding).toUtf8();
    if (ends)
        QVERIFY2(after < 0.01 * sounding, detail.constData());
    else
        QVERIFY2(after > 0.05 * sounding, detail.constData());
}

// Made at build time: bank 0 program 0 and nothing else, a small part of the
// full SoundFont.
void TestChime::ownSoundFontHoldsOnlyTheChimePreset() {
    if (!haveOwnSoundFont()) QSKIP("the chime's SoundFont was not made (no full SoundFont at build time)");
    QCOMPARE(presetsIn(kOwnSoundFont), (std::vector<std::pair<int, int>>{{0, 0}}));
    QVERIFY(presetsIn(kSoundFontPath).size() > 100);
    const qint64 size = QFileInfo(QString::fromStdString(kOwnSoundFont)).size();
    QVERIFY2(size > 0 && size < 300 * 1024, qPrintable(QString::number(size)));
}

// The chime's notes rendered offline with either SoundFont: the same peak and
// loudness, note by note.
void TestChime::ownSoundFontSoundsLikeTheFullOne_data() {
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::newRow("C6, first correct note") << 0.0 << 0.18;
    QTest::newRow("G#5, second correct note") << 0.18 << 0.36;
    QTest::newRow("E4, wrong answer, and its release") << 0.36 << 1.5;
}

void TestChime::ownSoundFontSoundsLikeTheFullOne() {
    if (!haveOwnSoundFont()) QSKIP("the chime's SoundFont was not made (no full SoundFont at build time)");
    QFETCH(double, from);
    QFETCH(double, to);
    const std::vector<float> full = renderOffline(chimeNotes(), 1.5, kRate, kSoundFontPath);
    const std::vector<float> own = renderOffline(chimeNotes(), 1.5, kRate, kOwnSoundFont);
    QCOMPARE(own.size(), full.size());
    auto part = [&](const std::vector<float>& s) {
        return std::vector<float>(s.begin() + long(from * kRate), s.begin() + long(std::min(to * kRate, double(s.size()))));
    };
    const double peakFull = peak(part(full)), peakOwn = peak(part(own));
    const double rmsFull = rms(full, kRate, from, to), rmsOwn = rms(own, kRate, from, to);
    QVERIFY2(rmsFull > 0.01, qPrintable(QString::number(rmsFull)));
    const QByteArray detail =
        QStringLiteral("peak %1 / %2, rms %3 / %4").arg(peakOwn).arg(peakFull).arg(rmsOwn).arg(rmsFull).toUtf8();
    QVERIFY2(std::fabs(peakOwn - peakFull) <= 1e-5 * peakFull, detail.constData());
    QVERIFY2(std::fabs(rmsOwn - rmsFull) <= 1e-5 * rmsFull, detail.constData());
}

// The build rendered every note the screens play, each held for the chime's
// note length, at the synth's rate.
void TestChime::samplesHoldEveryNoteTheScreensPlay() {
    const ChimeSamples s = readSamples();
    QCOMPARE(s.sampleRate, kSynthSampleRate);
    std::vector<int> keys;
    for (const ChimeNote& n : s.notes) {
        keys.push_back(n.key);
        QCOMPARE(n.velocity, 127);
        QCOMPARE(n.holdMs, 180);
        // the note and its release, cut where it falls silent
        QVERIFY2(n.frames.size() > size_t(0.3 * kRate) && n.frames.size() < size_t(3 * kRate),
                 qPrintable(QString::number(n.frames.size())));
        QVERIFY(n.frames.back() != 0);
    }
    QCOMPARE(keys, (std::vector<int>{84, 80, 64}));
    QVERIFY(QFile::exists(QString::fromStdString(kSamplesFile + ".copyright")));
}

// Each note of the file against a fresh rendering by the synth with the
// chime's SoundFont (note on, note off after 180 ms): the same peak and
// loudness while held and in the release, to 16-bit rounding.
void TestChime::samplesSoundLikeTheSynth_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    for (int key : {84, 80, 64}) {
        QTest::addRow("key %d held", key) << key << 0.0 << 0.18;
        QTest::addRow("key %d released", key) << key << 0.18 << 0.6;
    }
}

void TestChime::samplesSoundLikeTheSynth() {
    if (!haveOwnSoundFont()) QSKIP("the chime's SoundFont was not made (no full SoundFont at build time)");
    QFETCH(int, key);
    QFETCH(double, from);
    QFETCH(double, to);
    const ChimeSamples s = readSamples();
    const ChimeNote* note = s.find(key, 127);
    QVERIFY(note);
    const std::vector<float> played = toFloat(note->frames);
    const std::vector<float> synth = renderOffline({{0.0, noteOn(key)}, {0.18, noteOff(key)}}, 3.0, kRate, kOwnSoundFont);
    QVERIFY(!synth.empty());
    auto part = [&](const std::vector<float>& v) {
        return std::vector<float>(v.begin() + long(from * kRate), v.begin() + long(std::min(to * kRate, double(v.size()))));
    };
    const double peakSynth = peak(part(synth)), peakPlayed = peak(part(played));
    const double rmsSynth = rms(synth, kRate, from, to), rmsPlayed = rms(played, kRate, from, to);
    QVERIFY2(rmsSynth > 0.005, qPrintable(QString::number(rmsSynth)));
    const QByteArray detail = QStringLiteral("peak %1 / %2, rms %3 / %4")
                                  .arg(peakPlayed).arg(peakSynth).arg(rmsPlayed).arg(rmsSynth).toUtf8();
    QVERIFY2(std::fabs(peakPlayed - peakSynth) <= 1e-4 + 1e-3 * peakSynth, detail.constData());
    QVERIFY2(std::fabs(rmsPlayed - rmsSynth) <= 1e-4 + 1e-3 * rmsSynth, detail.constData());
    // nothing left out at the end: the synth is silent after the samples
    QVERIFY(rms(synth, kRate, double(played.size()) / kRate, 3.0) < 1e-4);
}

// Both answers' chimes as the output mixes the samples (each note from its
// press, the second 180 ms after the first) against the synth playing the
// same messages: the same peak and loudness, note by note.
void TestChime::mixedSamplesSoundLikeTheSynthsChime_data() {
    QTest::addColumn<std::vector<int>>("keys");
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<double>("tolerance");
    const std::vector<int> right{84, 80}, wrong{64};
    QTest::newRow("right answer, first note") << right << 0.0 << 0.18 << 2e-3;
    QTest::newRow("right answer, second note over the first's release") << right << 0.18 << 0.36 << 2e-3;
    // the synth, playing both, ends the second note at its block: 64 frames
    // before the end of the note as rendered on its own
    QTest::newRow("right answer, the releases") << right << 0.36 << 1.2 << 2e-2;
    QTest::newRow("wrong answer, held") << wrong << 0.0 << 0.18 << 2e-3;
    QTest::newRow("wrong answer, released") << wrong << 0.18 << 1.2 << 2e-3;
}

void TestChime::mixedSamplesSoundLikeTheSynthsChime() {
    if (!haveOwnSoundFont()) QSKIP("the chime's SoundFont was not made (no full SoundFont at build time)");
    QFETCH(std::vector<int>, keys);
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(double, tolerance);
    const ChimeSamples s = readSamples();
    std::vector<TimedMidiMsg> msgs;
    std::vector<float> mixed(size_t(1.5 * kRate), 0.0f);
    for (size_t i = 0; i < keys.size(); ++i) {
        msgs.push_back({0.18 * double(i), noteOn(keys[i])});
        msgs.push_back({0.18 * double(i + 1), noteOff(keys[i])});
        const ChimeNote* note = s.find(keys[i], 127);
        QVERIFY(note);
        // the synth takes a message at the start of its next 64-frame block
        const size_t at = (size_t(std::lround(0.18 * double(i) * kRate)) + 63) / 64 * 64;
        for (size_t f = 0; f < note->frames.size() && at + f < mixed.size(); ++f)
            mixed[at + f] += float(note->frames[f]) / 32767.0f;
    }
    const std::vector<float> synth = renderOffline(msgs, 1.5, kRate, kOwnSoundFont);
    QCOMPARE(synth.size(), mixed.size());
    auto part = [&](const std::vector<float>& v) {
        return std::vector<float>(v.begin() + long(from * kRate), v.begin() + long(to * kRate));
    };
    const double peakSynth = peak(part(synth)), peakMixed = peak(part(mixed));
    const double rmsSynth = rms(synth, kRate, from, to), rmsMixed = rms(mixed, kRate, from, to);
    const QByteArray detail = QStringLiteral("peak %1 / %2, rms %3 / %4")
                                  .arg(peakMixed).arg(peakSynth).arg(rmsMixed).arg(rmsSynth).toUtf8();
    QVERIFY2(rmsSynth > 0.005, detail.constData());
    QVERIFY2(std::fabs(peakMixed - peakSynth) <= 1e-4 + tolerance * peakSynth, detail.constData());
    QVERIFY2(std::fabs(rmsMixed - rmsSynth) <= 1e-4 + tolerance * rmsSynth, detail.constData());
    QVERIFY(peakMixed < 1.0);
}

// The real output with a sound output that plays in real time: a right
// answer's chime (two notes held 180 ms each, as the screens play it) comes
// out as the two notes' samples, whole and added together, the second 180 ms
// after the first, and the first soon after the press.
void TestChime::outputPlaysTheRightAnswerChimeInTime() {
    const ChimeSamples s = readSamples();
    QVERIFY(!s.notes.empty());
    auto stream = std::make_shared<ClockSink::Stream>();
    std::unique_ptr<MidiOut> out = makeSampleMidiOut(kSamplesFile, [stream](int rate) {
        return std::make_unique<ClockSink>(rate, rate / 20, stream); // 50 ms of buffer
    });
    out->open();
    out->waitReady(); // as a unit screen: loaded long before the first answer
    ChimePlayer player(*out);
    QCOMPARE(player.noteLength(), 180ms);
    QElapsedTimer blocked;
    blocked.start();
    player.chime(24);
    player.chime(20);
    // the press waits for the notes as before
    QVERIFY2(blocked.elapsed() >= 360, qPrintable(QString::number(blocked.elapsed())));
    std::this_thread::sleep_for(1200ms); // both notes to their end
    out.reset();

    std::vector<int32_t> rest(stream->frames.begin(), stream->frames.end());
    const ChimeNote *first = s.find(84, 127), *second = s.find(80, 127);
    QVERIFY(first && second);
    long at[2] = {-1, -1};
    int i = 0;
    for (const ChimeNote* n : {first, second}) {
        long lead = 0;
        while (n->frames[size_t(lead)] == 0) ++lead;
        long start = -1;
        for (long f = 0; f < long(rest.size()); ++f)
            if (rest[size_t(f)] != 0) {
                start = f - lead;
                break;
            }
        QVERIFY2(start >= 0 && start + long(n->frames.size()) <= long(rest.size()),
                 qPrintable(QStringLiteral("note %1 at %2 of %3").arg(n->key).arg(start).arg(rest.size())));
        for (size_t f = 0; f < n->frames.size(); ++f) rest[size_t(start) + f] -= n->frames[f];
        at[i++] = start;
    }
    // nothing but the two notes
    QVERIFY(std::all_of(rest.begin(), rest.end(), [](int32_t v) { return v == 0; }));
    const double apart = double(at[1] - at[0]) * 1000.0 / kRate, before = double(at[0]) * 1000.0 / kRate;
    QVERIFY2(apart >= 175 && apart <= 215, qPrintable(QStringLiteral("%1 ms apart (%2, %3, writes %4)").arg(apart).arg(at[0]).arg(at[1]).arg(stream->writes)));
    QVERIFY2(before <= 120, qPrintable(QStringLiteral("%1 ms after the press").arg(before)));
}

// Back to the menu while a note sounds: the output ends it at once and plays
// the next note from its start when opened again.
void TestChime::outputEndsTheNotesOnClose() {
    auto stream = std::make_shared<ClockSink::Stream>();
    std::unique_ptr<MidiOut> out = makeSampleMidiOut(kSamplesFile, [stream](int rate) {
        return std::make_unique<ClockSink>(rate, rate / 20, stream);
    });
    out->open();
    out->waitReady();
    out->shortMsg(noteOn(64));
    std::this_thread::sleep_for(100ms);
    out->close();
    std::this_thread::sleep_for(100ms);
    const size_t afterClose = stream->frames.size();
    std::this_thread::sleep_for(300ms);
    QCOMPARE(stream->frames.size(), afterClose); // nothing more written
    QVERIFY2(afterClose < size_t(0.4 * kRate), qPrintable(QString::number(afterClose)));
    out->shortMsg(noteOn(64)); // closed: ignored
    std::this_thread::sleep_for(100ms);
    QCOMPARE(stream->frames.size(), afterClose);
}

// What is not a sample file of the chime is refused as a whole, read or
// looked at in place.
void TestChime::damagedSampleFilesRefused_data() {
    ChimeSamples good;
    good.sampleRate = 44100;
    good.notes.push_back({84, 127, 180, {1, -2, 3}});
    good.notes.push_back({64, 127, 180, {-32768, 32767}});
    const std::string bytes = encodeChimeSamples(good);
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("read");
    QTest::newRow("whole") << QByteArray::fromStdString(bytes) << true;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("one byte short") << QByteArray::fromStdString(bytes.substr(0, bytes.size() - 1)) << false;
    QTest::newRow("one byte more") << QByteArray::fromStdString(bytes + "x") << false;
    QTest::newRow("other header") << QByteArray::fromStdString("KAPCHIM2" + bytes.substr(8)) << false;
    std::string bigCount = bytes;
    bigCount[12] = char(0xFF);
    QTest::newRow("more notes than it holds") << QByteArray::fromStdString(bigCount) << false;
    std::string badKey = bytes;
    badKey[16] = char(200);
    QTest::newRow("a key beyond 127") << QByteArray::fromStdString(badKey) << false;
}

void TestChime::damagedSampleFilesRefused() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, read);
    ChimeSamples s;
    QCOMPARE(decodeChimeSamples(bytes.toStdString(), s), read);
    // read in place (as the output maps the file): the same verdict, the same frames
    int rate = 0;
    std::vector<ChimeNoteView> view;
    QCOMPARE(viewChimeSamples(bytes.constData(), size_t(bytes.size()), rate, view), read);
    if (!read) {
        QVERIFY(s.notes.empty());
        QVERIFY(view.empty());
        return;
    }
    QCOMPARE(rate, 44100);
    QCOMPARE(view.size(), size_t(2));
    QCOMPARE(view[0].key, 84);
    QCOMPARE(std::vector<int16_t>(view[1].frames, view[1].frames + view[1].count), (std::vector<int16_t>{-32768, 32767}));
    QCOMPARE(s.sampleRate, 44100);
    QCOMPARE(s.notes.size(), size_t(2));
    QCOMPARE(s.notes[1].frames, (std::vector<int16_t>{-32768, 32767}));
    QVERIFY(s.find(84, 127) == &s.notes[0]);
    QVERIFY(s.find(84, 100) == nullptr);
}

// The unit screens open the output on entry and close it when the pupil
// goes back to the menu, any number of times. Whether or not a sound device
// is present, none of this may crash or write anything on stderr.
void TestChime::realOutputOpensClosesReopensSilently() {
    StderrCapture capture;
    {
        std::unique_ptr<MidiOut> out = makeSampleMidiOut(kSamplesFile);
        QVERIFY(out);
        QVERIFY(!out->isOpen());
        ChimePlayer player(*out, 30ms);
        for (int round = 0; round < 3; ++round) {
            out->open();
            QVERIFY(out->isOpen());
            player.chime(24);
            player.chime(20);
            out->shortMsg(0x007F4090); // left sounding: close() must end it
            out->close();
            QVERIFY(!out->isOpen());
            player.chime(4); // ignored while closed
        }
        out->open();
        out->shortMsg(0x000000C0); // program change, controller, pitch bend
        out->shortMsg(0x00000AB0);
        out->shortMsg(0x004000E0);
        player.chime(4);
        // Destroyed while open.
    }
    const QByteArray err = capture.finish();
    QVERIFY2(err.isEmpty(), err.constData());
}

void TestChime::realOutputDestroyedAtOnce() {
    StderrCapture capture;
    for (int i = 0; i < 3; ++i) {
        std::unique_ptr<MidiOut> out = makeSampleMidiOut(kSamplesFile);
        QVERIFY(!out->isOpen());
    }
    const QByteArray err = capture.finish();
    QVERIFY2(err.isEmpty(), err.constData());
}

// The sound library or the sample file missing: the output opens and closes
// as ever, plays nothing and says nothing.
void TestChime::realOutputWithoutTheLibraryOrFileIsSilent_data() {
    QTest::addColumn<bool>("library");
    QTest::addColumn<bool>("file");
    QTest::newRow("no sound library") << false << true;
    QTest::newRow("no sample file") << true << false;
}

void TestChime::realOutputWithoutTheLibraryOrFileIsSilent() {
    QFETCH(bool, library);
    QFETCH(bool, file);
    StderrCapture capture;
    {
        std::unique_ptr<MidiOut> out = makeSampleMidiOut(
            file ? kSamplesFile : std::string(KAP_ASSET_DIR) + "/sound/no-such-chime.pcm",
            [library](int rate) { return openAlsaSink(rate, library ? kSoundLibrary : "libkaperon-no-such-sound.so.2"); });
        ChimePlayer player(*out, 0ms);
        for (int round = 0; round < 2; ++round) {
            out->open();
            QVERIFY(out->isOpen());
            player.chime(24);
            out->waitReady();
            player.chime(4);
            out->close();
            QVERIFY(!out->isOpen());
        }
    }
    const QByteArray err = capture.finish();
    QVERIFY2(err.isEmpty(), err.constData());
}

QTEST_GUILESS_MAIN(TestChime)
#include "test_chime.moc"
