// A monkey that counts. With a fixed seed it clicks random visible controls,
// moves the pointer and types random keys across the records screen, the
// menu, the usage screens and all sixteen units, and in between answers
// questions right and wrong (from each question's own expected answer,
// through the same clicks and keys a pupil uses) and takes hints, keeping
// its own tally of what must be counted. At the end the record file, and
// the score grid of every unit, must show the tally.
//
//   KAP_MONKEY_EVENTS=N  number of events (default 3000)
//   KAP_MONKEY_SEED=S    the seed (default 20240601)
// A failure names the seed and the event, so the run can be replayed; under
// the sanitizers a report that stops the program names them too.
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <array>
#include <cmath>
#include <cstdio>
#include <random>
#include <stdexcept>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#define KAP_MONKEY_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KAP_MONKEY_SANITIZED 1
#endif
#ifdef KAP_MONKEY_SANITIZED
#include <sanitizer/common_interface_defs.h>
#endif

#include "../support/Catalogue.h"
#include "app/RecordsScreen.h"
#include "core/NumberText.h"
#include "core/RecordFile.h"
#include "drill/CellEntryWidgets.h"
#include "drill/DrillScreen.h"
#include "drill/MarkEntry.h"
#include "drill/PadEntry.h"
#include "menu/MenuScreen.h"
#include "menu/UsageScreen.h"
#include "support/TestApp.h"

using namespace kaptest;

namespace {

// every unit of the catalogue
const std::vector<int> kForms = kaptest::forms();
const char* const kRecord = "123";

struct MonkeyFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What the monkey expects to be counted, per unit and slot.
struct Tally {
    std::array<std::array<int, 12>, kap::kUnitCount> attempts{}, corrects{};
};

// The keys a pupil types for a number in thousandths: "12.5", "3".
QString typedNumber(long long milli) {
    QString s = QString::number(milli / 1000);
    long long frac = milli % 1000;
    if (frac != 0) {
        QString f = QString("%1").arg(frac, 3, 10, QChar('0'));
        while (f.endsWith('0')) f.chop(1);
        s += '.' + f;
    }
    return s;
}

// Where the monkey is, for a sanitizer report that ends the program before
// a failure can be thrown (a leak report comes after the monkey is gone).
struct Progress {
    unsigned seed = 0;
    int events = 0;
    int event = 0;
};
Progress g_progress;

[[maybe_unused]] void printProgress() {
    const Progress& p = g_progress;
    if (p.event > p.events)
        std::fprintf(stderr, "monkey stopped by the sanitizer: seed %u, after the last event (%d)\n", p.seed,
                     p.events);
    else
        std::fprintf(stderr, "monkey stopped by the sanitizer: seed %u, event %d of %d\n", p.seed, p.event,
                     p.events);
}

class Monkey {
public:
    Monkey(unsigned seed, int events) : seed_(seed), events_(events), rng_(seed) {
        g_progress = {seed, events, 0};
        t_.answerYes = false; // never delete a record, always go on when asked to end
        t_.app->setRandom(std::make_unique<kap::RealRandom>(seed));
        kap::ensureBuiltInRecord(t_.workdir(), kap::AppState{});
        t_.app->start();
    }

    void run() {
        logIn();
        for (event_ = 1; event_ <= events_; ++event_) {
            g_progress.event = event_;
            step();
        }
        event_ = events_ + 1;
        g_progress.event = event_;
        finish();
    }

    int answeredRight = 0, answeredWrong = 0, hints = 0, randomEvents = 0;
    std::array<int, kap::kUnitCount> rightPerUnit{};

private:
    [[noreturn]] void fail(const QString& what) {
        const QString when = event_ > events_ ? QString("after the last event (%1)").arg(events_)
                                              : QString("event %1").arg(event_);
        throw MonkeyFailure(QString("seed %1, %2: %3").arg(seed_).arg(when, what).toStdString());
    }

