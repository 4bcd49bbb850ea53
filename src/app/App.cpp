#include "app/App.h"

#include <utility>

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <atomic>
#include <iostream>
#include <mutex>
#include <thread>

#include "app/MessageBoxes.h"
#include "app/RecordsScreen.h"
#include "app/ClassView.h"
#include "core/AtomicFile.h"
#include "core/Counter.h"
#include "core/History.h"
#include "core/LockDir.h"
#include "core/RecordFile.h"
#include "core/UnitCatalogue.h"
#include "core/Workdir.h"
#include "drill/DrillScreen.h"
#include "drill/Layout.h"
#include "menu/MenuScreen.h"
#include "menu/UsageScreen.h"
#include "units/Units.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace kap {

// What a thread off the window's own hands back: a call on the window's
// thread, as long as the program is there to take it.
struct App::Bridge {
    std::mutex m;
    App* app = nullptr;
    void post(std::function<void(App&)> f) {
        std::lock_guard<std::mutex> lk(m);
        if (app) QMetaObject::invokeMethod(app, [a = app, f = std::move(f)] { f(*a); }, Qt::QueuedConnection);
    }
};

namespace {

// How long leaving a unit waits for its save before the menu goes on with
// the save still under way, and how long the end waits.
constexpr int kSaveWaitMs = 1500;
constexpr int kEndSaveWaitMs = 15000;
// Waits shorter than this show nothing.
constexpr int kStatusDelayMs = 400;

QString failureReason(UpdateError why) {
    switch (why) {
    case UpdateError::Busy:
        return "成績データがほかのパソコンで開かれているか、ファイルサーバーが応答しませんでした。";
    case UpdateError::Denied:
        return "作業フォルダーに書き込む許可がありません。";
    case UpdateError::NoSpace:
        return "ディスクがいっぱいです。";
    default:
        return "作業フォルダーに書き込めませんでした。";
    }
}

} // namespace

void tuneAllocator() {
#if defined(__GLIBC__)
    // A window buffer of the enlarged layout is about 2.8 MB: above glibc's
    // default mapping threshold it would be mapped afresh and fault in page
    // by page at every screen change.
    mallopt(M_MMAP_THRESHOLD, 4 << 20);
    mallopt(M_TRIM_THRESHOLD, 16 << 20);
#endif
}

App::App(Workdir wd, std::unique_ptr<RandomSource> rng, std::unique_ptr<MidiOut> midi)
    : wd_(std::move(wd)), rng_(std::move(rng)), midi_(std::move(midi)), chime_(*midi_),
      bridge_(std::make_shared<Bridge>()) {
    bridge_->app = this;
    registerFontSubstitutions();
    useMessageBoxes();
    quit = [] { QApplication::exit(0); };
    availableArea = [] {
        QScreen* scr = QGuiApplication::primaryScreen();
        return scr ? scr->availableGeometry() : QRect();
    };
}

double App::fitToScreen(double layoutFactor) {
    double scale = 1.0;
    const QRect area = availableArea ? availableArea() : QRect();
    if (area.isValid()) {
        // the window frame around the screen: as the window system drew it
        // around a screen shown before, else room for a title bar and borders
        noteFrame(current_);
        const QMargins frame = frame_ ? *frame_ : QMargins(8, 32, 8, 8);
        const double w = kFormClientTwipsW * layoutFactor / kTwipsPerPixel;
        const double h = kFormClientTwipsH * layoutFactor / kTwipsPerPixel;
        const double room_w = area.width() - frame.left() - frame.right();
        const double room_h = area.height() - frame.top() - frame.bottom();
        if (room_w > 0 && room_h > 0) scale = std::min({1.0, room_w / w, room_h / h});
    }
    setWindowScale(scale);
    return windowScale();
}

void App::useMessageBoxes() {
    inform = [this](QWidget* parent, const QString& title, const QString& text) {
        std::unique_ptr<QMessageBox> box(makeMessageBox(parent, title, text, QMessageBox::Ok, messageFactor(parent)));
        box->exec();
    };
    askYesNo = [this](QWidget* parent, const QString& title, const QString& text) {
        std::unique_ptr<QMessageBox> box(
            makeMessageBox(parent, title, text, QMessageBox::Yes | QMessageBox::No, messageFactor(parent)));
        box->setDefaultButton(QMessageBox::Yes);
        return box->exec() == QMessageBox::Yes;
    };
}

double App::messageFactor(QWidget* parent) const {
    return qobject_cast<RecordsScreen*>(parent) ? 1.0 : layoutFactor();
}

