#include "platform/compact_tab_style.h"

namespace {

// Space left and right of a tab caption, both sides together.
constexpr int kTabCaptionMargins = 12;

} // namespace

CompactTabStyle::CompactTabStyle() : QProxyStyle(nullptr) {}

int CompactTabStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                                 const QWidget* widget) const
{
    if (metric == PM_TabBarTabHSpace) {
        return kTabCaptionMargins;
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}
