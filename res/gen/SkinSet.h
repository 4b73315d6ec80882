#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <map>

namespace skingen {

// Every picture of the skin, by its path under the program's folder. Pictures that later ones
// are cut from stay available by name; the file format follows the extension.
class SkinSet {
public:
    void Add(const QString& path, const QImage& image);
    // Bytes encoded at the given ratio, written as "name@2x.ext" when it is 2.
    void AddFile(const QString& path, const QByteArray& bytes, int ratio = 1);
    // A picture added earlier; the generator stops when a table names one that is missing.
    const QImage& Image(const QString& path) const;
    QImage Crop(const QString& path, const QRect& rect) const;

    // Writes every file, a picture drawn at 2:1 as "name@2x.ext"; false with a message on the
    // first failure.
    bool WriteAll(const QString& folder, QString* error) const;
    int Count() const { return static_cast<int>(images_.size() + files_.size()); }

private:
    std::map<QString, QImage> images_;
    std::map<QString, QByteArray> files_;
};

}  // namespace skingen
