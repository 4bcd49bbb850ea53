// The chime: the messages it sends, how long a note lasts, what the synth
// makes of them, and the real output's open/close cycle.

#include "app/MidiOut.h"
#include "app/Synth.h"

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
#include <cmath>
#include <cstdio>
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

// The chime's own SoundFont as the build made it.
const std::string kOwnSoundFont = std::string(KAP_ASSET_DIR) + "/" + kChimeSoundFont;
bool haveOwnSoundFont() { return QFile::exists(QString::fromStdString(kOwnSoundFont)); }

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
    void soundFontChosen_data();
    void soundFontChosen();
    void realOutputOpensClosesReopensSilently();
    void realOutputDestroyedAtOnce();
    void realOutputWithoutTheLibraryIsSilent();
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
    QVERIFY(QFile::exists(QString::fromStdString(kOwnSoundFont + ".copyright")));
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

// The program plays its own SoundFont when the build made it and the full one
// when it is missing.
void TestChime::soundFontChosen_data() {
    QTest::addColumn<bool>("ownThere");
    QTest::addColumn<bool>("fullThere");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("both: the chime's own") << true << true << "own";
    QTest::newRow("own missing: the full one") << false << true << "full";
    QTest::newRow("only the own one") << true << false << "own";
    QTest::newRow("neither: none") << false << false << "";
}

void TestChime::soundFontChosen() {
    QFETCH(bool, ownThere);
    QFETCH(bool, fullThere);
    QFETCH(QString, chosen);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString assets = dir.filePath("share/kaperon6"), full = dir.filePath("full.sf2");
    QVERIFY(QDir().mkpath(assets + "/sound"));
    auto touch = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write("x") == 1;
    };
    if (ownThere) QVERIFY(touch(assets + "/sound/chime.sf2"));
    if (fullThere) QVERIFY(touch(full));
    const QString want = chosen == "own" ? assets + "/sound/chime.sf2" : chosen == "full" ? full : QString();
    QCOMPARE(QString::fromStdString(chimeSoundFont(assets.toStdString(), full.toStdString())), want);
}

// The unit screens open the output on entry and close it when the pupil
// goes back to the menu, any number of times. Whether or not a sound device
// is present, none of this may crash or write anything on stderr.
void TestChime::realOutputOpensClosesReopensSilently() {
    StderrCapture capture;
    {
        std::unique_ptr<MidiOut> out = makeSynthMidiOut(kSoundFontPath);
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
        std::unique_ptr<MidiOut> out = makeSynthMidiOut(kSoundFontPath);
        QVERIFY(!out->isOpen());
    }
    const QByteArray err = capture.finish();
    QVERIFY2(err.isEmpty(), err.constData());
}

// FluidSynth's library missing: the output opens and closes as ever, plays
// nothing and says nothing.
void TestChime::realOutputWithoutTheLibraryIsSilent() {
    StderrCapture capture;
    {
        std::unique_ptr<MidiOut> out = makeSynthMidiOut(kSoundFontPath, "libkaperon-no-such-synth.so.3");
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
