// Korvel driven as a user drives it, against the real avrdude talking to an
// emulated ATmega328P behind a pseudo-terminal: click, script, command
// window, avrdude, relaunch, notice, bits on the page.

#include "app/backup_folder_dlg.h"
#include "app/main_dlg.h"
#include "app/tab_child_dlg.h"
#include "app/tab_dlg_ctrl.h"
#include "app/window_session.h"
#include "folder_pick.h"
#include "message_recorder.h"
#include "modal_box_catcher.h"
#include "platform/combo_list.h"
#include "platform/command_window.h"
#include "platform/dialog_item.h"
#include "platform/instance_channel_server.h"
#include "platform/terminal_view.h"
#include "resources/resource_ids.h"
#include "running_window.h"
#include "settings/settings_format.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

constexpr int kJobTimeoutMs = 30000;
// avrdude gives an unresponsive device ten attempts of several seconds.
constexpr int kSilentDeviceTimeoutMs = 120000;

QByteArray Firmware(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>((i * 37 + 11) & 0xFF);
    }
    return bytes;
}

bool Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// objcopy converts between raw binary, Intel Hex and Motorola S-records.
bool Convert(const QString& from, const QString& fromFormat, const QString& to,
             const QString& toFormat)
{
    return QProcess::execute("objcopy", {"-I", fromFormat, "-O", toFormat, from, to}) == 0;
}

// `bytes` as an Intel Hex file at `path`, by way of a raw copy beside it.
bool WriteIntelHex(const QString& path, const QByteArray& bytes)
{
    return Write(path + ".bin", bytes) && Convert(path + ".bin", "binary", path, "ihex");
}

// A program file as avr-gcc links it, the bytes of `raw` its code from
// address 0.
bool LinkElf(const QString& raw, const QString& elf)
{
    const QString object = elf + ".o";
    return QProcess::execute("avr-objcopy",
                             {"-I", "binary", "-O", "elf32-avr", "--rename-section",
                              ".data=.text,contents,alloc,load,readonly,code", raw, object}) == 0 &&
           QProcess::execute("avr-ld", {"-mavr5", "-Ttext=0", object, "-o", elf}) == 0;
}

} // namespace

class EndToEndTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void flashInEveryFormat_data();
    void flashInEveryFormat();
    void eepromWriteReadAndErase();
    void pageReadsFillTheBitText();
    void programmerOptionsReachAvrdude();
    void fuseWriteThenRead();
    void silentDeviceEndsInAFailedRead();
    void detectPartFindsTheChipFromAnotherChosenPart_data();
    void detectPartFindsTheChipFromAnotherChosenPart();
    void aSecondClickAnsweredNoLeavesAFlashWriteToFinish();
    void backUpAProgrammedBoard();
    void restoreWritesTheBackupBackByteForByte();
    void aBackupWithOneByteChangedIsRefused();

private:
    void StartDevice(const QStringList& options);
    // Clicks and waits for the job's notice to have been handled.
    void RunJob(int page, int id, int timeoutMs = kJobTimeoutMs);
    // Triggers a window menu entry that starts a job, and waits as RunJob.
    void RunMenuJob(const QString& entry);
    // The bytes of the Intel Hex file at `hex`, converted beside this test's
    // files; empty when it cannot be read.
    QByteArray ReadIntelHex(const QString& hex) const;
    QString Screen() const;
    // "Back Up Chip..." into `folder`, waited for until its manifest is
    // written.
    void BackUp(const QString& folder);
    // "Restore Chip..." from the window menu, `folder` chosen, every question
    // answered Yes; the captions of the boxes shown.
    QStringList Restore(const QString& folder);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QProcess> m_device;
    std::unique_ptr<RunningWindow> m_running;
    CMainDlg* m_window = nullptr;
    MessageRecorder* m_messages = nullptr;
};

