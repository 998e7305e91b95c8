/*
 * Checks that the window's settings are loaded when it is created and written back when it closes.
 * A typical test puts a Korvel.ini into a temporary folder that already holds the fixture
 * catalogue, calls Open, reads or changes controls through List, Edit and Verify, then calls Close
 * and compares the file's bytes. The folder, the box catcher and the window are shared members,
 * made afresh for each test. A settings file has to be in place before Open, and the control
 * helpers work only between Open and Close, because they go through the window pointer.
 */
#include "app/main_dlg.h"
#include "app/tab_child_dlg.h"
#include "app/tab_dlg_ctrl.h"
#include "catalogue_fixture.h"
#include "modal_box_catcher.h"
#include "platform/combo_list.h"
#include "platform/dialog_item.h"
#include "resources/resource_ids.h"

#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class SettingsWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void withoutSettingsTheInitialStateStays();
    void closingWritesEveryLine();
    void savedChoicesComeBack();
    void lastFormatComesBackByName();
    void settingsFilesAsFound_data();
    void settingsFilesAsFound();
    void unwritableSettingsLoseNothingElse();
    void installedProgramKeepsItsFilesInTheUsersDataFolder();

private:
    void Open();
    void Close();
    ComboList* List(int page, int id) const;
    QLineEdit* Edit(int page, int id) const;
    int Verify() const;
    QByteArray SettingsFile() const;

    // Members are destroyed in reverse order, so the window goes before the box catcher and the
    // folder, the same order that cleanup follows.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ModalBoxCatcher> m_boxes;
    std::unique_ptr<CMainDlg> m_window;
};

void SettingsWindowTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(WriteFile(m_dir->filePath("avrdude.conf"), kFixtureCatalogue));
    m_boxes = std::make_unique<ModalBoxCatcher>();
}

// Runs even after a check has failed halfway and left the window open. The window goes first,
// while its folder still exists. Resetting a pointer that Close has already emptied does nothing.
void SettingsWindowTest::cleanup()
{
    m_window.reset();
    m_boxes.reset();
    m_dir.reset();
}

void SettingsWindowTest::Open()
{
    // QTemporaryDir::path() has no slash at its end, so one is added to give the folder in the
    // form that FilesDir() also returns.
    m_window = std::make_unique<CMainDlg>(nullptr, m_dir->path().toStdString() + "/");
    // With an empty list no system catalogue is named, so the parts and programmers come from the
    // fixture in the temporary folder and not from the machine that runs the test.
    m_window->SetSystemCatalogueFiles({});
    m_window->Create();
    m_window->show();
}

void SettingsWindowTest::Close()
{
    // Destroying a widget sends it no close event, so close() has to come first for the settings
    // to be saved as they are for a user. Afterwards the pointer is null and List, Edit and Verify
    // must not be called until the next Open.
    m_window->close();
    m_window.reset();
}

ComboList* SettingsWindowTest::List(int page, int id) const
{
    // The cast gives null when the control is not a ComboList, and callers use the result
    // unchecked, so page and id must belong together.
    return qobject_cast<ComboList*>(m_window->TabCtrl()->GetPageItem(page, id));
}

QLineEdit* SettingsWindowTest::Edit(int page, int id) const
{
    return qobject_cast<QLineEdit*>(m_window->TabCtrl()->GetPageItem(page, id));
}

int SettingsWindowTest::Verify() const
{
    return IsDlgButtonChecked(m_window->TabCtrl()->GetPage(PAGE_PROGRAMMING), IDC_VERIFY_CHECK);
}

