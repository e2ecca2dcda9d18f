#pragma once
// A size as messages give it, in the user's locale: bytes below 1 KiB, KiB
// below 1 MiB, MiB above, with one decimal where it is not whole ("312.5 MiB",
// "312,5 MiB" in German).

#include <QLocale>
#include <QString>

#include <cstdint>

namespace jibeloom {

// Rounded up to the tenth, so that a size just over a limit never reads as
// the limit. The units are the installed translation's; the digits the
// user's locale's, or `locale`'s.
QString SizeText(std::uintmax_t bytes);
QString SizeText(std::uintmax_t bytes, const QLocale& locale);

}  // namespace jibeloom
