// The program's icon: found beside the pictures at the sizes a desktop asks
// of a window, and shown as the window icon of every screen.
#include <QApplication>
#include <QIcon>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <filesystem>
#include <functional>

#include "app/ProgramIcon.h"
#include "support/TestApp.h"

using namespace kaptest;

class TestWindowIcon : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void iconHasTheSizesADesktopAsksFor();
    void everyScreenShowsTheProgramIcon();
    void missingIconFilesLeaveNoBrokenIcon();
    void undecodedIconIsThePictureOfTheFiles();
};

void TestWindowIcon::iconHasTheSizesADesktopAsksFor() {
    const QIcon icon = kap::programIcon(TestApp::assetDir());
    QVERIFY(!icon.isNull());
    QList<QSize> sizes = icon.availableSizes();
    std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
    // the window system gets each of these decoded: none larger
    QCOMPARE(sizes, (QList<QSize>{{16, 16}, {22, 22}, {24, 24}, {32, 32}, {48, 48}}));
    for (const QSize& size : sizes) {
        const int side = size.width();
        const QImage image = icon.pixmap(size).toImage();
        QCOMPARE(image.size(), size);
        // see-through corner, opaque middle
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(image.pixel(side / 2, side / 2)), 255);
    }
    // the theme holds every size the build draws, for menus and software centres
    for (int side : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const std::filesystem::path file = TestApp::assetDir() / ".." / "icons" / "hicolor" /
                                           (std::to_string(side) + "x" + std::to_string(side)) / "apps" / "kaperon6.png";
        QVERIFY2(std::filesystem::exists(file), file.c_str());
    }
}

void TestWindowIcon::everyScreenShowsTheProgramIcon() {
    kap::setProgramIcon(TestApp::assetDir());
    const qint64 programIcon = QApplication::windowIcon().cacheKey();
    TestApp t;
    t.app->state().RecordMode = 1;
    t.app->start();
    struct Step {
        const char* name;
        std::function<void()> go;
    };
    const Step steps[] = {
        {"records", [] {}},
        {"menu", [&] { t.app->showMenu(); }},
        {"speed unit", [&] {
             t.rng->push({1, 1}); // the character picture and the mode
             t.app->openUnit(12);
         }},
        {"usage", [&] { t.app->showHelp(12); }},
    };
    for (const Step& s : steps) {
        s.go();
        QWidget* w = t.current();
        QVERIFY2(w && w->isVisible(), s.name);
        QVERIFY2(!w->windowIcon().isNull(), s.name);
        QCOMPARE(w->windowIcon().cacheKey(), programIcon);
        QVERIFY2(w->windowHandle() && !w->windowHandle()->icon().isNull(), s.name);
    }
}

void TestWindowIcon::missingIconFilesLeaveNoBrokenIcon() {
    // no files: the theme's icon of that name, which is null without a theme
    QTemporaryDir empty;
    const QIcon icon = kap::programIcon(std::filesystem::path(empty.path().toStdString()) / "kaperon6");
    QVERIFY(icon.availableSizes().isEmpty());
}

// The icon read at start without a decoder shows exactly the PNG files'
// pixels; a damaged or cut file is passed over for the PNG files.
void TestWindowIcon::undecodedIconIsThePictureOfTheFiles() {
    const std::filesystem::path assets = TestApp::assetDir();
    const std::filesystem::path hicolor = assets / ".." / "icons" / "hicolor";
    const auto png = [&hicolor](int side) {
        const std::string size = std::to_string(side) + "x" + std::to_string(side);
        return QImage(QString::fromStdString((hicolor / size / "apps" / "kaperon6.png").string()))
            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };
    const auto samePixels = [&png](const QIcon& icon) {
        for (int side : kap::kWindowIconSizes) {
            const QImage shown =
                icon.pixmap(QSize(side, side)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
            if (shown != png(side)) return false;
        }
        return icon.availableSizes().size() == int(std::size(kap::kWindowIconSizes));
    };
    QVERIFY(std::filesystem::exists(assets / kap::kWindowIconFile));
    QVERIFY(samePixels(kap::programIcon(assets)));

    // a copy of the asset folder's layout with a damaged file beside the PNG files
    QTemporaryDir dir;
    const std::filesystem::path root(dir.path().toStdString());
    std::filesystem::create_directories(root / "kaperon6");
    std::filesystem::copy(hicolor / "..", root / "icons", std::filesystem::copy_options::recursive);
    QFile raw(QString::fromStdString((assets / kap::kWindowIconFile).string()));
    QVERIFY(raw.open(QIODevice::ReadOnly));
    const QByteArray whole = raw.readAll();
    for (const QByteArray& damaged : {whole.left(whole.size() - 1), QByteArray("KAPICON1\0\0\0\0", 12),
                                      QByteArray("PNG")}) {
        QFile out(QString::fromStdString((root / "kaperon6" / kap::kWindowIconFile).string()));
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(damaged);
        out.close();
        QVERIFY(samePixels(kap::programIcon(root / "kaperon6")));
    }
}

QTEST_MAIN(TestWindowIcon)
#include "test_window_icon.moc"
