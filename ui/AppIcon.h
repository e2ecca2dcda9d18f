#pragma once
// The program's icon, for its windows and message boxes.

#include <QIcon>

namespace jibeloom {

QIcon AppIcon();

}  // namespace jibeloom