App::~App() {
    {
        std::lock_guard<std::mutex> lk(bridge_->m);
        bridge_->app = nullptr; // a save still under way reports to nobody
    }
    ending_ = true;
    if (hiddenUnit_) delete hiddenUnit_.data();
    if (current_) delete current_.data();
}

DrillScreen* App::hiddenUnit() const { return qobject_cast<DrillScreen*>(hiddenUnit_.data()); }

QString App::pictureDir() const { return QString::fromStdString(wd_.pas6a().string()); }

const UnitDefinition* App::unit(int form) { return unitDefinition(form); }

namespace {
// A hidden screen's native window and its buffer (as large as the window)
// are given back at once, not when the screen object goes: the next
// screen's buffer is made while the old one would still be held. Safe from
// within the old window's own click or key (the window system's event
// holds no reference to it once delivered); a screen shown again gets a new
// native window. QWidget::destroy is protected: reached through a pointer
// to member named in a derived class, callable on any QWidget.
struct WindowRelease : QWidget {
    static void release(QWidget* w) { (w->*(&WindowRelease::destroy))(true, true); }
};
void releaseWindow(QWidget* w) {
    if (w->testAttribute(Qt::WA_WState_Created)) WindowRelease::release(w);
}
} // namespace

void App::switchTo(QWidget* w) {
    QWidget* old = current_;
    current_ = w;
    const bool dropOld = old && old != w && old != hiddenUnit_;
    if (dropOld) {
        // the old window and its buffer go before the new one is made, so
        // two screens' buffers are never held at once
        if (auto* d = qobject_cast<DrillScreen*>(old)) d->unload();
        old->hide();
        releaseWindow(old);
    }
    if (w) {
        // centred on the screen area, its frame within it
        const QRect g = availableArea ? availableArea() : QRect();
        if (g.isValid()) {
            QPoint at = g.center() - QPoint(w->width() / 2, w->height() / 2);
            w->move(std::max(at.x(), g.left()), std::max(at.y(), g.top()));
        }
        w->show();
        noteFrame(w);
        if (QGuiApplication::platformName() != "offscreen") {
            w->raise();
            w->activateWindow();
        }
    }
    if (dropOld) old->deleteLater();
    if (!statusText_.isEmpty()) showStatus(statusText_);
    if (screenShown && w) screenShown(w);
}

void App::noteFrame(QWidget* w) {
    if (!w || !w->isVisible() || !w->windowHandle()) return;
    const QMargins m = w->windowHandle()->frameMargins();
    if (!m.isNull()) frame_ = m; // known once the window system framed it
}

void App::start() { showRecords(); }

void App::showRecords() {
    fitToScreen(1.0); // never enlarged
    switchTo(new RecordsScreen(*this));
}

void App::showMenu() {
    fitToScreen(layoutFactor());
    switchTo(new MenuScreen(*this));
}

void App::showClass() {
    // the class view's module, loaded the first time (stays on the records
    // screen when it cannot be)
    if (const ClassViewEntry* view = classView()) switchTo(view->makeScreen(*this));
}

void App::openUnit(int form) {
    const UnitDefinition* u = unit(form);
    if (!u) return;
    fitToScreen(layoutFactor());
    switchTo(new DrillScreen(*this, *u));
}

void App::showHelp(int topic) {
    state_.HelpTopic = int16_t(topic);
    helpOpener_.clear();
    if (QWidget* f = QApplication::focusWidget(); f && current_ && (f == current_ || current_->isAncestorOf(f)))
        helpOpener_ = f->objectName();
    if (auto* d = qobject_cast<DrillScreen*>(current_.data())) {
        hiddenUnit_ = d; // hidden, with its question and its output kept
        d->hide();
        releaseWindow(d);
    }
    fitToScreen(layoutFactor());
    switchTo(new UsageScreen(*this));
}

void App::returnFromHelp() {
    const QString opener = std::exchange(helpOpener_, QString());
    if (state_.HelpTopic == 1 || !hiddenUnit_) {
        showRecords();
    } else {
        DrillScreen* d = hiddenUnit();
        hiddenUnit_ = nullptr;
        switchTo(d);
    }
    // the keyboard where it was when the usage text opened
    if (!current_ || opener.isEmpty()) return;
    QWidget* w = current_->objectName() == opener ? current_.data() : current_->findChild<QWidget*>(opener);
    if (w && w->isVisibleTo(current_) && w->isEnabled() && w->focusPolicy() != Qt::NoFocus) w->setFocus(Qt::OtherFocusReason);
}

