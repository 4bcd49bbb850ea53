#pragma once
#include <QPointF>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "core/RatingBars.h"
#include "core/Scoring.h"
#include "drill/AnswerEntry.h"
#include "drill/Layout.h"
#include "drill/ScreenHost.h"
#include "drill/Surface.h"
#include "drill/UnitDefinition.h"

namespace kap {

// The file and line of a call, taken as a default argument. The compiler's
// builtins instead of std::source_location, which clang 14 cannot build
// with GCC's standard library (the sanitizer configuration uses clang).
struct CallSite {
    const char* file = "";
    unsigned line = 0;
    static constexpr CallSite here(const char* file = __builtin_FILE(), unsigned line = __builtin_LINE()) {
        return {file, line};
    }
};

// The common skeleton of every unit screen: mode bar, start/next, question
// lines, answer entry, check, retry, hint, verdict, explanation, score grid,
// rating bars, character picture, banner, menu and help pictures. What a
// unit adds comes through its definition: layout, generator, entry, edits,
// figures and hooks.
// The keys that show what otherwise comes with the pointer: the mode bar
// (near the top of the screen; the keyboard goes onto the chosen mode) and
// the score grid (near the bottom: the banner over it goes away, or back).
constexpr Qt::Key kModeBarKey = Qt::Key_F2;
constexpr Qt::Key kScoreGridKey = Qt::Key_F3;

class DrillScreen : public QWidget {
    Q_OBJECT
public:
    DrillScreen(ScreenHost& host, const UnitDefinition& def);
    ~DrillScreen() override;

    ScreenHost& host() { return host_; }
    const UnitDefinition& def() const { return def_; }
    DrillState& state() { return state_; }
    const Controls& controls() const { return controls_; }
    // The control of that name. A name the screen does not have gives
    // nullptr and is noted (unknownNames); a debug build also reports it on
    // standard error with the place that asked for it. An empty name means
    // "none" and is not noted.
    QWidget* control(const QString& name, CallSite where = CallSite::here()) const;
    // Names asked for that a unit screen did not have, since the program
    // started or the last forgetUnknownNames(), as "Form<n>: <name>".
    static const QStringList& unknownNames();
    static void forgetUnknownNames();
    DrawingSurface& surface() { return surface_; }
    AnswerEntry& entry() { return *entry_; }
    QString captionText() const { return windowTitle(); }
    double layoutFactor() const { return factor_; }

    // A question is open and not yet answered right: the entry takes input.
    bool questionOpen() const { return state_.questionOpen && !state_.questionDone; }
    // The open question belongs to a mode that is not scored.
    bool unscoredQuestion() const { return state_.questionOpen && def_.isUnscored(state_.CurrentMode); }
    // Ends a question of an unscored mode: the next button and the mode bar
    // show; nothing is counted.
    void endUnscored();

    // For entries and hooks.
    void setShown(const QString& name, bool v, CallSite where = CallSite::here());
    void applyEdits(const ControlEdits& edits);
    void drawFigure(const Figure& f);
    // The surface cleared, then the rating bars as they were last drawn (at
    // the question's start: a hint taken since does not show yet) and the
    // question's figure drawn again.
    void redraw();
    // Paints what has changed now, before a chime blocks the thread.
    void paintNow();
    // The rating bars of the counts now on the surface, when they changed,
    // with the character standing on the "今回" bar.
    void drawRatingBars();
    // Presses a button the way a pointer does, when it is shown. False when
    // it is hidden or not a button.
    bool pressIfShown(const QString& name, CallSite where = CallSite::here());

    // Handlers of the screen's controls (public so tests can drive them the
    // way a press would).
    void startClick();
    void modeClick(int index);
    void randomClick();
    void checkClick();
    void retryClick();
    void hintClick();
    void formMouseMove(QPointF units);
    void bannerMouseMove(QPoint px);
    void animationTick();
    // The character's frame of the current phase (null without pictures).
    QPixmap characterFrame() const;
    void menuPictureClick();
    void helpPictureClick();

    // The buttons and pictures the keyboard reaches by Tab now (shown and
    // drawn, not under a cover; enabled; not the entry's own), in reading
    // order: rows from the top, each from the left.
    QList<QWidget*> tabButtons() const;

    // The unload step: saves the record when learning with one. Runs once.
    void unload();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void leaveEvent(QEvent*) override; // the pointer left the window: as over the background
    void keyPressEvent(QKeyEvent*) override;
    // Tab and Shift+Tab: the entry's choices open now (cells, squares,
    // faces, edges), then the buttons in reading order, and round again.
    bool focusNextPrevChild(bool next) override;
    void closeEvent(QCloseEvent*) override;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // Time with a question on the screen, for the learning history: from
    // the question's start, press by press, to its right answer (a pause
    // between two presses counts as kHistoryPauseSeconds at most).
    void noteActivity();
    void stopTiming();
    QElapsedTimer activity_;
    bool timing_ = false;
    int timingSlot_ = 0;
    qint64 timedMs_ = 0; // not yet a whole second
    void buildAndWire();
    void setModeBarVisible(bool v);
    void greyModeButtons(); // every mode button and the random button grey
    void markChosenMode();  // the chosen mode (or random) checked, the others not
    void showModeBarByKey();
    void showScoreGridByKey();
    void markRight();       // ○, the next button, the mode bar, the correct count
    void countQuestion();   // the chime of a right answer, the attempt count
    void showScore();       // the rating bars and the score grid
    // Sets the words the lines are read as where their texts hold a ratio
    // or a fraction.
    void sayTextsInWords(const QStringList& lines);
    void showExplanation(); // the explanation lines after a right answer
    void setCaption(bool counting);

    ScreenHost& host_;
    const UnitDefinition& def_;
    DrillState& state_;
    Controls controls_;
    DrawingSurface surface_;
    BarsPicture bars_; // the rating bars on the surface
    std::unique_ptr<AnswerEntry> entry_;
    QTimer animation_;
    QPixmap frames_[2]; // the character's two frames at its size
    double factor_ = 1.0;
    bool unloaded_ = false;
    bool leaving_ = false;
};

} // namespace kap
