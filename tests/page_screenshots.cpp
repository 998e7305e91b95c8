// Takes the pictures of the README: each page of the main window, and the
// command window during a job, and two dialogs. Run on an X display with a window manager
// (scripts/screenshots does that under Xvfb); writes PNG files into the
// folder given as the only argument.

#include "app/backup_folder_dlg.h"
#include "app/bit_editor_dlg.h"
#include "app/main_dlg.h"
#include "app/tab_dlg_ctrl.h"
#include "platform/combo_list.h"
#include "platform/command_window.h"
#include "resources/resource_ids.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QScreen>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

// A stand-in avrdude that prints what the real one prints while it reads a
// lock byte, progress bar included, without needing a device.
constexpr const char* kDemoAvrdude = R"SH(#!/bin/sh
echo
echo "avrdude: AVR device initialized and ready to accept instructions"
echo
for i in 0 4 8 12 16 20 25; do
  printf '\rReading | %-25s | %d%% 0.%02ds' "$(printf '%*s' $i '' | tr ' ' '#')" $((i*4)) $i
  sleep 0.1
done
printf '\n\navrdude: Device signature = 0x1e950f (probably m328p)\n'
echo "avrdude: reading lock memory ..."
echo "avrdude: writing output file lock_bits.raw"
echo
echo "avrdude done.  Thank you."
echo
)SH";

QRect FrameOf(const QWidget* window)
{
    return window->frameGeometry().adjusted(-2, -2, 2, 2);
}

void Save(const QRect& area, const QString& path)
{
    QApplication::primaryScreen()
        ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .save(path);
    std::printf("%s\n", qPrintable(path));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: page_screenshots OUTPUT-FOLDER\n");
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(output);
    QTemporaryDir programDir;
    QTemporaryDir bin;
    QFile stub(bin.filePath("avrdude"));
    stub.open(QIODevice::WriteOnly);
    stub.write(kDemoAvrdude);
    stub.close();
    stub.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    qputenv("PATH", bin.path().toLocal8Bit() + ":" + qgetenv("PATH"));

    // The built-in presets alone, whatever the user running this has saved.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());

    CMainDlg window(nullptr, programDir.path().toStdString() + "/");
    window.SetRelaunchProgram("/bin/true");
    window.Create();
    CTabDlgCtrl* tabs = window.TabCtrl();
    auto list = [tabs](int page, int id) {
        return qobject_cast<ComboList*>(tabs->GetPageItem(page, id));
    };
    // The ATmega328P on the arduino programmer at 115200 baud.
    window.ChoosePreset("Arduino Uno");
    list(PAGE_SETUP, IDC_SECOND_LIST)->setEditText("/dev/ttyUSB0");
    qobject_cast<QLineEdit*>(tabs->GetPageItem(PAGE_PROGRAMMING, IDC_BITS_EDIT))
        ->setText("blink.hex");
    window.show();

    const char* names[] = {"programming", "setup", "lock-bits", "fuse-bits", "calibration"};
    std::vector<std::function<void()>> steps;
    for (int page = 0; page < 5; ++page) {
        steps.push_back([&, page] { tabs->TabBar()->setCurrentIndex(page); });
        steps.push_back([&, page] {
            Save(FrameOf(&window), output + QStringLiteral("/page-%1.png").arg(names[page]));
        });
    }
    // The bit editor over the Fuse Bits page, on the high fuse byte.
    FuseNames fuseNames;
    std::unique_ptr<BitEditorDlg> editor;
    steps.push_back([&] {
        tabs->TabBar()->setCurrentIndex(PAGE_FUSEBITS);
        auto* fuseBits = qobject_cast<QLineEdit*>(tabs->GetPageItem(PAGE_FUSEBITS, IDC_BITS_EDIT));
        fuseBits->setText("11011110");
        editor = std::make_unique<BitEditorDlg>(&window, fuseNames.Byte("ATmega328P", "hfuse"),
                                                fuseBits->text());
        editor->setWindowModality(Qt::WindowModal);
        editor->show();
    });
    steps.push_back([&] {
        Save(FrameOf(editor.get()).united(FrameOf(&window)), output + "/bit-editor.png");
        editor.reset();
    });
    // "Back Up Chip..." asking for its folder, over the Programming page.
    std::unique_ptr<BackupFolderDlg> backup;
    steps.push_back([&] {
        tabs->TabBar()->setCurrentIndex(PAGE_PROGRAMMING);
        backup = std::make_unique<BackupFolderDlg>(
            &window, QDir::homePath() + "/korvel-backups/ATmega328P-20261218-074514");
        backup->setWindowModality(Qt::WindowModal);
        backup->show();
    });
    steps.push_back([&] {
        Save(FrameOf(backup.get()).united(FrameOf(&window)), output + "/backup-folder.png");
        backup.reset();
    });
    steps.push_back([&] {
        tabs->TabBar()->setCurrentIndex(PAGE_LOCKBITS);
        // A programmer on USB: no device path here, so the command window
        // shows avrdude's output alone, as with a board plugged in.
        list(PAGE_SETUP, IDC_MAIN_LIST)->SelectString(-1, "usbasp");
        list(PAGE_SETUP, IDC_SECOND_LIST)->setEditText("usb");
        list(PAGE_SETUP, IDC_BAUD_RATE)->setEditText("");
        JobRecord job;
        job.part = list(PAGE_PROGRAMMING, IDC_MAIN_LIST)->currentText().toStdString();
        job.programmer = "usbasp";
        job.port = "usb";
        window.RunAvrdude(job, "-U lock:r:'lock_bits.raw':r");
    });
    steps.push_back([] {});
    steps.push_back([] {});
    steps.push_back([] {});
    steps.push_back([&] {
        const CommandWindow* job = CommandWindow::Find(QStringLiteral("Korvel Command Window"));
        Save(job != nullptr ? FrameOf(job).united(FrameOf(&window)) : FrameOf(&window),
             output + QStringLiteral("/command-window.png"));
        CommandWindow::DestroyAll();
        application.quit();
    });
    std::size_t next = 0;
    QTimer pace;
    QObject::connect(&pace, &QTimer::timeout, [&] {
        if (next < steps.size()) {
            steps[next++]();
        }
    });
    pace.start(500);
    return application.exec();
}
