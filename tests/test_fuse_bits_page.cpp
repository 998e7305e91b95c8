/*
 * Drives the real main window through clicks and key presses, with a shell script standing in for
 * avrdude. Each test starts with a fresh folder, script and window from init, picks a part and a
 * fuse radio, enters bits and presses Program or Read. Results are read from the bit box's tool
 * tip, the message boxes caught, the info label and two files: the job script tmp.sh shows that a
 * job was started, and "runs" holds a line for each job the stub ran.
 */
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
#include "stub_avrdude.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>
#include <string_view>

namespace {

// Parts beside the fixture's: one that avr-libc knows with its clock bits,
// one with two calibration bytes, and one whose fuses nothing describes.
constexpr const char* kMoreParts = R"(
part
  id    = "m328p";
  desc  = "ATmega328P";
  memory "lock"
    size = 1;
  ;
  memory "lfuse"
    size = 1;
  ;
  memory "hfuse"
    size = 1;
  ;
  memory "efuse"
    size = 1;
  ;
;

part
  id    = "twin";
  desc  = "Twin";
  memory "lock"
    size = 1;
  ;
  memory "calibration"
    size = 2;
  ;
;

part
  id    = "mystery";
  desc  = "Mystery";
  memory "hfuse"
    size = 1;
  ;
;
)";

constexpr const char* kBootloaderNote = "Read through a bootloader: not the chip's values";

} // namespace

// The Fuse Bits page with the names of avr-libc's headers: the bit-text box
// names the chosen byte's bits, and a write that could shut the chip out of
// serial programming asks first.
class FuseBitsPageTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init before, and cleanup after, each test function and each data row. State
    // that the window gathers, such as the last value read or a permission given, therefore cannot
    // leak from one test into another.
    void init();
    void cleanup();
    void namesFollowRadioAndPart();
    void namesFollowTheTextAsTypedAndAsRead();
    // The _data slot fills a table, and Qt Test then runs the slot of the same name without the
    // suffix once per row.
    void riskyWriteAsksFirst_data();
    void riskyWriteAsksFirst();
    void malformedBitTextRunsNothing_data();
    void malformedBitTextRunsNothing();
    void radiosKeepTheirOwnTexts();
    void aReadLandsUnderTheRadioRead();
    void clockChangeAsksFromTheLastReadOrTheDefault();
    void unknownPartAsksOncePerRun();
    void bootloaderWritesAskAndReadsSaySo();
    void questionAndWriteConcernThePartTakenAtTheClick();

private:
    // The helpers stay out of the slots section, since Qt Test would take a private slot without
    // arguments for a test. Those that use QVERIFY, QCOMPARE or their QTRY forms must return void,
    // because these macros leave the function with a plain return. Such a return ends the helper
    // only, not the test that called it.
    void SelectPart(const char* description);
    void SelectProgrammer(const char* id);
    // Clicks a page's Program button and waits for its question, an error
    // box or its job; the boxes that came.
    void Program(int page, const QString& bits, QMessageBox::StandardButton answer,
                 std::vector<ModalBoxCatcher::Box>& boxes);
    // A fuse or lock read whose stub answers with `bytes` (printf escapes).
    void Read(int page, const QByteArray& bytes);
    void CheckRadio(int radio);
    QLineEdit* BitsBox() const;
    // Reads the tool tip anew at each call, so QTRY_VERIFY can poll it until the page has
    // refreshed.
    QString Help() const { return BitsBox()->toolTip(); }
    // The number of avrdude runs so far.
    int Runs() const;
    // The avrdude command line of the job script.
    QString CommandLine() const;

    // Declared first and so destroyed last: the stub's log and the job script lie in this folder.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<StubAvrdude> m_stub;
    std::unique_ptr<RunningWindow> m_running;
    // Borrowed from m_running, and valid only as long as that lives.
    CMainDlg* m_window = nullptr;
};

void FuseBitsPageTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(WriteFile(m_dir->filePath("avrdude.conf"),
                      QByteArray(kFixtureCatalogue) + kMoreParts + kBootloaderProgrammer));
    // A stub avrdude that counts the runs of jobs (the version probe, "-?",
    // is none). A read writes $STUB_BYTES into its result file, once the file
    // "go" is there when $STUB_WAIT is set.
    const QByteArray dir = m_dir->path().toLocal8Bit();
    // The script logs any call that has -U among its arguments. For a read such as
    // hfuse:r:/tmp/x:r it strips everything up to the first ":r:" and the final ":r", leaving
    // /tmp/x, and writes STUB_BYTES there through printf, which turns \337 into one byte. The
    // folder is put between single quotes, so its path must not contain one.
    m_stub = std::make_unique<StubAvrdude>(
        "#!/bin/sh\ncase \"$*\" in *-U*) echo run >> '" + dir +
        "/runs';; esac\n"
        "for a in \"$@\"; do case \"$a\" in *:r:*:r) f=${a#*:r:}; f=${f%:r};"
        " while [ -n \"$STUB_WAIT\" ] && [ ! -e '" +
        dir +
        "/go' ]; do sleep 0.05; done;"
        " printf \"$STUB_BYTES\" > \"$f\";; esac; done\n");
    QVERIFY(m_stub->Installed());

    m_running = std::make_unique<RunningWindow>(m_dir->path(), std::vector<std::string>{});
    QVERIFY(m_running->Start());
    m_window = m_running->Window();
    // The expected names and questions come from avr-libc, so here its absence is a failure and
    // not a skip.
    QVERIFY2(QFile::exists(QString::fromStdString(std::string(kAvrLibcIncludeDir) + "avr/io.h")),
             "avr-libc missing (scripts/install-deps)");
    // The programmer list and the part list share the control id IDC_MAIN_LIST; the page tells
    // them apart. Programmers are on the setup page, parts on the programming page.
    qobject_cast<ComboList*>(m_window->TabCtrl()->GetPageItem(PAGE_SETUP, IDC_MAIN_LIST))
        ->SelectString(-1, "beta");
    SelectPart("ATtiny85");
}

void FuseBitsPageTest::cleanup()
{
    // The borrowed pointer goes first, then the window, then the stub and at the end the folder,
    // so nothing is removed while the window that uses it still exists.
    m_window = nullptr;
    m_running.reset();
    m_stub.reset();
    // A test that fails halfway returns before its own qunsetenv, so both variables are cleared
    // here as well; otherwise the next test's stub would inherit them.
    qunsetenv("STUB_BYTES");
    qunsetenv("STUB_WAIT");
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
    // The stub creates this file at its first job, so a file that cannot be opened counts as no
    // runs. Each run appends one line, which makes the newlines the count.
    QFile runs(m_dir->filePath("runs"));
    return runs.open(QIODevice::ReadOnly) ? runs.readAll().count('\n') : 0;
}

QString FuseBitsPageTest::CommandLine() const
{
    // tmp.sh must exist by now; the tests first wait for it, or for the end of the job that wrote
    // it.
    return CommandLineOf(m_dir->filePath("tmp.sh"));
}

void FuseBitsPageTest::namesFollowRadioAndPart()
{
    QVERIFY(Help().isEmpty()); // no radio chosen yet
    CheckRadio(IDC_RADIO_HFUSE);
    QTRY_VERIFY(Help().startsWith("High Fuse Byte (0 = programmed)\n7 RSTDISBL: unknown\n"));
    QVERIFY(Help().endsWith("\n0 BODLEVEL0: unknown\nFactory default: 11011111"));
    // A screen reader hears the same names.
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(BitsBox());
    // Compared by its end, because the description may hold other text before the bit names.
    QVERIFY(box->text(QAccessible::Description).endsWith(Help()));

    CheckRadio(IDC_RADIO_LFUSE);
    QTRY_VERIFY(Help().startsWith("Low Fuse Byte (0 = programmed)\n7 CKDIV8: unknown\n"));

    // The low fuse radio is not clicked again: the change of part alone has to renew the names.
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
    // A fixed wait, because the help is expected to stay empty: QTRY_VERIFY would succeed at once,
    // before a late refresh could fill it.
    QTest::qWait(500);
    QVERIFY(Help().isEmpty());
}

