#pragma once
// A program instance for screen tests: a temporary working folder seeded
// with the built pictures and texts, scripted random draws, a recording
// MIDI output without note length, and message boxes that are recorded
// instead of shown. Every control name a unit screen is asked for must be
// one of its controls.
#include <QCoreApplication>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "app/App.h"
#include "core/Random.h"

namespace kaptest {

struct TestApp {
    QTemporaryDir dir;
    kap::ScriptedRandom* rng = nullptr;
    kap::RecordingMidiOut* midi = nullptr;
    std::unique_ptr<kap::App> app;
    QStringList messages;      // texts of the message boxes shown
    QStringList questions;     // texts of the yes/no questions asked
    bool answerYes = true;
    int quits = 0;

    TestApp();
    // Fails the running test when a unit screen was asked for a control it
    // does not have (a misspelt name in a unit's generator, entry or hooks).
    ~TestApp();
    kap::Workdir workdir() const;
    static std::filesystem::path assetDir();
    QWidget* current() const { return app->current(); }
};

// Finds a control of a screen by its documented name.
QWidget* find(QWidget* screen, const QString& name);
// Clicks a button the way a pupil does (fails the test when it is hidden).
bool click(QWidget* screen, const QString& name);
QString textOf(QWidget* screen, const QString& name);
bool visible(QWidget* screen, const QString& name);

} // namespace kaptest