void EndToEndTest::init()
{
    if (QStandardPaths::findExecutable("avrdude").isEmpty()) {
        QSKIP("avrdude is not installed");
    }
    m_dir = std::make_unique<QTemporaryDir>();
}

void EndToEndTest::StartDevice(const QStringList& options)
{
    m_device = std::make_unique<QProcess>();
    // The device lives while its standard input stays open.
    m_device->start(KORVEL_DEVICE_EMULATOR,
                    QStringList{"--link", m_dir->filePath("avr0")} + options);
    QVERIFY(m_device->waitForReadyRead(5000));
    QCOMPARE(m_device->readLine().trimmed(), QByteArray("ready"));

    // The program folder has no avrdude.conf: avrdude's own is read, as for
    // an installed Korvel.
    m_running = std::make_unique<RunningWindow>(m_dir->path(), std::nullopt);
    QVERIFY(m_running->Start());
    m_window = m_running->Window();
    m_messages = m_running->Messages();

    QVERIFY(m_running->Choose("ATmega328P", "arduino", m_dir->filePath("avr0")));
}

void EndToEndTest::cleanup()
{
    m_messages = nullptr;
    m_window = nullptr;
    m_running.reset();
    if (m_device) {
        m_device->closeWriteChannel();
        if (!m_device->waitForFinished(5000)) {
            m_device->kill();
            m_device->waitForFinished();
        }
        m_device.reset();
    }
    m_dir.reset();
}

void EndToEndTest::RunJob(int page, int id, int timeoutMs)
{
    const int before = m_messages->Count(WM_JOB_DONE);
    m_running->Click(page, id);
    QTRY_VERIFY_WITH_TIMEOUT(m_messages->Count(WM_JOB_DONE) == before + 1, timeoutMs);
    QCoreApplication::processEvents();
}

void EndToEndTest::RunMenuJob(const QString& entry)
{
    QAction* action = m_running->MenuAction(entry);
    QVERIFY2(action, qPrintable(entry));
    const int before = m_messages->Count(WM_JOB_DONE);
    action->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(m_messages->Count(WM_JOB_DONE) == before + 1, kJobTimeoutMs);
    QCoreApplication::processEvents();
}

QByteArray EndToEndTest::ReadIntelHex(const QString& hex) const
{
    const QString raw = m_dir->filePath(QFileInfo(hex).fileName() + ".bin");
    return Convert(hex, "ihex", raw, "binary") ? Read(raw) : QByteArray();
}

QString EndToEndTest::Screen() const
{
    const CommandWindow* window = CommandWindow::Find(QStringLiteral("Korvel Command Window"));
    return window != nullptr ? window->Terminal()->ScreenText() : QString();
}

void EndToEndTest::flashInEveryFormat_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("objcopyFormat");
    QTest::newRow("Intel Hex") << 0 << "ihex";
    QTest::newRow("Raw Binary") << 1 << "binary";
    QTest::newRow("Motorola S-record") << 2 << "srec";
    QTest::newRow("ELF") << 3 << "elf";
}