void FuseBitsPageTest::namesFollowTheTextAsTypedAndAsRead()
{
    CheckRadio(IDC_RADIO_HFUSE);
    QTRY_VERIFY(Help().contains("7 RSTDISBL: unknown"));

    // Typed through the window: each key press names the states at once.
    m_running->Click(PAGE_FUSEBITS, IDC_BITS_EDIT);
    // A string_view leaves out the literal's terminating zero, which a loop over the plain array
    // would send as a ninth key.
    for (const char key : std::string_view("01011111")) {
        QTest::keyClick(m_window->windowHandle(), key);
    }
    QCOMPARE(BitsBox()->text(), QString("01011111"));
    // No QTRY here: the help must already match when the key press has been handled.
    QVERIFY(
        Help().contains("\n7 RSTDISBL: programmed\n6 DWEN: unprogrammed\n5 SPIEN: programmed\n"));
    // Leaves the seven digits 0101111, which are no whole byte, so the states fall back to
    // unknown.
    QTest::keyClick(m_window->windowHandle(), Qt::Key_Backspace);
    QVERIFY(Help().contains("\n7 RSTDISBL: unknown\n"));

    // Read back from the device: the states of the bits read.
    qputenv("STUB_BYTES", "\\337");
    m_running->Click(PAGE_FUSEBITS, IDC_BUTTON_1004);
    // Octal 337 is 0xDF, or 11011111, in which only bit 5 is 0: SPIEN is programmed and the rest
    // are not. The longer timeout allows for starting the job as a process of its own.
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
    QTest::addColumn<int>("answer");        // QMessageBox::Yes or No
    QTest::addColumn<QStringList>("named"); // in the question; empty: no question
    // Empty when no job may start. Together with "named" this gives three outcomes: asked and
    // refused, asked and written, or written without a question.
    QTest::addColumn<QString>("written");   // the job's -U, when it runs

    const QStringList none;
    const int yes = QMessageBox::Yes;
    const int no = QMessageBox::No;
    QTest::newRow("reset disabled, no") << "ATtiny85" << IDC_RADIO_HFUSE << "01011111" << no
                                        << QStringList{"program RSTDISBL"} << "";
    QTest::newRow("reset disabled, yes")
        << "ATtiny85" << IDC_RADIO_HFUSE << "01011111" << yes << QStringList{"program RSTDISBL"}
        << "-U hfuse:w:'0x5F':m";
    // 10111111 has bit 6 at 0 and bit 5 at 1, so one question has to name two dangers that point
    // in opposite directions.
    QTest::newRow("debugWIRE on, serial programming off, no")
        << "ATtiny85" << IDC_RADIO_HFUSE << "10111111" << no
        << QStringList{"program DWEN", "unprogram SPIEN"} << "";
    QTest::newRow("another part's layout") << "ATmega8" << IDC_RADIO_HFUSE << "01011001" << no
                                           << QStringList{"program RSTDISBL"} << "";
    // The answer "no" cannot play a part in this row or the next: without a question the write
    // goes ahead.
    QTest::newRow("the factory default asks nothing")
        << "ATtiny85" << IDC_RADIO_HFUSE << "11011111" << no << none << "-U hfuse:w:'0xDF':m";
    QTest::newRow("a harmless byte asks nothing")
        << "ATtiny85" << IDC_RADIO_LFUSE << "01100010" << no << none << "-U lfuse:w:'0x62':m";
}

