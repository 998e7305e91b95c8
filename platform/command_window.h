#pragma once

#include <QWidget>

class PtyProcess;
class TerminalView;

// A top-level window of the program that runs a script in a terminal of its
// own and shows its output live, black on white. It closes itself when the
// script ends. A close request ends the script and everything it started
// (its whole process group) before the window goes.
class CommandWindow : public QWidget
{
    Q_OBJECT

public:
    // Position of a new window's top-left corner, in screen pixels.
    static constexpr int kLeft = 10;
    static constexpr int kTop = 10;

    CommandWindow(const QString& title, QWidget* parent = nullptr);
    ~CommandWindow() override;

    // Runs `/bin/sh script`. False when no terminal could be had.
    bool Run(const QString& script);

    // The first open command window with exactly this title, or nullptr.
    static CommandWindow* Find(const QString& title);

    // Ends every command window now, with whatever still runs in them; for
    // the program's exit, when no event loop is left to finish a close.
    static void DestroyAll();

    TerminalView* Terminal() const { return m_terminal; }
    PtyProcess* Process() const { return m_process; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnScriptFinished();

    TerminalView* m_terminal;
    PtyProcess* m_process;
    bool m_closing = false;
};
