#pragma once
// Where the main window stood when it last closed, kept in the per-user
// setting beside the game folder, and how a place saved on another set of
// screens is brought back onto the screens there are now.

#include <QRect>
#include <QSize>

#include <optional>
#include <string>
#include <vector>

namespace jibeloom {

class CTauntApp;

inline constexpr char kWindowSection[] = "Window";
inline constexpr char kGeometryEntry[] = "Geometry";
inline constexpr char kMaximizedEntry[] = "Maximized";

struct CWindowPlace {
    QRect geometry;  // the window's client area when not maximised
    bool maximized = false;
};

// The stored text of a window's geometry ("x y width height") and back.
// Parsing gives nothing for text that is no such place: not four whole
// numbers, a size of nothing, or an edge beyond what a rectangle can hold.
std::string WindowGeometryText(const QRect& geometry);
std::optional<QRect> ParseWindowGeometry(const std::string& text);

// The place last stored; nothing when none is stored or it cannot be read
// (a hand-edited value, a size of nothing).
std::optional<CWindowPlace> ReadWindowPlace(const CTauntApp& app);
// False when the setting could not be written.
bool WriteWindowPlace(CTauntApp& app, const CWindowPlace& place);

// `saved` on the screen it overlaps most, moved and shrunk as little as needed
// to lie wholly on it, but never smaller than `minimum`. A place on no screen
// at all comes back centred on the primary screen. `screens` are the screens'
// available areas, the primary one first; with none, `saved` is kept.
QRect FitOnScreens(const QRect& saved, const std::vector<QRect>& screens, const QSize& minimum);

}  // namespace jibeloom