void FuseBitsPageTest::riskyWriteAsksFirst()
{
    QFETCH(QString, part);
    QFETCH(int, radio);
    QFETCH(QString, bits);
    QFETCH(int, answer);
    QFETCH(QStringList, named);
    QFETCH(QString, written);
    SelectPart(part.toLatin1().constData());
    CheckRadio(radio);
    m_running->SetText(PAGE_FUSEBITS, IDC_BITS_EDIT, bits);

    // Has to exist before the click, since the question is modal and waits for an answer; the
    // catcher records each box and gives the row's answer.
    ModalBoxCatcher boxes(static_cast<QMessageBox::StandardButton>(answer));
    m_running->Click(PAGE_FUSEBITS, IDC_BUTTON_1003);
    // Waits for the outcome the row expects: a box when bits are named, else the job script. A
    // missing question or job then shows up as a timeout.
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
        // With No as the default button, a hasty Enter writes nothing.
        QCOMPARE(box.defaultButton, QMessageBox::No);
        // Modal to the main window alone: the command window stays usable.
        QCOMPARE(box.modality, Qt::WindowModal);
        QCOMPARE(box.owner, static_cast<QWidget*>(m_window));
        for (const QString& bit : named) {
            // The leading newline and dash tie the match to an entry of the list, so "program
            // DWEN" is not found inside "unprogram DWEN".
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
        // Gives a job started by mistake time to show itself. The script, the command window, the
        // label and the run count must then all look as if nothing had been clicked.
        QTest::qWait(300);
        QVERIFY(!QFile::exists(m_dir->filePath("tmp.sh")));
        QVERIFY(CommandWindow::Find(QStringLiteral("Korvel Command Window")) == nullptr);
        QCOMPARE(m_running->Text(PAGE_FUSEBITS, IDC_INFO_LABEL), QString(" Ready..."));
        QCOMPARE(Runs(), 0);
    }
}

void FuseBitsPageTest::SelectProgrammer(const char* id)
{
    qobject_cast<ComboList*>(m_window->TabCtrl()->GetPageItem(PAGE_SETUP, IDC_MAIN_LIST))
        ->SelectString(-1, id);
}

// Hands the boxes back through a parameter because the QTRY macros inside need a void function.
// The vector is overwritten at each call, so a test can reuse one across several writes.
void FuseBitsPageTest::Program(int page, const QString& bits, QMessageBox::StandardButton answer,
                               std::vector<ModalBoxCatcher::Box>& boxes)
{
    // A script left by an earlier call would end the wait below at once, and would make callers
    // that test for the file believe that a refused write had run.
    QFile::remove(m_dir->filePath("tmp.sh"));
    m_running->SetText(page, IDC_BITS_EDIT, bits);
    ModalBoxCatcher catcher(answer);
    m_running->Click(page, IDC_BUTTON_1003);
    // The click's handler has ended once a box was answered or a job began.
    QTRY_VERIFY(!catcher.Boxes().empty() || QFile::exists(m_dir->filePath("tmp.sh")));
    // Copied out because the catcher ends with this function.
    boxes = catcher.Boxes();
    // A job that began has ended before the next click, which would else
    // ask whether to stop it.
    QTRY_VERIFY_WITH_TIMEOUT(m_window->Jobs().Current() == nullptr, 10000);
}

void FuseBitsPageTest::Read(int page, const QByteArray& bytes)
{
    qputenv("STUB_BYTES", bytes);
    m_running->Click(page, IDC_BUTTON_1004);
    // The variable must stay set until the job has run, as the stub takes its bytes from the
    // environment it inherits.
    QTRY_COMPARE_WITH_TIMEOUT(m_running->Text(page, IDC_INFO_LABEL), QString(" Read Complete"),
                              10000);
    qunsetenv("STUB_BYTES");
}

void FuseBitsPageTest::malformedBitTextRunsNothing_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("bits");
    // An outcome that starts with "-U" marks a row that must run without any box; any other text
    // must appear in the single error box.
    QTest::addColumn<QString>("outcome"); // the job's -U, or a piece of the error's text

    const int lock = PAGE_LOCKBITS;
    const int fuse = PAGE_FUSEBITS;
    const int calibration = PAGE_CALIBRATION;
    const QString oneByte = "must be one byte: eight binary digits (0 or 1), most significant "
                            "bit first, for example 11011001.";
    QTest::newRow("lock, hexadecimal") << lock << "ATmega328P"
                                       << "0xFF" << oneByte;
    // The blanks around the digits are dropped, and 11001111 is written as 0xCF.
    QTest::newRow("lock, good") << lock << "ATmega328P"
                                << " 11001111 "
                                << "-U lock:w:'0xCF':m";
    QTest::newRow("fuse, letter O") << fuse << "ATtiny85"
                                    << "11O11111" << oneByte;
    QTest::newRow("fuse, two groups of four") << fuse << "ATtiny85"
                                              << "1111 1111" << oneByte;
    QTest::newRow("fuse, nine digits") << fuse << "ATtiny85"
                                       << "111111111" << oneByte;
    QTest::newRow("fuse, empty") << fuse << "ATtiny85"
                                 << "" << oneByte;
    // The part "Twin" above declares two calibration bytes, so a single well-formed byte is still
    // refused.
    QTest::newRow("calibration, one of two bytes") << calibration << "Twin"
                                                   << "01111011"
                                                   << "must be 2 bytes, one blank between them";
    // Each group becomes a value of its own, in the order typed: 01111011 is 0x7B and 10000000 is
    // 0x80.
    QTest::newRow("calibration, both bytes") << calibration << "Twin"
                                             << "01111011 10000000"
                                             << "-U calibration:w:'0x7B,0x80':m";
    QTest::newRow("calibration, size not known, empty") << calibration << "ATtiny85"
                                                        << ""
                                                        << "must be one or more bytes";
}