    // The score grid of the unit on the screen against the tally.
    void checkGrid(kap::DrillScreen* s) {
        const int k = kap::unitIndexOfForm(s->def().form);
        for (int i = 0; i < s->def().modeButtons; ++i) {
            if (!s->def().gridColumnShown(i)) continue;
            const QString a = textOf(s, s->def().gridCell(0, i));
            const QString c = textOf(s, s->def().gridCell(1, i));
            const int wantA = tally_.attempts[size_t(k)][size_t(i + 1)];
            const int wantC = tally_.corrects[size_t(k)][size_t(i + 1)];
            expect(a == QString::number(wantA) && c == QString::number(wantC),
                   QString("grid of unit %1 column %2 shows %3, %4; the monkey counted %5, %6")
                       .arg(s->def().form)
                       .arg(i)
                       .arg(a, c)
                       .arg(wantA)
                       .arg(wantC));
        }
    }
    void expect(bool ok, const QString& what) {
        if (!ok) fail(what);
    }

    int draw(int n) { return int(rng_() % unsigned(n)); }
    QWidget* current() const { return t_.current(); }
    kap::DrillScreen* unitScreen() const { return qobject_cast<kap::DrillScreen*>(current()); }

    // The flags of the question on the screen, as the monkey saw them: a
    // new question, or a unit opened afresh, starts clean.
    void followQuestion() {
        kap::DrillScreen* s = unitScreen();
        if (!s) return;
        if (questionScreen_ != s || s->state().QuestionNumber != questionKey_) {
            questionScreen_ = s;
            questionKey_ = s->state().QuestionNumber;
            wrongSeen_ = hintBeforeWrong_ = false;
        }
    }

    void settle() {
        QCoreApplication::processEvents();
        // the menu opens a unit after its short animation
        if (menuMayOpen_ && qobject_cast<kap::MenuScreen*>(current())) {
            QWidget* before = current();
            for (int i = 0; i < 50 && current() == before; ++i) QTest::qWait(20);
        }
        menuMayOpen_ = false;
        followQuestion();
    }

    // Learning with record 123 from the records screen, as a pupil does it.
    void logIn() {
        if (!qobject_cast<kap::RecordsScreen*>(current())) return;
        QWidget* s = current();
        expect(click(s, "Command4"), "the button to learn with a record is not there");
        auto* box = qobject_cast<QLineEdit*>(find(s, "Text2"));
        expect(box && box->isVisible(), "the record number box is not shown");
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, kRecord);
        expect(click(s, "Command12"), "the look-up button is not there");
        expect(click(s, "Command7"), QString("record %1 is not found (name shown: %2)")
                                         .arg(kRecord, textOf(s, "Label013")));
        settle();
        expect(qobject_cast<kap::MenuScreen*>(current()) != nullptr, "learning with the record shows no menu");
    }

    // Controls the random clicks leave alone: learning without the record
    // (nothing would be saved), learning with another record, and while a
    // question is open the check and hint buttons (the monkey answers and
    // takes hints only on purpose, so it knows what must be counted).
    bool leftAlone(QWidget* w) const {
        const QString n = w->objectName();
        if (qobject_cast<kap::RecordsScreen*>(current())) return n == "Command11" || n == "Command7";
        if (kap::DrillScreen* s = unitScreen())
            if (s->state().questionOpen) return n == "Command13" || n == s->def().hintButton;
        return false;
    }

    void randomEvent() {
        ++randomEvents;
        QWidget* screen = current();
        expect(screen != nullptr, "no screen is shown");
        const int kind = draw(10);
        if (kind < 6) { // a click on a visible control
            QList<QWidget*> shown;
            for (QWidget* w : screen->findChildren<QWidget*>())
                if (w->isVisibleTo(screen) && !w->objectName().isEmpty() && !leftAlone(w) && w->width() > 0 &&
                    w->height() > 0)
                    shown << w;
            if (shown.isEmpty()) return;
            QWidget* w = shown[draw(int(shown.size()))];
            menuMayOpen_ = w->objectName().startsWith("Command2(");
            const QPoint at(draw(w->width()), draw(w->height()));
            QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at);
        } else if (kind < 7) { // the pointer over the screen
            QTest::mouseMove(screen, QPoint(draw(screen->width()), draw(screen->height())));
        } else { // a key, to the control that has the focus or to the screen
            static const std::vector<std::pair<int, QString>> keys = {
                {Qt::Key_0, "0"}, {Qt::Key_1, "1"}, {Qt::Key_5, "5"}, {Qt::Key_9, "9"}, {Qt::Key_Period, "."},
                {Qt::Key_Comma, ","}, {Qt::Key_Backspace, ""}, {Qt::Key_Tab, ""}, {Qt::Key_Backtab, ""},
                {Qt::Key_Left, ""}, {Qt::Key_Right, ""}, {Qt::Key_Up, ""}, {Qt::Key_Down, ""},
                {Qt::Key_Escape, ""}, {Qt::Key_A, "a"}, {Qt::Key_Return, ""}, {Qt::Key_Space, " "}};
            const auto& [key, text] = keys[size_t(draw(int(keys.size())))];
            kap::DrillScreen* s = unitScreen();
            // Enter checks and a focused button takes Space: not while a question is open
            if (s && s->state().questionOpen && (key == Qt::Key_Return || key == Qt::Key_Space)) return;
            menuMayOpen_ = key == Qt::Key_Return || key == Qt::Key_Space;
            QWidget* target = QApplication::focusWidget();
            if (!target || target->window() != screen->window()) target = screen;
            QTest::keyClick(target, Qt::Key(key), key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        }
    }

