#include "ui/skin/SkinFiles.h"

#include <QCoreApplication>
#include <QDir>

namespace skin {

QString ProgramFolder() {
    return QCoreApplication::applicationDirPath();
}

QString ProgramFile(const QString& folder, const QString& relative) {
    QString path = relative;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (path.startsWith(QLatin1Char('/'))) {
        path.remove(0, 1);
    }
    return QDir(folder).filePath(path);
}

QString ProgramFile(const QString& relative) {
    return ProgramFile(ProgramFolder(), relative);
}

QString ResourceFile(const QString& folder, ResourceKind kind, int id) {
    const char* prefix = kind == ResourceKind::Icon     ? "icon"
                         : kind == ResourceKind::Bitmap ? "bitmap"
                                                        : "png";
    return QDir(folder).filePath(QStringLiteral("res/%1%2.png").arg(QLatin1String(prefix)).arg(id));
}

QString ResourceFile(ResourceKind kind, int id) {
    return ResourceFile(ProgramFolder(), kind, id);
}

}  // namespace skin
