#include "app/main_dlg.h"
#include "app/tab_child_dlg.h"
#include "app/tab_dlg_ctrl.h"
#include "catalogue/fuse_header_lookup.h"
#include "catalogue_fixture.h"
#include "modal_box_catcher.h"
#include "platform/combo_list.h"
#include "platform/command_window.h"
#include "platform/dialog_item.h"
#include "platform/posted_message.h"
#include "resources/resource_ids.h"
#include "running_window.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>
#include <string_view>

// The Fuse Bits page with the names of avr-libc's headers: the bit-text box
// names the chosen byte's bits, and a write that could shut the chip out of
// serial programming asks first.
class FuseBitsPageTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void namesFollowRadioAndPart();
    void namesFollowTheTextAsTypedAndAsRead();
    void riskyWriteAsksFirst_data();
    void riskyWriteAsksFirst();
    void questionAndWriteConcernThePartTakenAtTheClick();

private:
    void SelectPart(const char* description);
    void CheckRadio(int radio);
    QLineEdit* BitsBox() const;
    QString Help() const { return BitsBox()->toolTip(); }
    // The number of avrdude runs so far.
    int Runs() const;
    // The avrdude command line of the job script.
    QString CommandLine() const;

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QTemporaryDir> m_bin;
    std::unique_ptr<RunningWindow> m_running;
    CMainDlg* m_window = nullptr;
    QByteArray m_savedPath;
};

void FuseBitsPageTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_bin = std::make_unique<QTemporaryDir>();
    QVERIFY(WriteFile(m_dir->filePath("avrdude.conf"), kFixtureCatalogue));
    // A stub avrdude that counts the runs of jobs (the version probe, "-?",
    // is none).
    // A read writes the bytes in $STUB_BYTES (printf escapes) into its file.
    QVERIFY(WriteFile(m_bin->filePath("avrdude"),
                      "#!/bin/sh\ncase \"$*\" in *-U*) echo run >> '" +
                          m_dir->filePath("runs").toLocal8Bit() +
                          "';; esac\n"
                          "for a in \"$@\"; do case \"$a\" in *:r:*:r) f=${a#*:r:}; f=${f%:r};"
                          " printf \"$STUB_BYTES\" > \"$f\";; esac; done\n"));
    QFile::setPermissions(m_bin->filePath("avrdude"), QFile::ReadOwner | QFile::ExeOwner);
    m_savedPath = qgetenv("PATH");
    qputenv("PATH", m_bin->path().toLocal8Bit() + ":" + m_savedPath);

    m_running = std::make_unique<RunningWindow>(m_dir->path(), std::vector<std::string>{});
    QVERIFY(m_running->Start());
    m_window = m_running->Window();
    QVERIFY2(QFile::exists(QString::fromStdString(std::string(kAvrLibcIncludeDir) + "avr/io.h")),
             "avr-libc missing (scripts/install-deps)");
    qobject_cast<ComboList*>(m_window->TabCtrl()->GetPageItem(PAGE_SETUP, IDC_MAIN_LIST))
        ->SelectString(-1, "beta");
    SelectPart("ATtiny85");
}

void FuseBitsPageTest::cleanup()
{
    m_window = nullptr;
    m_running.reset();
    qputenv("PATH", m_savedPath);
    m_bin.reset();
    m_dir.reset();
}

void FuseBitsPageTest::SelectPart(const char* description)
{
    qobject_cast<ComboList*>(m_window->TabCtrl()->GetPageItem(PAGE_PROGRAMMING, IDC_MAIN_LIST))
        ->SelectString(-1, description);
}

void FuseBitsPageTest::CheckRadio(int radio)
{
    // Enabled for the part within a refresh; then picked through the window,
    // as a user picks it.
    QTRY_VERIFY(GetDlgItem(m_window->TabCtrl()->GetPage(PAGE_FUSEBITS), radio)->isEnabled());
    m_running->Click(PAGE_FUSEBITS, radio);
    QCOMPARE(IsDlgButtonChecked(m_window->TabCtrl()->GetPage(PAGE_FUSEBITS), radio), BST_CHECKED);
}

QLineEdit* FuseBitsPageTest::BitsBox() const
{
    return qobject_cast<QLineEdit*>(m_window->TabCtrl()->GetPageItem(PAGE_FUSEBITS, IDC_BITS_EDIT));
}

int FuseBitsPageTest::Runs() const
{
    QFile runs(m_dir->filePath("runs"));
    return runs.open(QIODevice::ReadOnly) ? runs.readAll().count('\n') : 0;
}

