#include "drill/DrillScreen.h"

#include <QAccessible>
#include <QApplication>

#include "core/History.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <algorithm>
#include <cmath>

#include "core/NumberText.h"
#include "core/RatingBars.h"
#include "drill/Accessible.h"
#include "drill/PadEntry.h"
#include "drill/Widgets.h"

namespace kap {

namespace {
QString q(const std::string& s) { return QString::fromStdString(s); }
QString modeButton(int i) { return QString("Command16(%1)").arg(i); }
} // namespace

DrillScreen::DrillScreen(ScreenHost& host, const UnitDefinition& def)
    : QWidget(nullptr), host_(host), def_(def), state_(host.drillState(def.form)) {
    setObjectName(QString("Form%1").arg(def.form));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAttribute(Qt::WA_OpaquePaintEvent); // the surface covers the whole form
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus); // the keyboard answers like the buttons
    factor_ = host.layoutFactor();
    // the layout's enlargement: window and every control at its size; the drawing
    // units stay the same and cover the enlarged window.
    setFixedSize(twipsToPx(kFormClientTwipsW, factor_), twipsToPx(kFormClientTwipsH, factor_));
    surface_ = DrawingSurface(size(), def.narrow ? DrawingSurface::kUnitXNarrow : DrawingSurface::kUnitX, factor_);
    // the scheme's background first: the bars drawn at the opening stay on it
    const SchemeColours sc = schemeColours(host_.state().ColourScheme);
    surface_.setBackground(sc.background);
    QFont f(kGothic);
    f.setPixelSize(pointsToPx(9, factor_));
    setFont(f);
    entry_ = def.entry ? def.entry(def) : std::make_unique<PadEntry>(def.entryStyle, def.compare);
    buildAndWire();

