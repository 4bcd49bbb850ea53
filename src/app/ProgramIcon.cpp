#include "app/ProgramIcon.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QString>

namespace kap {

QIcon programIcon(const std::filesystem::path& assetDir) {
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