QByteArray SettingsWindowTest::SettingsFile() const
{
    QFile file(m_dir->filePath("Korvel.ini"));
    // The marker keeps a file that cannot be opened apart from one that is there but empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void SettingsWindowTest::withoutSettingsTheInitialStateStays()
{
    Open();
    // Without a file the box stays checked. That differs from an empty file, which the "empty
    // file" row below expects to leave it unchecked.
    QCOMPARE(Verify(), BST_CHECKED);
    QCOMPARE(List(PAGE_PROGRAMMING, IDC_SECOND_LIST)->currentText(), QString("Intel Hex"));
    // -1 means that nothing is selected, although the catalogue has filled the list.
    QCOMPARE(List(PAGE_PROGRAMMING, IDC_MAIN_LIST)->GetCurSel(), -1);
    QCOMPARE(List(PAGE_SETUP, IDC_MAIN_LIST)->GetCurSel(), -1);
    QCOMPARE(List(PAGE_SETUP, IDC_SECOND_LIST)->currentText(), QString());
    // Empty first, then the usual rates.
    ComboList* bauds = List(PAGE_SETUP, IDC_BAUD_RATE);
    QCOMPARE(bauds->currentText(), QString());
    // The blank entry at index 0 and twelve rates at 1 to 12.
    QCOMPARE(bauds->count(), 13);
    QCOMPARE(bauds->itemText(1), QString("1200"));
    QCOMPARE(bauds->itemText(12), QString("921600"));
    QCOMPARE(Edit(PAGE_SETUP, IDC_BIT_CLOCK)->text(), QString());
    QCOMPARE(Edit(PAGE_SETUP, IDC_EXTRA_OPTIONS)->text(), QString());
}

void SettingsWindowTest::closingWritesEveryLine()
{
    Open();
    List(PAGE_PROGRAMMING, IDC_MAIN_LIST)->SelectString(-1, "ATtiny85");
    List(PAGE_SETUP, IDC_MAIN_LIST)->SelectString(-1, "beta");
    List(PAGE_SETUP, IDC_SECOND_LIST)->setEditText("/dev/ttyUSB0");
    // "Raw" is only the start of the entry. The file below holds "Raw Binary", so SelectString
    // goes by the beginning of the text and saving takes the whole of it.
    List(PAGE_PROGRAMMING, IDC_SECOND_LIST)->SelectString(-1, "Raw");
    CheckDlgButton(m_window->TabCtrl()->GetPage(PAGE_PROGRAMMING), IDC_VERIFY_CHECK, BST_UNCHECKED);
    List(PAGE_SETUP, IDC_BAUD_RATE)->setCurrentText("57600");
    // The value contains a semicolon, the same character that ends each value in the file. It is
    // written as it stands, which gives ExtraOptions = -x 'a;b'; with two semicolons on the line.
    Edit(PAGE_SETUP, IDC_EXTRA_OPTIONS)->setText("-x 'a;b'");
    Close();
    // The bytes are compared as a whole, so the order of the lines, the CR LF ends and the blanks
    // around = all count. BitClock was never touched and is still written, with an empty value.
    QCOMPARE(SettingsFile(), QByteArray("Device = ATtiny85;\r\nProgrammer = beta;\r\n"
                                        "Port = /dev/ttyUSB0;\r\nFileFormat = Raw Binary;\r\n"
                                        "Verify = 0;\r\nBaudRate = 57600;\r\nBitClock = ;\r\n"
                                        "ExtraOptions = -x 'a;b';\r\n"));
}

void SettingsWindowTest::savedChoicesComeBack()
{
    QVERIFY(WriteFile(m_dir->filePath("Korvel.ini"),
                      "Device = ATtiny45;\r\nProgrammer = zeta;\r\nPort = /dev/ttyS2;\r\n"
                      "FileFormat = Motorola S-record;\r\nVerify = 1;\r\n"
                      "BaudRate = 19200;\r\nBitClock = 1.5;\r\nExtraOptions = -x 'a;b' -v;\r\n"));
    Open();
    QCOMPARE(List(PAGE_SETUP, IDC_BAUD_RATE)->currentText(), QString("19200"));
    QCOMPARE(Edit(PAGE_SETUP, IDC_BIT_CLOCK)->text(), QString("1.5"));
    // Reading does not stop at the semicolon inside the quotes: the text up to the last one on the
    // line comes back.
    QCOMPARE(Edit(PAGE_SETUP, IDC_EXTRA_OPTIONS)->text(), QString("-x 'a;b' -v"));
    QCOMPARE(List(PAGE_PROGRAMMING, IDC_MAIN_LIST)->currentText(), QString("ATtiny45"));
    QCOMPARE(List(PAGE_SETUP, IDC_MAIN_LIST)->currentText(), QString("zeta"));
    QCOMPARE(List(PAGE_SETUP, IDC_SECOND_LIST)->currentText(), QString("/dev/ttyS2"));
    QCOMPARE(List(PAGE_PROGRAMMING, IDC_SECOND_LIST)->currentText(), QString("Motorola S-record"));
    QCOMPARE(Verify(), BST_CHECKED);
    // Nothing is changed between loading and closing, so saving has to reproduce the file byte for
    // byte.
    const QByteArray before = SettingsFile();
    Close();
    QCOMPARE(SettingsFile(), before);
}

// "ELF" comes after the first three formats: it is found by its name, and
// closing writes the name back, not a position.
void SettingsWindowTest::lastFormatComesBackByName()
{
    QVERIFY(WriteFile(m_dir->filePath("Korvel.ini"), "FileFormat = ELF;\r\n"));
    Open();
    QCOMPARE(List(PAGE_PROGRAMMING, IDC_SECOND_LIST)->currentText(), QString("ELF"));
    Close();
    // The CR LF in front shows that other lines now precede this one: closing writes the full set
    // even though the file that was read had a single line.
    QVERIFY(SettingsFile().contains("\r\nFileFormat = ELF;\r\n"));
}

void SettingsWindowTest::settingsFilesAsFound_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("port");
    QTest::addColumn<int>("verify");
    // The columns are the file's content, then the part, port and verify state expected after
    // loading. Where a file exists but has no Verify line, 0 is expected.
    QTest::newRow("empty file") << QByteArray() << ""
                                << "" << 0;
    QTest::newRow("verify only") << QByteArray("Verify = 1;\n") << ""
                                 << "" << 1;
    // The key is looked for together with the blank before =, so "Device=" is not found and no
    // part is selected, while the next line is still read.
    QTest::newRow("no blank before =") << QByteArray("Device= ATtiny85;\nVerify = 1;\n") << ""
                                       << "" << 1;
    // Two things at once: letter case is ignored, and attiny8 is only the beginning of the
    // ATtiny85 that gets selected.
    QTest::newRow("other letter case selects")
        << QByteArray("Device = attiny8;\nVerify = 1;\n") << "ATtiny85"
        << "" << 1;
    QTest::newRow("line feeds only")
        << QByteArray("Device = ATmega8;\nPort = /dev/ttyACM0;\nVerify = 0;\n") << "ATmega8"
        << "/dev/ttyACM0" << 0;
    // Without a semicolon the value runs to the line feed and keeps the carriage return. The port
    // takes it as free text, "ATmega8\r" matches no entry and selects nothing, and "1\r" still
    // reads as 1.
    QTest::newRow("no semicolon keeps the carriage return")
        << QByteArray("Device = ATmega8\r\nPort = /dev/ttyACM0\r\nVerify = 1\r\n") << ""
        << "/dev/ttyACM0\r" << 1;
    // The first match in the text wins, even in the middle of a word: "Device = " is found inside
    // XDevice, so ATmega8 is taken and the real Device line is not reached.
    QTest::newRow("key inside a longer word first")
        << QByteArray("XDevice = ATmega8;\r\nDevice = ATtiny85;\r\n") << "ATmega8"
        << "" << 0;
    // The explicit length is needed to carry the bytes behind the zero: 12 for the first line, 1
    // for the zero, 18 for the Device line and 1 for the literal's own terminator make 32. Loading
    // stops at the zero, so no part is selected.
    QTest::newRow("zero byte ends the text")
        << QByteArray("Verify = 1;\n\0Device = ATmega8;\n", 32) << ""
        << "" << 1;
    QTest::newRow("a megabyte of junk") << QByteArray(1 << 20, '=') << ""
                                        << "" << 0;
    // ATtiny4 is not in the catalogue, so the match by beginning falls on ATtiny45.
    QTest::newRow("gone part, longer one selected")
        << QByteArray("Device = ATtiny4;\r\nVerify = 1;\r\n") << "ATtiny45"
        << "" << 1;
}