    // opening
    openScreen(state_);
    showScore();
    state_.modeFixed = false;
    setCaption(false);
    // character frames: two sets drawn (before and after a wrong answer);
    // every set is the same two frames of the climbing character
    host_.rng().draw(1, 4);
    host_.rng().draw(1, 4);
    if (auto* character = qobject_cast<QLabel*>(control("Image1"))) {
        const char* files[] = {"chara1.gif", "chara2.gif"};
        for (int i = 0; i < 2; ++i) {
            const QPixmap pm = loadPicture(host_.pictureDir(), files[i]);
            if (!pm.isNull())
                frames_[i] = pm.scaled(character->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        }
        character->setPixmap(frames_[state_.AnimationPhase == 0 ? 0 : 1]);
    }
    setProperty("kapBack", uint(sc.background));
    setBackColour(control("Picture1"), sc.background);
    setBackColour(control("Shape1"), sc.panel);
    // the picture buttons stand on the answer panel: their corners take its colour
    for (const QString& n : {QString("Command1"), QString("Command13"), def_.retryButton, def_.hintButton})
        setBackColour(control(n), sc.panel);
    entry_->scheme(*this, sc.panel);
    greyModeButtons();
    setBackColour(control(def_.randomButton), kRandomColour);
    setBackColour(control(def_.indicator), kRandomColour);
    markChosenMode();
    host_.openSound();
    animation_.setInterval(800);
    connect(&animation_, &QTimer::timeout, this, &DrillScreen::animationTick);
    animation_.start();
    if (def_.hooks.built) def_.hooks.built(*this);
    // the keyboard starts on the screen itself (Enter checks), not on a button
    setFocus(Qt::OtherFocusReason);
    // every press on this screen, for the time a question is on it
    qApp->installEventFilter(this);
}

DrillScreen::~DrillScreen() { unload(); }

namespace {
QStringList& unknownNameList() {
    static QStringList names;
    return names;
}
} // namespace

QWidget* DrillScreen::control(const QString& name, CallSite where) const {
    if (QWidget* w = controls_[name]) return w;
    if (name.isEmpty() || controls_.has(name)) return nullptr;
    const QString entry = objectName() + ": " + name;
    if (!unknownNameList().contains(entry)) unknownNameList() << entry;
#ifndef NDEBUG
    qWarning("%s has no control named \"%s\" (asked at %s:%u)", qPrintable(objectName()), qPrintable(name),
             where.file, where.line);
#else
    (void)where;
#endif
    return nullptr;
}

const QStringList& DrillScreen::unknownNames() { return unknownNameList(); }

void DrillScreen::forgetUnknownNames() { unknownNameList().clear(); }

void DrillScreen::buildAndWire() {
    LayoutBuilder builder(this, factor_, host_.pictureDir());
    controls_ = builder.build(def_.layout(def_));
    auto click = [this](const QString& name, auto fn) {
        if (auto* b = qobject_cast<QAbstractButton*>(control(name))) connect(b, &QAbstractButton::clicked, this, fn);
    };
    click("Command1", &DrillScreen::startClick);
    click("Command13", &DrillScreen::checkClick);
    click(def_.retryButton, &DrillScreen::retryClick);
    click(def_.hintButton, &DrillScreen::hintClick);
    click(def_.randomButton, &DrillScreen::randomClick);
    for (int i = 0; i < def_.modeButtons; ++i)
        if (auto* b = qobject_cast<QAbstractButton*>(control(modeButton(i))))
            connect(b, &QAbstractButton::clicked, this, [this, i] { modeClick(i); });
    if (auto* im = qobject_cast<KImage*>(control("Image10"))) connect(im, &KImage::clicked, this, &DrillScreen::menuPictureClick);
    if (auto* im = qobject_cast<KImage*>(control("Image11"))) connect(im, &KImage::clicked, this, &DrillScreen::helpPictureClick);
    if (auto* box = qobject_cast<KBox*>(control("Picture1"))) connect(box, &KBox::pointerMoved, this, &DrillScreen::bannerMouseMove);
    entry_->attach(*this);
    // every button and picture a pupil can press takes the keyboard by Tab
    // (a click leaves it where it is: Enter still checks after a key is clicked)
    const QStringList own = entry_->ownControls();
    for (QWidget* w : findChildren<QWidget*>()) {
        if (!qobject_cast<KButton*>(w) && !qobject_cast<KImage*>(w)) continue;
        if (w->testAttribute(Qt::WA_TransparentForMouseEvents) || own.contains(w->objectName())) continue;
        w->setFocusPolicy(Qt::TabFocus);
    }
}

QList<QWidget*> DrillScreen::tabButtons() const {
    QList<QWidget*> shown;
    for (QWidget* w : findChildren<QWidget*>())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(this) && w->isEnabled() && !isCovered(w)) shown << w;
    return inReadingOrder(shown, this);
}