void FuseBitsPageTest::malformedBitTextRunsNothing()
{
    QFETCH(int, page);
    QFETCH(QString, part);
    QFETCH(QString, bits);
    QFETCH(QString, outcome);
    SelectPart(part.toLatin1().constData());
    // Only the fuse page needs a radio, which says which fuse byte is meant; the lock and
    // calibration pages are used without one.
    if (page == PAGE_FUSEBITS) {
        CheckRadio(IDC_RADIO_HFUSE);
    }
    std::vector<ModalBoxCatcher::Box> boxes;
    Program(page, bits, QMessageBox::No, boxes);
    if (outcome.startsWith("-U")) {
        QVERIFY(boxes.empty());
        QVERIFY2(CommandLine().endsWith(outcome), qPrintable(CommandLine()));
        return;
    }
    // Exactly one box, captioned "Error": malformed text is refused outright, and no question
    // about risk comes on top.
    QCOMPARE(boxes.size(), std::size_t(1));
    QCOMPARE(boxes[0].caption, QString("Error"));
    QCOMPARE(boxes[0].icon, QMessageBox::Critical);
    QVERIFY2(boxes[0].text.contains(outcome), qPrintable(boxes[0].text));
    QTest::qWait(300);
    QVERIFY(!QFile::exists(m_dir->filePath("tmp.sh")));
    QCOMPARE(m_running->Text(page, IDC_INFO_LABEL), QString(" Ready..."));
    QCOMPARE(m_running->Text(page, IDC_BITS_EDIT), bits); // nothing lost
    QCOMPARE(Runs(), 0);
}

void FuseBitsPageTest::radiosKeepTheirOwnTexts()
{
    // The click puts the keyboard focus into the box, as the keys are sent to the window and not
    // to the box. The keys add to what the box holds, so the comparisons below also show that it
    // was empty before.
    const auto type = [this](std::string_view keys) {
        m_running->Click(PAGE_FUSEBITS, IDC_BITS_EDIT);
        for (const char key : keys) {
            QTest::keyClick(m_window->windowHandle(), key);
        }
    };
    CheckRadio(IDC_RADIO_HFUSE);
    type("11011111");
    CheckRadio(IDC_RADIO_LFUSE);
    QCOMPARE(BitsBox()->text(), QString()); // nothing of its own yet
    type("01100010");
    CheckRadio(IDC_RADIO_HFUSE);
    QCOMPARE(BitsBox()->text(), QString("11011111"));
    CheckRadio(IDC_RADIO_LFUSE);
    QCOMPARE(BitsBox()->text(), QString("01100010"));

    // An outcome gives way to " Ready...", a pending job's text stays.
    m_running->SetText(PAGE_FUSEBITS, IDC_INFO_LABEL, " Read Complete");
    CheckRadio(IDC_RADIO_HFUSE);
    QCOMPARE(m_running->Text(PAGE_FUSEBITS, IDC_INFO_LABEL), QString(" Ready..."));
    // The label is set by hand, so the effect of changing radios is tested without a running job.
    // Each pass goes to the low fuse and back to the high one, so both clicks are real changes and
    // the next pass starts from the same radio.
    for (const char* pending : {" Trying to read fusebits...", " Trying to write fusebits..."}) {
        m_running->SetText(PAGE_FUSEBITS, IDC_INFO_LABEL, pending);
        CheckRadio(IDC_RADIO_LFUSE);
        CheckRadio(IDC_RADIO_HFUSE);
        QCOMPARE(m_running->Text(PAGE_FUSEBITS, IDC_INFO_LABEL), QString(pending));
    }
}