void EndToEndTest::flashInEveryFormat()
{
    QFETCH(int, format);
    QFETCH(QString, objcopyFormat);
    StartDevice({});
    const QByteArray firmware = Firmware(700);
    const QString raw = m_dir->filePath("firmware.bin");
    const QString file = m_dir->filePath("firmware." + objcopyFormat);
    QVERIFY(Write(raw, firmware));
    QVERIFY(objcopyFormat == "binary" ? QFile::copy(raw, file)
            : objcopyFormat == "elf"  ? LinkElf(raw, file)
                                      : Convert(raw, "binary", file, objcopyFormat));
    ComboList* formats = m_running->List(PAGE_PROGRAMMING, IDC_SECOND_LIST);
    formats->SetCurSel(format);

    m_running->SetText(PAGE_PROGRAMMING, IDC_BITS_EDIT, file);
    RunJob(PAGE_PROGRAMMING, IDC_BUTTON_1004); // Program, verify box ticked
    QVERIFY2(Screen().contains("700 bytes of flash verified"), qPrintable(Screen()));

    // avrdude reads into every format but ELF: that one is read back raw.
    const bool elf = objcopyFormat == "elf";
    const QString backFormat = elf ? "binary" : objcopyFormat;
    const QString back = m_dir->filePath("back." + backFormat);
    formats->SetCurSel(elf ? 1 : format);
    m_running->SetText(PAGE_PROGRAMMING, IDC_BITS_EDIT, back);
    RunJob(PAGE_PROGRAMMING, IDC_FLASH_READ);
    const QString backRaw = m_dir->filePath("back.bin.out");
    QVERIFY(backFormat == "binary" ? QFile::copy(back, backRaw)
                                   : Convert(back, backFormat, backRaw, "binary"));
    QCOMPARE(Read(backRaw).left(firmware.size()), firmware);

    formats->SetCurSel(format);
    m_running->SetText(PAGE_PROGRAMMING, IDC_BITS_EDIT, file);
    RunJob(PAGE_PROGRAMMING, IDC_FLASH_VERIFY);
    QVERIFY2(Screen().contains("700 bytes of flash verified"), qPrintable(Screen()));
    QVERIFY(!Screen().contains("mismatch"));
}

void EndToEndTest::eepromWriteReadAndErase()
{
    StartDevice({});
    m_running->List(PAGE_PROGRAMMING, IDC_SECOND_LIST)->SetCurSel(1); // raw binary
    const QByteArray data = Firmware(100);
    QVERIFY(Write(m_dir->filePath("data.eep"), data));
    m_running->SetText(PAGE_PROGRAMMING, IDC_EEPROM_FILE, m_dir->filePath("data.eep"));
    RunJob(PAGE_PROGRAMMING, IDC_EEPROM_PROGRAM);
    QVERIFY2(Screen().contains("100 bytes of eeprom verified"), qPrintable(Screen()));

    m_running->SetText(PAGE_PROGRAMMING, IDC_EEPROM_FILE, m_dir->filePath("back.eep"));
    RunJob(PAGE_PROGRAMMING, IDC_EEPROM_READ);
    QCOMPARE(Read(m_dir->filePath("back.eep")).left(data.size()), data);

    {
        const ModalBoxCatcher yes(QMessageBox::Yes); // "Erase Chip" asks first
        RunJob(PAGE_PROGRAMMING, IDC_ERASE);
    }
    QVERIFY2(Screen().contains("erasing chip"), qPrintable(Screen()));
    QVERIFY(QFile::remove(m_dir->filePath("back.eep")));
    RunJob(PAGE_PROGRAMMING, IDC_EEPROM_READ);
    const QByteArray erased = Read(m_dir->filePath("back.eep"));
    QVERIFY(!erased.isEmpty());
    QCOMPARE(erased, QByteArray(erased.size(), '\xFF'));
}

void EndToEndTest::pageReadsFillTheBitText()
{
    StartDevice({"--lock", "0xCF", "--lfuse", "0xE2", "--hfuse", "0xD1", "--calibration", "0x7B"});
    RunJob(PAGE_LOCKBITS, IDC_BUTTON_1004);
    QCOMPARE(m_running->Text(PAGE_LOCKBITS, IDC_INFO_LABEL), QString(" Read Complete"));
    QCOMPARE(m_running->Text(PAGE_LOCKBITS, IDC_BITS_EDIT), QString("11001111"));

    CheckDlgButton(m_window->TabCtrl()->GetPage(PAGE_FUSEBITS), IDC_RADIO_HFUSE, BST_CHECKED);
    RunJob(PAGE_FUSEBITS, IDC_BUTTON_1004);
    QCOMPARE(m_running->Text(PAGE_FUSEBITS, IDC_INFO_LABEL), QString(" Read Complete"));
    QCOMPARE(m_running->Text(PAGE_FUSEBITS, IDC_BITS_EDIT), QString("11010001"));

    RunJob(PAGE_CALIBRATION, IDC_BUTTON_1004);
    QCOMPARE(m_running->Text(PAGE_CALIBRATION, IDC_INFO_LABEL), QString(" Read Complete"));
    QCOMPARE(m_running->Text(PAGE_CALIBRATION, IDC_BITS_EDIT), QString("01111011"));
}