bool DrillScreen::focusNextPrevChild(bool next) {
    const int step = next ? 1 : -1;
    const QList<QWidget*> buttons = tabButtons();
    QWidget* now = focusWidget();
    const qsizetype at = buttons.indexOf(now);
    auto toButton = [&](qsizetype i) {
        buttons[i]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    };
    if (now && now != this && at < 0) {
        // the button the keyboard was on went away: back to the entry
        setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (at < 0) {
        // on the entry: its choices, then the buttons
        if (entry_->tab(*this, step, false) || buttons.isEmpty()) return true;
        return toButton(next ? 0 : buttons.size() - 1);
    }
    const qsizetype i = at + step;
    if (i >= 0 && i < buttons.size()) return toButton(i);
    // past the last (or first) button: the entry's choices, or round the buttons
    if (entry_->tab(*this, step, true)) {
        setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    return toButton(next ? 0 : buttons.size() - 1);
}

void DrillScreen::setShown(const QString& name, bool v, CallSite where) {
    if (name.isEmpty()) return;
    if (auto* w = control(name, where)) w->setVisible(v);
}

void DrillScreen::applyEdits(const ControlEdits& edits) {
    for (const ControlEdit& e : edits) {
        QWidget* w = control(q(e.name));
        if (!w) continue;
        if (e.text) setControlText(w, q(*e.text));
        if (e.back) setBackColour(w, *e.back);
        if (e.fore) setForeColour(w, *e.fore);
        if (e.picture) {
            const QPixmap pm = e.picture->empty() ? QPixmap() : loadPicture(host_.pictureDir(), q(*e.picture));
            if (auto* b = qobject_cast<KButton*>(w)) b->setPicture(pm, b->meaning());
            else if (auto* im = qobject_cast<KImage*>(w)) im->setPicture(pm, w->accessibleName());
        }
        if (e.visible) w->setVisible(*e.visible);
    }
}

void DrillScreen::drawFigure(const Figure& f) {
    surface_.draw(f);
    update(surface_.takeDirty());
}

void DrillScreen::redraw() {
    surface_.clear();
    if (!surface_.hasKept()) {
        // the bars as last drawn (not counted afresh)
        Figure bars;
        for (const BarRect& r : bars_.rects) bars.fill(r.x1, r.y1, r.x2, r.y2, r.colour);
        surface_.draw(bars, true);
        update(surface_.takeDirty());
    }
    drawFigure(state_.question.figure);
}

void DrillScreen::setCaption(bool counting) {
    const QString name = q(host_.state().PupilName);
    if (!counting)
        setWindowTitle(def_.title + "　　　" + name);
    else
        setWindowTitle(def_.title + "　　" + QString::number(state_.QuestionNumber) + "問目　　　　" + name);
    // assistive technology reads the title afresh
    announce(this, QAccessible::NameChanged);
}

void DrillScreen::setModeBarVisible(bool v) {
    for (int i : def_.shownModes)
        if (auto* w = control(modeButton(i))) w->setVisible(v);
    if (auto* w = control(def_.randomButton)) w->setVisible(v);
    if (auto* w = control(def_.indicator)) w->setVisible(v);
    if (def_.hooks.modeBar) def_.hooks.modeBar(*this, v);
}

void DrillScreen::greyModeButtons() {
    for (int i = 0; i < def_.modeButtons; ++i) setBackColour(control(modeButton(i)), kGrey);
    setBackColour(control(def_.randomButton), kGrey);
}

void DrillScreen::markChosenMode() {
    // the chosen mode is checked, for assistive technology as for the eye
    // (its colour); the others not
    for (int i = 0; i < def_.modeButtons; ++i)
        if (QWidget* b = control(modeButton(i))) b->setProperty(kAccessibleChecked, state_.modeFixed && state_.SelectedMode == i);
    if (QWidget* b = control(def_.randomButton)) b->setProperty(kAccessibleChecked, !state_.modeFixed);
    QList<QWidget*> bar{control(def_.randomButton)};
    for (int i = 0; i < def_.modeButtons; ++i) bar << control(modeButton(i));
    for (QWidget* b : bar) {
        if (!b) continue;
        QAccessible::State changed;
        changed.checked = true;
        announceState(b, changed);
    }
}

void DrillScreen::showModeBarByKey() {
    setModeBarVisible(true);
    // the keyboard on the chosen mode, so Tab and Enter go on from there
    QWidget* chosen = control(state_.modeFixed ? modeButton(state_.SelectedMode) : def_.randomButton);
    if (chosen && chosen->isVisibleTo(this) && chosen->isEnabled() && !isCovered(chosen))
        chosen->setFocus(Qt::TabFocusReason);
}

void DrillScreen::showScoreGridByKey() {
    // the banner lies over the grid: the key takes it away, and brings it back
    if (QWidget* banner = control("Picture1")) banner->setVisible(!banner->isVisible());
}

void DrillScreen::modeClick(int i) {
    state_.modeFixed = true;
    state_.SelectedMode = int16_t(i);
    greyModeButtons();
    const Colour c = def_.colourOfMode(i);
    setBackColour(control(modeButton(i)), c);
    setBackColour(control(def_.indicator), c);
    markChosenMode();
}

void DrillScreen::randomClick() {
    state_.modeFixed = false;
    greyModeButtons();
    setBackColour(control(def_.randomButton), kRandomColour);
    setBackColour(control(def_.indicator), kRandomColour);
    markChosenMode();
}

void DrillScreen::startClick() {
    QWidget* start = control("Command1");
    if (!start || !start->isVisible()) return; // only after a right answer or before the first question
    // 1. end of a set
    if (auto score = endOfSetRating(state_, host_.state().QuestionCountOption))
        host_.message(this, QString::fromUtf8(kAppTitle), q(ratingMessage(*score)));
    // 2. number and caption; 4. flags; 8. mode
    beginQuestion(state_, host_.rng(), def_.randomLo, def_.randomHi, def_.randomMap);
    setCaption(true);
    // the time this question is on the screen
    stopTiming();
    timing_ = true;
    timingSlot_ = state_.CurrentMode + 1;
    activity_.restart();
    // 3. surface and bars
    state_.question = Question{};
    surface_.clear();
    drawRatingBars();
    // 5. question frame border takes the indicator's colour
    if (auto* frame = qobject_cast<KShape*>(control(def_.questionFrame)))
        frame->setBorder(backColour(control(def_.indicator)), 2);
    // 6. the mode bar hides
    setModeBarVisible(false);
    // 7. question lines shown, verdict and explanation hidden, hint shown
    for (const QString& n : def_.questionLines) setShown(n, true);
    if (QWidget* line = def_.questionLines.empty() ? nullptr : control(def_.questionLines.front()))
        line->setAccessibleDescription({});
    setShown("Text2", false);
    for (const QString& n : def_.explanationLines) setShown(n, false);
    setControlText(control(def_.answerBox), "");
    setShown(def_.hintButton, true);
    setShown(def_.questionFrame, true);
    for (const QString& n : def_.hintLines) setShown(n, false);
    for (const QString& n : def_.hintLines)
        if (QWidget* line = control(n)) line->setAccessibleDescription({});
    // 9. the unit's generator: texts, edits and figure
    state_.question = def_.generate(host_.rng(), state_.CurrentMode);
    state_.ProblemKind = int16_t(state_.question.kind);
    for (const auto& [name, text] : state_.question.texts) setControlText(control(q(name)), q(text));
    // 10. answer box colour
    Colour box = state_.question.answerBox;
    if (!state_.modeFixed && def_.randomTint) box = kRandomAnswerBox;
    setBackColour(control(def_.answerBox), box);
    applyEdits(state_.question.edits);
    drawFigure(state_.question.figure);
    // 11. verdict blank, start hidden, the entry emptied and shown; a
    // question of an unscored mode takes no answer, so nothing can check or
    // count it
    setControlText(control("Text2"), " ");
    start->setVisible(false);
    if (def_.isUnscored(state_.CurrentMode)) {
        state_.questionDone = true;
        entry_->rest(*this);
    } else {
        entry_->begin(*this);
    }
    if (def_.hooks.begin) def_.hooks.begin(*this);
    // the question line tells a screen reader the fractions in words (or
    // what the unit said of its figure)
    if (QWidget* line = def_.questionLines.empty() ? nullptr : control(def_.questionLines.front())) {
        if (const QString words = expressionInWords(this); !words.isEmpty()) line->setAccessibleDescription(words);
        announce(line, QAccessible::DescriptionChanged);
    }
    sayTextsInWords(def_.questionLines);
    sayTextsInWords(def_.hintLines);
}

void DrillScreen::sayTextsInWords(const QStringList& lines) {
    // a ratio or fraction written in a line is read in words ("9対8")
    for (const QString& n : lines)
        if (QWidget* w = control(n)) {
            const QString text = controlText(w), words = textInWords(text);
            w->setProperty(kAccessibleSpoken, words == text ? QVariant() : QVariant(words));
        }
}

void DrillScreen::retryClick() {
    if (!questionOpen()) return;
    entry_->retry(*this);
    if (def_.hooks.retry) def_.hooks.retry(*this);
}

void DrillScreen::checkClick() {
    // a question counts once: after the right answer nothing checks again
    if (!questionOpen()) return;
    state_.answerChecked = true;
    const bool right = entry_->judge(*this);
    QWidget* verdict = control("Text2");
    if (!right) {
        setControlText(verdict, "×");
        setForeColour(verdict, kVerdictWrong);
        if (verdict) {
            // read as words: "×" is also the sign of a multiplication
            verdict->setProperty(kAccessibleSpoken, "まちがい");
            verdict->setVisible(true);
            announce(verdict, QAccessible::NameChanged);
            announce(verdict, QAccessible::Alert);
        }
        setShown("Command13", false);
        state_.answeredWrong = true;
        entry_->wrong(*this);
        if (def_.hooks.wrong) def_.hooks.wrong(*this);
        paintNow(); // the mark is on the screen before the note sounds
        host_.playChime(4);
        return;
    }
    setShown("Command13", false);
    setShown(def_.retryButton, false);
    state_.questionDone = true;
    markRight();
    if (verdict) {
        verdict->setProperty(kAccessibleSpoken, "正解");
        announce(verdict, QAccessible::NameChanged);
        announce(verdict, QAccessible::Alert);
    }
    countQuestion();
    showScore();
    if (def_.explanation) showExplanation();
    entry_->right(*this);
    if (def_.hooks.right) def_.hooks.right(*this);
}

void DrillScreen::markRight() {
    QWidget* verdict = control("Text2");
    setControlText(verdict, "○");
    if (verdict) verdict->setVisible(true);
    if (auto* b = qobject_cast<KButton*>(control("Command1"))) {
        b->setPicture(loadPicture(host_.pictureDir(), "次へ.gif"), "次へ");
        if (b->picture().isNull()) setControlText(b, "次へ");
        b->setVisible(true);
    }
    setModeBarVisible(true);
    setForeColour(verdict, kVerdictRight);
    correctCount(state_, host_.unitStats(def_.form));
    stopTiming();
}

void DrillScreen::noteActivity() {
    if (!timing_) return;
    timedMs_ += std::min<qint64>(activity_.restart(), qint64(kHistoryPauseSeconds) * 1000);
    const int unit = unitIndexOfForm(def_.form);
    if (unit < 0) return; // a screen that is no unit of the catalogue keeps no time
    std::vector<int32_t>& seconds = host_.state().Seconds[size_t(unit)];
    if (timingSlot_ > 0 && timingSlot_ < int(seconds.size()) && timedMs_ >= 1000) {
        seconds[size_t(timingSlot_)] += int32_t(timedMs_ / 1000);
        timedMs_ %= 1000;
    }
}

void DrillScreen::stopTiming() {
    noteActivity();
    timing_ = false;
    timedMs_ = 0;
}

bool DrillScreen::eventFilter(QObject* watched, QEvent* e) {
    if (timing_ && (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::KeyPress)) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && w->window() == this) noteActivity();
    }
    return QWidget::eventFilter(watched, e);
}

