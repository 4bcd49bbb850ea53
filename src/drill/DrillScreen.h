#pragma once
#include <QPointF>
#include <QTimer>
#include <QWidget>

#include "core/Scoring.h"
#include "drill/Layout.h"
#include "drill/Surface.h"
#include "drill/UnitDefinition.h"

namespace kap {

class App;

// The common skeleton of every unit screen: mode bar, start/next, question
// lines, answer pad, check, retry, hint, verdict, explanation, score grid,
// rating bars, character picture, banner, menu and help pictures.
class DrillScreen : public QWidget {
    Q_OBJECT
public:
    DrillScreen(App& app, const UnitDefinition& def);
    ~DrillScreen() override;

    const UnitDefinition& def() const { return def_; }
    DrillState& state() { return state_; }
    const Controls& controls() const { return controls_; }
    QWidget* control(const QString& name) const { return controls_[name]; }
    DrawingSurface& surface() { return surface_; }
    QString captionText() const { return windowTitle(); }

    // Handlers of the screen's controls (public so tests can drive them the
    // way a press would).
    void command1Click();
    void modeClick(int index);
    void randomClick();
    void padPress(int index);
    void checkClick();
    void retryClick();
    void hintClick();
    void formMouseMove(QPointF units);
    void bannerMouseMove(QPoint px);
    void animationTick();
    void menuPictureClick();
    void helpPictureClick();

    // The unload step: saves the record when learning with one. Runs once.
    void unload();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void closeEvent(QCloseEvent*) override;

private:
    void buildAndWire();
    void setModeBarVisible(bool v);
    void buhen();
    void seikai();
    void msuu();
    void seiseki();
    void wari();
    void kaitou();
    void showPad(bool v);
    void updateEntryView();
    void setCaption(bool counting);
    void paintNow();

    App& app_;
    const UnitDefinition& def_;
    DrillState& state_;
    Controls controls_;
    DrawingSurface surface_;
    QTimer animation_;
    double factor_ = 1.0;
    bool unloaded_ = false;
    bool leaving_ = false;
};

} // namespace kap
