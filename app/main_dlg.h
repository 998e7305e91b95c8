#pragma once

#include "app/file_drop_router.h"
#include "catalogue/catalogue_records.h"
#include "catalogue/fuse_names.h"
#include "catalogue/text_helpers.h"
#include "jobs/avrdude_probe.h"
#include "operations/part_detection.h"
#include "platform/port_list_refresher.h"
#include "platform/program_path.h"

#include <QDialog>
#include <QIcon>
#include <QMenu>
#include <QTimer>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ComboList;
class QLineEdit;
class CTabDlgCtrl;
class QAbstractButton;
class QLabel;
struct PageOperations;

// The main window: a dialog whose tab control carries the five pages
// Programming, Setup, Lock Bits, Fuse Bits and Calibration. All of the
// program's work is done by its handlers, one message at a time.
class CMainDlg : public QDialog
{
    Q_OBJECT

public:
    // avrdude.conf is looked for in `programDir`. The files Korvel keeps
    // (settings, job script, result files) lie there too when the user may
    // write there, else in the user's own data folder.
    explicit CMainDlg(QWidget* parent = nullptr, std::string programDir = GetProgramDir());
    ~CMainDlg() override;

    // Creates the window from its template, initialises it and runs it until
    // it is closed.
    int DoModal();
    // Creates and initialises the window without running it.
    void Create();

    CTabDlgCtrl* TabCtrl() const { return m_tabCtrl; }
    QMenu* WindowMenu() { return &m_windowMenu; }
    const std::string& ProgramDir() const { return m_programDir; }
    const std::string& FilesDir() const { return m_filesDir; }

    // Where the USB serial devices offered in the port list are looked for.
    void SetDeviceFolder(std::string folder) { m_deviceFolder = std::move(folder); }
    // Where the system describes those devices (normally "/sys").
    void SetSystemFolder(std::string folder) { m_portRefresher.SetSystemFolder(std::move(folder)); }

    // The avrdude configurations tried, in order, when none lies in the
    // program directory. Set before Create().
    void SetSystemCatalogueFiles(std::vector<std::string> files)
    {
        m_systemCatalogueFiles = std::move(files);
    }

    // Where avr-libc's headers, which name the fuse bits, are looked for
    // (with its trailing '/').
    void SetFuseHeaderFolder(std::string folder) { m_fuseNames.SetIncludeDir(std::move(folder)); }

    // Shown normal, raised and active, at a second start's request.
    void Restore();

    // Starts a job: avrdude with the chosen part, programmer, port and verify
    // choice in front of `operationArguments` (already in shell form), run by
    // the job script in the command window.
    void RunAvrdude(std::string operationArguments);

    // "-u " for an avrdude that still has safemode (older than 7.0), else
    // empty. Asks avrdude once per run, in the background, on first use; an
    // answer not yet in counts as a current avrdude.
    std::string SafemodeSwitch();

    // The program that the job script starts with "-done" when the job ends.
    void SetRelaunchProgram(std::string path) { m_relaunchProgram = std::move(path); }

    void OnSysCommand(unsigned id, qintptr param);

    // The operations of the pages' buttons, in the order OnPageClick matches
    // them.
    void OnChooseFlashFile();
    void OnChooseEepromFile();
    void OnFlashProgram();
    void OnFlashRead();
    void OnFlashVerify();
    void OnErase();
    void OnEepromProgram();
    void OnEepromRead();
    void OnEepromVerify();
    void OnLockProgram();
    void OnLockRead();
    void OnFuseProgram();
    void OnFuseRead();
    void OnCalibrationProgram();
    void OnCalibrationRead();
    // The window menu's "Detect Part": reads the chip's signature, and when
    // the job's notice arrives, selects the part that carries it.
    void OnDetectPart();

protected:
    bool event(QEvent* event) override;
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void CreateFromTemplate();
    bool OnInitDialog();
    void BuildWindowMenu();
    void OpenWindowMenuFromKeyboard();
    void OnDestroy();
    void OnTimer(int id);
    qintptr OnPageClick(quintptr wParam, qintptr lParam);
    qintptr OnJobDone(quintptr wParam, qintptr lParam);

