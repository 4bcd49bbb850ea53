#include "app/ProgramIcon.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QtEndian>
#include <QGuiApplication>
#include <QString>

namespace kap {

namespace {

// The window icon's sizes as the build wrote them undecoded (see
// kWindowIconFile); empty when the file is missing or not whole.
QIcon undecodedIcon(const std::filesystem::path& file) {
    QFile in(QString::fromStdString(file.string()));
    if (!in.open(QIODevice::ReadOnly) || in.size() > (1 << 20)) return {};
    const QByteArray raw = in.readAll();
    if (!raw.startsWith("KAPICON1")) return {};
    QIcon icon;
    qsizetype at = 8;
    const auto get = [&raw, &at](quint32& v) {
        if (raw.size() - at < 4) return false;
        v = qFromLittleEndian<quint32>(raw.constData() + at);
        at += 4;
        return true;
    };
    while (at < raw.size()) {
        quint32 side = 0;
        if (!get(side) || side == 0 || side > 256 || quint64(raw.size() - at) < quint64(side) * side * 4) return {};
        const int n = static_cast<int>(side);
        QImage image(n, n, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < n; ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < n; ++x) {
                quint32 v = 0;
                get(v);
                row[x] = v;
            }
        }
        icon.addPixmap(QPixmap::fromImage(std::move(image)));
    }
    return icon;
}

} // namespace

QIcon programIcon(const std::filesystem::path& assetDir) {
    // undecoded: no image decoder (nor its plugins) is loaded at start
    if (QIcon icon = undecodedIcon(assetDir / kWindowIconFile); !icon.isNull()) return icon;
    const std::filesystem::path hicolor = assetDir / ".." / "icons" / "hicolor";
    QIcon icon;
    // The sizes a desktop asks of a window's icon (title bar, task bar,
    // window switcher); the window system is handed every size the icon has,
    // each decoded. Menus and software centres take the larger ones from the
    // installed theme.
    for (int side : kWindowIconSizes) {
        const std::string size = std::to_string(side) + "x" + std::to_string(side);
        const QString file = QString::fromStdString((hicolor / size / "apps" / "kaperon6.png").string());
        if (QFileInfo::exists(file)) icon.addFile(file, QSize(side, side));
    }
    if (icon.isNull()) icon = QIcon::fromTheme(QStringLiteral("kaperon6"));
    return icon;
}

void setProgramIcon(const std::filesystem::path& assetDir) {
    QGuiApplication::setWindowIcon(programIcon(assetDir));
    // lets the desktop match the windows with the installed kaperon6.desktop
    QGuiApplication::setDesktopFileName(QStringLiteral("kaperon6"));
}

} // namespace kap