void SettingsWindowTest::settingsFilesAsFound()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, part);
    QFETCH(QString, port);
    QFETCH(int, verify);
    QVERIFY(WriteFile(m_dir->filePath("Korvel.ini"), content));
    Open();
    // However odd the file is, loading it must not put up a message box.
    QVERIFY(m_boxes->Boxes().empty());
    QCOMPARE(List(PAGE_PROGRAMMING, IDC_MAIN_LIST)->currentText(), part);
    QCOMPARE(List(PAGE_SETUP, IDC_SECOND_LIST)->currentText(), port);
    QCOMPARE(Verify(), verify);
    // Lists keep what the catalogue load gave them.
    QCOMPARE(List(PAGE_PROGRAMMING, IDC_SECOND_LIST)->currentText(), QString("Intel Hex"));
}

void SettingsWindowTest::unwritableSettingsLoseNothingElse()
{
    // A folder in the file's place makes opening it for writing fail even for root, which removing
    // write permission would not.
    QVERIFY(QDir(m_dir->path()).mkdir("Korvel.ini"));
    Open();
    List(PAGE_SETUP, IDC_MAIN_LIST)->SelectString(-1, "beta");
    Close();
    QVERIFY(m_boxes->Boxes().empty());
    QVERIFY(QFileInfo(m_dir->filePath("Korvel.ini")).isDir());
    QVERIFY(QFile::exists(m_dir->filePath("avrdude.conf")));
}

void SettingsWindowTest::installedProgramKeepsItsFilesInTheUsersDataFolder()
{
    // qgetenv gives a null array for an unset variable and an empty one for a variable set to
    // nothing. The end of the test relies on that difference to put back the exact state.
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", m_dir->path().toLocal8Bit());
    const QString kept = m_dir->filePath("korvel");
    QVERIFY(WriteFile(m_dir->filePath("Korvel.ini"), "Device = ATtiny45;\r\n"));
    {
        // This program folder does not exist, and FilesDir answers with the korvel folder under
        // XDG_DATA_HOME instead.
        CMainDlg installed(nullptr, "/usr/lib/korvel-test-nowhere/");
        installed.SetSystemCatalogueFiles({m_dir->filePath("avrdude.conf").toStdString()});
        QCOMPARE(QString::fromStdString(installed.FilesDir()), kept + "/");
        QVERIFY(QFileInfo(kept).isDir()); // made on first use
        installed.Create();
        installed.close();
    }
    QVERIFY(QFile::exists(kept + "/Korvel.ini"));
    // The settings beside the catalogue were not the installed program's.
    QFile written(kept + "/Korvel.ini");
    QVERIFY(written.open(QIODevice::ReadOnly));
    // The empty Device shows that ATtiny45 from the other Korvel.ini was not picked up, although
    // the catalogue was read from that same folder.
    QVERIFY(written.readAll().startsWith("Device = ;"));
    if (saved.isNull()) {
        qunsetenv("XDG_DATA_HOME");
    } else {
        qputenv("XDG_DATA_HOME", saved);
    }
}

QTEST_MAIN(SettingsWindowTest)
#include "test_settings_window.moc"
