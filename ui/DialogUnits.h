#pragma once
// Dialog units to pixels: one horizontal unit is a quarter of the font's
// average character width, one vertical unit an eighth of its height. The
// windows' margins, spacings and first sizes are given in them, so that they
// keep their proportions at any font size.

class QFont;

namespace jibeloom {

class CDialogUnits {
public:
    explicit CDialogUnits(const QFont& font);
    CDialogUnits(int charWidth, int charHeight);

    int X(int units) const;
    int Y(int units) const;

    int CharWidth() const { return m_cx; }
    int CharHeight() const { return m_cy; }

private:
    int m_cx;
    int m_cy;
};

}  // namespace jibeloom
