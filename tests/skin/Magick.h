#pragma once

#include <QByteArray>
#include <QStringList>

// Runs ImageMagick's convert with the arguments and the output file name last; the file's
// bytes, or empty when the tool is missing or fails.
QByteArray Magick(const QStringList& arguments, const QString& outputName);
bool HaveMagick();
