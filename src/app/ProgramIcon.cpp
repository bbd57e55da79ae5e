#include "app/ProgramIcon.h"

#include <QFile>

namespace quillfin::app {

QString ProgramIcon::resourcePath(int size)
{
    return QStringLiteral(":/assets/icon-%1.png").arg(size);
}

QIcon ProgramIcon::icon()
{
    QIcon icon;
    for (const int size : kSizes) {
        const QString path = resourcePath(size);
        if (QFile::exists(path))
            icon.addFile(path, QSize(size, size));
    }
    return icon;
}

}  // namespace quillfin::app
