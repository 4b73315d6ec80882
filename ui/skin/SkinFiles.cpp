/*
 * Turns the skin's picture names into file paths and loads the pictures. Paths are built under a
 * given folder or, in the shorter overloads, the program's own. Loading takes a preloaded picture
 * first and otherwise decodes on the spot, trying the double-size twin on dense screens.
 */
#include "ui/skin/SkinFiles.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>

#include "ui/skin/PicturePreload.h"

namespace skin {

QString ProgramFolder() {
    return QCoreApplication::applicationDirPath();
}

QString ProgramFile(const QString& folder, const QString& relative) {
    QString path = relative;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // QDir::filePath returns an absolute path unchanged, so leading separators must go:
    // "\Pic\Loading.gif" becomes "Pic/Loading.gif" and lands under the folder.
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

QString DoubleSizeFile(const QString& path) {
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const qsizetype slash =
        std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return dot > slash ? path.left(dot) + QStringLiteral("@2x") + path.mid(dot)
                       : path + QStringLiteral("@2x");
}

QImage LoadPicture(const QString& path) {
    // A preloaded picture that failed to decode comes back as a null image and is returned as it
    // is, without a second try.
    if (std::optional<QImage> preloaded = TakePreloadedPicture(path)) {
        return *preloaded;
    }
    return DecodePicture(path, PictureRatio());
}

QImage DecodePicture(const QString& path, int ratio) {
    if (ratio > 1) {
        QImage twin(DoubleSizeFile(path));
        // A missing or unreadable twin falls through to the plain file, which keeps ratio 1.
        if (!twin.isNull()) {
            twin.setDevicePixelRatio(2);
            return twin;
        }
    }
    return QImage(path);
}

QSize LogicalSize(const QImage& picture) {
    // A twin of 300 x 200 pixels at ratio 2 takes 150 x 100.
    return picture.deviceIndependentSize().toSize();
}

}  // namespace skin