void DrillScreen::endUnscored() {
    if (!unscoredQuestion()) return;
    if (auto* b = qobject_cast<KButton*>(control("Command1"))) {
        b->setPicture(loadPicture(host_.pictureDir(), "次へ.gif"), "次へ");
        if (b->picture().isNull()) setControlText(b, "次へ");
        b->setVisible(true);
    }
    setModeBarVisible(true);
}

void DrillScreen::countQuestion() {
    paintNow(); // the mark and the next button are on the screen before the chime
    host_.playChime(24);
    host_.playChime(20);
    attemptCount(state_, host_.unitStats(def_.form));
}

void DrillScreen::showScore() {
    drawRatingBars();
    const auto cols = kap::scoreColumns(state_, host_.unitStats(def_.form), def_.modeButtons);
    for (int i = 0; i < int(cols.size()); ++i) {
        setControlText(control(def_.gridCell(0, i)), q(cols[i].attempts));
        setControlText(control(def_.gridCell(1, i)), q(cols[i].corrects));
        setControlText(control(def_.gridCell(2, i)), q(cols[i].percent));
    }
}

void DrillScreen::drawRatingBars() {
    BarsPicture pic = kap::ratingBars(state_, host_.unitStats(def_.form), def_.modeButtons, def_.narrow);
    // the bars stay on the surface until their counts change
    auto same = [](const BarsPicture& a, const BarsPicture& b) {
        return a.characterTop == b.characterTop && a.rects.size() == b.rects.size() &&
               std::equal(a.rects.begin(), a.rects.end(), b.rects.begin(), [](const BarRect& x, const BarRect& y) {
                   return x.x1 == y.x1 && x.y1 == y.y1 && x.x2 == y.x2 && x.y2 == y.y2 && x.colour == y.colour;
               });
    };
    if (surface_.hasKept() && same(pic, bars_)) return;
    Figure bars;
    for (const BarRect& r : pic.rects) bars.fill(r.x1, r.y1, r.x2, r.y2, r.colour);
    // the character stands on the top of the bar: at the bottom of its climb
    // where the layout puts it, above the pictures and boxes below the bars
    if (pic.characterTop)
        if (auto* im = control("Image1"))
            im->move(im->x(), int(std::lround(surface_.toPx(0, *pic.characterTop).y())) - im->height());
    surface_.draw(bars, true);
    update(surface_.takeDirty());
    bars_ = std::move(pic);
}

