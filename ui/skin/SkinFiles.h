#pragma once

#include <QImage>
#include <QString>

// Where the skin lies: pictures named by path ("\\Pic\\Loading.gif") sit under the program's
// folder; pictures that a Windows build would carry as numbered resources are files in its "res"
// folder, named by kind and number ("res/bitmap155.png").
namespace skin {

enum class ResourceKind { Icon, Bitmap, Png };

// The folder of the running executable.
QString ProgramFolder();
// The program's folder followed by a path written with either kind of separator.
QString ProgramFile(const QString& relative);
QString ProgramFile(const QString& folder, const QString& relative);
// The file of a numbered resource in the given folder ("<folder>/res/icon160.png").
QString ResourceFile(const QString& folder, ResourceKind kind, int id);
QString ResourceFile(ResourceKind kind, int id);

// "Pic/a.jpg" drawn at twice the size: "Pic/a@2x.jpg".
QString DoubleSizeFile(const QString& path);
// The picture at path; on a screen with more than one device pixel per logical pixel its
// double-size twin when there is one, marked as such so that it paints at the logical size.
QImage LoadPicture(const QString& path);

// The same for a screen of the given device pixels per logical pixel (1 or 2), on any thread.
QImage DecodePicture(const QString& path, int ratio);
// The size a picture takes on screen, in logical pixels.
QSize LogicalSize(const QImage& picture);

}  // namespace skin
