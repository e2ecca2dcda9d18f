#pragma once
// The program's icon, for its windows and message boxes.

#include <QIcon>
#include <QImage>

#include <vector>

namespace jibeloom {

QIcon AppIcon();
// The same in two steps: the images read (on any thread), then the icon made
// of them (on the UI thread).
std::vector<QImage> ReadAppIconImages();
QIcon AppIconOf(const std::vector<QImage>& images);

}  // namespace jibeloom
