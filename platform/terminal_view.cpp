#include "platform/terminal_view.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

namespace {

constexpr char kEscape = '\x1b';
constexpr char kBell = '\x07';
constexpr int kTabWidth = 8;

QFont FixedPitchFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (!QFontInfo(font).fixedPitch()) {
        // Some desktop themes (qt6ct without settings) hand out their
        // proportional font as the fixed one; avrdude's progress bars and
        // columns need one of equal widths.
        font.setFamilies({QStringLiteral("monospace")});
        font.setStyleHint(QFont::Monospace);
        font.setFixedPitch(true);
    }
    return font;
}

} // namespace

TerminalView::TerminalView(QWidget* parent) : QPlainTextEdit(parent)
{
    setReadOnly(true);
    setUndoRedoEnabled(false);
    // Enough for any job's output; a runaway program cannot eat all memory.
    setMaximumBlockCount(100000);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAnywhere);
    // The desktop's fixed-pitch font, and its colours for text, background
    // and selection (the view's own palette roles, never set here): black on
    // white under a light palette, light on dark under a dark one.
    setFont(FixedPitchFont());
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFocusPolicy(Qt::StrongFocus);
}

int TerminalView::Columns() const
{
    const int width = viewport()->width() - 2 * static_cast<int>(document()->documentMargin());
    return qMax(20, width / qMax(1, fontMetrics().horizontalAdvance(QLatin1Char('M'))));
}

int TerminalView::Rows() const
{
    return qMax(5, viewport()->height() / qMax(1, fontMetrics().lineSpacing()));
}

QString TerminalView::ScreenText() const
{
    return toPlainText();
}

void TerminalView::Feed(const QByteArray& bytes)
{
    QScrollBar* bar = verticalScrollBar();
    const bool following = bar->value() == bar->maximum();
    for (const char c : bytes) {
        switch (m_state) {
        case State::Text:
            if (c == kEscape) {
                FeedText(m_pendingText);
                m_pendingText.clear();
                m_state = State::Escape;
            } else {
                m_pendingText += c;
            }
            break;
        case State::Escape:
            m_sequence.clear();
            m_state = c == '[' ? State::Csi : c == ']' ? State::Osc : State::Text;
            break;
        case State::Csi:
            if (c >= 0x40 && c <= 0x7e) {
                EndControlSequence(c);
                m_state = State::Text;
            } else if (m_sequence.size() < 64) {
                m_sequence += c;
            }
            break;
        case State::Osc:
            // A title or any other system command ends here and is dropped:
            // output never renames the window the next job looks for.
            if (c == kBell) {
                m_state = State::Text;
            } else if (c == kEscape) {
                m_state = State::OscEscape;
            }
            break;
        case State::OscEscape:
            m_state = State::Text;
            break;
        }
    }
    FeedText(m_pendingText);
    m_pendingText.clear();
    FlushLine();
    if (following) {
        bar->setValue(bar->maximum());
    }
}

void TerminalView::FeedText(const QByteArray& text)
{
    if (text.isEmpty()) {
        return;
    }
    // The decoder keeps a character split across two reads.
    const QString decoded = m_decoder.decode(text);
    QString run;
    for (const QChar c : decoded) {
        switch (c.unicode()) {
        case '\r':
            PutText(run);
            run.clear();
            CarriageReturn();
            break;
        case '\n':
            PutText(run);
            run.clear();
            LineFeed();
            break;
        case '\b':
            PutText(run);
            run.clear();
            Backspace();
            break;
        case '\t':
            run += QString(kTabWidth - (m_column + run.size()) % kTabWidth, QLatin1Char(' '));
            break;
        default:
            if (c.unicode() >= 0x20) {
                run += c;
            }
            break;
        }
    }
    PutText(run);
}

void TerminalView::PutText(const QString& text)
{
    if (text.isEmpty()) {
        return;
    }
    // Written over what stands at the cursor, as a terminal does.
    if (m_column > m_line.size()) {
        m_line += QString(m_column - m_line.size(), QLatin1Char(' '));
    }
    m_line.replace(m_column, qMin(text.size(), m_line.size() - m_column), text);
    m_column += static_cast<int>(text.size());
}

void TerminalView::CarriageReturn()
{
    m_column = 0;
}

void TerminalView::LineFeed()
{
    FlushLine();
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertBlock();
    m_line.clear();
    m_column = 0;
}

void TerminalView::Backspace()
{
    if (m_column > 0) {
        --m_column;
    }
}

void TerminalView::EndControlSequence(char final)
{
    // Erase in line: the part of the line from the cursor on.
    if (final == 'K' && (m_sequence.isEmpty() || m_sequence == "0")) {
        m_line.truncate(m_column);
    }
}

void TerminalView::FlushLine()
{
    QTextCursor cursor(document()->lastBlock());
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    if (cursor.selectedText() != m_line) {
        cursor.insertText(m_line);
    }
}

void TerminalView::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy) && textCursor().hasSelection()) {
        copy();
        return;
    }
    if (event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
        event->key() == Qt::Key_C) {
        copy();
        return;
    }
    QByteArray bytes;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        bytes = "\r";
        break;
    case Qt::Key_Backspace:
        bytes = "\x7f";
        break;
    case Qt::Key_Escape:
        bytes = "\x1b";
        break;
    case Qt::Key_Tab:
        bytes = "\t";
        break;
    case Qt::Key_Up:
        bytes = "\x1b[A";
        break;
    case Qt::Key_Down:
        bytes = "\x1b[B";
        break;
    case Qt::Key_Right:
        bytes = "\x1b[C";
        break;
    case Qt::Key_Left:
        bytes = "\x1b[D";
        break;
    default:
        if ((event->modifiers() & Qt::ControlModifier) && event->key() >= Qt::Key_A &&
            event->key() <= Qt::Key_Z) {
            bytes = QByteArray(1, static_cast<char>(event->key() - Qt::Key_A + 1));
        } else {
            bytes = event->text().toUtf8();
        }
        break;
    }
    if (bytes.isEmpty()) {
        QPlainTextEdit::keyPressEvent(event); // scrolling and selection keys
        return;
    }
    emit input(bytes);
}
