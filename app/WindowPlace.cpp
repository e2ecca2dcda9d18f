#include "app/WindowPlace.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <limits>

#include "app/TauntApp.h"

namespace jibeloom {

namespace {

qint64 Area(const QRect& r) {
    // Widened before multiplying, so that the product is not computed in int.
    return r.isEmpty() ? 0 : static_cast<qint64>(r.width()) * r.height();
}

// The start of a span of `length` inside [lo, lo + room), as near to `at` as it may be.
int Clamp(int at, int length, int lo, int room) {
    // With at 1800, length 800, lo 0 and room 1920 the last start that fits is 1120, so 1120 is
    // returned. A span as long as the room or longer starts at lo, which also keeps std::clamp's
    // upper bound from falling below its lower one.
    return length >= room ? lo : std::clamp(at, lo, lo + room - length);
}

}  // namespace

// Blanks, not commas, between the numbers: QSettings would take an unquoted
// comma in a hand-edited file for a list.
std::string WindowGeometryText(const QRect& r) {
    return QStringLiteral("%1 %2 %3 %4")
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .toStdString();
}

std::optional<QRect> ParseWindowGeometry(const std::string& text) {
    const QStringList parts =
        QString::fromStdString(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != 4) {
        return std::nullopt;
    }
    int values[4] = {};
    for (qsizetype i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts[i].toInt(&ok);
        if (!ok) {
            return std::nullopt;
        }
    }
    if (values[2] <= 0 || values[3] <= 0) {
        return std::nullopt;
    }
    // QRect works out its right and bottom edges as x + width - 1 in int: a
    // place whose x + width does not fit is no place any screen can show.
    constexpr qint64 kLargest = std::numeric_limits<int>::max();
    if (qint64{values[0]} + values[2] > kLargest || qint64{values[1]} + values[3] > kLargest) {
        return std::nullopt;
    }
    return QRect(values[0], values[1], values[2], values[3]);
}

std::optional<CWindowPlace> ReadWindowPlace(const CTauntApp& app) {
    const std::optional<QRect> geometry =
        ParseWindowGeometry(app.GetProfileString(kWindowSection, kGeometryEntry));
    if (!geometry) {
        return std::nullopt;
    }
    CWindowPlace place;
    place.geometry = *geometry;
    place.maximized = app.GetProfileString(kWindowSection, kMaximizedEntry) == "true";
    return place;
}

bool WriteWindowPlace(CTauntApp& app, const CWindowPlace& place) {
    const bool geometry =
        app.WriteProfileString(kWindowSection, kGeometryEntry, WindowGeometryText(place.geometry));
    const bool maximized =
        app.WriteProfileString(kWindowSection, kMaximizedEntry, place.maximized ? "true" : "false");
    return geometry && maximized;
}

QRect FitOnScreens(const QRect& saved, const std::vector<QRect>& screens, const QSize& minimum) {
    if (screens.empty()) {
        return saved;
    }
    const QRect* target = nullptr;
    qint64 best = 0;
    for (const QRect& screen : screens) {
        const qint64 overlap = Area(saved.intersected(screen));
        // Strictly greater: on a tie the earlier screen stays, and a screen without overlap is not
        // chosen.
        if (overlap > best) {
            best = overlap;
            target = &screen;
        }
    }
    const bool offEveryScreen = target == nullptr;
    if (offEveryScreen) {
        target = &screens.front();
    }
    // The minimum is applied last, so it wins over a smaller screen; Clamp then pins the window to
    // that screen's left or top edge.
    const QSize size = saved.size().boundedTo(target->size()).expandedTo(minimum);
    if (offEveryScreen) {
        QRect centred(QPoint(), size);
        centred.moveCenter(target->center());
        return QRect(Clamp(centred.x(), size.width(), target->x(), target->width()),
                     Clamp(centred.y(), size.height(), target->y(), target->height()), size.width(),
                     size.height());
    }
    return QRect(Clamp(saved.x(), size.width(), target->x(), target->width()),
                 Clamp(saved.y(), size.height(), target->y(), target->height()), size.width(),
                 size.height());
}

}  // namespace jibeloom
