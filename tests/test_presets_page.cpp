// The Setup page's presets in a whole main window: choosing one fills the
// controls it names and runs nothing; "Save..." and "Delete" ask first where
// something would be lost and keep the list and the file in step.

#include "app/main_dlg.h"
#include "app/preset_name_dlg.h"
#include "app/tab_child_dlg.h"
#include "app/tab_dlg_ctrl.h"
#include "catalogue_fixture.h"
#include "modal_box_catcher.h"
#include "platform/combo_list.h"
#include "platform/command_window.h"
#include "platform/dialog_item.h"
#include "resources/resource_ids.h"
#include "settings/built_in_presets.h"
#include "settings/preset_file.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// The built-in presets' parts and programmers, and one more of each.
const char* kBoardCatalogue = R"(# avrdude.conf for the preset tests
programmer
  id    = "arduino";
  desc  = "Arduino for bootloader using STK500 v1 protocol";
  type  = "arduino";
  prog_modes = PM_SPM;
;
programmer
  id    = "wiring";
  desc  = "Wiring for bootloader using STK500 v2 protocol";
  type  = "wiring";
  prog_modes = PM_SPM;
;
programmer
  id    = "usbasp";
  desc  = "USBasp ISP and TPI programmer";
  type  = "usbasp";
  prog_modes = PM_TPI | PM_ISP;
;
programmer
  id    = "usbtiny";
  desc  = "USBtiny simple USB programmer";
  type  = "usbtiny";
  prog_modes = PM_ISP;
;
programmer
  id    = "stk500v1";
  desc  = "Atmel STK500 version 1.x firmware";
  type  = "stk500";
  prog_modes = PM_ISP;
;
part
  id    = "m328p";
  desc  = "ATmega328P";
  memory "flash"
    size = 32768;
  ;
;
part
  id    = "m2560";
  desc  = "ATmega2560";
  memory "flash"
    size = 262144;
  ;
;
part
  id    = "t85";
  desc  = "ATtiny85";
  memory "flash"
    size = 8192;
  ;
;
)";

// What the controls that a preset fills show.
struct Shown
{
    QString part;
    QString programmer;
    QString port;
    QString baudRate;
    QString bitClock;
    QString extraOptions;
    QString fileFormat;
    bool verify = false;
    QString flashFile;
    QString eepromFile;

    // Lets one QCOMPARE check all ten controls at once, so a preset that touches a control it does
    // not name is caught.
    bool operator==(const Shown&) const = default;
};

// QCOMPARE finds this overload by the argument's type and prints its text when a comparison fails.
// It frees the text with delete[], which is why qstrdup() makes the copy.
char* toString(const Shown& shown)
{
    return qstrdup(QStringList{shown.part, shown.programmer, shown.port, shown.baudRate,
                               shown.bitClock, shown.extraOptions, shown.fileFormat,
                               shown.verify ? "verify" : "no verify", shown.flashFile,
                               shown.eepromFile}
                       .join(" | ")
                       .toUtf8()
                       .constData());
}

// The controls as each test finds them before it chooses a preset.
const Shown kBefore{"ATtiny85", "stk500v1",   "/dev/ttyS9", "1200",    "9",
                    "-v",       "Raw Binary", true,         "old.hex", "old.eep"};

// `before` with every field that `preset` names put in.
Shown Filled(Shown shown, const Preset& preset)
{
    // An unset value leaves the field alone, while an empty text that is set clears it. From
    // kBefore, PortAndClock() turns the bit clock "9" into "10" and leaves the baud rate at
    // "1200".
    const auto put = [](QString& field, const std::optional<std::string>& value) {
        if (value) {
            field = QString::fromStdString(*value);
        }
    };
    put(shown.part, preset.part);
    put(shown.programmer, preset.programmer);
    put(shown.port, preset.port);
    put(shown.baudRate, preset.baudRate);
    put(shown.bitClock, preset.bitClock);
    put(shown.extraOptions, preset.extraOptions);
    put(shown.fileFormat, preset.fileFormat);
    // False is a value of its own: PortAndClock() switches a ticked check box off, NameOnly()
    // leaves it ticked.
    shown.verify = preset.verify.value_or(shown.verify);
    put(shown.flashFile, preset.flashFile);
    put(shown.eepromFile, preset.eepromFile);
    return shown;
}

// Sets every field that a control shows, also to an empty text or to false. That is what a save of
// the controls is expected to write, so tests compare the file with the result.
Preset Named(std::string name, const Shown& shown)
{
    Preset preset;
    preset.name = std::move(name);
    preset.part = shown.part.toStdString();
    preset.programmer = shown.programmer.toStdString();
    preset.port = shown.port.toStdString();
    preset.baudRate = shown.baudRate.toStdString();
    preset.bitClock = shown.bitClock.toStdString();
    preset.extraOptions = shown.extraOptions.toStdString();
    preset.fileFormat = shown.fileFormat.toStdString();
    preset.verify = shown.verify;
    preset.flashFile = shown.flashFile.toStdString();
    preset.eepromFile = shown.eepromFile.toStdString();
    return preset;
}

// The user's presets of most tests: one naming every field, one naming only
// some, one of empty texts, one naming nothing but itself.
const Shown kBench{"ATmega2560", "wiring",    "/dev/ttyACM0", "115200",       "1.5",
                   "-x 'a b'",   "Intel Hex", false,          "/tmp/a b.hex", "main.eep"};

