#pragma once

#include <QProxyStyle>

// The application's style with the narrower caption margins of a dialog's tab
// control, so that the five page captions fit the width that the main
// window's template gives its tab control.
class CompactTabStyle : public QProxyStyle
{
    Q_OBJECT

public:
    CompactTabStyle();

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
};
