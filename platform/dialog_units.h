#pragma once

#include <QRect>

#include <QFont>

// Dialog units to pixels, from the dialog font as Windows does it: a
// horizontal unit is a quarter of the font's average character width, a
// vertical unit an eighth of its character height.
class DialogUnits
{
public:
    explicit DialogUnits(const QFont& font);

    int ToPixelsX(int units) const;
    int ToPixelsY(int units) const;
    QRect ToPixels(int x, int y, int width, int height) const;

private:
    int m_baseWidth;
    int m_baseHeight;
};

// The font of every dialog: the desktop's sans-serif font at 8 points, the
// size the dialog templates are laid out for.
QFont DialogFont();