Preset Bench()
{
    return Named("Bench", kBench);
}

// The quotes and the equals sign in the name have to survive the file's own syntax.
Preset PortAndClock()
{
    Preset preset;
    preset.name = "Port and clock = \"x\"";
    preset.port = "usb";
    preset.bitClock = "10";
    preset.verify = false;
    return preset;
}

// All texts are set and empty, so choosing it clears the controls, unlike NameOnly(), whose unset
// fields change nothing.
Preset Blank()
{
    return Named("Blank", Shown{});
}

Preset NameOnly()
{
    Preset preset;
    preset.name = "Name only";
    return preset;
}

// Runs `act` on the first "Save Preset" dialog that opens, then ends it with
// `key` sent to its window (Return, Escape).
class NameDialogHandler : public QObject
{
public:
    // Has to exist before the save is started: the dialog runs its own event loop inside that
    // call, and the timer, firing there, is what reaches it.
    NameDialogHandler(std::function<void(PresetNameDlg&)> act, Qt::Key key)
        : m_act(std::move(act)), m_key(key)
    {
        connect(&m_poll, &QTimer::timeout, this, [this] {
            // The cast gives null when no modal window is open or when it is another kind, such as
            // a message box; the timer then tries again.
            auto* dialog = qobject_cast<PresetNameDlg*>(QApplication::activeModalWidget());
            if (dialog == nullptr || m_seen) {
                return;
            }
            // Set before the dialog is touched, because the timer keeps running and may fire again
            // while the action or the key press handles events. It also keeps this handler away
            // from any later dialog.
            m_seen = true;
            // Taken now, before the action changes the name, and kept as members because the
            // dialog may be gone once the key has ended it.
            startName = dialog->Name();
            okAtStart = dialog->OkButton()->isEnabled();
            owner = dialog->parentWidget();
            modality = dialog->windowModality();
            // Tests pass an empty function to accept the proposed name as it stands; calling that
            // would throw.
            if (m_act) {
                m_act(*dialog);
            }
            // Sent to the window, not to a widget, so that the key takes the way of a real one
            // through the focus.
            QTest::keyClick(dialog->windowHandle(), m_key);
        });
        m_poll.start(5);
    }

    bool Seen() const { return m_seen; }
    QString startName;
    bool okAtStart = false;
    QWidget* owner = nullptr;
    Qt::WindowModality modality = Qt::NonModal;

private:
    std::function<void(PresetNameDlg&)> m_act;
    Qt::Key m_key;
    QTimer m_poll;
    bool m_seen = false;
};

// Names the preset `name` and presses Return.
std::function<void(PresetNameDlg&)> TypeName(const QString& name)
{
    // Holds its own copy of the name, since it runs only after this function has returned.
    return [name](PresetNameDlg& dialog) { dialog.NameField()->setText(name); };
}

QStringList ListNames(const std::vector<Preset>& presets)
{
    QStringList names;
    for (const Preset& preset : presets) {
        names << QString::fromStdString(preset.name);
    }
    return names;
}

} // namespace

// Makes Preset usable as a column of test data. The macro specialises a Qt template and so has to
// stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Preset)

class PresetsPageTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init() and cleanup() around each test function, and around each row of one with
    // a _data() partner, so no window or file is carried over.
    void init();
    void cleanup();
    void choosingFillsExactlyTheNamedControls_data();
    void choosingFillsExactlyTheNamedControls();
    void everyWayOfChoosingFills();
    void whatThisCatalogueLacksIsNamedInOneBox();
    void aPresetChosenBeforeTheWindowShowsSpeaksWhenItShows();
    void saveKeepsEveryControlAsShown();
    void theNameDialogWantsMoreThanBlanks();
    void anExistingNameAsksBeforeItIsReplaced_data();
    void anExistingNameAsksBeforeItIsReplaced();
    void aBuiltInSavedUnderItsNameIsTheUsersUntilDeleted();
    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void aFailedWriteKeepsTheListAndTheFile();
    void aBrokenFileIsToldOnceWhenTheWindowShows();

private:
    void WriteUserPresets(const std::vector<Preset>& presets);
    std::vector<Preset> UserPresets() const;
    QByteArray PresetFileBytes() const;
    void Open(const char* catalogue = kBoardCatalogue);
    void SetShown(const Shown& shown);
    Shown ShownNow() const;
    ComboList* List(int page, int id) const;
    ComboList* PresetList() const { return List(PAGE_SETUP, IDC_PRESET_LIST); }
    QPushButton* Button(int id) const;
    QStringList PresetNames() const;
    void ChooseInList(const QString& name);
    void VerifyNothingRan() const;

    // Holds avrdude.conf and is handed to the window as its folder; VerifyNothingRan() looks here
    // for a script.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QTemporaryDir> m_config;
    // Null, as opposed to empty, when the variable was not set.
    QByteArray m_savedConfigHome;
    std::unique_ptr<ModalBoxCatcher> m_boxes;
    std::unique_ptr<CMainDlg> m_window;
};

void PresetsPageTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_config = std::make_unique<QTemporaryDir>();
    m_savedConfigHome = qgetenv("XDG_CONFIG_HOME");
    // Set before a test makes its window, so that the window's presets come from the temporary
    // folder and not from the user's own.
    qputenv("XDG_CONFIG_HOME", m_config->path().toLocal8Bit());
    m_boxes = std::make_unique<ModalBoxCatcher>(QMessageBox::Yes);
}

void PresetsPageTest::cleanup()
{
    // The window goes while its folders and the changed environment are still in place; the
    // folders are removed last.
    m_window.reset();
    m_boxes.reset();
    CommandWindow::DestroyAll();
    if (m_savedConfigHome.isNull()) {
        qunsetenv("XDG_CONFIG_HOME");
    } else {
        qputenv("XDG_CONFIG_HOME", m_savedConfigHome);
    }
    m_config.reset();
    m_dir.reset();
}

// Called before Open(), so that the window starts with these presets. A failed QVERIFY in a helper
// records the failure and leaves only the helper; the test itself goes on.
void PresetsPageTest::WriteUserPresets(const std::vector<Preset>& presets)
{
    QVERIFY(QDir(m_config->path()).mkpath("korvel"));
    QVERIFY(WriteFile(m_config->filePath("korvel/presets.ini"),
                      QByteArray::fromStdString(FormatPresetFile(presets))));
}