    // Empties what random presses typed: もう一度 (Backspace) when it shows.
    void clearEntry(kap::DrillScreen* s) {
        if (visible(s, s->def().retryButton)) QTest::keyClick(s, Qt::Key_Backspace);
    }

    // Enters the question's expected answer (or a wrong one) through the
    // pupil's own keys and clicks, and presses the check button.
    // False when there is no wrong answer to give.
    bool enterAnswer(kap::DrillScreen* s, bool right) {
        const kap::Question& q = s->state().question;
        clearEntry(s);
        if (dynamic_cast<kap::PadEntry*>(&s->entry())) {
            const long long milli = q.expectedMilli;
            QTest::keyClicks(s, typedNumber(right ? milli : milli + 1000));
        } else if (auto* cells = dynamic_cast<kap::CellEntryWidgets*>(&s->entry())) {
            // the cells the question set up, each with the value it expects;
            // some show only after another is filled, so shown ones first
            const kap::CellEntry& e = cells->cells();
            bool changed = false, rescued = false;
            auto needs = [&](int i) {
                const kap::CellSpec& rule = e.cell(i).rule;
                return rule.takesPart && rule.expected >= 0 && e.entered(i) != rule.expected &&
                       !(changed && i == changedCell_);
            };
            for (int pass = 0; pass <= e.size(); ++pass) {
                int next = -1, waiting = -1;
                for (int i = 0; i < e.size() && next < 0; ++i) {
                    if (!needs(i)) continue;
                    QWidget* cell = find(s, cells->setup().cells.value(i));
                    if (e.fixedTarget() == i || (cell && cell->isVisibleTo(s))) next = i;
                    else if (waiting < 0) waiting = i;
                }
                if (next < 0 && waiting >= 0 && !rescued) {
                    // a random press chose a cell that puts the needed ones
                    // away (the fraction's whole-number cell): as a pupil
                    // does, type into it and take もう一度 to get them back
                    rescued = true;
                    QTest::keyClicks(s, "1");
                    if (visible(s, s->def().retryButton)) QTest::keyClick(s, Qt::Key_Backspace);
                    changed = false;
                    continue;
                }
                if (next < 0) {
                    expect(waiting < 0, QString("answer cell %1 of unit %2 is not shown").arg(waiting).arg(s->def().form));
                    break;
                }
                int v = e.cell(next).rule.expected;
                if (!right && !changed) {
                    v = v < 999 ? v + 1 : v - 1;
                    changed = true;
                    changedCell_ = next;
                }
                if (e.fixedTarget() != next) QTest::mouseClick(find(s, cells->setup().cells.value(next)), Qt::LeftButton);
                QTest::keyClicks(s, QString::number(v));
            }
            if (!right && !changed) return false; // every cell is given
        } else if (auto* marks = dynamic_cast<kap::MarkEntry*>(&s->entry())) {
            const QStringList& controls = marks->setup().groups[size_t(marks->group())].controls;
            std::vector<int> choices = q.expectedChoices;
            if (!right) { // one shown choice that is not expected, else one expected too few
                int other = -1;
                for (int c = 0; c < int(controls.size()) && other < 0; ++c)
                    if (std::find(choices.begin(), choices.end(), c) == choices.end() && visible(s, controls[c]))
                        other = c;
                if (other >= 0) choices = {other};
                else if (choices.size() > 1) choices.pop_back();
                else return false;
            }
            // clicks where the marks differ from the answer: random clicks
            // may have marked some already
            auto wanted = [&](int c) { return std::find(choices.begin(), choices.end(), c) != choices.end(); };
            for (int pass = 0; pass < 3; ++pass)
                for (bool marking : {false, true})
                    for (int c = 0; c < int(controls.size()); ++c) {
                        if (marks->marks().marked(c) == wanted(c) || wanted(c) != marking) continue;
                        QWidget* w = find(s, controls.value(c));
                        expect(w && w->isVisibleTo(s), QString("choice %1 (group %2) of unit %3 mode %4 is not shown")
                                                           .arg(controls.value(c))
                                                           .arg(marks->group())
                                                           .arg(s->def().form)
                                                           .arg(s->state().CurrentMode));
                        QTest::mouseClick(w, Qt::LeftButton);
                    }
        } else {
            fail("a unit with an answer entry the monkey does not know");
        }
        expect(visible(s, "Command13"), QString("no check button after entering %1 answer in %2")
                                            .arg(right ? "the right" : "a wrong")
                                            .arg(s->def().form));
        expect(click(s, "Command13"), "the check button does not press");
        QCoreApplication::processEvents();
        return true;
    }