void FuseBitsPageTest::aReadLandsUnderTheRadioRead()
{
    qputenv("STUB_BYTES", "\\337");
    // Any non-empty value makes the stub wait for the file "go", which holds the read open while
    // the radio is changed.
    qputenv("STUB_WAIT", "1");
    CheckRadio(IDC_RADIO_HFUSE);
    m_running->Click(PAGE_FUSEBITS, IDC_BUTTON_1004);
    QCOMPARE(m_running->Text(PAGE_FUSEBITS, IDC_INFO_LABEL),
             QString(" Trying to read fusebits..."));
    // The user turns to the low fuse while the high fuse is read.
    CheckRadio(IDC_RADIO_LFUSE);
    // Creating the file releases the stub, which then writes its byte and lets the job end.
    QVERIFY(WriteFile(m_dir->filePath("go"), ""));
    QTRY_COMPARE_WITH_TIMEOUT(m_running->Text(PAGE_FUSEBITS, IDC_INFO_LABEL),
                              QString(" Read Complete"), 10000);
    qunsetenv("STUB_WAIT");
    qunsetenv("STUB_BYTES");
    QCOMPARE(BitsBox()->text(), QString());
    // So "Program" cannot write the high fuse's byte into the low fuse.
    std::vector<ModalBoxCatcher::Box> boxes;
    // The low fuse's text is empty, so the write must end in the error box for malformed bits.
    Program(PAGE_FUSEBITS, BitsBox()->text(), QMessageBox::No, boxes);
    QCOMPARE(boxes.size(), std::size_t(1));
    QCOMPARE(boxes[0].caption, QString("Error"));
    CheckRadio(IDC_RADIO_HFUSE);
    // The byte read was kept for the high fuse, and shows once its radio is chosen again.
    QCOMPARE(BitsBox()->text(), QString("11011111"));
}

void FuseBitsPageTest::clockChangeAsksFromTheLastReadOrTheDefault()
{
    SelectPart("ATmega328P");
    CheckRadio(IDC_RADIO_LFUSE);
    std::vector<ModalBoxCatcher::Box> boxes;
    // Nothing read yet: counted from the factory default, 01100010.
    Program(PAGE_FUSEBITS, "11100010", QMessageBox::No, boxes);
    // From 01100010 to 11100010 only bit 7 changes, from 0 to 1, so the question names CKDIV8
    // alone.
    QCOMPARE(boxes.size(), std::size_t(1));
    QCOMPARE(boxes[0].caption, QString("Risky Fuse Write"));
    QCOMPARE(boxes[0].defaultButton, QMessageBox::No);
    QVERIFY2(boxes[0].text.startsWith("Writing 0xE2 to the Low Fuse Byte of the ATmega328P "
                                      "would:\n- change CKDIV8 (Divide clock by 8) from "
                                      "programmed (0) to unprogrammed (1)\n\n"),
             qPrintable(boxes[0].text));
    QVERIFY(boxes[0].text.contains("from the part's factory default (01100010)"));
    QVERIFY(!QFile::exists(m_dir->filePath("tmp.sh")));

    // Read from the chip: the value read is the one to differ from.
    Read(PAGE_FUSEBITS, "\\342");
    // Octal 342 is 0xE2, or 11100010, the very value whose write was refused above.
    QCOMPARE(BitsBox()->text(), QString("11100010"));
    Program(PAGE_FUSEBITS, "11100010", QMessageBox::No, boxes);
    // The same bits as before ask nothing now: they still differ from the factory default, but no
    // longer from the value read.
    QVERIFY(boxes.empty());
    QVERIFY(CommandLine().endsWith("-U lfuse:w:'0xE2':m"));
    Program(PAGE_FUSEBITS, "11100000", QMessageBox::Yes, boxes);
    QCOMPARE(boxes.size(), std::size_t(1));
    // Against 11100010 the new 11100000 clears bit 1 alone, so CKSEL1 is the only clock bit named.
    QVERIFY2(boxes[0].text.contains("\n- change CKSEL1 (Select Clock Source) from unprogrammed "
                                    "(1) to programmed (0)\n"),
             qPrintable(boxes[0].text));
    QVERIFY(boxes[0].text.contains("from the value last read from the chip (11100010)"));
    QVERIFY(CommandLine().endsWith("-U lfuse:w:'0xE0':m"));
}