void EndToEndTest::programmerOptionsReachAvrdude()
{
    // An old bootloader's baud rate and an extra word, as avrdude takes them.
    StartDevice({"--lock", "0xCF"});
    m_running->SetText(PAGE_SETUP, IDC_BAUD_RATE, "57600");
    m_running->SetText(PAGE_SETUP, IDC_EXTRA_OPTIONS, "-v");
    RunJob(PAGE_LOCKBITS, IDC_BUTTON_1004);
    QCOMPARE(m_running->Text(PAGE_LOCKBITS, IDC_INFO_LABEL), QString(" Read Complete"));
    QCOMPARE(m_running->Text(PAGE_LOCKBITS, IDC_BITS_EDIT), QString("11001111"));
    const QString firstLine = Screen().section('\n', 0, 0);
    QVERIFY2(firstLine.contains(" -b 57600 -v "), qPrintable(firstLine));
}

void EndToEndTest::fuseWriteThenRead()
{
    StartDevice({});
    CheckDlgButton(m_window->TabCtrl()->GetPage(PAGE_FUSEBITS), IDC_RADIO_LFUSE, BST_CHECKED);
    m_running->SetText(PAGE_FUSEBITS, IDC_BITS_EDIT, "11100010");
    {
        // Through "arduino", a bootloader, and off the factory default's
        // CKDIV8: asked first, once.
        ModalBoxCatcher boxes(QMessageBox::Yes);
        RunJob(PAGE_FUSEBITS, IDC_BUTTON_1003);
        QCOMPARE(boxes.Boxes().size(), std::size_t(1));
        QCOMPARE(boxes.Boxes()[0].caption, QString("Risky Fuse Write"));
        const QString& question = boxes.Boxes()[0].text;
        QVERIFY2(question.contains("\n- change CKDIV8 ") &&
                     question.contains("The programmer \"arduino\" talks to a bootloader"),
                 qPrintable(question));
    }
    QCOMPARE(m_running->Text(PAGE_FUSEBITS, IDC_INFO_LABEL), QString(" Results in command window"));
    QVERIFY2(Screen().contains("1 byte of lfuse verified"), qPrintable(Screen()));
    // avrdude 7 has no safemode, and refuses or complains of its switch.
    QVERIFY(!Read(m_dir->filePath("tmp.sh")).contains(" -u "));

    m_running->SetText(PAGE_FUSEBITS, IDC_BITS_EDIT, "");
    RunJob(PAGE_FUSEBITS, IDC_BUTTON_1004);
    QCOMPARE(m_running->Text(PAGE_FUSEBITS, IDC_BITS_EDIT), QString("11100010"));
}

void EndToEndTest::silentDeviceEndsInAFailedRead()
{
    StartDevice({"--silent"});
    RunJob(PAGE_LOCKBITS, IDC_BUTTON_1004, kSilentDeviceTimeoutMs);
    QCOMPARE(m_running->Text(PAGE_LOCKBITS, IDC_INFO_LABEL), QString(" Failed to read lockbits"));
    QVERIFY2(Screen().contains("not responding") || Screen().contains("not in sync"),
             qPrintable(Screen()));
}

void EndToEndTest::detectPartFindsTheChipFromAnotherChosenPart_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::newRow("another part chosen") << "ATmega168";
    // A first start: avrdude is told of a part that the bootloader
    // programmer can reach.
    QTest::newRow("no part chosen") << "";
}

