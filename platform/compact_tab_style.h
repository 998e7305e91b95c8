#pragma once

#include <QProxyStyle>

class QStyleOptionTab;

// The application's style with the narrower caption margins of a dialog's tab
// control, so that the five page captions fit the width that the main
// window's template gives its tab control.
//
// The style draws each tab's caption itself, inside its own margins. A
// desktop theme's style is often a proxy over another style (qt6ct's over
// Fusion), and the inner style then measures its captions' room with the
// theme's wide margins, not these: it would cut the caption at both ends.
class CompactTabStyle : public QProxyStyle
{
    Q_OBJECT

public:
    CompactTabStyle();

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    QRect subElementRect(SubElement element, const QStyleOption* option,
                         const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;

private:
    // Where a tab's caption goes: the tab less these margins, shifted as the
    // style shifts the caption of a chosen or an unchosen tab.
    QRect CaptionRect(const QStyleOptionTab& tab, const QWidget* widget) const;
    void DrawCaption(const QStyleOptionTab& tab, QPainter* painter, const QWidget* widget) const;
};
