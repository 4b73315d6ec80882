/*
 * Runs ImageMagick into a temporary folder and hands back the bytes of the file it wrote, keeping
 * them in memory for later calls.
 */
#include "Magick.h"

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>

bool HaveMagick() {
    return QFile::exists(QStringLiteral(ORVIX_IMAGEMAGICK));
}

// Each picture is made once per test run: ImageMagick takes a while to start.
QByteArray Magick(const QStringList& arguments, const QString& outputName) {
    static QHash<QString, QByteArray> made;
    // The output name belongs to the key because its extension chooses the format.
    const QString key = arguments.join(QLatin1Char('\n')) + QLatin1Char('\n') + outputName;
    if (const auto found = made.constFind(key); found != made.cend()) {
        return *found;
    }
    if (!HaveMagick()) {
        return {};
    }
    QTemporaryDir folder;
    const QString output = folder.filePath(outputName);
    QProcess process;
    process.start(QStringLiteral(ORVIX_IMAGEMAGICK), QStringList(arguments) << output);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        // Failures are not stored, so a later call tries again.
        return {};
    }
    QFile file(output);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return made[key] = file.readAll();
}
