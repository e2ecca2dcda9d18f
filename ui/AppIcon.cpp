/*
 * Builds one icon from two embedded PNGs, so Qt can choose by size.
 */
#include "ui/AppIcon.h"

namespace jibeloom {

QIcon AppIcon() {
    QIcon icon;
    icon.addFile(QStringLiteral(":/jibeloom/jibeloom-16.png"), QSize(16, 16));
    icon.addFile(QStringLiteral(":/jibeloom/jibeloom-32.png"), QSize(32, 32));
    return icon;
}

}  // namespace jibeloom