void App::leaveUnit(QWidget* s) {
    midi_->close();
    if (current_ != s) return;
    showMenu();
}

void App::endProgram() {
    if (ending_) return;
    if (state_.RecordMode == 2 && (saving_ || saveOwed_)) {
        // the counts since the failed save are only in memory: once more
        quietFailures_ = true;
        if (!saving_) startSave();
        waitWithStatus([this] { return !saving_; }, kEndSaveWaitMs, "成績を保存しています…");
        quietFailures_ = false;
        if (saving_ || saveOwed_) {
            const QString what = saving_ ? "成績データの保存が終わっていません。\n" : "成績データを保存できませんでした。\n";
            if (askYesNo && !askYesNo(current_, QString::fromUtf8(kAppTitle),
                                      what + "まだ保存されていない成績：" + unsavedCounts() +
                                          "\nこのまま終わると、この成績は消えてしまいます。\n"
                                          "終わりにしますか？"))
                return;
        }
    }
    ending_ = true;
    if (current_) current_->hide();
    if (quit) quit();
}

void App::unitUnloaded(int /*form*/) {
    // learning with a record: what was counted is added to the record
    if (state_.RecordMode != 2) return;
    startSave();
    waitForSave(kSaveWaitMs);
}

void App::startSave() {
    if (saving_) {
        saveAgain_ = true;
        return;
    }
    saving_ = true;
    const Workdir wd = wd_;
    const std::shared_ptr<Bridge> bridge = bridge_;
    auto sent = std::make_shared<const AppState>(state_);
    // what was learned since the last save, for the history (with what an
    // earlier save could not add to it), written with the record's lock held
    std::vector<HistoryEntry> entries = pendingHistory_;
    for (HistoryEntry& e : historyEntriesOf(*sent, localTimeNow(), lockdir::computerName(), lockdir::newToken()))
        entries.push_back(std::move(e));
    std::thread([wd, bridge, sent, entries] {
        AppState merged = *sent;
        UpdateError why = UpdateError::None;
        bool historyWritten = false;
        const SaveResult result = saveRecordMerging(wd, merged, &why, [&] {
            historyWritten = appendHistory(wd, sent->PupilNumber, entries);
        });
        bridge->post([sent, merged, result, why, historyWritten, entries](App& app) {
            if (result != SaveResult::Failed) {
                app.state_.SavedSeconds = sent->Seconds;
                app.pendingHistory_ = historyWritten ? std::vector<HistoryEntry>() : entries;
            }
            app.saveFinished(*sent, merged, result, why);
        });
    }).detach();
}

void App::saveFinished(const AppState& sent, const AppState& merged, SaveResult result, UpdateError why) {
    saving_ = false;
    if (result != SaveResult::Failed) {
        // the record now holds what was sent; what was counted since comes on top
        for (size_t k = 0; k < state_.Stats.size(); ++k) {
            auto carry = [](std::vector<int16_t>& now, const std::vector<int16_t>& before,
                            const std::vector<int16_t>& saved) {
                for (size_t i = 0; i < now.size() && i < before.size() && i < saved.size(); ++i)
                    now[i] = int16_t(std::clamp<long>(long(saved[i]) + now[i] - before[i], 0, kCounterMax));
            };
            carry(state_.Stats[k].Attempts, sent.Stats[k].Attempts, merged.Stats[k].Attempts);
            carry(state_.Stats[k].Corrects, sent.Stats[k].Corrects, merged.Stats[k].Corrects);
        }
        state_.LoadedStats = merged.Stats;
        saveOwed_ = false;
    } else {
        saveOwed_ = true;
    }
    if (!saveAgain_) showStatus(QString());
    if (result == SaveResult::Recreated && inform)
        inform(current_, QString::fromUtf8(kAppTitle),
               "この成績データは、学習している間に別のところで消去されていました。\n"
               "今回の成績だけで、成績データを作り直しました。");
    if (result == SaveResult::Failed && inform && !quietFailures_ && !saveAgain_)
        inform(current_, QString::fromUtf8(kAppTitle),
               "成績データを保存できませんでした。" + failureReason(why) + "\n"
               "まだ保存されていない成績：" + unsavedCounts() + "\n"
               "この成績はこのパソコンが覚えていて、別の単元を終えたときと「終わり」を押したときに、"
               "もう一度保存します。");
    if (saveAgain_) {
        saveAgain_ = false;
        startSave();
    }
    Q_EMIT saveSettled();
}

