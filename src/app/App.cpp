#include "app/App.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <iostream>

#include "app/MessageBoxes.h"
#include "app/RecordsScreen.h"
#include "class/ClassScreen.h"
#include "core/RecordFile.h"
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
    : wd_(std::move(wd)), rng_(std::move(rng)), midi_(std::move(midi)), chime_(*midi_) {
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
    ending_ = true;
    if (hiddenUnit_) delete hiddenUnit_.data();
    if (current_) delete current_.data();
}

DrillScreen* App::hiddenUnit() const { return qobject_cast<DrillScreen*>(hiddenUnit_.data()); }

QString App::pictureDir() const { return QString::fromStdString(wd_.pas6a().string()); }

const UnitDefinition* App::unit(int form) { return unitDefinition(form); }

void App::switchTo(QWidget* w) {
    QWidget* old = current_;
    current_ = w;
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
    if (old && old != w && old != hiddenUnit_) {
        if (auto* d = qobject_cast<DrillScreen*>(old)) d->unload();
        old->hide();
        old->deleteLater();
    }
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

void App::showClass() { switchTo(new ClassScreen(*this)); }

void App::openUnit(int form) {
    const UnitDefinition* u = unit(form);
    if (!u) return;
    fitToScreen(layoutFactor());
    switchTo(new DrillScreen(*this, *u));
}

void App::showHelp(int topic) {
    state_.HelpTopic = int16_t(topic);
    if (auto* d = qobject_cast<DrillScreen*>(current_.data())) {
        hiddenUnit_ = d; // hidden, with its question and its output kept
        d->hide();
    }
    fitToScreen(layoutFactor());
    switchTo(new UsageScreen(*this));
}

void App::returnFromHelp() {
    if (state_.HelpTopic == 1 || !hiddenUnit_) {
        showRecords();
        return;
    }
    DrillScreen* d = hiddenUnit();
    hiddenUnit_ = nullptr;
    switchTo(d);
}

void App::leaveUnit(QWidget* s) {
    midi_->close();
    if (current_ != s) return;
    showMenu();
}

void App::endProgram() {
    if (ending_) return;
    if (saveOwed_ && state_.RecordMode == 2) {
        // the counts since the failed save are only in memory
        if (saverecord(wd_, state_)) {
            saveOwed_ = false;
        } else if (askYesNo &&
                   !askYesNo(current_, QString::fromUtf8(kAppTitle),
                             "成績データを保存できませんでした。\n"
                             "このまま終わると、保存できなかった成績は消えてしまいます。\n"
                             "終わりにしますか？")) {
            return;
        }
    }
    ending_ = true;
    if (current_) current_->hide();
    if (quit) quit();
}

void App::unitUnloaded(int /*form*/) {
    // learning with a record: the whole record is rewritten
    if (state_.RecordMode != 2) return;
    const SaveResult saved = saveRecordMerging(wd_, state_);
    if (saved == SaveResult::Recreated && inform)
        inform(current_, QString::fromUtf8(kAppTitle),
               "この成績データは、学習している間に別のところで消去されていました。\n"
               "今回の成績だけで、成績データを作り直しました。");
    if (saved != SaveResult::Failed) {
        saveOwed_ = false;
        return;
    }
    saveOwed_ = true;
    if (inform)
        inform(current_, QString::fromUtf8(kAppTitle),
               "成績データを保存できませんでした。\n"
               "今回の成績は、このあと別の単元を終えたときにもう一度保存します。");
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