QByteArray PresetsPageTest::PresetFileBytes() const
{
    QFile file(m_config->filePath("korvel/presets.ini"));
    // The placeholder keeps a file that is not there apart from one that is empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

std::vector<Preset> PresetsPageTest::UserPresets() const
{
    const PresetFileReading reading = ReadPresetFile(PresetFileBytes().toStdString());
    if (!reading.error.empty()) {
        // A file that cannot be read comes back as one preset named after the error, so the
        // comparison fails instead of passing for an empty list.
        Preset broken;
        broken.name = "<broken: " + reading.error + ">";
        return {broken};
    }
    return reading.presets;
}

void PresetsPageTest::Open(const char* catalogue)
{
    // The catalogue has to be in the folder before the window is created, as its parts and
    // programmers fill the lists.
    QVERIFY(WriteFile(m_dir->filePath("avrdude.conf"), catalogue));
    m_window = std::make_unique<CMainDlg>(nullptr, m_dir->path().toStdString() + "/");
    m_window->SetSystemCatalogueFiles({});
    m_window->Create();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_window->TabCtrl()->TabBar()->setCurrentIndex(PAGE_SETUP);
}

// An id means something only together with its page: IDC_MAIN_LIST is the part on the Programming
// page and the programmer on the Setup page, and IDC_SECOND_LIST is the file format or the port.
ComboList* PresetsPageTest::List(int page, int id) const
{
    return qobject_cast<ComboList*>(m_window->TabCtrl()->GetPageItem(page, id));
}

QPushButton* PresetsPageTest::Button(int id) const
{
    return qobject_cast<QPushButton*>(m_window->TabCtrl()->GetPageItem(PAGE_SETUP, id));
}

QStringList PresetsPageTest::PresetNames() const
{
    QStringList names;
    for (int i = 0; i < PresetList()->count(); ++i) {
        names << PresetList()->itemText(i);
    }
    return names;
}

void PresetsPageTest::SetShown(const Shown& shown)
{
    const auto choose = [](ComboList* list, const QString& text) {
        // An empty text clears the choice. findText() also gives -1 for an entry the list lacks,
        // which the comparison below turns into a failure.
        list->setCurrentIndex(text.isEmpty() ? -1 : list->findText(text));
        QCOMPARE(list->currentText(), text);
    };
    choose(List(PAGE_PROGRAMMING, IDC_MAIN_LIST), shown.part);
    choose(List(PAGE_SETUP, IDC_MAIN_LIST), shown.programmer);
    choose(List(PAGE_PROGRAMMING, IDC_SECOND_LIST), shown.fileFormat);
    // The port and the baud rate are free text, so they are typed and need not be in their lists.
    List(PAGE_SETUP, IDC_SECOND_LIST)->setEditText(shown.port);
    List(PAGE_SETUP, IDC_BAUD_RATE)->setEditText(shown.baudRate);
    const auto edit = [this](int page, int id) {
        return qobject_cast<QLineEdit*>(m_window->TabCtrl()->GetPageItem(page, id));
    };
    edit(PAGE_SETUP, IDC_BIT_CLOCK)->setText(shown.bitClock);
    edit(PAGE_SETUP, IDC_EXTRA_OPTIONS)->setText(shown.extraOptions);
    edit(PAGE_PROGRAMMING, IDC_BITS_EDIT)->setText(shown.flashFile);
    edit(PAGE_PROGRAMMING, IDC_EEPROM_FILE)->setText(shown.eepromFile);
    CheckDlgButton(m_window->TabCtrl()->GetPage(PAGE_PROGRAMMING), IDC_VERIFY_CHECK,
                   shown.verify ? BST_CHECKED : BST_UNCHECKED);
}

Shown PresetsPageTest::ShownNow() const
{
    const auto edit = [this](int page, int id) {
        return qobject_cast<QLineEdit*>(m_window->TabCtrl()->GetPageItem(page, id))->text();
    };
    // Filled by position, so the order has to follow the fields of Shown; nine of the ten are
    // texts, and a swap among them would compile.
    return Shown{List(PAGE_PROGRAMMING, IDC_MAIN_LIST)->currentText(),
                 List(PAGE_SETUP, IDC_MAIN_LIST)->currentText(),
                 List(PAGE_SETUP, IDC_SECOND_LIST)->currentText(),
                 List(PAGE_SETUP, IDC_BAUD_RATE)->currentText(),
                 edit(PAGE_SETUP, IDC_BIT_CLOCK),
                 edit(PAGE_SETUP, IDC_EXTRA_OPTIONS),
                 List(PAGE_PROGRAMMING, IDC_SECOND_LIST)->currentText(),
                 IsDlgButtonChecked(m_window->TabCtrl()->GetPage(PAGE_PROGRAMMING),
                                    IDC_VERIFY_CHECK) == BST_CHECKED,
                 edit(PAGE_PROGRAMMING, IDC_BITS_EDIT),
                 edit(PAGE_PROGRAMMING, IDC_EEPROM_FILE)};
}

// Chooses as a screen reader does: the list's choice is set, and the list
// tells of the change.
void PresetsPageTest::ChooseInList(const QString& name)
{
    const int index = PresetList()->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // Stops here for an unknown name, since setting the index to -1 would clear the choice.
    QVERIFY2(index >= 0, qPrintable(name));
    PresetList()->setCurrentIndex(index);
}

// A run would show as a current job, a finished one, a script in the folder or a command window.
// The wait comes first so that a run which was only posted would show too.
void PresetsPageTest::VerifyNothingRan() const
{
    QTest::qWait(50); // anything posted would have arrived
    QCOMPARE(m_window->Jobs().Current(), nullptr);
    QVERIFY(!m_window->Jobs().LastFinished());
    QVERIFY(!QFile::exists(m_dir->filePath("tmp.sh")));
    QCOMPARE(CommandWindow::Find(QStringLiteral("Korvel Command Window")), nullptr);
}

void PresetsPageTest::choosingFillsExactlyTheNamedControls_data()
{
    QTest::addColumn<Preset>("preset");
    for (const Preset& builtIn : BuiltInPresets()) {
        QTest::newRow(builtIn.name.c_str()) << builtIn;
    }
    // The test writes these four presets to the file itself, so a row added here needs its preset
    // there as well, or the list will not have it.
    QTest::newRow("the user's, naming every control") << Bench();
    QTest::newRow("the user's, naming a few") << PortAndClock();
    QTest::newRow("the user's, of empty texts") << Blank();
    QTest::newRow("the user's, naming nothing") << NameOnly();
}

void PresetsPageTest::choosingFillsExactlyTheNamedControls()
{
    QFETCH(Preset, preset);
    WriteUserPresets({Bench(), PortAndClock(), Blank(), NameOnly()});
    Open();
    SetShown(kBefore);
    // Makes sure of the starting point, so that the comparison after the choice shows the preset's
    // effect alone.
    QCOMPARE(ShownNow(), kBefore);

    ChooseInList(QString::fromStdString(preset.name));
    // For "Port and clock" the port becomes "usb", the bit clock "10" and verify goes off, while
    // the other seven controls stay as in kBefore.
    QCOMPARE(ShownNow(), Filled(kBefore, preset));
    QCOMPARE(PresetList()->currentText(), QString::fromStdString(preset.name));
    QCOMPARE(PresetList()->toolTip(), QString::fromStdString(preset.name));
    QCOMPARE(Button(IDC_PRESET_DELETE)->isEnabled(), !preset.builtIn);
    VerifyNothingRan();
    QVERIFY(m_boxes->Boxes().empty());
    // Choosing wrote nothing.
    QCOMPARE(UserPresets(), (std::vector<Preset>{Bench(), PortAndClock(), Blank(), NameOnly()}));
}

void PresetsPageTest::everyWayOfChoosingFills()
{
    // Its values are those of kBefore, which differ from Bench in every control, so each choice
    // below is visible everywhere.
    const Preset other = Named("Other", kBefore);
    WriteUserPresets({Bench(), other});
    Open();
    QCOMPARE(PresetList()->currentIndex(), -1);
    QCOMPARE(PresetList()->accessibleName(), QString("Preset"));
    QVERIFY(!Button(IDC_PRESET_DELETE)->isEnabled());
    QCOMPARE(PresetNames(), (QStringList{"Bench", "Other"} + ListNames(BuiltInPresets())));

    // Keys: the first preset after none.
    m_window->activateWindow();
    PresetList()->setFocus();
    // Focus arrives only when the window system has activated the window, so it is waited for
    // before the key is sent.
    QTRY_VERIFY(PresetList()->hasFocus());
    QTest::keyClick(m_window->windowHandle(), Qt::Key_Down);
    QCOMPARE(PresetList()->currentText(), QString("Bench"));
    QCOMPARE(ShownNow(), kBench);
    QVERIFY(Button(IDC_PRESET_DELETE)->isEnabled());
    // The refresh shows the programmer's description as for any choice.
    auto* description =
        qobject_cast<QLabel*>(m_window->TabCtrl()->GetPageItem(PAGE_SETUP, IDC_INFO_LABEL));
    QTRY_VERIFY2(description->text().contains("Wiring for bootloader"),
                 qPrintable(description->text()));

    // The preset that is chosen already, chosen again in the open list:
    // it fills again what was changed since.
    List(PAGE_SETUP, IDC_BAUD_RATE)->setEditText("300");
    QTest::keyClick(m_window->windowHandle(), Qt::Key_Down, Qt::AltModifier);
    QAbstractItemView* view = PresetList()->view();
    QTRY_VERIFY(view->isVisible());
    QCOMPARE(view->currentIndex().row(), 0);
    // The open list is a window of its own, and the key has to go there. Row 0 is already the
    // current one, so Return picks the same preset without a change of index.
    QTest::keyClick(view->window()->windowHandle(), Qt::Key_Return);
    QTRY_VERIFY(!view->isVisible());
    // The typed "300" has given way to the preset's "115200".
    QCOMPARE(ShownNow(), kBench);

    // By name, as a later start hands it over: exactly that name, and the
    // window comes forward.
    m_window->showMinimized();
    QTRY_VERIFY(m_window->isMinimized());
    QVERIFY(m_window->ChoosePreset("Other"));
    QVERIFY(!m_window->isMinimized());
    QCOMPARE(PresetList()->currentText(), QString("Other"));
    QCOMPARE(ShownNow(), kBefore);
    // The controls now differ from the chosen "Other", so a refused name that filled anything, or
    // fell back on the current choice, would show.
    SetShown(kBench);
    // Wrong case, a trailing blank, an empty text and a name that nothing has: none of them may
    // match loosely.
    for (const char* unknown : {"other", "Other ", "", "Nothing"}) {
        QVERIFY2(!m_window->ChoosePreset(unknown), unknown);
    }
    QCOMPARE(ShownNow(), kBench);
    QCOMPARE(PresetList()->currentText(), QString("Other"));
    VerifyNothingRan();
    QVERIFY(m_boxes->Boxes().empty());
}

void PresetsPageTest::whatThisCatalogueLacksIsNamedInOneBox()
{
    Preset odd = Named("Odd", kBench);
    odd.part = "ATmega9999";
    odd.programmer = "nosuch";
    odd.fileFormat = "Paper Tape";
    WriteUserPresets({odd});
    // The tests' small catalogue has none of the built-ins' boards either.
    Open(kFixtureCatalogue);
    // SetShown() checks each choice, so the part, the programmer and the file format named here
    // must be in the lists.
    SetShown({"ATtiny85", "beta", "", "", "", "", "ELF", true, "", ""});
    const Shown before = ShownNow();

    ChooseInList("Odd");
    // Filled() puts in everything; the three values that cannot be chosen are then put back, since
    // those controls keep what they had.
    Shown expected = Filled(before, odd);
    expected.part = before.part;
    expected.programmer = before.programmer;
    expected.fileFormat = before.fileFormat;
    QCOMPARE(ShownNow(), expected);
    // All three lacks share one box. It is waited for, as it need not be open when the choice
    // returns.
    QTRY_COMPARE(m_boxes->Boxes().size(), std::size_t{1});
    const ModalBoxCatcher::Box& box = m_boxes->Boxes().front();
    QCOMPARE(box.caption, QString("Preset"));
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.owner, m_window.get());
    QCOMPARE(box.text, QString("The preset \"Odd\" names what cannot be chosen here:\n"
                               "- the part \"ATmega9999\", which avrdude.conf does not have\n"
                               "- the programmer \"nosuch\", which avrdude.conf does not have\n"
                               "- the file format \"Paper Tape\", which Korvel does not know\n"
                               "Everything else it names has been filled in."));

    // A built-in board: its part and programmer are missing, its speed is set.
    ChooseInList("Arduino Uno");
    QCOMPARE(List(PAGE_SETUP, IDC_BAUD_RATE)->currentText(), QString("115200"));
    QTRY_COMPARE(m_boxes->Boxes().size(), std::size_t{2});
    QVERIFY(m_boxes->Boxes().back().text.contains("\"ATmega328P\""));
    QVERIFY(m_boxes->Boxes().back().text.contains("\"arduino\""));
    // This preset is missing its part and its programmer, so the line about file formats is left
    // out.
    QVERIFY(!m_boxes->Boxes().back().text.contains("file format"));
    VerifyNothingRan();
}

