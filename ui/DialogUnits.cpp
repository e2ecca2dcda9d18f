#include "ui/DialogUnits.h"

#include <QFont>
#include <QFontMetrics>
#include <QLatin1StringView>

#include <algorithm>

namespace jibeloom {

namespace {

// Rounds half away from zero, like the platform's scaling of dialog units.
int Scale(int units, int base, int divisor) {
    const long long product = static_cast<long long>(units) * base;
    const long long half = divisor / 2;
    return static_cast<int>(product >= 0 ? (product + half) / divisor : (product - half) / divisor);
}

}  // namespace

CDialogUnits::CDialogUnits(const QFont& font) {
    // The average width over the 52 letters, as dialog templates define it.
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(
        QLatin1StringView("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    m_cx = std::max(1, (letters / 26 + 1) / 2);
    m_cy = std::max(1, metrics.height());
}

CDialogUnits::CDialogUnits(int charWidth, int charHeight)
    : m_cx(std::max(1, charWidth)), m_cy(std::max(1, charHeight)) {}

int CDialogUnits::X(int units) const {
    return Scale(units, m_cx, 4);
}

int CDialogUnits::Y(int units) const {
    return Scale(units, m_cy, 8);
}

}  // namespace jibeloom
