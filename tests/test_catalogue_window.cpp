/*
 * Runs the main window on a folder prepared by the test and checks what it loads from avrdude.conf
 * and how its pages follow the selection. A test writes the configuration, opens the window and
 * then reads the lists, which are filled by that time. Labels and fuse radios are updated later by
 * a periodic refresh, so those checks wait for a result. Message boxes are caught and recorded
 * from before the window opens, which lets the tests on missing, oversized and overfull input
 * inspect them afterwards.
 */
#include "app/main_dlg.h"
#include "app/tab_child_dlg.h"
#include "app/tab_dlg_ctrl.h"
#include "catalogue_fixture.h"
#include "modal_box_catcher.h"
#include "platform/combo_list.h"
#include "platform/dialog_item.h"
#include "resources/resource_ids.h"

#include <QLabel>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

namespace {

// The texts in the order shown, so that one comparison covers content and sorting.
QStringList Texts(const ComboList* list)
{
    QStringList texts;
    for (int i = 0; i < list->GetCount(); ++i) {
        texts << list->itemText(i);
    }
    return texts;
}

// Counts the repaints and enabled-state changes of the widgets it watches.
class RepaintCounter : public QObject
{
public:
    // Several widgets can share one counter; their events are added up.
    void Watch(QWidget* widget) { widget->installEventFilter(this); }
    int Repaints() const { return m_repaints; }
    int EnabledChanges() const { return m_enabledChanges; }
    void Reset() { m_repaints = m_enabledChanges = 0; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        m_repaints += event->type() == QEvent::Paint ? 1 : 0;
        m_enabledChanges += event->type() == QEvent::EnabledChange ? 1 : 0;
        // False lets the event go on to the widget, which therefore paints and changes as it would
        // unwatched.
        return false;
    }

private:
    int m_repaints = 0;
    int m_enabledChanges = 0;
};

} // namespace

// Qt Test calls init() and cleanup() around each test function and each data row, so every run has
// its own folders, message catcher and window.
class CatalogueWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void listsAreFilledAndSorted();
    void labelsFollowTheSelection_data();
    void labelsFollowTheSelection();
    void fuseRadiosFollowThePart();
    void unchangedSelectionRepaintsNothing_data();
    void unchangedSelectionRepaintsNothing();
    void unreadableOrOversizedFiles_data();
    void unreadableOrOversizedFiles();
    void fullProgrammerListStopsTheLoad();
    void systemConfigurationWhenNoneBesideTheProgram();

private:
    // Opens a main window on the program folder, with no system fallback
    // unless one is given.
    void Open(const std::vector<std::string>& systemFiles = {});
    ComboList* List(int page, int id) const;
    QString Label(int page) const;
    void Select(int page, int id, const QString& text);

    // The window is declared last and so is destroyed first, ahead of the catcher and the folders
    // it was opened on.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QTemporaryDir> m_devices;
    std::unique_ptr<ModalBoxCatcher> m_boxes;
    std::unique_ptr<CMainDlg> m_window;
};

// Writes no configuration. A test that needs one has to put it into the folder before it calls
// Open().
void CatalogueWindowTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // A device folder with two USB serial devices among other entries.
    m_devices = std::make_unique<QTemporaryDir>();
    // ttyS9 and null are there to be left out: the port list must take up just ttyACM1 and ttyUSB0
    // from this folder.
    for (const char* device : {"ttyUSB0", "ttyACM1", "ttyS9", "null"}) {
        QVERIFY(WriteFile(m_devices->filePath(device), ""));
    }
    m_boxes = std::make_unique<ModalBoxCatcher>();
}

void CatalogueWindowTest::cleanup()
{
    m_window.reset();
    m_boxes.reset();
    m_devices.reset();
    m_dir.reset();
}

// The system files and the device folder are set before Create(), since the lists are expected to
// be complete on return. With the default empty list, a configuration installed on the machine
// can't stand in for the one under test.
void CatalogueWindowTest::Open(const std::vector<std::string>& systemFiles)
{
    m_window = std::make_unique<CMainDlg>(nullptr, m_dir->path().toStdString() + "/");
    m_window->SetSystemCatalogueFiles(systemFiles);
    m_window->SetDeviceFolder(m_devices->path().toStdString());
    m_window->Create();
    m_window->show();
}

ComboList* CatalogueWindowTest::List(int page, int id) const
{
    // The cast gives null if the id belongs to another kind of control on that page, so callers
    // must pass the id of a list.
    return qobject_cast<ComboList*>(m_window->TabCtrl()->GetPageItem(page, id));
}

