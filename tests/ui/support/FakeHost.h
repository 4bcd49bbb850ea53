#pragma once
// A stand-in for the program behind the screens: its own state and counts,
// scripted random draws, and a record of the chimes, messages and hand-offs
// a screen asks for. No working folder is made; pictures and texts come
// from the built ones.
#include <QStringList>
#include <map>
#include <vector>

#include "drill/ScreenHost.h"
#include "support/TestApp.h"

namespace kaptest {

class FakeHost : public kap::ScreenHost {
public:
    kap::AppState appState;
    std::map<int, kap::UnitStats> stats; // counts of forms outside the catalogue
    std::map<int, kap::DrillState> drillStates;
    kap::ScriptedRandom random;
    kap::RandomSource* randomSource = &random; // another source for many draws
    double factor = 1.0;
    int soundOpens = 0;
    std::vector<int> chimes;  // n of every chime(n), in order
    QStringList messages;     // texts of the message boxes shown
    QStringList handOffs;     // "menu", "unit 5", "help 5", "back", "leave", "unloaded 5", "end"
    bool answerYes = true;

    kap::AppState& state() override { return appState; }
    kap::UnitStats& unitStats(int form) override {
        if (kap::unitIndexOfForm(form) >= 0) return appState.statsOfForm(form);
        return stats.try_emplace(form, kap::UnitStats(10)).first->second;
    }
    kap::DrillState& drillState(int form) override { return drillStates[form]; }
    kap::RandomSource& rng() override { return *randomSource; }
    void openSound() override { ++soundOpens; }
    void playChime(int n) override { chimes.push_back(n); }
    QString pictureDir() const override {
        return QString::fromStdString((TestApp::assetDir() / "pas6a").string());
    }
    std::filesystem::path usageTextDir() const override { return TestApp::assetDir() / "se6a"; }
    double layoutFactor() const override { return factor; }
    void message(QWidget*, const QString&, const QString& text) override { messages << text; }
    bool question(QWidget*, const QString&, const QString& text) override {
        messages << text;
        return answerYes;
    }
    void showMenu() override { handOffs << "menu"; }
    void openUnit(int form) override { handOffs << QString("unit %1").arg(form); }
    void showHelp(int topic) override { handOffs << QString("help %1").arg(topic); }
    void returnFromHelp() override { handOffs << "back"; }
    void leaveUnit(QWidget*) override { handOffs << "leave"; }
    void unitUnloaded(int form) override { handOffs << QString("unloaded %1").arg(form); }
    void endProgram() override { handOffs << "end"; }
    bool isEnding() const override { return false; }
};

} // namespace kaptest