void FuseBitsPageTest::unknownPartAsksOncePerRun()
{
    SelectPart("Mystery");
    CheckRadio(IDC_RADIO_HFUSE);
    std::vector<ModalBoxCatcher::Box> boxes;
    // No comes first, to show that a refusal is not remembered: the same write asks again, and
    // only Yes lets it through.
    for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
        Program(PAGE_FUSEBITS, "11111111", answer, boxes);
        QCOMPARE(boxes.size(), std::size_t(1));
        QCOMPARE(boxes[0].caption, QString("Risky Fuse Write"));
        QCOMPARE(boxes[0].defaultButton, QMessageBox::No);
        QVERIFY2(boxes[0].text.contains("Korvel knows nothing of the Mystery's fuse bits, so "
                                        "this write cannot be checked"),
                 qPrintable(boxes[0].text));
        // Program removes the old script first, so the file exists exactly when this answer
        // allowed the write.
        QCOMPARE(QFile::exists(m_dir->filePath("tmp.sh")), answer == QMessageBox::Yes);
    }
    // Allowed once, asked no more in this run.
    Program(PAGE_FUSEBITS, "11111110", QMessageBox::No, boxes);
    QVERIFY(boxes.empty());
    QVERIFY(CommandLine().endsWith("-U hfuse:w:'0xFE':m"));

    // Without avr-libc, a part that it alone describes is unknown too.
    m_window->SetFuseHeaderFolder(m_dir->path().toStdString() + "/");
    SelectPart("ATtiny85");
    Program(PAGE_FUSEBITS, "01011111", QMessageBox::No, boxes);
    // The permission given for the Mystery does not extend to another part, which gets a question
    // of its own.
    QCOMPARE(boxes.size(), std::size_t(1));
    QVERIFY(boxes[0].text.contains("Korvel knows nothing of the ATtiny85's fuse bits"));
}