void DrillScreen::showExplanation() {
    sayTextsInWords(def_.explanationLines);
    const Colour c = backColour(control(def_.answerBox));
    for (const QString& n : def_.explanationLines)
        if (auto* w = control(n)) {
            setForeColour(w, c);
            w->setVisible(true);
            if (!controlText(w).trimmed().isEmpty()) announce(w, QAccessible::Alert); // read out as it appears
        }
}

void DrillScreen::hintClick() {
    if (!state_.questionOpen || unscoredQuestion()) return;
    takeHint(state_);
    if (def_.hintCountsAsCheck && !state_.answeredWrong) state_.answerChecked = true;
    for (const QString& n : def_.hintLines) setShown(n, true);
    setShown(def_.hintButton, false);
    applyEdits(state_.question.hintEdits);
    drawFigure(state_.question.hintFigure);
    entry_->hint(*this);
    if (def_.hooks.hint) def_.hooks.hint(*this);
    // the calculation the hint shows, read in words on its first line
    QWidget* line = nullptr;
    for (const QString& n : def_.hintLines)
        if (QWidget* w = control(n); !line && w && w->isVisibleTo(this)) line = w;
    if (line) {
        QSet<QString> shown;
        for (const ControlEdit& e : state_.question.hintEdits) shown << QString::fromStdString(e.name);
        line->setAccessibleDescription(shown.isEmpty() ? QString() : expressionInWords(this, shown));
        if (!line->accessibleDescription().isEmpty()) announce(line, QAccessible::DescriptionChanged);
    }
}

