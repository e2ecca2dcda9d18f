#pragma once
// Dialog units to pixels, as a dialog template is laid out: one horizontal
// unit is a quarter of the font's average character width, one vertical unit
// an eighth of its height. The window then looks like its template at any
// font size.

#include <QRect>

class QFont;

namespace jibeloom {

class CDialogUnits {
public:
    explicit CDialogUnits(const QFont& font);
    CDialogUnits(int charWidth, int charHeight);

    int X(int units) const;
    int Y(int units) const;
    QRect Rect(int x, int y, int width, int height) const;

    int CharWidth() const { return m_cx; }
    int CharHeight() const { return m_cy; }

private:
    int m_cx;
    int m_cy;
};

}  // namespace jibeloom
