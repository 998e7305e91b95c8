#pragma once

#include "catalogue_fixture.h"
#include "running_window.h"
#include "stub_avrdude.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <utility>
#include <vector>

// A running window whose jobs run a stub avrdude: its program folder holds
// `catalogue` and is where each job's script lands, and the ATtiny85 is
// chosen with programmer "beta" on port "usb". Made in Start(), so that what
// the window must find from its first moment (PATH, HOME, the current folder)
// can be set up between.
class StubbedWindow
{
public:
    StubbedWindow(QByteArray catalogue, QByteArray avrdude)
        : m_catalogue(std::move(catalogue)), m_avrdude(std::move(avrdude))
    {
    }
    StubbedWindow(const StubbedWindow&) = delete;
    StubbedWindow& operator=(const StubbedWindow&) = delete;

    // Writes the catalogue, puts the stub on PATH, opens the window and makes
    // the choices; false when any of it fails.
    bool Start()
    {
        if (!WriteFile(FilePath("avrdude.conf"), m_catalogue)) {
            return false;
        }
        m_stub = std::make_unique<StubAvrdude>(m_avrdude);
        m_running = std::make_unique<RunningWindow>(Folder(), std::vector<std::string>{});
        return m_stub->Installed() && m_running->Start() &&
               m_running->Choose("ATtiny85", "beta", "usb");
    }

    RunningWindow& Running() const { return *m_running; }
    CMainDlg* Window() const { return m_running->Window(); }
    const StubAvrdude& Stub() const { return *m_stub; }

    QString Folder() const { return m_folder.path(); }
    QString FilePath(const QString& name) const { return m_folder.filePath(name); }
    QString ScriptPath() const { return FilePath("tmp.sh"); }
    QString CommandLine() const { return CommandLineOf(ScriptPath()); }

private:
    QByteArray m_catalogue;
    QByteArray m_avrdude;
    // Declared so that the window goes first, then the stub (PATH back),
    // then the folder.
    QTemporaryDir m_folder;
    std::unique_ptr<StubAvrdude> m_stub;
    std::unique_ptr<RunningWindow> m_running;
};