    void answer(kap::DrillScreen* s, bool right) {
        const int unit = kap::unitIndexOfForm(s->def().form);
        const int slot = s->state().CurrentMode + 1;
        if (!enterAnswer(s, right)) return;
        const QString verdict = textOf(s, "Text2");
        if (right) {
            expect(verdict == "○", QString("the right answer in unit %1 mode %2 shows \"%3\"")
                                       .arg(s->def().form)
                                       .arg(slot - 1)
                                       .arg(verdict));
            // counted: an attempt unless a hint came before any wrong
            // answer, a first-try correct when neither came
            if (!hintBeforeWrong_) ++tally_.attempts[size_t(unit)][size_t(slot)];
            if (!hintBeforeWrong_ && !wrongSeen_) ++tally_.corrects[size_t(unit)][size_t(slot)];
            ++answeredRight;
            ++rightPerUnit[size_t(unit)];
            checkGrid(s);
        } else {
            expect(verdict == "×", QString("a wrong answer in unit %1 shows \"%2\"").arg(s->def().form).arg(verdict));
            wrongSeen_ = true;
            ++answeredWrong;
        }
    }

    void step() {
        settle();
        QWidget* screen = current();
        if (qobject_cast<kap::RecordsScreen*>(screen) && draw(4) == 0) return logIn();
        if (qobject_cast<kap::MenuScreen*>(screen) && draw(5) < 2) {
            // every unit in turn, the way the menu hands over
            t_.app->openUnit(kForms[nextUnit_++ % kap::kUnitCount]);
            return settle();
        }
        if (kap::DrillScreen* s = unitScreen()) {
            const bool answerable = s->questionOpen() && !s->unscoredQuestion();
            const int r = draw(20);
            // start, or go on from a question that is not scored (a names
            // card: Enter shows its answer, then the next one): the pupil's Enter
            if ((!s->state().questionOpen || s->unscoredQuestion()) && r < 6) {
                QTest::keyClick(s, Qt::Key_Return);
                return settle();
            }
            if (answerable && r < 5) return answer(s, true);
            if (answerable && r < 7) return answer(s, false);
            if (answerable && r < 8 && visible(s, s->def().hintButton)) {
                expect(click(s, s->def().hintButton), "the hint button does not press");
                if (!wrongSeen_) hintBeforeWrong_ = true;
                ++hints;
                return;
            }
            if (r == 19 && draw(4) == 0) { // back to the menu by its picture
                QTest::mouseClick(find(s, "Image10"), Qt::LeftButton);
                return settle();
            }
        }
        randomEvent();
    }

