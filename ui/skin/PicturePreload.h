#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

#include "ui/skin/PictureData.h"

// Pictures decoded ahead of need. The start names the pictures its window shows first; a worker
// decodes them while the GUI thread is busy starting the web engine, and the loads that follow
// take them from here instead of decoding on the GUI thread. Each preloaded picture is handed out
// once; a picture never preloaded, or already taken, is decoded by its caller as before.
namespace skin {

// An animation file decoded for a screen: its frames and how many device pixels each logical
// pixel has in them (2 for a double-size twin).
struct ScaledPicture {
    PictureData data;
    int ratio = 1;
};

// Starts decoding still pictures (as LoadPicture would) and animations (as ReadAnimation would)
// on a worker. Call it on the GUI thread, once the application object exists.
void PreloadPictures(const QStringList& stills, const QStringList& animations);

// The preloaded still picture or animation of path, waiting for the worker when it has not got
// there yet; nullopt when path was not preloaded or was taken already. GUI thread only.
std::optional<QImage> TakePreloadedPicture(const QString& path);
std::optional<std::optional<ScaledPicture>> TakePreloadedAnimation(const QString& path);

// The animation at path decoded for the screen: the double-size twin on a dense screen when it
// decodes, else the file itself. Safe on any thread; ratio is the screen's.
std::optional<ScaledPicture> ReadAnimation(const QString& path, int ratio);

// Device pixels per logical pixel of the screen pictures are decoded for (1 or 2).
int PictureRatio();

}  // namespace skin
