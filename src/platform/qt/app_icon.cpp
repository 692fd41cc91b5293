// The window icon from PNGs embedded as Qt resources, so no SVG image plugin is needed.
#include "platform/qt/app_icon.h"

#include <QGuiApplication>
#include <QIcon>

namespace platform::qt {

void setApplicationIcon() {
    QIcon icon;
    for (int size : {48, 256})
        icon.addFile(QStringLiteral(":/icons/%1-%2.png").arg(QLatin1String(desktopId)).arg(size),
                     QSize(size, size));
    QGuiApplication::setWindowIcon(icon);
    QGuiApplication::setDesktopFileName(QLatin1String(desktopId));
}

} // namespace platform::qt