QString CatalogueWindowTest::Label(int page) const
{
    return qobject_cast<QLabel*>(m_window->TabCtrl()->GetPageItem(page, IDC_INFO_LABEL))->text();
}

// Selects by the visible text. An unknown text gives index -1, which the check turns into a
// failure. The labels and radios don't follow at once; the caller has to wait for the next
// refresh.
void CatalogueWindowTest::Select(int page, int id, const QString& text)
{
    ComboList* list = List(page, id);
    list->SetCurSel(list->findText(text));
    QVERIFY(list->GetCurSel() >= 0);
}

void CatalogueWindowTest::listsAreFilledAndSorted()
{
    QVERIFY(WriteFile(m_dir->filePath("avrdude.conf"), kFixtureCatalogue));
    Open();
    QVERIFY(m_boxes->Boxes().empty());

    ComboList* programmers = List(PAGE_SETUP, IDC_MAIN_LIST);
    QCOMPARE(Texts(programmers), (QStringList{"Alpha", "beta", "zeta"}));
    ComboList* parts = List(PAGE_PROGRAMMING, IDC_MAIN_LIST);
    QCOMPARE(Texts(parts), (QStringList{"ATmega8", "ATtiny45", "ATtiny85", "Negative"}));
    // Each item carries its own record, attached at its sorted place.
    for (int i = 0; i < programmers->GetCount(); ++i) {
        // Item data is an untyped pointer, so the cast must fit the list: ProgrammerEntry on the
        // setup page, PartEntry on the programming page.
        const auto* entry = static_cast<const ProgrammerEntry*>(programmers->GetItemData(i));
        QCOMPARE(QString::fromStdString(entry->id), programmers->itemText(i));
    }
    for (int i = 0; i < parts->GetCount(); ++i) {
        const auto* entry = static_cast<const PartEntry*>(parts->GetItemData(i));
        QCOMPARE(QString::fromStdString(entry->desc), parts->itemText(i));
    }
    QCOMPARE(programmers->GetCurSel(), -1);
    QCOMPARE(parts->GetCurSel(), -1);

    ComboList* ports = List(PAGE_SETUP, IDC_SECOND_LIST);
    QStringList expectedPorts{"/dev/parport0",
                              "/dev/parport1",
                              "/dev/ttyS0",
                              "/dev/ttyS1",
                              "/dev/ttyS2",
                              "usb",
                              m_devices->filePath("ttyACM1"),
                              m_devices->filePath("ttyUSB0")};
    // The path of the temporary folder differs from run to run, so the place of its two devices
    // among the fixed ports is worked out here, with case ignored.
    std::sort(expectedPorts.begin(), expectedPorts.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    QCOMPARE(Texts(ports), expectedPorts);
    QCOMPARE(ports->currentText(), QString());
    ComboList* formats = List(PAGE_PROGRAMMING, IDC_SECOND_LIST);
    // Unlike the other lists this one is not in alphabetical order. The order matches the letters
    // i, r, s and e that FormatLetter gives for the indexes 0 to 3.
    QCOMPARE(Texts(formats), (QStringList{"Intel Hex", "Raw Binary", "Motorola S-record", "ELF"}));
    QCOMPARE(formats->GetCurSel(), 0);

    QTest::qWait(250); // a refresh period with nothing selected
    QCOMPARE(Label(PAGE_SETUP), QString());
    QCOMPARE(Label(PAGE_PROGRAMMING), QString());
}

void CatalogueWindowTest::labelsFollowTheSelection_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("label");
    QTest::newRow("programmer") << PAGE_SETUP << "zeta"
                                << "Zeta programmer\nType: \"serial\"";
    // A missing description leaves an empty first line, and a missing type leaves nothing after
    // its caption.
    QTest::newRow("programmer without description or type") << PAGE_SETUP << "Alpha"
                                                            << "\nType: ";
    QTest::newRow("part") << PAGE_PROGRAMMING << "ATtiny85"
                          << "Flash Size:\t8192\nEEPROM Size:\t512";
    QTest::newRow("part with a hexadecimal size") << PAGE_PROGRAMMING << "ATmega8"
                                                  << "Flash Size:\t8192\nEEPROM Size:\t512";
    QTest::newRow("part through its parent") << PAGE_PROGRAMMING << "ATtiny45"
                                             << "Flash Size:\t4096\nEEPROM Size:\t512";
    // Sizes are shown as unsigned 32-bit numbers: 4294967295 is 2^32 - 1, which is what -1 wraps
    // to.
    QTest::newRow("negative size") << PAGE_PROGRAMMING << "Negative"
                                   << "Flash Size:\t4294967295\nEEPROM Size:\t0";
}

