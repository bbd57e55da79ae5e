#include "app/ProgramIcon.h"

#include <QDir>
#include <QImageReader>

namespace quillfin::app {

QIcon ProgramIcon::icon()
{
    QIcon icon;
    // The build draws the sizes; whichever it drew are the ones the icon carries.
    const QDir pictures(QStringLiteral(":/assets"));
    for (const QString& name : pictures.entryList({QStringLiteral("icon-*.png")}, QDir::Files)) {
        const QString path = pictures.filePath(name);
        const QSize size = QImageReader(path).size();
        if (size.isValid())
            icon.addFile(path, size);
    }
    return icon;
}

}  // namespace quillfin::app
