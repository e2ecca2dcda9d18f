/*
 * Scales a byte count to a unit, formats it with the locale's digits and inserts it into the
 * translated unit text.
 */
#include "front/SizeText.h"

#include <QCoreApplication>

namespace jibeloom {

QString SizeText(std::uintmax_t bytes) {
    return SizeText(bytes, QLocale());
}

QString SizeText(std::uintmax_t bytes, const QLocale& locale) {
    if (bytes < 1024) {
        const QString number = locale.toString(static_cast<qulonglong>(bytes));
        // Languages differ on zero: English says "0 bytes", French "0 octet".
        if (bytes == 0) {
            return QCoreApplication::translate("Messages", "%1 bytes", "zero").arg(number);
        }
        return bytes == 1 ? QCoreApplication::translate("Messages", "%1 byte").arg(number)
                          : QCoreApplication::translate("Messages", "%1 bytes").arg(number);
    }
    // Chosen before rounding, so 1,048,575 bytes come to 10240 tenths and read as 1024 KiB, not 1
    // MiB.
    const bool mebi = bytes >= (std::uintmax_t{1} << 20);
    const std::uintmax_t unit = mebi ? std::uintmax_t{1} << 20 : 1024;
    // Whole units and remainder are scaled apart, so a huge count cannot overflow; adding unit - 1
    // rounds up: 1025 bytes give 10 + 1033 / 1024 = 11, "1.1 KiB".
    const std::uintmax_t tenths = bytes / unit * 10 + ((bytes % unit) * 10 + unit - 1) / unit;
    const QString number =
        tenths % 10 == 0
            ? locale.toString(static_cast<qulonglong>(tenths / 10))
            : locale.toString(static_cast<double>(tenths) / 10.0, 'f', 1);
    return mebi ? QCoreApplication::translate("Messages", "%1 MiB").arg(number)
                : QCoreApplication::translate("Messages", "%1 KiB").arg(number);
}

}  // namespace jibeloom