void DrillScreen::formMouseMove(QPointF u) {
    if (u.y() <= def_.modeBarPointerY) setModeBarVisible(true);
    if (auto* banner = control("Picture1")) banner->setVisible(u.y() <= def_.bannerPointerY);
    entry_->pointer(*this, u);
    if (def_.hooks.pointer) def_.hooks.pointer(*this, u);
}

void DrillScreen::bannerMouseMove(QPoint px) {
    if (px.y() > 0)
        if (auto* banner = control("Picture1")) banner->setVisible(false);
}

void DrillScreen::animationTick() {
    // each tick shows the frame of the current phase and flips the phase
    if (auto* character = qobject_cast<QLabel*>(control("Image1"))) character->setPixmap(characterFrame());
    state_.AnimationPhase = int16_t(state_.AnimationPhase == 0 ? 1 : 0);
}

QPixmap DrillScreen::characterFrame() const { return frames_[state_.AnimationPhase == 0 ? 0 : 1]; }

void DrillScreen::menuPictureClick() {
    if (leaving_) return;
    leaving_ = true;
    host_.leaveUnit(this);
}

void DrillScreen::helpPictureClick() { host_.showHelp(def_.form); }

void DrillScreen::unload() {
    if (unloaded_) return;
    unloaded_ = true;
    animation_.stop();
    stopTiming();
    qApp->removeEventFilter(this);
    host_.unitUnloaded(def_.form);
}

