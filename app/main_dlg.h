#pragma once

#include "app/bit_editor_launcher.h"
#include "app/chip_backup.h"
#include "app/chip_restore.h"
#include "app/file_drop_router.h"
#include "app/preset_chooser.h"
#include "catalogue/catalogue_records.h"
#include "catalogue/fuse_names.h"
#include "catalogue/lock_names.h"
#include "catalogue/text_helpers.h"
#include "jobs/avrdude_probe.h"
#include "jobs/job_ledger.h"
#include "operations/data_file_guard.h"
#include "operations/file_fill_note.h"
#include "operations/fuse_radio_texts.h"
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
#include <set>
#include <string>
#include <string_view>
#include <vector>

class ComboList;
class QLineEdit;
class CTabDlgCtrl;
class QAbstractButton;
class QLabel;
class WholeTextField;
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
    void SetFuseHeaderFolder(std::string folder)
    {
        m_lockNames.SetIncludeDir(folder);
        m_fuseNames.SetIncludeDir(std::move(folder));
    }

    // Shown normal, raised and active, at a second start's request.
    void Restore();

    // Chooses the preset named exactly `name` in the Setup page's preset
    // list and fills the controls it names, as choosing it there does. False
    // when there is no such preset.
    bool ChoosePreset(const std::string& name);

    // Starts `job`: avrdude with the part, programmer, port and verify choice
    // taken at its click in front of `operationArguments` (already in shell
    // form), run by the job script in the command window. Asks first when
    // avrdude still runs an earlier job. False when the job does not start
    // (the answer was No, or the script could not be written or run).
    bool RunAvrdude(JobRecord job, std::string operationArguments);

    // The jobs of this run: the one under way, the last finished and how
    // avrdude ended it.
    const JobLedger& Jobs() const { return m_jobs; }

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
    // The window menu's "Back Up Chip...": reads every memory of the chosen
    // part into a folder, and when the job's notice arrives, writes the
    // folder's manifest.
    void OnBackUpChip();
    // The Setup page's "Save..." and "Delete" of presets.
    void OnSavePreset();
    void OnDeletePreset();