QString App::unsavedCounts() const {
    QStringList parts;
    for (int k = 0; k < kUnitCount; ++k) {
        long n = 0;
        const auto& now = state_.Stats[size_t(k)].Attempts;
        const auto& saved = state_.LoadedStats[size_t(k)].Attempts;
        for (size_t i = 0; i < now.size() && i < saved.size(); ++i) n += std::max(0, now[i] - saved[i]);
        if (n > 0) parts << QString::fromUtf8(kUnits[k].title) + " " + QString::number(n) + "問";
    }
    return parts.isEmpty() ? QString("なし") : parts.join("、");
}

bool App::waitForSave(int ms) {
    waitWithStatus([this] { return !saving_; }, ms, "成績を保存しています…");
    if (saving_) showStatus("成績を保存しています…（ファイルサーバーの応答を待っています）");
    return !saving_;
}

void App::runOffThread(const std::function<void()>& work, const QString& busy) {
    auto done = std::make_shared<std::atomic<bool>>(false);
    const std::shared_ptr<Bridge> bridge = bridge_;
    // `work` lives on this stack until it has run: the wait below has no end
    std::thread([&work, done, bridge] {
        work();
        done->store(true);
        bridge->post([](App& app) { Q_EMIT app.saveSettled(); });
    }).detach();
    waitWithStatus([done] { return done->load(); }, -1, busy);
    showStatus(saving_ ? statusText_ : QString());
}

void App::waitWithStatus(const std::function<bool()>& done, int ms, const QString& busy) {
    if (done()) return;
    QEventLoop loop;
    const QMetaObject::Connection settled = connect(this, &App::saveSettled, &loop, [&] {
        if (done()) loop.quit();
    });
    QTimer shown;
    shown.setSingleShot(true);
    // (not once the wait is over: the end and this timer can come in one go)
    connect(&shown, &QTimer::timeout, &loop, [&] {
        if (!done()) showStatus(busy);
    });
    shown.start(kStatusDelayMs);
    QTimer limit;
    limit.setSingleShot(true);
    connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    if (ms >= 0) limit.start(ms);
    // the window keeps painting; what the pupil presses waits for the end
    if (!done()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    disconnect(settled);
}

void App::showStatus(const QString& text) {
    statusText_ = text;
    if (text.isEmpty() || !current_) {
        delete status_.data();
        return;
    }
    auto* label = qobject_cast<QLabel*>(status_.data());
    if (!label || label->parentWidget() != current_) {
        delete status_.data();
        label = new QLabel(current_);
        label->setObjectName("SaveStatus");
        label->setStyleSheet("QLabel { background: #FFFFC0; color: black; border: 1px solid #808080; padding: 4px; }");
        status_ = label;
    }
    label->setText(text);
    label->setAccessibleName(text);
    label->adjustSize();
    label->move(8, std::max(0, current_->height() - label->height() - 8));
    label->raise();
    label->show();
}

bool App::prepareWorkdir(const std::filesystem::path& assetDir) {
    const PrepareReport report = prepareWorkdirReport(wd_, assetDir);
    const QString folder = QString::fromStdString(wd_.root.string());
    if (!report.usable) {
        std::cerr << "kaperon6: cannot use the working folder " << wd_.root << "\n";
        if (inform)
            inform(nullptr, QString::fromUtf8(kAppTitle),
                   "作業フォルダーを用意できないので、起動できません。\n" + folder +
                       "\nフォルダーを作れる場所か、書き込めるかを確かめてください。");
        return false;
    }
    if (!report.notSeeded.empty()) {
        std::cerr << "kaperon6: could not copy " << report.notSeeded.size()
                  << " pictures or texts into " << wd_.root << " (disk full?)\n";
        if (inform)
            inform(nullptr, QString::fromUtf8(kAppTitle),
                   "絵や説明の文章を作業フォルダーにコピーできませんでした。\n" + folder +
                       "\nディスクがいっぱいかもしれません。空きを作ってからもう一度起動すると、"
                       "足りないものをコピーします。");
    }
    return true;
}

RecordLock::Outcome App::lockRecord(const std::string& number, std::string* holder) {
    if (holder) holder->clear();
    if (recordLock_ && recordLock_->number() == number) return RecordLock::Outcome::Taken;
    recordLock_.reset();
    RecordLock::Outcome outcome;
    recordLock_ = RecordLock::take(wd_, number, outcome, holder);
    return outcome;
}

} // namespace kap
