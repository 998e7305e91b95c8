#pragma once

#include "app/main_dlg.h"
#include "app/tab_dlg_ctrl.h"
#include "app/window_session.h"
#include "message_recorder.h"
#include "platform/combo_list.h"
#include "platform/command_window.h"
#include "platform/instance_channel_server.h"
#include "resources/resource_ids.h"
#include "scoped_variable.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A main window as a started Korvel has it: its jobs relaunch the real
// program, and it listens on the single-instance channel of a runtime folder
// of its own, so that a job's notice comes back to it. The runtime folder is
// this process's (and its jobs') while the window lives.
class RunningWindow
{
public:
    // `systemCatalogue`: the avrdude configurations tried when none lies in
    // `programDir`; nullopt keeps the program's own choice.
    RunningWindow(const QString& programDir,
                  std::optional<std::vector<std::string>> systemCatalogue)
    {
        m_window = std::make_unique<CMainDlg>(nullptr, programDir.toStdString() + "/");
        if (systemCatalogue) {
            m_window->SetSystemCatalogueFiles(*systemCatalogue);
        }
        m_window->SetRelaunchProgram(KORVEL_BINARY);
    }

    ~RunningWindow()
    {
        m_messages.reset();
        m_channel.reset();
        m_window.reset();
        CommandWindow::DestroyAll();
    }

    RunningWindow(const RunningWindow&) = delete;
    RunningWindow& operator=(const RunningWindow&) = delete;

    // Opens the window and starts listening; false when either fails.
    bool Start()
    {
        m_window->Create();
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get())) {
            return false;
        }
        m_channel = std::make_unique<InstanceChannelServer>();
        ConnectChannel(*m_channel, *m_window);
        m_messages = std::make_unique<MessageRecorder>(m_window.get());
        return m_channel->Listen(m_runtime.path() + "/Korvel.channel");
    }

    CMainDlg* Window() const { return m_window.get(); }

    // As a user does it: shows the page, then clicks the control through the
    // window, so that Qt picks the receiver as it would for a real click.
    void Click(int page, int id)
    {
        m_window->TabCtrl()->TabBar()->setCurrentIndex(page);
        QCoreApplication::processEvents();
        QWidget* control = m_window->TabCtrl()->GetPageItem(page, id);
        QVERIFY(control && control->isVisible());
        QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {},
                          control->mapTo(m_window.get(), control->rect().center()));
    }

    // The text of a page's edit field or label ("<none>" for other controls).
    QString Text(int page, int id) const
    {
        QWidget* control = m_window->TabCtrl()->GetPageItem(page, id);
        if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            return edit->text();
        }
        if (auto* label = qobject_cast<QLabel*>(control)) {
            return label->text();
        }
        if (auto* list = qobject_cast<QComboBox*>(control); list && list->isEditable()) {
            return list->currentText();
        }
        return QStringLiteral("<none>");
    }

    void SetText(int page, int id, const QString& text)
    {
        QWidget* control = m_window->TabCtrl()->GetPageItem(page, id);
        if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            edit->setText(text);
        } else if (auto* label = qobject_cast<QLabel*>(control)) {
            label->setText(text);
        } else if (auto* list = qobject_cast<QComboBox*>(control); list && list->isEditable()) {
            list->setEditText(text);
        }
    }
    MessageRecorder* Messages() const { return m_messages.get(); }

    // A page's drop-down list (the part's, the programmer's, ...), or null.
    ComboList* List(int page, int id) const
    {
        return qobject_cast<ComboList*>(m_window->TabCtrl()->GetPageItem(page, id));
    }

    // Chooses the part and the programmer in their lists and types the
    // port; false when the part or the programmer is not listed.
    bool Choose(const QString& part, const QString& programmer, const QString& port)
    {
        const bool chosen = List(PAGE_PROGRAMMING, IDC_MAIN_LIST)->SelectString(-1, part) >= 0 &&
                            List(PAGE_SETUP, IDC_MAIN_LIST)->SelectString(-1, programmer) >= 0;
        List(PAGE_SETUP, IDC_SECOND_LIST)->setEditText(port);
        return chosen;
    }

    // The window menu's entry whose text is `text` ("&Detect Part"), or null.
    QAction* MenuAction(const QString& text) const
    {
        const QList<QAction*> actions = m_window->WindowMenu()->actions();
        const auto found = std::find_if(actions.begin(), actions.end(), [&](const QAction* action) {
            return action->text() == text;
        });
        return found != actions.end() ? *found : nullptr;
    }

private:
    QTemporaryDir m_runtime;
    ScopedVariable m_runtimeVariable{"XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit()};
    std::unique_ptr<CMainDlg> m_window;
    std::unique_ptr<InstanceChannelServer> m_channel;
    std::unique_ptr<MessageRecorder> m_messages;
};
