#include "app/ProgramIcon.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QString>

namespace kap {

QIcon programIcon(const std::filesystem::path& assetDir) {
    const std::filesystem::path hicolor = assetDir / ".." / "icons" / "hicolor";
    QIcon icon;
    for (int side : {16, 22, 24, 32, 48, 64, 128, 256}) {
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