void EndToEndTest::detectPartFindsTheChipFromAnotherChosenPart()
{
    QFETCH(QString, chosen);
    StartDevice({});
    ComboList* parts = m_running->List(PAGE_PROGRAMMING, IDC_MAIN_LIST);
    if (chosen.isEmpty()) {
        parts->SetCurSel(-1);
    } else {
        QVERIFY(parts->SelectString(-1, chosen) >= 0);
    }
    QCOMPARE(parts->currentText(), chosen);
    RunMenuJob("&Detect Part");

    // The chip is not the ATmega168 that avrdude was told of, and -F let it
    // go on. Its signature is also the LGT8F328P's; ATmega328P comes first.
    if (!chosen.isEmpty()) {
        QVERIFY2(Screen().contains("expected signature for " + chosen), qPrintable(Screen()));
    }
    QCOMPARE(parts->currentText(), QString("ATmega328P"));
    QTRY_COMPARE(m_running->Text(PAGE_PROGRAMMING, IDC_INFO_LABEL),
                 QString("Flash Size:\t32768\nEEPROM Size:\t1024"));

    m_window->close();
    const QByteArray settings = Read(m_dir->filePath("Korvel.ini"));
    QCOMPARE(ReadSetting(settings.toStdString(), kDeviceKey), std::string("ATmega328P"));
}

void EndToEndTest::aSecondClickAnsweredNoLeavesAFlashWriteToFinish()
{
    // The device holds its answer to the 32nd page (of 224) until told to
    // go on, so that the write is certainly under way while Verify is
    // clicked, however slowly this machine runs the test.
    StartDevice({"--hold-at-page", "32"});
    const QByteArray firmware = Firmware(28 * 1024);
    QVERIFY(WriteIntelHex(m_dir->filePath("big.hex"), firmware));
    m_running->SetText(PAGE_PROGRAMMING, IDC_BITS_EDIT, m_dir->filePath("big.hex"));
    const int before = m_messages->Count(WM_JOB_DONE);
    m_running->Click(PAGE_PROGRAMMING, IDC_BUTTON_1004);
    // Well into the write, "Verify" is clicked, and the question answered No.
    QTRY_VERIFY_WITH_TIMEOUT(m_device->canReadLine() || m_device->waitForReadyRead(50),
                             kJobTimeoutMs);
    QCOMPARE(m_device->readLine().trimmed(), QByteArray("held"));
    QCOMPARE(m_messages->Count(WM_JOB_DONE), before);
    ModalBoxCatcher boxes(QMessageBox::No);
    m_running->Click(PAGE_PROGRAMMING, IDC_FLASH_VERIFY);
    QTRY_COMPARE(boxes.Boxes().size(), std::size_t(1));
    QVERIFY(m_device->write("go\n") == 3);
    QCOMPARE(boxes.Boxes()[0].caption, QString("Job Running"));
    QVERIFY2(boxes.Boxes()[0].text.startsWith(
                 "avrdude is still writing \"" + m_dir->filePath("big.hex") +
                 "\" into the flash of the ATmega328P.\n\nStopping it now can leave the chip "
                 "half written."),
             qPrintable(boxes.Boxes()[0].text));

    // The write runs to its end, verified, and is the job that finished.
    QTRY_VERIFY_WITH_TIMEOUT(m_messages->Count(WM_JOB_DONE) == before + 1, kJobTimeoutMs * 2);
    QCoreApplication::processEvents();
    QVERIFY2(Screen().contains(QString("%1 bytes of flash verified").arg(firmware.size())),
             qPrintable(Screen()));
    QCOMPARE(m_window->Jobs().LastExitStatus(), std::optional<int>(0));
    QCOMPARE(m_window->Jobs().LastFinished()->operation, JobRecord::Operation::Write);
    QCOMPARE(boxes.Boxes().size(), std::size_t(1));

    // What the chip holds is the whole image.
    m_running->SetText(PAGE_PROGRAMMING, IDC_BITS_EDIT, m_dir->filePath("back.hex"));
    RunJob(PAGE_PROGRAMMING, IDC_FLASH_READ);
    QCOMPARE(ReadIntelHex(m_dir->filePath("back.hex")).left(firmware.size()), firmware);
}