// "korvel --preset NAME" opens the window with the preset chosen: what the
// catalogue lacks is told once the window is there to stand on.
void PresetsPageTest::aPresetChosenBeforeTheWindowShowsSpeaksWhenItShows()
{
    // Built by hand and not by Open(), which would show the window at once.
    QVERIFY(WriteFile(m_dir->filePath("avrdude.conf"), kFixtureCatalogue));
    m_window = std::make_unique<CMainDlg>(nullptr, m_dir->path().toStdString() + "/");
    m_window->SetSystemCatalogueFiles({});
    m_window->Create();
    // True although the catalogue lacks the board: the result says whether the preset was found,
    // not whether all of it could be filled in.
    QVERIFY(m_window->ChoosePreset("Arduino Mega 2560"));
    QVERIFY(!m_window->isVisible()); // DoModal shows it
    QCOMPARE(List(PAGE_SETUP, IDC_BAUD_RATE)->currentText(), QString("115200"));
    QTest::qWait(100);
    QVERIFY(m_boxes->Boxes().empty());
    m_window->show();
    QTRY_COMPARE(m_boxes->Boxes().size(), std::size_t{1});
    QCOMPARE(m_boxes->Boxes().front().caption, QString("Preset"));
    QVERIFY(m_boxes->Boxes().front().text.contains("\"ATmega2560\""));
    QVERIFY(m_boxes->Boxes().front().text.contains("\"wiring\""));
    QCOMPARE(m_boxes->Boxes().front().owner, m_window.get());
}

