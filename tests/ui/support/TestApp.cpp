/*
 * Builds a test program on a fresh working folder in a temporary directory, prepared from the
 * built assets, with scripted random draws and a recording MIDI output in place of real ones.
 * Message boxes, yes/no questions and quit requests go into the object's lists and counter instead
 * of being shown. The destructor fails the test when screens were asked for control names they
 * lack. The helpers find controls by object name, the screen itself included.
 */
#include "support/TestApp.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

#include "app/ClassView.h"
#include "drill/DrillScreen.h"
#include "drill/Layout.h"

namespace kaptest {

std::filesystem::path TestApp::assetDir() {
    return std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / ".." / "share" / "kaperon6";
}

TestApp::TestApp() {
    kap::useClassView(kaperon6_class_view()); // linked in
    kap::DrillScreen::forgetUnknownNames();
    kap::Workdir wd{std::filesystem::path(dir.path().toStdString())};
    kap::prepareWorkdir(wd, assetDir());
    auto r = std::make_unique<kap::ScriptedRandom>();
    // Raw pointers are kept before ownership moves into the App; they stay valid while app lives.
    rng = r.get();
    auto m = std::make_unique<kap::RecordingMidiOut>();
    midi = m.get();
    app = std::make_unique<kap::App>(wd, std::move(r), std::move(m));
    // A zero note length keeps chimes from delaying the test.
    app->chime().setNoteLength(std::chrono::milliseconds(0));
    app->inform = [this](QWidget*, const QString&, const QString& text) { messages << text; };
    app->askYesNo = [this](QWidget*, const QString&, const QString& text) {
        questions << text;
        return answerYes;
    };
    app->quit = [this] { ++quits; };
    // every screen at its layout's own size, whatever the offscreen screen's
    // size (tests of fitting a small screen set an area)
    app->availableArea = nullptr;
}

TestApp::~TestApp() {
    app.reset(); // the screens go first: their last steps are checked too
    const QStringList unknown = kap::DrillScreen::unknownNames();
    kap::DrillScreen::forgetUnknownNames();
    // Names are gathered over the test's whole run, so one check here covers every lookup.
    if (unknown.isEmpty()) return;
    const QByteArray text = "control names the screens do not have: " + unknown.join(", ").toUtf8();
    if (QTest::currentTestFunction()) QTest::qFail(text.constData(), __FILE__, __LINE__);
    else qFatal("%s", text.constData());
}

kap::Workdir TestApp::workdir() const { return kap::Workdir{std::filesystem::path(dir.path().toStdString())}; }

QWidget* find(QWidget* screen, const QString& name) {
    if (!screen) return nullptr;
    // findChild searches only children, so the screen's own name is checked first.
    if (screen->objectName() == name) return screen;
    return screen->findChild<QWidget*>(name);
}

bool click(QWidget* screen, const QString& name) {
    auto* b = qobject_cast<QAbstractButton*>(find(screen, name));
    // Hidden or disabled buttons are refused, as a user could not press them.
    if (!b || !b->isVisibleTo(screen) || !b->isEnabled()) return false;
    b->click();
    return true;
}

QString textOf(QWidget* screen, const QString& name) { return kap::controlText(find(screen, name)); }

bool visible(QWidget* screen, const QString& name) {
    QWidget* w = find(screen, name);
    return w && w->isVisibleTo(screen);
}

} // namespace kaptest