void EndToEndTest::backUpAProgrammedBoard()
{
    StartDevice({"--lfuse", "0xE2", "--hfuse", "0xD1", "--efuse", "0xFD", "--calibration", "0x7B"});
    const QByteArray firmware = Firmware(3000);
    QVERIFY(Write(m_dir->filePath("image.bin"), firmware));
    m_running->List(PAGE_PROGRAMMING, IDC_SECOND_LIST)->SetCurSel(1); // raw binary
    m_running->SetText(PAGE_PROGRAMMING, IDC_BITS_EDIT, m_dir->filePath("image.bin"));
    RunJob(PAGE_PROGRAMMING, IDC_BUTTON_1004);
    QVERIFY2(Screen().contains("3000 bytes of flash verified"), qPrintable(Screen()));

    // The backup through a programmer that reaches the chip itself, fuses
    // and lock too, into a folder whose name avrdude could misread.
    QVERIFY(m_running->List(PAGE_SETUP, IDC_MAIN_LIST)->SelectString(-1, "stk500v1") >= 0);
    // The write erased the chip, lock bits and all: they are set after it.
    m_running->SetText(PAGE_LOCKBITS, IDC_BITS_EDIT, "11001111");
    RunJob(PAGE_LOCKBITS, IDC_BUTTON_1003);
    QVERIFY2(Screen().contains("1 byte of lock verified"), qPrintable(Screen()));
    const QString folder = m_dir->filePath("backups/my board:i");
    BackUp(folder);
    QCOMPARE(m_running->Text(PAGE_PROGRAMMING, IDC_STATUS_LABEL),
             " Chip backed up into \"" + folder + "\"");

    const QStringList files{"backup.ini", "calibration.raw", "eeprom.hex",
                            "efuse.raw",  "flash.hex",       "hfuse.raw",
                            "lfuse.raw",  "lock.raw",        "signature.raw"};
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name), files);
    const QList<QPair<QString, QByteArray>> bytes{
        {"lfuse.raw", "\xE2"}, {"hfuse.raw", "\xD1"},       {"efuse.raw", "\xFD"},
        {"lock.raw", "\xCF"},  {"calibration.raw", "\x7B"}, {"signature.raw", "\x1E\x95\x0F"}};
    for (const auto& [file, expected] : bytes) {
        QCOMPARE(Read(folder + "/" + file), expected);
    }
    QCOMPARE(ReadIntelHex(folder + "/flash.hex").left(firmware.size()), firmware);

    // The manifest names every file with its size and digest, in order.
    const QList<QByteArray> lines = Read(folder + "/backup.ini").split('\n');
    QCOMPARE(lines.mid(0, 4), (QList<QByteArray>{"# Korvel chip backup", "[backup]",
                                                 "part=ATmega328P", "programmer=stk500v1"}));
    QVERIFY(lines[4].startsWith("date="));
    QCOMPARE(lines[5], QByteArray("avrdude=7.1"));
    QStringList sections;
    for (qsizetype i = 6; i + 4 < lines.size(); i += 5) {
        QCOMPARE(lines[i], QByteArray());
        const QByteArray memory = lines[i + 1].mid(1, lines[i + 1].size() - 2);
        const QString file = QString::fromUtf8(lines[i + 2].mid(5));
        const QByteArray data = Read(folder + "/" + file);
        sections << memory + ":" + file;
        QCOMPARE(lines[i + 3], "size=" + QByteArray::number(data.size()));
        QCOMPARE(lines[i + 4],
                 "sha256=" + QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
    }
    QCOMPARE(sections, (QStringList{"flash:flash.hex", "eeprom:eeprom.hex", "efuse:efuse.raw",
                                    "hfuse:hfuse.raw", "lfuse:lfuse.raw", "lock:lock.raw",
                                    "signature:signature.raw", "calibration:calibration.raw"}));
    QCOMPARE(lines.size(), 6 + 8 * 5 + 1);
}

