// A whole lock read through Korvel (the click's message to the bits on the
// page, through script, command window, avrdude, relaunch and notice),
// beside the same avrdude command run bare, both against an emulated
// ATmega328P on a pseudo-terminal. Run with QT_QPA_PLATFORM=offscreen or on
// a display.

#include "app/main_dlg.h"
#include "app/tab_dlg_ctrl.h"
#include "figures.h"
#include "platform/combo_list.h"
#include "platform/posted_message.h"
#include "resources/resource_ids.h"
#include "running_window.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

namespace {

// The folder holds the emulator's port link and the bare command's output, and its path is also
// given to the window. Destruction runs from the last member to the first, so the window goes
// before the device, and the device before the folder.
struct Rig
{
    QTemporaryDir dir;
    QProcess device;
    std::unique_ptr<RunningWindow> running;
};

Rig* g_rig = nullptr;

// The emulator is told to make its link here, and the bare command and the window's port field use
// the same path, so both ways read one device.
QString Port()
{
    return g_rig->dir.filePath("avr0");
}

QLabel* LockStatus()
{
    return qobject_cast<QLabel*>(
        g_rig->running->Window()->TabCtrl()->GetPageItem(PAGE_LOCKBITS, IDC_INFO_LABEL));
}

// Spins the event loop until the lock page shows an outcome; false on timeout.
bool WaitForOutcome()
{
    QEventLoop loop;
    QTimer poll;
    // Any text that does not begin with " Trying" ends the wait, a failure message included, so
    // the caller still has to check which outcome it was.
    QObject::connect(&poll, &QTimer::timeout, &loop, [&loop] {
        if (!LockStatus()->text().startsWith(QLatin1String(" Trying"))) {
            loop.quit();
        }
    });
    QTimer guard;
    guard.setSingleShot(true);
    // Both timers quit the same loop; this flag tells which of them did.
    bool timedOut = false;
    QObject::connect(&guard, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    poll.start(1);
    guard.start(30000);
    loop.exec();
    return !timedOut;
}

void BM_BareAvrdudeLockRead(benchmark::State& state)
{
    for (auto _ : state) {
        QProcess avrdude;
        avrdude.setStandardOutputFile(QProcess::nullDevice());
        avrdude.setStandardErrorFile(QProcess::nullDevice());
        avrdude.start("avrdude", {"-c", "arduino", "-P", Port(), "-p", "ATmega328P", "-U",
                                  "lock:r:" + g_rig->dir.filePath("bare.raw") + ":r"});
        // False covers an avrdude that could not be started as well as one still running after 30
        // s, so the exit code is looked at only once the process has finished.
        if (!avrdude.waitForFinished(30000) || avrdude.exitCode() != 0) {
            state.SkipWithError("avrdude failed");
            break;
        }
    }
}

void BM_KorvelLockRead(benchmark::State& state)
{
    QWidget* read =
        g_rig->running->Window()->TabCtrl()->GetPageItem(PAGE_LOCKBITS, IDC_BUTTON_1004);
    for (auto _ : state) {
        QElapsedTimer timer;
        // Started before the message is posted, so the time it spends in the queue counts too.
        timer.start();
        PostMessage(g_rig->running->Window(), WM_PAGE_CLICK, WindowHandle(read), 0);
        if (!WaitForOutcome() || LockStatus()->text() != QLatin1String(" Read Complete")) {
            state.SkipWithError("the read did not complete");
            break;
        }
        state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
    }
}

BENCHMARK(BM_BareAvrdudeLockRead)->UseRealTime()->Iterations(5)->Apply(AsFigure);
BENCHMARK(BM_KorvelLockRead)->UseManualTime()->Iterations(5)->Apply(AsFigure);

std::unique_ptr<QApplication> g_application;

const BeforeFigures kBoardAndWindow([](int& argc, char** argv) {
    g_application = std::make_unique<QApplication>(argc, argv);
    g_rig = new Rig;
    Rig& rig = *g_rig;
    // Port() reads g_rig, so the rig has to be assigned before this call.
    rig.device.start(KORVEL_DEVICE_EMULATOR, {"--link", Port()});
    // The emulator's first output is taken as the sign that it is up; 5 s without any ends the
    // program.
    if (!rig.device.waitForReadyRead(5000)) {
        std::fprintf(stderr, "the device emulator did not start\n");
        return false;
    }
    rig.running = std::make_unique<RunningWindow>(rig.dir.path(), std::nullopt);
    if (!rig.running->Start()) {
        std::fprintf(stderr, "the main window did not start listening\n");
        return false;
    }
    CTabDlgCtrl* tabs = rig.running->Window()->TabCtrl();
    qobject_cast<ComboList*>(tabs->GetPageItem(PAGE_PROGRAMMING, IDC_MAIN_LIST))
        ->SelectString(-1, "ATmega328P");
    qobject_cast<ComboList*>(tabs->GetPageItem(PAGE_SETUP, IDC_MAIN_LIST))
        ->SelectString(-1, "arduino");
    // Set as text, so the path need not be among the list's entries.
    qobject_cast<ComboList*>(tabs->GetPageItem(PAGE_SETUP, IDC_SECOND_LIST))->setEditText(Port());
    return true;
});

const AfterFigures kBoardAndWindowEnded([] {
    // The window ends first, while the device is still there. Closing the emulator's standard
    // input is the request to end; waitForFinished then allows it 30 s, Qt's default, before the
    // rig is deleted.
    g_rig->running.reset();
    g_rig->device.closeWriteChannel();
    g_rig->device.waitForFinished();
    delete g_rig;
    g_rig = nullptr;
    g_application.reset();
});

const FigureLine kLockRead("lock read through Korvel, click to bits shown", "BM_KorvelLockRead",
                           "the same avrdude command run bare", "BM_BareAvrdudeLockRead");

} // namespace