void PresetsPageTest::saveKeepsEveryControlAsShown()
{
    // No presets file has been written, so the list starts with the built-in ones alone.
    Open();
    const Shown shown{"ATmega328P", "arduino", "", "57600", "", "-D", "ELF", false, "fw.elf", ""};
    SetShown(shown);
    NameDialogHandler handler(TypeName(" Uno, no verify "), Qt::Key_Return);
    // A click on "Save..." reaches the main window as any page's click does.
    QTest::mouseClick(Button(IDC_PRESET_SAVE), Qt::LeftButton);
    // A click may be handled later, so its results are waited for; the direct calls of
    // OnSavePreset() return after the dialog has ended and need no waiting.
    QTRY_VERIFY(handler.Seen());
    QTRY_COMPARE(PresetList()->currentText(), QString(" Uno, no verify "));
    QCOMPARE(handler.startName, QString()); // nothing was chosen
    QVERIFY(!handler.okAtStart);
    QCOMPARE(handler.owner, m_window.get());
    QCOMPARE(handler.modality, Qt::WindowModal);

    // The empty port, bit clock and EEPROM file are saved as empty texts and not left out, so
    // choosing the preset later clears those controls. The blanks around the name are kept.
    QCOMPARE(UserPresets(), std::vector<Preset>{Named(" Uno, no verify ", shown)});
    QCOMPARE(PresetNames(), QStringList{" Uno, no verify "} + ListNames(BuiltInPresets()));
    QVERIFY(Button(IDC_PRESET_DELETE)->isEnabled());
    QCOMPARE(ShownNow(), shown);
    QVERIFY(m_boxes->Boxes().empty()); // a new name asks nothing

    // Cancel saves nothing.
    NameDialogHandler cancel(TypeName("Never"), Qt::Key_Escape);
    const QByteArray before = PresetFileBytes();
    // The first handler is still alive but has had its dialog, so this one goes to `cancel`.
    m_window->OnSavePreset();
    QVERIFY(cancel.Seen());
    QCOMPARE(cancel.startName, QString(" Uno, no verify ")); // the chosen one's
    QCOMPARE(PresetFileBytes(), before);
    QCOMPARE(PresetList()->currentText(), QString(" Uno, no verify "));
    VerifyNothingRan();
}

void PresetsPageTest::theNameDialogWantsMoreThanBlanks()
{
    PresetNameDlg dialog(nullptr, "Arduino Uno");
    QCOMPARE(dialog.windowTitle(), QString("Save Preset"));
    QCOMPARE(dialog.NameField()->accessibleName(), QString("Name"));
    // The proposed name is selected, so typing replaces it.
    QCOMPARE(dialog.NameField()->selectedText(), QString("Arduino Uno"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(dialog.OkButton()->isEnabled());
    for (const char* blank : {"", " ", " \t "}) {
        dialog.NameField()->setText(blank);
        QVERIFY2(!dialog.OkButton()->isEnabled(), blank);
        QTest::keyClick(dialog.windowHandle(), Qt::Key_Return);
        QVERIFY2(dialog.isVisible(), blank); // Return does nothing yet
    }
    dialog.NameField()->setText(" x ");
    QVERIFY(dialog.OkButton()->isEnabled());
    QTest::keyClick(dialog.windowHandle(), Qt::Key_Return);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.Name(), QString(" x ")); // blanks at the ends are its own

    PresetNameDlg escaped(nullptr, "");
    escaped.show();
    QVERIFY(QTest::qWaitForWindowExposed(&escaped));
    QTest::keyClick(escaped.windowHandle(), Qt::Key_Escape);
    // QDialog starts out with the result Rejected, so it is this check that shows Escape has
    // closed it.
    QVERIFY(!escaped.isVisible());
    QCOMPARE(escaped.result(), int(QDialog::Rejected));
}

void PresetsPageTest::anExistingNameAsksBeforeItIsReplaced_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::newRow("Yes replaces") << QMessageBox::Yes;
    QTest::newRow("No keeps the old") << QMessageBox::No;
}

