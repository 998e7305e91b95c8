#include "platform/group_frame.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

// Title indent from the frame's left edge, and the gap either side of it.
constexpr int kTitleIndent = 6;
constexpr int kTitleGap = 2;

} // namespace

GroupFrame::GroupFrame(const QString& title, QWidget* parent) : QWidget(parent), m_title(title)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

QSize GroupFrame::sizeHint() const
{
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(m_title) + 2 * (kTitleIndent + kTitleGap),
            metrics.height() * 2};
}

void GroupFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QFontMetrics metrics(font());
    const int edge = metrics.height() / 2;
    const QRect frame = rect().adjusted(0, edge, -1, -1);

    // Etched: a dark line with a light one beside it.
    const QColor dark = palette().color(QPalette::Mid);
    const QColor light = palette().color(QPalette::Light);
    painter.setPen(light);
    painter.drawRect(frame.translated(1, 1).adjusted(0, 0, -1, -1));
    painter.setPen(dark);
    painter.drawRect(frame.adjusted(0, 0, -1, -1));

    if (m_title.isEmpty()) {
        return;
    }
    const int textWidth = metrics.horizontalAdvance(m_title);
    const QRect textBox(kTitleIndent, 0, textWidth + 2 * kTitleGap, metrics.height());
    painter.fillRect(textBox, palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(textBox, Qt::AlignCenter | Qt::TextShowMnemonic, m_title);
}
