#pragma once
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <optional>

#include "core/Colour.h"
#include "drill/Layout.h"
#include "drill/ScreenHost.h"

namespace kap {

// One tick of the opening animation: where the banner stands (in twips,
// the same numbers in both layouts) and the colour the background fades
// to. `form` is empty for a colour scheme outside 0..8 (the colour stays).
struct OpeningFrame {
    double left = 0, top = 0, width = 0, height = 0; // twips
    std::optional<Colour> form;
    // The banner's place in pixels (15 twips to a pixel).
    QRect pixels() const;
};

// Tick s (0..6) of the animation for a unit button at (buttonLeft,
// buttonTop) twips and the given colour scheme.
OpeningFrame openingFrame(int s, double buttonLeft, double buttonTop, int colourScheme);

// The menu: sixteen unit buttons, the question count, the colour schemes
// and the end button. Choosing a unit swells its button into a banner while
// the background fades to the unit screen's colour, then opens the unit.
class MenuScreen : public QWidget {
    Q_OBJECT
public:
    explicit MenuScreen(ScreenHost& host);

    const Controls& controls() const { return controls_; }
    QWidget* control(const QString& name) const { return controls_[name]; }

    int16_t hoverIndex() const { return HoverIndex; }
    int16_t selectedUnit() const { return SelectedUnit; }
    int16_t animationStep() const { return AnimationStep; }
    QTimer& openingTimer() { return openingTimer_; }
    QTimer& openingWait() { return openingWait_; }

    // Handlers of the screen's controls (public so tests can drive them the
    // way the pointer or a press would).
    void unitButtonClick(int index);      // Command2_Click
    void unitButtonMouseMove(int index);  // command2_mousemove
    void formMouseMove();                 // the pointer over the background
    void fonts();                         // restores enlarged unit buttons
    void optionClick(int index);          // Option1_Click
    void colourClick(int index);          // Command4_Click
    void endClick();                      // Command1_Click ("終わり")
    // The opening of a chosen unit: a banner growing from its button in
    // seven 10 ms steps, then half a second before the unit opens.
    void openingStep();
    void openingEnded();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void closeEvent(QCloseEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void markColour(int index);

    ScreenHost& host_;
    Controls controls_;
    QTimer openingTimer_;
    QTimer openingWait_;
    int16_t HoverIndex = 0;
    int16_t SelectedUnit = 0;
    int16_t AnimationStep = 0;
};

} // namespace kap