void PresetsPageTest::anExistingNameAsksBeforeItIsReplaced()
{
    QFETCH(QMessageBox::StandardButton, answer);
    // Takes the place of the catcher from init(), which answers Yes, before any box can open.
    m_boxes = std::make_unique<ModalBoxCatcher>(answer);
    // Bench stands second, so a replacement that put it first would show in the order.
    WriteUserPresets({PortAndClock(), Bench()});
    Open();
    const QByteArray before = PresetFileBytes();
    ChooseInList("Bench");
    // Makes the controls differ from the saved preset, so that Yes and No leave different files.
    List(PAGE_SETUP, IDC_BAUD_RATE)->setEditText("57600");
    NameDialogHandler handler({}, Qt::Key_Return); // the chosen name, as it stands
    m_window->OnSavePreset();
    QVERIFY(handler.Seen());
    QCOMPARE(handler.startName, QString("Bench"));

    QCOMPARE(m_boxes->Boxes().size(), std::size_t{1});
    const ModalBoxCatcher::Box& box = m_boxes->Boxes().front();
    QCOMPARE(box.caption, QString("Replace Preset"));
    QCOMPARE(box.text, QString("A preset named \"Bench\" exists. Replace it?"));
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(box.defaultButton, QMessageBox::No);
    QCOMPARE(box.escapeButton, QMessageBox::No);

    Shown replaced = kBench;
    replaced.baudRate = "57600";
    if (answer == QMessageBox::Yes) {
        QCOMPARE(UserPresets(), (std::vector<Preset>{PortAndClock(), Named("Bench", replaced)}));
    } else {
        QCOMPARE(PresetFileBytes(), before);
    }
    // In its place either way, and still chosen.
    QCOMPARE(PresetNames(),
             (QStringList{"Port and clock = \"x\"", "Bench"} + ListNames(BuiltInPresets())));
    QCOMPARE(PresetList()->currentText(), QString("Bench"));
    // After No the controls keep "57600" as well: refusing the replacement does not fill the old
    // preset in again.
    QCOMPARE(ShownNow(), replaced);
}

void PresetsPageTest::aBuiltInSavedUnderItsNameIsTheUsersUntilDeleted()
{
    Open();
    const QStringList builtIns = ListNames(BuiltInPresets());
    ChooseInList("Arduino Mega 2560");
    QVERIFY(!Button(IDC_PRESET_DELETE)->isEnabled());
    m_window->OnDeletePreset(); // a stray press deletes nothing and asks nothing
    QVERIFY(m_boxes->Boxes().empty());

    List(PAGE_SETUP, IDC_SECOND_LIST)->setEditText("/dev/ttyACM3");
    NameDialogHandler handler({}, Qt::Key_Return);
    m_window->OnSavePreset();
    QVERIFY(handler.Seen());
    QCOMPARE(m_boxes->Boxes().size(), std::size_t{1}); // answered Yes
    QCOMPARE(m_boxes->Boxes().front().text,
             QString("A preset named \"Arduino Mega 2560\" exists. Replace it?"));

    // The user's copy stands in for the built-in of the same name and goes to the front with the
    // user's presets, so the list does not grow.
    QStringList copied = builtIns;
    copied.move(copied.indexOf("Arduino Mega 2560"), 0);
    QCOMPARE(PresetNames(), copied);
    QCOMPARE(PresetList()->currentIndex(), 0);
    QVERIFY(Button(IDC_PRESET_DELETE)->isEnabled());
    const std::vector<Preset> saved = UserPresets();
    QCOMPARE(saved.size(), std::size_t{1});
    QCOMPARE(saved[0].port, std::optional<std::string>("/dev/ttyACM3"));
    QCOMPARE(saved[0].programmer, std::optional<std::string>("wiring"));
    QVERIFY(!saved[0].builtIn);

    m_window->OnDeletePreset();
    QCOMPARE(m_boxes->Boxes().size(), std::size_t{2});
    QCOMPARE(m_boxes->Boxes().back().text, QString("Delete the preset \"Arduino Mega 2560\"?"));
    // With the copy gone, the built-in shows again at its old place.
    QCOMPARE(PresetNames(), builtIns);
    QCOMPARE(PresetList()->currentIndex(), -1);
    QVERIFY(!Button(IDC_PRESET_DELETE)->isEnabled());
    QCOMPARE(UserPresets(), std::vector<Preset>{});
    ChooseInList("Arduino Mega 2560");
    QVERIFY(!Button(IDC_PRESET_DELETE)->isEnabled());
}

void PresetsPageTest::deleteAsksFirst_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::newRow("Yes deletes") << QMessageBox::Yes;
    QTest::newRow("No keeps") << QMessageBox::No;
}

void PresetsPageTest::deleteAsksFirst()
{
    QFETCH(QMessageBox::StandardButton, answer);
    m_boxes = std::make_unique<ModalBoxCatcher>(answer);
    WriteUserPresets({Bench(), PortAndClock()});
    Open();
    const QByteArray before = PresetFileBytes();
    ChooseInList("Bench");
    // The controls now differ from Bench, so the last comparison would show a delete that filled
    // or cleared them.
    SetShown(kBefore);
    QTest::mouseClick(Button(IDC_PRESET_DELETE), Qt::LeftButton);
    QTRY_COMPARE(m_boxes->Boxes().size(), std::size_t{1});
    const ModalBoxCatcher::Box& box = m_boxes->Boxes().front();
    QCOMPARE(box.caption, QString("Delete Preset"));
    QCOMPARE(box.text, QString("Delete the preset \"Bench\"?"));
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.defaultButton, QMessageBox::No);
    QCOMPARE(box.escapeButton, QMessageBox::No);

    if (answer == QMessageBox::Yes) {
        // The file is written only after the answer, so the result is waited for, not read at
        // once.
        QTRY_COMPARE(UserPresets(), std::vector<Preset>{PortAndClock()});
        QCOMPARE(PresetNames(),
                 QStringList{"Port and clock = \"x\""} + ListNames(BuiltInPresets()));
        QCOMPARE(PresetList()->currentIndex(), -1);
        QCOMPARE(PresetList()->toolTip(), QString());
        QVERIFY(!Button(IDC_PRESET_DELETE)->isEnabled());
    } else {
        QCOMPARE(PresetFileBytes(), before);
        QCOMPARE(PresetList()->currentText(), QString("Bench"));
        QVERIFY(Button(IDC_PRESET_DELETE)->isEnabled());
    }
    // Deleting a preset changes no control.
    QCOMPARE(ShownNow(), kBefore);
    VerifyNothingRan();
}