void EndToEndTest::BackUp(const QString& folder)
{
    QTimer answer;
    connect(&answer, &QTimer::timeout, this, [&] {
        if (auto* dialog = qobject_cast<BackupFolderDlg*>(QApplication::activeModalWidget())) {
            dialog->FolderField()->setText(folder);
            dialog->accept();
        }
    });
    answer.start(5);
    RunMenuJob("&Back Up Chip...");
    QVERIFY(QFile::exists(folder + "/backup.ini"));
}

QStringList EndToEndTest::Restore(const QString& folder)
{
    QAction* restore = m_running->MenuAction("&Restore Chip...");
    QTimer chooserPoll;
    connect(&chooserPoll, &QTimer::timeout, this, [&] {
        if (auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            PickFolder(chooser, folder);
        }
    });
    chooserPoll.start(10);
    const ModalBoxCatcher boxes(QMessageBox::Yes);
    if (restore != nullptr) {
        restore->trigger();
    }
    QStringList captions;
    for (const ModalBoxCatcher::Box& box : boxes.Boxes()) {
        captions << box.caption + ": " + box.text;
    }
    return captions;
}

void EndToEndTest::restoreWritesTheBackupBackByteForByte()
{
    StartDevice({});
    // Through a programmer that reaches the chip itself: fuses and lock too.
    QVERIFY(m_running->List(PAGE_SETUP, IDC_MAIN_LIST)->SelectString(-1, "stk500v1") >= 0);
    const QByteArray firmware = Firmware(3000);
    QVERIFY(WriteIntelHex(m_dir->filePath("image.hex"), firmware));
    m_running->SetText(PAGE_PROGRAMMING, IDC_BITS_EDIT, m_dir->filePath("image.hex"));
    RunJob(PAGE_PROGRAMMING, IDC_BUTTON_1004);
    QByteArray eeprom = Firmware(1024);
    std::reverse(eeprom.begin(), eeprom.end());
    QVERIFY(WriteIntelHex(m_dir->filePath("data.hex"), eeprom));
    m_running->SetText(PAGE_PROGRAMMING, IDC_EEPROM_FILE, m_dir->filePath("data.hex"));
    RunJob(PAGE_PROGRAMMING, IDC_EEPROM_PROGRAM);
    // Set after the write, whose chip erase cleared them.
    m_running->SetText(PAGE_LOCKBITS, IDC_BITS_EDIT, "11001111");
    RunJob(PAGE_LOCKBITS, IDC_BUTTON_1003);
    const QString folder = m_dir->filePath("backups/board one");
    BackUp(folder);
    const QByteArray backedUp = ReadIntelHex(folder + "/flash.hex");
    QCOMPARE(backedUp.left(firmware.size()), firmware);

    // Another program and other EEPROM data go in.
    QVERIFY(WriteIntelHex(m_dir->filePath("other.hex"), QByteArray(2000, '\x3C')));
    m_running->SetText(PAGE_PROGRAMMING, IDC_BITS_EDIT, m_dir->filePath("other.hex"));
    RunJob(PAGE_PROGRAMMING, IDC_BUTTON_1004);
    QVERIFY(WriteIntelHex(m_dir->filePath("other.eep"), QByteArray(100, '\x3C')));
    m_running->SetText(PAGE_PROGRAMMING, IDC_EEPROM_FILE, m_dir->filePath("other.eep"));
    RunJob(PAGE_PROGRAMMING, IDC_EEPROM_PROGRAM);

    const int before = m_messages->Count(WM_JOB_DONE);
    const QStringList boxes = Restore(folder);
    QVERIFY(!boxes.isEmpty());
    QVERIFY2(boxes.back().startsWith("Restore Chip: Restoring \"" + folder +
                                     "\" to the ATmega328P through stk500v1 will write:\n- "
                                     "flash: flash.hex, "),
             qPrintable(boxes.join("\n\n")));
    QVERIFY2(boxes.back().contains("\n- lock bits: 11001111 (0xCF)\n"), qPrintable(boxes.back()));
    QCOMPARE(boxes.size(), 1); // no risky fuse, no bootloader: the one question
    QTRY_VERIFY_WITH_TIMEOUT(m_messages->Count(WM_JOB_DONE) == before + 1, kJobTimeoutMs * 4);
    QCoreApplication::processEvents();
    QCOMPARE(m_window->Jobs().LastExitStatus(), std::optional<int>(0));
    QCOMPARE(m_window->Jobs().LastFinished()->operation, JobRecord::Operation::Restore);
    for (const QString& verified :
         {QString("%1 bytes of flash verified").arg(backedUp.size()),
          QString("1024 bytes of eeprom verified"), QString("1 byte of hfuse verified"),
          QString("1 byte of lock verified")}) {
        QVERIFY2(Screen().contains(verified), qPrintable(verified + "\n" + Screen()));
    }
    QCOMPARE(m_running->Text(PAGE_PROGRAMMING, IDC_STATUS_LABEL),
             " Chip restored from \"" + folder + "\"");

    // The chip's flash and EEPROM, read back, are the backup's byte for byte.
    m_running->SetText(PAGE_PROGRAMMING, IDC_BITS_EDIT, m_dir->filePath("back.hex"));
    RunJob(PAGE_PROGRAMMING, IDC_FLASH_READ);
    QCOMPARE(ReadIntelHex(m_dir->filePath("back.hex")), backedUp);
    m_running->SetText(PAGE_PROGRAMMING, IDC_EEPROM_FILE, m_dir->filePath("back.eep"));
    RunJob(PAGE_PROGRAMMING, IDC_EEPROM_READ);
    QCOMPARE(ReadIntelHex(m_dir->filePath("back.eep")), eeprom);
    // The lock bits, written last, survived the flash write's erase.
    RunJob(PAGE_LOCKBITS, IDC_BUTTON_1004);
    QCOMPARE(m_running->Text(PAGE_LOCKBITS, IDC_BITS_EDIT), QString("11001111"));
}

