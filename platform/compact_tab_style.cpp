/*
 * Draws tab captions inside fixed margins while the base style still draws the tab's shape.
 * CaptionRect is the one source of the caption's place: subElementRect reports it and DrawCaption
 * paints in it, so measured and painted text agree. drawControl steps in for tab elements only;
 * everything else passes to QProxyStyle.
 */
#include "platform/compact_tab_style.h"

#include <QPainter>
#include <QStyleOptionTab>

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

QRect CompactTabStyle::CaptionRect(const QStyleOptionTab& tab, const QWidget* widget) const
{
    // The tabs of a dialog stand in one row on top.
    const int horizontalShift = baseStyle()->pixelMetric(PM_TabBarTabShiftHorizontal, &tab, widget);
    const int verticalShift = baseStyle()->pixelMetric(PM_TabBarTabShiftVertical, &tab, widget);
    // The rectangle starts out shifted as for an unchosen tab, and a chosen one has the shift
    // taken back below. For an 80 by 24 tab at 0,0 with shifts of 0 and 2, the caption gets left
    // 6, top 2, 68 by 22; when chosen, top 0 and height 24.
    QRect rect = tab.rect.adjusted(kTabCaptionMargins / 2, verticalShift,
                                   horizontalShift - kTabCaptionMargins / 2, 0);
    if ((tab.state & State_Selected) != 0) {
        rect.setTop(rect.top() - verticalShift);
        rect.setRight(rect.right() - horizontalShift);
    }
    return rect;
}

QRect CompactTabStyle::subElementRect(SubElement element, const QStyleOption* option,
                                      const QWidget* widget) const
{
    if (element == SE_TabBarTabText) {
        if (const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option)) {
            return CaptionRect(*tab, widget);
        }
    }
    return QProxyStyle::subElementRect(element, option, widget);
}

void CompactTabStyle::DrawCaption(const QStyleOptionTab& tab, QPainter* painter,
                                  const QWidget* widget) const
{
    const QRect rect = CaptionRect(tab, widget);
    int alignment = Qt::AlignCenter | Qt::TextShowMnemonic;
    if (styleHint(SH_UnderlineShortcut, &tab, widget) == 0) {
        alignment |= Qt::TextHideMnemonic;
    }
    drawItemText(painter, rect, alignment, tab.palette, (tab.state & State_Enabled) != 0, tab.text,
                 QPalette::WindowText);
    if ((tab.state & State_HasFocus) != 0) {
        QStyleOptionFocusRect focus;
        // Copies only the part common to all style options, such as state and palette. It also
        // brings the tab's rect, so the caption's must be set after it.
        focus.QStyleOption::operator=(tab);
        // Two pixels wider on each side, which still leaves 4 of the 6 pixels of margin.
        focus.rect = rect.adjusted(-2, 0, 2, 0);
        baseStyle()->drawPrimitive(PE_FrameFocusRect, &focus, painter, widget);
    }
}

void CompactTabStyle::drawControl(ControlElement element, const QStyleOption* option,
                                  QPainter* painter, const QWidget* widget) const
{
    const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
    if (tab == nullptr || (element != CE_TabBarTab && element != CE_TabBarTabLabel)) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    if (element == CE_TabBarTab) {
        // Only the shape is asked of the base style; CE_TabBarTab would make it draw its own
        // caption as well.
        baseStyle()->drawControl(CE_TabBarTabShape, tab, painter, widget);
    }
    DrawCaption(*tab, painter, widget);
}