void PresetsPageTest::aFailedWriteKeepsTheListAndTheFile()
{
    WriteUserPresets({Bench()});
    Open();
    ChooseInList("Bench");
    const QStringList names = PresetNames();
    // The presets' folder becomes a plain file: no user, root included, can
    // write the presets there now.
    const QString folder = m_config->filePath("korvel");
    QVERIFY(QDir(folder).removeRecursively());
    QVERIFY(WriteFile(folder, "in the way"));
    // The part after the colon is the system's text for the error, the one that the store returns
    // for a path through a plain file.
    const QString reason = QString("Could not save the presets in \"%1/presets.ini\": Not a "
                                   "directory. The presets are as they were.")
                               .arg(folder);

    NameDialogHandler handler(TypeName("Second"), Qt::Key_Return);
    m_window->OnSavePreset();
    QVERIFY(handler.Seen());
    // "Second" is a new name, so no question comes before the error: one box.
    QCOMPARE(m_boxes->Boxes().size(), std::size_t{1});
    QCOMPARE(m_boxes->Boxes().back().caption, QString("Error"));
    QCOMPARE(m_boxes->Boxes().back().icon, QMessageBox::Critical);
    QCOMPARE(m_boxes->Boxes().back().text, reason);
    QCOMPARE(PresetNames(), names);
    QCOMPARE(PresetList()->currentText(), QString("Bench"));

    m_window->OnDeletePreset(); // asked, answered Yes, and failed
    // One from the save, then the question and the error of the delete.
    QCOMPARE(m_boxes->Boxes().size(), std::size_t{3});
    QCOMPARE(m_boxes->Boxes().back().caption, QString("Error"));
    QCOMPARE(m_boxes->Boxes().back().text, reason);
    QCOMPARE(PresetNames(), names);
    QCOMPARE(PresetList()->currentText(), QString("Bench"));
    QVERIFY(Button(IDC_PRESET_DELETE)->isEnabled());
    // What memory holds is what the file held: the first save after the
    // folder is back writes "Bench" and the new one alone.
    QVERIFY(QFile::remove(folder));
    NameDialogHandler again(TypeName("Second"), Qt::Key_Return);
    m_window->OnSavePreset();
    // The save has to make the folder again. "Bench" is in the file because the failed delete did
    // not take it out of memory.
    QCOMPARE(ListNames(UserPresets()), (QStringList{"Bench", "Second"}));
}

void PresetsPageTest::aBrokenFileIsToldOnceWhenTheWindowShows()
{
    QVERIFY(QDir(m_config->path()).mkpath("korvel"));
    const QString path = m_config->filePath("korvel/presets.ini");
    const QByteArray broken = "[preset]\nname = \"no end\n";
    QVERIFY(WriteFile(path, broken));
    QVERIFY(WriteFile(m_dir->filePath("avrdude.conf"), kBoardCatalogue));
    m_window = std::make_unique<CMainDlg>(nullptr, m_dir->path().toStdString() + "/");
    m_window->SetSystemCatalogueFiles({});
    m_window->Create();
    QTest::qWait(100);
    QVERIFY(m_boxes->Boxes().empty()); // not before the window is on the screen
    m_window->show();
    QTRY_COMPARE(m_boxes->Boxes().size(), std::size_t{1});
    const ModalBoxCatcher::Box& box = m_boxes->Boxes().front();
    QCOMPARE(box.caption, QString("Presets File"));
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.owner, m_window.get());
    // The pattern wants a dot after "presets.ini", so it finds the file set aside and not the
    // presets file.
    const QStringList aside = QDir(m_config->filePath("korvel")).entryList({"presets.ini.*"});
    QCOMPARE(aside.size(), 1);
    // Only the start and the end are fixed; the reason between them is the reader's text and is
    // left open.
    QVERIFY2(box.text.startsWith(QString("Could not read the presets file \"%1\": ").arg(path)),
             qPrintable(box.text));
    QVERIFY2(box.text.endsWith(QString(" It has been kept, as it was, as \"%1\". Korvel goes on "
                                       "with the built-in presets.")
                                   .arg(m_config->filePath("korvel/" + aside[0]))),
             qPrintable(box.text));
    QCOMPARE(PresetNames(), ListNames(BuiltInPresets()));
    QFile kept(m_config->filePath("korvel/" + aside[0]));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), broken);

    // Shown again, or opened again: the message was the file's, once.
    m_window->hide();
    m_window->show();
    // The first window is gone before Open() makes the next, as with a second start. That start
    // finds no presets file, since the broken one was moved, and so has nothing to tell.
    m_window.reset();
    Open();
    QTest::qWait(100);
    QCOMPARE(m_boxes->Boxes().size(), std::size_t{1});
}

// Makes a main() that sets up the QApplication and runs the private slots. The .moc include below
// is needed because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(PresetsPageTest)
#include "test_presets_page.moc"