void EndToEndTest::aBackupWithOneByteChangedIsRefused()
{
    StartDevice({});
    const QString folder = m_dir->filePath("backup");
    BackUp(folder); // through arduino: flash and EEPROM
    QByteArray hex = Read(folder + "/flash.hex");
    const qsizetype digit = hex.indexOf('\n', 1000) + 10; // a data digit of a record
    hex[digit] = hex[digit] == '0' ? '1' : '0';
    QVERIFY(Write(folder + "/flash.hex", hex));

    const QByteArray script = Read(m_dir->filePath("tmp.sh"));
    const std::uint32_t backup = m_window->Jobs().LastFinished()->number;
    const int before = m_messages->Count(WM_JOB_DONE);
    const QStringList boxes = Restore(folder);
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes[0].startsWith("Error: Cannot restore from \"" + folder +
                                 "\": flash.hex: the SHA-256 is "),
             qPrintable(boxes[0]));
    // Nothing ran: no new job, the script as the backup left it.
    QCOMPARE(m_window->Jobs().Current(), nullptr);
    QCOMPARE(m_window->Jobs().LastFinished()->number, backup);
    QCOMPARE(Read(m_dir->filePath("tmp.sh")), script);
    QTest::qWait(200);
    QCOMPARE(m_messages->Count(WM_JOB_DONE), before);
}

QTEST_MAIN(EndToEndTest)
#include "test_end_to_end.moc"