void CatalogueWindowTest::labelsFollowTheSelection()
{
    QFETCH(int, page);
    QFETCH(QString, item);
    QFETCH(QString, label);
    QVERIFY(WriteFile(m_dir->filePath("avrdude.conf"), kFixtureCatalogue));
    Open();
    Select(page, IDC_MAIN_LIST, item);
    QTRY_COMPARE_WITH_TIMEOUT(Label(page), label, 1000);
}

void CatalogueWindowTest::fuseRadiosFollowThePart()
{
    QVERIFY(WriteFile(m_dir->filePath("avrdude.conf"), kFixtureCatalogue));
    Open();
    CTabChildDlg* fuses = m_window->TabCtrl()->GetPage(PAGE_FUSEBITS);
    auto radio = [&](int id) { return GetDlgItem(fuses, id); };

    Select(PAGE_PROGRAMMING, IDC_MAIN_LIST, "ATtiny85");
    // The single-fuse radio going grey shows that the refresh has taken in the new part, so the
    // efuse radio can then be read without another wait.
    QTRY_VERIFY_WITH_TIMEOUT(!radio(IDC_RADIO_FUSE)->isEnabled(), 1000);
    QVERIFY(radio(IDC_RADIO_EFUSE)->isEnabled());
    // Checked on purpose, so that the next part has a choice to take away.
    qobject_cast<QRadioButton*>(radio(IDC_RADIO_EFUSE))->click();

    Select(PAGE_PROGRAMMING, IDC_MAIN_LIST, "ATmega8"); // no efuse
    QTRY_VERIFY_WITH_TIMEOUT(!radio(IDC_RADIO_EFUSE)->isEnabled(), 1000);
    // Disabling alone would not do: the radio would still count as the chosen fuse for a part that
    // lacks it.
    QCOMPARE(IsDlgButtonChecked(fuses, IDC_RADIO_EFUSE), BST_UNCHECKED);
    QVERIFY(radio(IDC_RADIO_LFUSE)->isEnabled());

    Select(PAGE_PROGRAMMING, IDC_MAIN_LIST, "ATtiny45"); // efuse from its parent
    QTRY_VERIFY_WITH_TIMEOUT(radio(IDC_RADIO_EFUSE)->isEnabled(), 1000);
    // The earlier choice does not come back when the radio is enabled again.
    QCOMPARE(IsDlgButtonChecked(fuses, IDC_RADIO_EFUSE), BST_UNCHECKED);
}

// The two page columns differ for the fuse radios, which are on the fuse page but follow the part
// chosen on the programming page.
void CatalogueWindowTest::unchangedSelectionRepaintsNothing_data()
{
    QTest::addColumn<int>("page"); // shown, with the controls the refresh writes on it
    QTest::addColumn<int>("list"); // the page of the list whose change must show
    QTest::addColumn<QString>("change");
    QTest::newRow("part label") << PAGE_PROGRAMMING << PAGE_PROGRAMMING << "ATtiny45";
    QTest::newRow("programmer label") << PAGE_SETUP << PAGE_SETUP << "beta";
    QTest::newRow("fuse radios") << PAGE_FUSEBITS << PAGE_PROGRAMMING << "ATmega8";
}

void CatalogueWindowTest::unchangedSelectionRepaintsNothing()
{
    QFETCH(int, page);
    QFETCH(int, list);
    QFETCH(QString, change);
    QVERIFY(WriteFile(m_dir->filePath("avrdude.conf"), kFixtureCatalogue));
    Open();
    // A window that isn't exposed gets no paint events, and the zero counts below would then prove
    // nothing.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    Select(PAGE_PROGRAMMING, IDC_MAIN_LIST, "ATtiny85");
    Select(PAGE_SETUP, IDC_MAIN_LIST, "zeta");
    m_window->TabCtrl()->TabBar()->setCurrentIndex(page);
    RepaintCounter counter;
    const std::vector<int> watched =
        page == PAGE_FUSEBITS
            ? std::vector<int>{IDC_RADIO_FUSE, IDC_RADIO_EFUSE, IDC_RADIO_HFUSE, IDC_RADIO_LFUSE}
            : std::vector<int>{IDC_INFO_LABEL};
    for (int id : watched) {
        counter.Watch(m_window->TabCtrl()->GetPageItem(page, id));
    }
    // Waits for the first painting and then for things to settle, so that the count after Reset()
    // starts from a quiet window.
    QTRY_VERIFY_WITH_TIMEOUT(counter.Repaints() > 0, 1000); // shown, refreshed
    QTest::qWait(300);

    counter.Reset();
    // At about 200 ms per refresh, 1100 ms covers five of them. A refresh that rewrote the same
    // text or state would show up here as a repaint or an enabled change.
    QTest::qWait(1100); // five refresh periods, nothing changing
    QCOMPARE(counter.Repaints(), 0);
    QCOMPARE(counter.EnabledChanges(), 0);

    // The counter does see what a change of selection redraws.
    Select(list, IDC_MAIN_LIST, change);
    QTRY_VERIFY_WITH_TIMEOUT(counter.Repaints() > 0, 1000);
}

