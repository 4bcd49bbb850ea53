// The real chime output in the program: the sound library is loaded at run
// time, and only once a unit opens; the first answer's chime reaches the
// output. This program is not linked with the sound library, so whether it is
// in the process tells what the program loaded.
#include <QTest>

#include <dlfcn.h>

#include <filesystem>

#include "app/MidiOut.h"
#include "support/TestApp.h"

using namespace kaptest;

namespace {

bool soundLibraryLoaded() {
    void* lib = ::dlopen(kap::kSoundLibrary, RTLD_NOW | RTLD_NOLOAD);
    if (lib) ::dlclose(lib);
    return lib != nullptr;
}

// Passes everything on to the real output and keeps what it was sent while
// the output was open.
class ForwardingMidiOut : public kap::MidiOut {
public:
    explicit ForwardingMidiOut(std::unique_ptr<kap::MidiOut> real) : real_(std::move(real)) {}
    void prepare() override { real_->prepare(); }
    void waitReady() override { real_->waitReady(); }
    void open() override { real_->open(); }
    void shortMsg(uint32_t msg) override {
        if (real_->isOpen()) sent.push_back(msg);
        real_->shortMsg(msg);
    }
    void close() override { real_->close(); }
    bool isOpen() const override { return real_->isOpen(); }
    std::vector<uint32_t> sent;

private:
    std::unique_ptr<kap::MidiOut> real_;
};

} // namespace

class TestChimeLoading : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void loadedWhenTheFirstUnitOpens();
};

void TestChimeLoading::loadedWhenTheFirstUnitOpens() {
    const std::string samples = (std::filesystem::path(TestApp::assetDir()) / kap::kChimeSamplesFile).string();
    QVERIFY2(std::filesystem::exists(samples), samples.c_str());
    QVERIFY(!soundLibraryLoaded());

    TestApp t;
    auto fwd = std::make_unique<ForwardingMidiOut>(kap::makeSampleMidiOut(samples));
    ForwardingMidiOut* out = fwd.get();
    auto rng = std::make_unique<kap::ScriptedRandom>();
    kap::ScriptedRandom* draws = rng.get();
    kap::App app(t.workdir(), std::move(rng), std::move(fwd));
    app.chime().setNoteLength(std::chrono::milliseconds(0));
    app.state().RecordMode = 1;

    // the records screen and the menu: painted, and no sound library
    for (auto show : {&kap::App::showRecords, &kap::App::showMenu}) {
        (app.*show)();
        QVERIFY(QTest::qWaitForWindowExposed(app.current()));
        QTest::qWait(50);
        QVERIFY(!soundLibraryLoaded());
    }

    // a unit opens: the output opens at once, the sound library loads behind it
    draws->push({1, 1}); // the two character-frame draws of the opening
    app.openUnit(12);
    QVERIFY(out->isOpen());
    QVERIFY(QTest::qWaitForWindowExposed(app.current()));
    QTRY_VERIFY_WITH_TIMEOUT(soundLibraryLoaded(), 5000);

    // the first answer (wrong: 120 km in 3 hours is not 7 km/h) chimes
    auto* s = app.current();
    draws->push({1, 1, 40, 3});
    QVERIFY(click(s, "Command1"));
    QVERIFY(click(s, "Command4(7)"));
    QVERIFY(click(s, "Command13"));
    QCOMPARE(textOf(s, "Text2"), QString("×"));
    QCOMPARE(out->sent, (std::vector<uint32_t>{0x007F4090, 0x00004090}));

    // back to the menu: closed, and open again with the next unit
    app.leaveUnit(s);
    QVERIFY(!out->isOpen());
    draws->push({1, 1});
    app.openUnit(12);
    QVERIFY(out->isOpen());
}

QTEST_MAIN(TestChimeLoading)
#include "test_chime_loading.moc"
