#include "platform/command_window.h"

#include "platform/accessible_role.h"
#include "platform/pty_process.h"
#include "platform/terminal_view.h"

#include <QApplication>
#include <QCloseEvent>
#include <QVBoxLayout>

namespace {

constexpr int kColumns = 80;
constexpr int kRows = 25;

} // namespace

CommandWindow::CommandWindow(const QString& title, QWidget* parent)
    : QWidget(parent, Qt::Window), m_terminal(new TerminalView(this)),
      m_process(new PtyProcess(this))
{
    // A screen reader hears the command window as a window of its own,
    // titled as it is on screen, with the job's output as its text.
    InstallAccessibleRole<CommandWindow, QAccessible::Window>();
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(title);
    m_terminal->setAccessibleName(QStringLiteral("Output"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_terminal);
    setFocusProxy(m_terminal);
    const QFontMetrics metrics(m_terminal->font());
    resize(metrics.horizontalAdvance(QString(kColumns, QLatin1Char('M'))) + 40,
           metrics.lineSpacing() * kRows + 16);
    move(kLeft, kTop);

    connect(m_terminal, &TerminalView::input, m_process, &PtyProcess::Write);
    connect(m_process, &PtyProcess::output, m_terminal, &TerminalView::Feed);
    connect(m_process, &PtyProcess::finished, this, &CommandWindow::OnScriptFinished);
}

CommandWindow::~CommandWindow() = default;

bool CommandWindow::Run(const QString& script)
{
    return m_process->Start(QStringLiteral("/bin/sh"), {script}, m_terminal->Columns(),
                            m_terminal->Rows());
}

CommandWindow* CommandWindow::Find(const QString& title)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* window = qobject_cast<CommandWindow*>(widget);
        if (window != nullptr && !window->m_closing && window->windowTitle() == title) {
            return window;
        }
    }
    return nullptr;
}

void CommandWindow::DestroyAll()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<CommandWindow*>(widget)) {
            delete window;
        }
    }
}

void CommandWindow::closeEvent(QCloseEvent* event)
{
    // The window goes at once; the object stays until its script has ended,
    // so that nothing it started is left behind unreaped.
    m_closing = true;
    hide();
    event->accept();
    if (m_process->IsRunning()) {
        m_process->EndGroup();
    } else {
        deleteLater();
    }
}

void CommandWindow::OnScriptFinished()
{
    if (m_closing) {
        deleteLater();
        return;
    }
    // The script has run to its end, the pause included: the window closes
    // as a console window does when its command ends.
    close();
}

void CommandWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_process->Resize(m_terminal->Columns(), m_terminal->Rows());
}