void FuseBitsPageTest::bootloaderWritesAskAndReadsSaySo()
{
    SelectProgrammer("boot");
    CheckRadio(IDC_RADIO_HFUSE);
    std::vector<ModalBoxCatcher::Box> boxes;
    // One question for every reason.
    Program(PAGE_FUSEBITS, "01011111", QMessageBox::No, boxes);
    // The bits 01011111 are risky in themselves and the programmer is unsuited as well; both
    // reasons must share one box, so that one answer settles them.
    QCOMPARE(boxes.size(), std::size_t(1));
    QCOMPARE(boxes[0].caption, QString("Risky Fuse Write"));
    QVERIFY(boxes[0].text.contains("\n- program RSTDISBL"));
    QVERIFY2(boxes[0].text.contains("The programmer \"boot\" talks to a bootloader, which cannot "
                                    "change fuse bits"),
             qPrintable(boxes[0].text));
    QVERIFY(!QFile::exists(m_dir->filePath("tmp.sh")));

    SelectPart("ATmega328P");
    // Lock bits get the bootloader question too, under a caption of their own. As before, No must
    // leave no script and Yes must let the write run.
    for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
        Program(PAGE_LOCKBITS, "11001111", answer, boxes);
        QCOMPARE(boxes.size(), std::size_t(1));
        QCOMPARE(boxes[0].caption, QString("Risky Lock Write"));
        QCOMPARE(boxes[0].icon, QMessageBox::Warning);
        QCOMPARE(boxes[0].defaultButton, QMessageBox::No);
        QVERIFY2(boxes[0].text.startsWith("Writing 0xCF to the lock bits of the ATmega328P.\n\n"
                                          "The programmer \"boot\" talks to a bootloader, which "
                                          "cannot change lock bits"),
                 qPrintable(boxes[0].text));
        QCOMPARE(QFile::exists(m_dir->filePath("tmp.sh")), answer == QMessageBox::Yes);
    }

    // What a bootloader reads is marked, for the eye and the screen reader,
    // as long as the box holds it.
    Read(PAGE_FUSEBITS, "\\000");
    // The escape \000 makes printf write a real zero byte, which reads back as eight zeros.
    QCOMPARE(BitsBox()->text(), QString("00000000"));
    QTRY_VERIFY(Help().startsWith(QString(kBootloaderNote) + "\nHigh Fuse Byte"));
    QAccessibleInterface* fuseBox = QAccessible::queryAccessibleInterface(BitsBox());
    QVERIFY(fuseBox->text(QAccessible::Description).contains(kBootloaderNote));
    // Changing one digit is enough to drop the note, since the text is then no longer what was
    // read.
    m_running->SetText(PAGE_FUSEBITS, IDC_BITS_EDIT, "00000001");
    QVERIFY(!Help().contains(kBootloaderNote));

    auto* lockBox =
        qobject_cast<QLineEdit*>(m_window->TabCtrl()->GetPageItem(PAGE_LOCKBITS, IDC_BITS_EDIT));
    Read(PAGE_LOCKBITS, "\\000");
    QTRY_VERIFY(lockBox->toolTip().startsWith(QString(kBootloaderNote) + "\n"));
    QVERIFY(QAccessible::queryAccessibleInterface(lockBox)
                ->text(QAccessible::Description)
                .contains(kBootloaderNote));
    // Read through a programmer that reaches the chip: the chip's own values.
    SelectProgrammer("beta");
    // Octal 317 is 0xCF. The box still carries the note from the read before, so this shows that a
    // read through another programmer takes it away.
    Read(PAGE_LOCKBITS, "\\317");
    QTRY_VERIFY(!lockBox->toolTip().contains(kBootloaderNote));
    QVERIFY(!QAccessible::queryAccessibleInterface(lockBox)
                 ->text(QAccessible::Description)
                 .contains(kBootloaderNote));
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
    // A timer answers the box instead of ModalBoxCatcher, because the part has to change between
    // the question's appearing and the answer. It also fires while the box is open, as that keeps
    // the event loop running.
    QTimer answer;
    connect(&answer, &QTimer::timeout, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // The timer fires every 5 ms, so ticks before the box appears and after it was answered
        // must do nothing; a filled "asked" marks the second case.
        if (box == nullptr || !asked.isEmpty()) {
            return;
        }
        // The text is taken before the click, which closes the box, and the part is changed before
        // it too, so that the write goes on with the list already showing ATmega8.
        asked = box->text();
        parts->SelectString(-1, "ATmega8");
        box->button(QMessageBox::Yes)->click();
    });
    answer.start(5);
    m_running->Click(PAGE_FUSEBITS, IDC_BUTTON_1003);
    QTRY_VERIFY(!asked.isEmpty());
    QVERIFY2(asked.startsWith("Writing 0x5F to the High Fuse Byte of the ATtiny85 would:"),
             qPrintable(asked));
    // Shows that the list really changed; without this the command line below could name the
    // ATtiny85 simply because nothing had moved.
    QCOMPARE(parts->currentText(), QString("ATmega8"));
    QTRY_VERIFY(QFile::exists(m_dir->filePath("tmp.sh")));
    QVERIFY2(CommandLine().startsWith("avrdude -p ATtiny85 -c beta "), qPrintable(CommandLine()));
    QVERIFY2(CommandLine().endsWith("-U hfuse:w:'0x5F':m"), qPrintable(CommandLine()));
}

// QTEST_MAIN supplies main with a QApplication and runs the slots. As the Q_OBJECT class is
// defined in a .cpp file, the code that moc generates for it has to be included after the class.
QTEST_MAIN(FuseBitsPageTest)
#include "test_fuse_bits_page.moc"
