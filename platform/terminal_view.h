#pragma once

#include <QPlainTextEdit>
#include <QStringDecoder>

// The screen of the command window: what a program writes to its terminal,
// as a terminal shows it. A carriage return goes back to the start of the
// line, so progress bars redraw in place; control sequences are taken out,
// and so are operating-system commands (window titles among them), which
// change nothing. The whole output stays scrollable and
// selectable; typed keys are handed out as the bytes a terminal sends.
class TerminalView : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit TerminalView(QWidget* parent = nullptr);

    void Feed(const QByteArray& bytes);

    // The text of the screen's lines, for tests and copying.
    QString ScreenText() const;
    int Columns() const;
    int Rows() const;

signals:
    void input(const QByteArray& bytes);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    enum class State
    {
        Text,
        Escape,
        Csi,
        Osc,
        OscEscape
    };

    void FeedText(const QByteArray& text);
    void PutText(const QString& text);
    void CarriageReturn();
    void LineFeed();
    void Backspace();
    void EndControlSequence(char final);
    void FlushLine();

    State m_state = State::Text;
    QByteArray m_pendingText;
    QByteArray m_sequence;
    QStringDecoder m_decoder{QStringDecoder::Utf8};
    QString m_line;   // the line the cursor is on, the document's last block
    int m_column = 0; // cursor position in m_line
};