    // Back on the menu (which saves the record), then the record file and
    // the grid of every unit against the tally.
    void finish() {
        for (int i = 0; i < 10 && !qobject_cast<kap::MenuScreen*>(current()); ++i) {
            if (qobject_cast<kap::RecordsScreen*>(current())) logIn();
            else if (kap::DrillScreen* s = unitScreen()) s->menuPictureClick();
            else if (auto* u = qobject_cast<kap::UsageScreen*>(current())) click(u, "Command1");
            settle();
        }
        expect(qobject_cast<kap::MenuScreen*>(current()) != nullptr, "the monkey cannot get back to the menu");
        expect(!t_.app->saveOwed(), "a save is owed");

        kap::AppState file;
        for (auto& u : file.Stats)
            for (int i = 0; i <= u.slots(); ++i) u.Attempts[i] = u.Corrects[i] = -1; // nothing read shows
        kap::loadRecord(t_.workdir(), kRecord, file);
        expect(file.QuestionCountOption >= 0 && file.QuestionCountOption <= 2, "question count option out of range");
        expect(file.ColourScheme >= 0 && file.ColourScheme <= 8, "colour scheme out of range");
        for (int k = 0; k < kap::kUnitCount; ++k) {
            for (int i = 1; i <= kap::kUnits[size_t(k)].storedSlots; ++i) {
                const int a = file.Stats[size_t(k)].Attempts[size_t(i)];
                const int c = file.Stats[size_t(k)].Corrects[size_t(i)];
                const QString where = QString("unit %1 mode %2").arg(kForms[k]).arg(i - 1);
                expect(a >= 0 && c >= 0 && a <= 32767 && c <= 32767,
                       where + QString(": count out of range (%1, %2)").arg(a).arg(c));
                expect(c <= a, where + QString(": %1 first-try corrects of %2 attempts").arg(c).arg(a));
                expect(a == tally_.attempts[size_t(k)][size_t(i)] && c == tally_.corrects[size_t(k)][size_t(i)],
                       where + QString(": the record holds %1 attempts, %2 corrects; the monkey counted %3, %4")
                                   .arg(a)
                                   .arg(c)
                                   .arg(tally_.attempts[size_t(k)][size_t(i)])
                                   .arg(tally_.corrects[size_t(k)][size_t(i)]));
            }
        }
        for (int k = 0; k < kap::kUnitCount; ++k) {
            t_.app->openUnit(kForms[k]);
            settle();
            kap::DrillScreen* s = unitScreen();
            expect(s && s->def().form == kForms[k], QString("unit %1 does not open").arg(kForms[k]));
            checkGrid(s);
            s->menuPictureClick();
            settle();
        }
    }

    unsigned seed_;
    int events_;
    int event_ = 0;
    std::mt19937 rng_;
    TestApp t_;
    Tally tally_;
    QPointer<kap::DrillScreen> questionScreen_;
    int questionKey_ = -1;
    bool wrongSeen_ = false;
    bool hintBeforeWrong_ = false;
    int nextUnit_ = 0;
    int changedCell_ = -1;
    bool menuMayOpen_ = false;
};

int envInt(const char* name, int otherwise) {
    const QByteArray v = qgetenv(name);
    bool ok = false;
    const int n = v.toInt(&ok);
    return ok ? n : otherwise;
}

} // namespace

class TestMonkey : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void countsAddUp() {
#ifdef KAP_MONKEY_SANITIZED
        __sanitizer_set_death_callback(printProgress);
#endif
        const unsigned seed = unsigned(envInt("KAP_MONKEY_SEED", 20240601));
        const int events = envInt("KAP_MONKEY_EVENTS", 3000);
        Monkey m(seed, events);
        try {
            m.run();
        } catch (const MonkeyFailure& e) {
            QFAIL(e.what());
        } catch (const std::exception& e) {
            QFAIL(qPrintable(QString("seed %1, event %2: exception: %3")
                                 .arg(seed)
                                 .arg(g_progress.event)
                                 .arg(QString::fromLocal8Bit(e.what()))));
        }
        qInfo("seed %u, %d events: %d right answers, %d wrong, %d hints, %d random presses", seed, events,
              m.answeredRight, m.answeredWrong, m.hints, m.randomEvents);
        QString perUnit; // right answers per unit, as "form:count"
        for (int k = 0; k < kap::kUnitCount; ++k)
            perUnit += QString(" %1:%2").arg(kForms[k]).arg(m.rightPerUnit[size_t(k)]);
        qInfo("right answers per unit:%s", qPrintable(perUnit));
        // a monkey that never answers proves nothing about counting
        for (int k = 0; k < kap::kUnitCount; ++k)
            QVERIFY2(m.rightPerUnit[size_t(k)] > 0 || events < 1000,
                     qPrintable(QString("no right answer in unit %1").arg(kForms[k])));
    }
};

QTEST_MAIN(TestMonkey)
#include "test_monkey.moc"
