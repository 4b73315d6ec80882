/*
 * Holds the skin's pictures in memory and writes them to a folder in one pass. Drawn images go in
 * through Add and can be read back by Image or cut up by Crop while later pictures are drawn, so a
 * source must be added before it is used. Bytes that are already encoded take a separate path
 * through AddFile. WriteAll then encodes the images, writes both groups and stops at the first
 * failure.
 */
#include "SkinSet.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

#include <cstdio>
#include <cstdlib>

namespace skingen {
namespace {

QByteArray Encode(const QString& path, const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const bool jpeg = path.endsWith(QLatin1String(".jpg"));
    QImageWriter writer(&buffer, jpeg ? "jpg" : "png");
    if (jpeg) {
        writer.setQuality(100);
    }
    // JPEG stores no alpha channel, so the pixels go to RGB32 first; a PNG keeps the image's own
    // format.
    const QImage source = jpeg ? image.convertToFormat(QImage::Format_RGB32) : image;
    // An empty array stands for a failed encode, which WriteFile refuses, so WriteAll needs no
    // separate check.
    return writer.write(source) ? bytes : QByteArray();
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile replaces the target only on commit, so a failed write leaves an earlier file
    // intact.
    QSaveFile file(path);
    return !bytes.isEmpty() && file.open(QIODevice::WriteOnly) &&
           file.write(bytes) == bytes.size() && file.commit();
}

// "Pic/a.jpg" at 2:1 is "Pic/a@2x.jpg", the name Qt looks for on high-density screens.
QString FileName(const QString& path, int ratio) {
    if (ratio == 1) {
        return path;
    }
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return path.left(dot) + QStringLiteral("@%1x").arg(ratio) + path.mid(dot);
}

}  // namespace

void SkinSet::Add(const QString& path, const QImage& image) {
    images_[path] = image;
}

void SkinSet::AddFile(const QString& path, const QByteArray& bytes, int ratio) {
    files_[FileName(path, ratio)] = bytes;
}

const QImage& SkinSet::Image(const QString& path) const {
    const auto found = images_.find(path);
    if (found == images_.end()) {
        std::fprintf(stderr, "orvix-skin-gen: %s is used before it is made\n", qPrintable(path));
        std::exit(1);
    }
    return found->second;
}

QImage SkinSet::Crop(const QString& path, const QRect& rect) const {
    const QImage& source = Image(path);
    const int ratio = qRound(source.devicePixelRatio());
    // The rectangle is in logical pixels: at ratio 2, {10, 20, 30, 40} copies {20, 40, 60, 80} of
    // the stored image.
    QImage part = source.copy(QRect(rect.topLeft() * ratio, rect.size() * ratio));
    part.setDevicePixelRatio(ratio);
    return part;
}

bool SkinSet::WriteAll(const QString& folder, QString* error) const {
    const QDir root(folder);
    for (const auto& [path, image] : images_) {
        const QString name = FileName(path, qRound(image.devicePixelRatio()));
        if (!WriteFile(root.filePath(name), Encode(path, image))) {
            *error = QStringLiteral("cannot write %1").arg(path);
            return false;
        }
    }
    for (const auto& [path, bytes] : files_) {
        if (!WriteFile(root.filePath(path), bytes)) {
            *error = QStringLiteral("cannot write %1").arg(path);
            return false;
        }
    }
    return true;
}

}  // namespace skingen