    std::string GetFormatLetter() const;
    std::string ItemText(int page, int id) const;
    void SetItemText(int page, int id, std::string_view text);
    void ChooseFile(const char* title, const char* filter, int box);
    void RunDataFileJob(const char* memory, char operation, int box, const char* defaultName);
    void RunImmediateWrite(const PageOperations& page, const char* memory, std::string_view bits);
    void RunResultRead(const PageOperations& page, const char* memory);
    // The memory of the first checked fuse radio; none checked: a warning,
    // and nullptr.
    const char* CheckedFuseMemory();
    // The same without a warning. Cheap enough for every refresh: it reads
    // the radios the refresh found once.
    const char* FirstCheckedFuseMemory() const;
    // The chosen part's fuse byte `memory` as avr-libc names it, or nullptr.
    // Runs on every refresh while a fuse radio is checked.
    const FuseByte* ChosenPartFuseByte(const char* memory);
    // Before a fuse write that could shut the chip out of serial
    // programming: asks whether to go on. True when the write may run.
    bool ConfirmFuseWrite(const char* memory, std::string_view bits);
    // Names the bits of the chosen fuse byte in the bit-text box's tooltip
    // and accessible description.
    void RefreshFuseBitsHelp();
    void FinishPartDetection();

    void LoadCatalogue();
    std::string CatalogueFile() const;
    bool AddProgrammers(std::vector<ProgrammerEntry> records);
    bool AddParts(std::vector<PartEntry> records);
    void EnableFuseRadio(int control, std::uint8_t enable);
    void FindRefreshControls();
    ComboList* PageList(int page, int id) const;
    void LoadSettings();
    void SaveSettings();
    void FreeCatalogueRecords();
    // Shows `firstLine`, when there is one, above the job's output.
    void LaunchCommandWindow(std::string_view firstLine);
    void CloseCommandWindow();

    // The controls the refresh reads and writes, found once the pages exist:
    // the refresh runs five times a second for the window's whole life, and
    // finding a control by its id costs far more than the refresh itself.
    struct RefreshControls
    {
        ComboList* programmers = nullptr;
        ComboList* parts = nullptr;
        QLabel* programmerLabel = nullptr;
        QLabel* partLabel = nullptr;
        std::array<QAbstractButton*, 4> fuseRadios{}; // IDC_RADIO_FUSE to IDC_RADIO_LFUSE
        QLineEdit* fuseBits = nullptr;
        // The label texts of the records last shown. Records never change and
        // live until the teardown, which stops the refresh first, so a text
        // is formatted once per selection, not once per tick.
        const void* programmerShown = nullptr;
        QString programmerText;
        const void* partShown = nullptr;
        QString partText;
    };

    QIcon m_hIcon;
    CTabDlgCtrl* m_tabCtrl = nullptr;
    QTimer m_refreshTimer;
    RefreshControls m_refresh;
    QMenu m_windowMenu;
    AvrdudeProbe m_avrdudeProbe;
    PortListRefresher m_portRefresher;
    FileDropRouter m_fileDrops;
    FuseNames m_fuseNames;
    // The bit-text box's accessible description before any bit names.
    std::optional<QString> m_fuseBitsOwnDescription;
    std::string m_programDir;
    std::string m_filesDir;
    PartDetection m_partDetection;
    std::string m_deviceFolder = "/dev";
    std::string m_relaunchProgram = ExecutablePath();
    std::vector<std::string> m_systemCatalogueFiles{"/etc/avrdude.conf",
                                                    "/usr/local/etc/avrdude.conf"};
    bool m_created = false;
    bool m_destroyed = false;
};