// Paints what has changed now, before a chime blocks the thread, and only
// that: the controls shown or changed in this press post their updates
// first (UpdateLater), then the window paints its marked parts
// (UpdateRequest). A whole-window repaint() costs more and does not paint
// a control shown in the same press.
void DrillScreen::paintNow() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
    QCoreApplication::sendPostedEvents(this, QEvent::UpdateRequest);
}

// The surface is opaque: painting is a copy of its pixels where it has
// them and the background colour elsewhere.
void DrillScreen::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    surface_.paint(p, e->rect() & rect());
}

int digitOfKey(int key, const QString& text) {
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return key - Qt::Key_0;
    if (text.size() == 1 && text[0].isDigit()) return text[0].digitValue(); // full-width digits too
    return -1;
}

bool DrillScreen::pressIfShown(const QString& name, CallSite where) {
    auto* b = qobject_cast<QAbstractButton*>(control(name, where));
    if (!b || !b->isVisibleTo(this) || !b->isEnabled()) return false;
    b->click();
    return true;
}

// Keys press the buttons they stand for, through the same handlers, so a
// hidden button's key does nothing: Enter checks while the check button is
// shown and otherwise starts the next question (or presses the unit's own
// key button, as Space does); Backspace is the retry button; the rest
// (digits, the point, moving between cells and marks) is the entry's.
void DrillScreen::keyPressEvent(QKeyEvent* e) {
    const int k = e->key();
    if (k == Qt::Key_Return || k == Qt::Key_Enter) {
        if (!pressIfShown("Command13") && !pressIfShown("Command1")) pressIfShown(def_.keyButton);
        return;
    }
    if (k == Qt::Key_Backspace) {
        pressIfShown(def_.retryButton);
        return;
    }
    if (k == kModeBarKey) {
        showModeBarByKey();
        return;
    }
    if (k == kScoreGridKey) {
        showScoreGridByKey();
        return;
    }
    if (entry_->key(*this, k, e->text(), e->modifiers() & Qt::ShiftModifier)) return;
    if (k == Qt::Key_Space && pressIfShown(def_.keyButton)) return;
    QWidget::keyPressEvent(e);
}

void DrillScreen::mouseMoveEvent(QMouseEvent* e) { formMouseMove(surface_.toUnits(e->position())); }

// Leaving the window, even straight from a control, ends what the pointer
// showed over the controls (the cube's face preview), as the background does.
void DrillScreen::leaveEvent(QEvent*) { entry_->pointer(*this, QPointF(-1, -1)); }

void DrillScreen::closeEvent(QCloseEvent* e) {
    // closing by the window frame goes back to the menu like the menu picture
    e->ignore();
    if (!leaving_) QMetaObject::invokeMethod(this, &DrillScreen::menuPictureClick, Qt::QueuedConnection);
}

} // namespace kap
