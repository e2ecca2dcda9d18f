/*
 * Builds one QIcon from two embedded images, so that Qt can choose the size to draw.
 */
#include "ui/AppIcon.h"

#include <QPixmap>

namespace jibeloom {

QIcon AppIcon() {
    return AppIconOf(ReadAppIconImages());
}

std::vector<QImage> ReadAppIconImages() {
    return {QImage(QStringLiteral(":/jibeloom/jibeloom-16.png")),
            QImage(QStringLiteral(":/jibeloom/jibeloom-32.png"))};
}

QIcon AppIconOf(const std::vector<QImage>& images) {
    QIcon icon;
    for (const QImage& image : images) {
        // An image that failed to load gives a null pixmap, which addPixmap ignores.
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

}  // namespace jibeloom
