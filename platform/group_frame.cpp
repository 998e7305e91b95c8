#include "platform/group_frame.h"

#include "platform/accessible_role.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

// Title indent from the frame's left edge, and the gap either side of it.
constexpr int kTitleIndent = 6;
constexpr int kTitleGap = 2;

} // namespace

GroupFrame::GroupFrame(const QString& title, QWidget* parent) : QWidget(parent), m_title(title)
{
    // A screen reader hears a group frame as a grouping named by its title.
    InstallAccessibleRole<GroupFrame, QAccessible::Grouping>();
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(QString(title).remove(QLatin1Char('&')));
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

    const int textWidth = m_title.isEmpty() ? 0 : metrics.horizontalAdvance(m_title);
    const QRect textBox(kTitleIndent, 0, textWidth + 2 * kTitleGap, metrics.height());

    // The title has no background of its own, like any static text on the
    // page: the frame line is left out where the title stands instead.
    QPainterPath outside;
    outside.addRect(rect());
    if (!m_title.isEmpty()) {
        QPainterPath title;
        title.addRect(textBox);
        outside = outside.subtracted(title);
    }
    painter.save();
    painter.setClipPath(outside);
    // Etched: a dark line with a light one beside it.
    const QColor dark = palette().color(QPalette::Mid);
    const QColor light = palette().color(QPalette::Light);
    painter.setPen(light);
    painter.drawRect(frame.translated(1, 1).adjusted(0, 0, -1, -1));
    painter.setPen(dark);
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
    painter.restore();

    if (m_title.isEmpty()) {
        return;
    }
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(textBox, Qt::AlignCenter | Qt::TextShowMnemonic, m_title);
}