protected:
    bool event(QEvent* event) override;
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Restores a backup folder through the window's jobs and questions.
    friend class ChipRestore;

    void CreateFromTemplate();
    bool OnInitDialog();
    void BuildWindowMenu();
    void OpenWindowMenuFromKeyboard();
    void OnDestroy();
    void OnTimer(int id);
    qintptr OnPageClick(quintptr wParam, qintptr lParam);
    qintptr OnJobDone(quintptr wParam, qintptr lParam);
    // Takes a job at its click: what it does, and the part, programmer, port
    // and verify choice shown now. With no part (unless `anyPart`) or no
    // programmer chosen, says what to choose and where, and returns nullopt.
    std::optional<JobRecord> TakeJob(int page, JobRecord::Operation operation, std::string memory,
                                     std::string file, bool anyPart = false);
    // While avrdude still runs the job under way in the command window: asks
    // whether to stop it. True when nothing runs any more or it may be
    // stopped; `closing`: for the main window's close.
    bool ConfirmStopRunningJob(bool closing);
    // Finishes the page's read or write that `job` was.
    void FinishPageJob(const JobRecord& job);
    void FinishBackup(const JobRecord& job);

    std::string GetFormatLetter() const;
    std::string ItemText(int page, int id) const;
    void SetItemText(int page, int id, std::string_view text);
    void ChooseFile(const char* title, const char* filter, int box);
    void RunDataFileJob(const char* memory, char operation, int box, const char* defaultName);
    void RunImmediateWrite(const PageOperations& page, const JobRecord& job, std::string_view bits);
    // Before a flash or EEPROM job on `file`: the checks and questions of
    // DataFileGuard. True when the job may run; the format list then shows
    // the format to run with.
    bool AdmitDataFile(const char* memory, char operation, const std::string& file);
    // The chosen part's memory `memory` ("flash", "eeprom") as the checks
    // name it.
    TargetMemory ChosenTargetMemory(const char* memory) const;
    // The format the file-format list's selection checks files as.
    std::optional<DataFormat> ChosenDataFormat() const;
    // The flash and EEPROM file boxes' note of how much of the part's memory
    // their files fill, when it has changed.
    void RefreshFileFills();
    // True when the read has started.
    bool RunResultRead(const PageOperations& page, const char* memory);
    // The memory of the first checked fuse radio; none checked: a warning,
    // and nullptr.
    const char* CheckedFuseMemory();
    // The same without a warning. Cheap enough for every refresh: it reads
    // the radios the refresh found once.
    const char* FirstCheckedFuseMemory() const;
    // The chosen part's fuse byte `memory` as avr-libc names it, or nullptr.
    // Runs on every refresh while a fuse radio is checked.
    const FuseByte* ChosenPartFuseByte(const char* memory);
    // Before a fuse write of `bits` to `memory` of the part described `part`
    // through `programmer` that could shut the chip out of serial
    // programming, change its clock, cannot be checked or goes through a
    // bootloader: asks whether to go on, once. True when the write may run.
    bool ConfirmFuseWrite(const std::string& part, const ProgrammerEntry* programmer,
                          const char* memory, std::string_view bits);
    // Before a lock write through a bootloader: asks whether to go on.
    bool ConfirmLockWrite(const std::string& part, const ProgrammerEntry* programmer,
                          std::string_view bits);
    // Whether `bits` is bit text of `bytes` bytes (0: any number); if not, an
    // "Error" box says what it must be.
    bool CheckBitText(std::string_view bits, std::size_t bytes);
    const PartEntry* ChosenPart() const;
    const ProgrammerEntry* ChosenProgrammer() const;
    // The fuse radios' own texts: a radio chosen shows its byte's text.
    void ConnectFuseRadios();
    void OnFuseRadioChosen(const char* memory);
    // A lock or fuse read starts through the chosen programmer.
    void NoteLockRead();
    void NoteFuseRead(const char* memory);
    // A read's bits arrive; the fuse page's go to the byte that was read.
    void ShowReadBits(int page, const std::string& bits);
    // The bit-text box of the Lock Bits page tells of a read through a
    // bootloader.
    void RefreshLockBitsNote();
    // Names the bits of the chosen fuse byte in the bit-text box's tooltip
    // and accessible description.
    void RefreshFuseBitsHelp();
    void FinishPartDetection();
    // The Programming page's status line while a job of its runs and once
    // it ended; the other pages' bit-text boxes name the last exit status.
    void ShowJobStarted(const JobRecord& job);
    void ShowJobOutcome(const JobRecord& job);
    QString LastJobLine() const;
    // `text`, then `line` below it when both have something.
    static QString WithLine(const QString& text, const QString& line);
    // The part that Detect Part names to avrdude when none is chosen: one
    // that `programmer` can talk to, or the empty text.
    std::string StandInPartFor(const std::string& programmer) const;

    // The presets: loaded at start after the settings; a chosen one fills
    // the controls it names and runs nothing.
    void LoadPresets();
    void ConnectPresetList();
    // Fills the preset list afresh with `chosen` (an index, -1 for none)
    // chosen, filling no control.
    void ShowPresetList(int chosen);
    // "Delete" and the list's tooltip follow the chosen preset.
    void RefreshPresetButtons();
    const Preset* ChosenPreset() const;
    void OnPresetChosen(int index);
    void ApplyPreset(const Preset& preset);
    Preset PresetFromControls(std::string name) const;
    // A message box now, or once the window is first shown.
    void ShowMessageWhenShown(const std::string& text, const char* caption, unsigned style);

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
    // False when the script could not be started.
    bool LaunchCommandWindow(std::string_view firstLine);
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
        QLineEdit* lockBits = nullptr;
        ComboList* formats = nullptr;
        QLineEdit* flashFile = nullptr;
        QLineEdit* eepromFile = nullptr;
        WholeTextField* wholeTexts = nullptr;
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
    DataFileGuard m_dataFileGuard{this};
    FileFillNote m_flashFill;
    FileFillNote m_eepromFill;
    FuseNames m_fuseNames;
    LockNames m_lockNames;
    BitEditorLauncher m_bitEditors{this};
    ChipBackup m_chipBackup{this};
    PresetChooser m_presets;
    // The preset list's last change of choice, until the activation that may
    // follow it: that activation has been answered already.
    int m_presetChangeAnswered = -1;
    ChipRestore m_chipRestore{*this};
    FuseRadioTexts m_fuseTexts;
    // Parts whose fuse bits nothing describes, once a write was allowed.
    std::set<std::string, std::less<>> m_uncheckedFuseParts;
    // Whether the lock read under way goes through a bootloader, and the
    // text such a read gave.
    bool m_lockReadThroughBootloader = false;
    std::string m_lockBootloaderText;
    std::optional<QString> m_lockBitsOwnDescription;
    // The bit-text box's accessible description before any bit names.
    std::optional<QString> m_fuseBitsOwnDescription;
    std::optional<QString> m_calibrationBitsOwnDescription;
    std::string m_programDir;
    std::string m_filesDir;
    PartDetection m_partDetection;
    JobLedger m_jobs;
    std::string m_deviceFolder = "/dev";
    std::string m_relaunchProgram = ExecutablePath();
    std::vector<std::string> m_systemCatalogueFiles{"/etc/avrdude.conf",
                                                    "/usr/local/etc/avrdude.conf"};
    bool m_created = false;
    bool m_destroyed = false;
};