QString FuseBitsPageTest::CommandLine() const
{
    QFile script(m_dir->filePath("tmp.sh"));
    if (!script.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QList<QByteArray> lines = script.readAll().split('\n');
    return lines.size() > 5 ? QString::fromUtf8(lines[5]) : QString();
}

void FuseBitsPageTest::namesFollowRadioAndPart()
{
    QVERIFY(Help().isEmpty()); // no radio chosen yet
    CheckRadio(IDC_RADIO_HFUSE);
    QTRY_VERIFY(Help().startsWith("High Fuse Byte (0 = programmed)\n7 RSTDISBL: unknown\n"));
    QVERIFY(Help().endsWith("\n0 BODLEVEL0: unknown\nFactory default: 11011111"));
    // A screen reader hears the same names.
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(BitsBox());
    QVERIFY(box->text(QAccessible::Description).endsWith(Help()));

    CheckRadio(IDC_RADIO_LFUSE);
    QTRY_VERIFY(Help().startsWith("Low Fuse Byte (0 = programmed)\n7 CKDIV8: unknown\n"));

    SelectPart("ATmega8"); // has a low fuse byte of its own
    QTRY_VERIFY(Help().startsWith("Low Fuse Byte (0 = programmed)\n7 BODLEVEL: unknown\n"));
    QVERIFY(Help().endsWith("Factory default: 11100001"));

    // A part that avr-libc does not know, and whose radios the refresh turns
    // off: nothing is named, and the screen reader's description goes too.
    SelectPart("Negative");
    QTRY_VERIFY(Help().isEmpty());
    QVERIFY(!box->text(QAccessible::Description).contains("Fuse Byte"));

    // Without avr-libc nothing is named at all.
    SelectPart("ATtiny85");
    m_window->SetFuseHeaderFolder(m_dir->path().toStdString() + "/");
    CheckRadio(IDC_RADIO_HFUSE);
    QTest::qWait(500);
    QVERIFY(Help().isEmpty());
}

void FuseBitsPageTest::namesFollowTheTextAsTypedAndAsRead()
{
    CheckRadio(IDC_RADIO_HFUSE);
    QTRY_VERIFY(Help().contains("7 RSTDISBL: unknown"));

    // Typed through the window: each key press names the states at once.
    m_running->Click(PAGE_FUSEBITS, IDC_BITS_EDIT);
    for (const char key : std::string_view("01011111")) {
        QTest::keyClick(m_window->windowHandle(), key);
    }
    QCOMPARE(BitsBox()->text(), QString("01011111"));
    QVERIFY(
        Help().contains("\n7 RSTDISBL: programmed\n6 DWEN: unprogrammed\n5 SPIEN: programmed\n"));
    QTest::keyClick(m_window->windowHandle(), Qt::Key_Backspace);
    QVERIFY(Help().contains("\n7 RSTDISBL: unknown\n"));

    // Read back from the device: the states of the bits read.
    qputenv("STUB_BYTES", "\\337");
    m_running->Click(PAGE_FUSEBITS, IDC_BUTTON_1004);
    QTRY_COMPARE_WITH_TIMEOUT(BitsBox()->text(), QString("11011111"), 10000);
    qunsetenv("STUB_BYTES");
    QVERIFY(
        Help().contains("\n7 RSTDISBL: unprogrammed\n6 DWEN: unprogrammed\n5 SPIEN: programmed\n"));
}

void FuseBitsPageTest::riskyWriteAsksFirst_data()
{
    QTest::addColumn<QString>("part");
    QTest::addColumn<int>("radio");
    QTest::addColumn<QString>("bits");
    QTest::addColumn<bool>("withAvrLibc");
    QTest::addColumn<int>("answer");        // QMessageBox::Yes or No
    QTest::addColumn<QStringList>("named"); // in the question; empty: no question
    QTest::addColumn<QString>("written");   // the job's -U, when it runs

    const QStringList none;
    const int yes = QMessageBox::Yes;
    const int no = QMessageBox::No;
    QTest::newRow("reset disabled, no") << "ATtiny85" << IDC_RADIO_HFUSE << "01011111" << true << no
                                        << QStringList{"program RSTDISBL"} << "";
    QTest::newRow("reset disabled, yes")
        << "ATtiny85" << IDC_RADIO_HFUSE << "01011111" << true << yes
        << QStringList{"program RSTDISBL"} << "-U hfuse:w:'0x5F':m";
    QTest::newRow("debugWIRE on, serial programming off, no")
        << "ATtiny85" << IDC_RADIO_HFUSE << "10111111" << true << no
        << QStringList{"program DWEN", "unprogram SPIEN"} << "";
    QTest::newRow("another part's layout") << "ATmega8" << IDC_RADIO_HFUSE << "01011001" << true
                                           << no << QStringList{"program RSTDISBL"} << "";
    QTest::newRow("the factory default asks nothing")
        << "ATtiny85" << IDC_RADIO_HFUSE << "11011111" << true << no << none
        << "-U hfuse:w:'0xDF':m";
    QTest::newRow("a harmless byte asks nothing") << "ATtiny85" << IDC_RADIO_LFUSE << "00000000"
                                                  << true << no << none << "-U lfuse:w:'0x00':m";
    QTest::newRow("without avr-libc nothing is asked")
        << "ATtiny85" << IDC_RADIO_HFUSE << "01011111" << false << no << none
        << "-U hfuse:w:'0x5F':m";
}

void FuseBitsPageTest::riskyWriteAsksFirst()
{
    QFETCH(QString, part);
    QFETCH(int, radio);
    QFETCH(QString, bits);
    QFETCH(bool, withAvrLibc);
    QFETCH(int, answer);
    QFETCH(QStringList, named);
    QFETCH(QString, written);
    if (!withAvrLibc) {
        m_window->SetFuseHeaderFolder(m_dir->path().toStdString() + "/");
    }
    SelectPart(part.toLatin1().constData());
    CheckRadio(radio);
    m_running->SetText(PAGE_FUSEBITS, IDC_BITS_EDIT, bits);

    ModalBoxCatcher boxes(static_cast<QMessageBox::StandardButton>(answer));
    m_running->Click(PAGE_FUSEBITS, IDC_BUTTON_1003);
    QTRY_VERIFY(!named.isEmpty() ? !boxes.Boxes().empty()
                                 : QFile::exists(m_dir->filePath("tmp.sh")));

    if (named.isEmpty()) {
        QVERIFY(boxes.Boxes().empty());
    } else {
        QCOMPARE(boxes.Boxes().size(), std::size_t(1));
        const ModalBoxCatcher::Box& box = boxes.Boxes()[0];
        QCOMPARE(box.caption, QString("Risky Fuse Write"));
        QCOMPARE(box.icon, QMessageBox::Warning);
        QCOMPARE(box.buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(box.defaultButton, QMessageBox::No);
        // Modal to the main window alone: the command window stays usable.
        QCOMPARE(box.modality, Qt::WindowModal);
        QCOMPARE(box.owner, static_cast<QWidget*>(m_window));
        for (const QString& bit : named) {
            QVERIFY2(box.text.contains("\n- " + bit), qPrintable(box.text));
        }
        QVERIFY(box.text.contains("After this, the chip can no longer be programmed over ISP "
                                  "without a high-voltage programmer."));
    }

    if (!written.isEmpty()) {
        QVERIFY2(CommandLine().endsWith(written), qPrintable(CommandLine()));
        QTRY_COMPARE_WITH_TIMEOUT(m_running->Text(PAGE_FUSEBITS, IDC_INFO_LABEL),
                                  QString(" Results in command window"), 10000);
        QCOMPARE(Runs(), 1);
    } else {
        QTest::qWait(300);
        QVERIFY(!QFile::exists(m_dir->filePath("tmp.sh")));
        QVERIFY(CommandWindow::Find(QStringLiteral("Korvel Command Window")) == nullptr);
        QCOMPARE(m_running->Text(PAGE_FUSEBITS, IDC_INFO_LABEL), QString(" Ready..."));
        QCOMPARE(Runs(), 0);
    }
}

void FuseBitsPageTest::questionAndWriteConcernThePartTakenAtTheClick()
{
    CheckRadio(IDC_RADIO_HFUSE);
    m_running->SetText(PAGE_FUSEBITS, IDC_BITS_EDIT, "01011111"); // RSTDISBL programmed
    auto* parts =
        qobject_cast<ComboList*>(m_window->TabCtrl()->GetPageItem(PAGE_PROGRAMMING, IDC_MAIN_LIST));
    // While the question is open, the part list changes (as a Detect Part
    // finishing then does); Yes then writes to the part asked about.
    QString asked;
    QTimer answer;
    connect(&answer, &QTimer::timeout, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !asked.isEmpty()) {
            return;
        }
        asked = box->text();
        parts->SelectString(-1, "ATmega8");
        box->button(QMessageBox::Yes)->click();
    });
    answer.start(5);
    m_running->Click(PAGE_FUSEBITS, IDC_BUTTON_1003);
    QTRY_VERIFY(!asked.isEmpty());
    QVERIFY2(asked.startsWith("Writing 0x5F to the High Fuse Byte of the ATtiny85 would:"),
             qPrintable(asked));
    QCOMPARE(parts->currentText(), QString("ATmega8"));
    QTRY_VERIFY(QFile::exists(m_dir->filePath("tmp.sh")));
    QVERIFY2(CommandLine().startsWith("avrdude -p ATtiny85 -c beta "), qPrintable(CommandLine()));
    QVERIFY2(CommandLine().endsWith("-U hfuse:w:'0x5F':m"), qPrintable(CommandLine()));
}

QTEST_MAIN(FuseBitsPageTest)
#include "test_fuse_bits_page.moc"
