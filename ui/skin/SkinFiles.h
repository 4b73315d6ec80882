#pragma once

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

}  // namespace skin