void CatalogueWindowTest::unreadableOrOversizedFiles_data()
{
    // The limit is 2 * 1024 * 1024 = 2097152 bytes and is itself still allowed; one byte more is
    // refused.
    QTest::addColumn<int>("size"); // -1: no file at all
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << -1 << "Could not open \"avrdude.conf\"";
    QTest::newRow("one byte too large") << 2097153 << "\"avrdude.conf\" is too large";
    QTest::newRow("largest read") << 2097152 << "";
}

void CatalogueWindowTest::unreadableOrOversizedFiles()
{
    QFETCH(int, size);
    QFETCH(QString, message);
    if (size >= 0) {
        QByteArray content(kFixtureCatalogue);
        // Filled up with '#', which starts a comment in this format, so the padding adds no
        // entries and the three programmers of the fixture remain.
        content += QByteArray(size - content.size(), '#');
        QVERIFY(WriteFile(m_dir->filePath("avrdude.conf"), content));
    }
    Open();
    // An empty message marks the row that must load without a box.
    if (message.isEmpty()) {
        QVERIFY(m_boxes->Boxes().empty());
        QCOMPARE(List(PAGE_SETUP, IDC_MAIN_LIST)->GetCount(), 3);
        return;
    }
    QCOMPARE(m_boxes->Boxes().size(), std::size_t(1));
    QCOMPARE(m_boxes->Boxes()[0].caption, QString("Error"));
    QCOMPARE(m_boxes->Boxes()[0].text, message);
    QCOMPARE(m_boxes->Boxes()[0].icon, QMessageBox::Critical);
    // The ports and formats stay empty too, though they don't come from the file: this kind of
    // failure ends the load before they are filled.
    for (int page : {PAGE_PROGRAMMING, PAGE_SETUP}) {
        for (int id : {IDC_MAIN_LIST, IDC_SECOND_LIST}) {
            QCOMPARE(List(page, id)->GetCount(), 0);
        }
    }
    QVERIFY(m_window->isVisible());
}

void CatalogueWindowTest::fullProgrammerListStopsTheLoad()
{
    QByteArray content;
    // Two more than the list can hold. The first one too many must stop the load, so the second
    // must not bring up another box.
    for (int i = 0; i < ComboList::kDefaultCapacity + 2; ++i) {
        content += "\nprogrammer\n  id = \"p" + QByteArray::number(i) + "\";\n";
    }
    content += "\npart\n  id = \"x\";\n  desc = \"X\";\n";
    QVERIFY(WriteFile(m_dir->filePath("avrdude.conf"), content));
    Open();
    QCOMPARE(m_boxes->Boxes().size(), std::size_t(1));
    QCOMPARE(m_boxes->Boxes()[0].text, QString("ComboBox Full"));
    QCOMPARE(List(PAGE_SETUP, IDC_MAIN_LIST)->GetCount(), ComboList::kDefaultCapacity);
    // The file does contain a part, but the load has stopped before the parts.
    QCOMPARE(List(PAGE_PROGRAMMING, IDC_MAIN_LIST)->GetCount(), 0);
    // The ports are filled all the same: six fixed names and the two devices from the test's
    // folder.
    QCOMPARE(List(PAGE_SETUP, IDC_SECOND_LIST)->GetCount(), 8);
}

void CatalogueWindowTest::systemConfigurationWhenNoneBesideTheProgram()
{
    QTemporaryDir system;
    QVERIFY(WriteFile(system.filePath("avrdude.conf"), kFixtureCatalogue));
    // The first path does not exist, so the search has to go on to the second. The program folder
    // has no configuration here, and no error box may appear.
    Open({"/nonexistent/avrdude.conf", system.filePath("avrdude.conf").toStdString()});
    QVERIFY(m_boxes->Boxes().empty());
    QCOMPARE(List(PAGE_PROGRAMMING, IDC_MAIN_LIST)->GetCount(), 4);
}

QTEST_MAIN(CatalogueWindowTest)
#include "test_catalogue_window.moc"
