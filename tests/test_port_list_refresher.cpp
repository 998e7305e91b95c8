/*
 * Drives the port list in real windows and checks that opening it brings in the devices present at
 * that moment without disturbing the text in the box. Each test has a temporary device folder in
 * which Plug and Unplug make and remove links. Follow ties a refresher to the list and fills it at
 * once; after that the list changes only when it is opened, which OpenAndClose does with a key
 * press. The same is then tried in the program's main window, and with device names read from a
 * made-up system folder.
 */
#include "app/main_dlg.h"
#include "app/tab_dlg_ctrl.h"
#include "catalogue_fixture.h"
#include "modal_box_catcher.h"
#include "platform/combo_list.h"
#include "platform/port_label_delegate.h"
#include "platform/port_list_refresher.h"
#include "resources/resource_ids.h"

#include <QAbstractItemView>
#include <QDir>
#include <QLineEdit>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// These are listed whatever the device folder holds, so each expected list is this one plus the
// devices plugged in.
const QStringList kFixed{"/dev/ttyS0",    "/dev/ttyS1",    "/dev/ttyS2",
                         "/dev/parport0", "/dev/parport1", "usb"};

QStringList Texts(const ComboList* list)
{
    QStringList texts;
    for (int i = 0; i < list->GetCount(); ++i) {
        texts << list->itemText(i);
    }
    return texts;
}

// The temporary folder's path differs from run to run, so where its devices fall among the fixed
// ports cannot be written out; the expected list is sorted without regard to case instead.
QStringList SortedAsTheList(QStringList texts)
{
    std::stable_sort(texts.begin(), texts.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    return texts;
}

} // namespace

class PortListRefresherTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void eachOpeningShowsTheDevicesPresentThen();
    void shownTextStaysAsItWas_data();
    void shownTextStaysAsItWas();
    void portBoxOfTheWindowKeepsTypedTextAndSavesIt();
    void namedDevicePicksAsItsPath();

private:
    QString Device(const QString& name) const { return m_devices->filePath(name); }
    // A terminal is a character device: /dev/null stands in for it.
    void Plug(const QString& name) { QVERIFY(QFile::link("/dev/null", Device(name))); }
    // Removing a link leaves its target alone, so /dev/null is not touched.
    void Unplug(const QString& name) { QVERIFY(QFile::remove(Device(name))); }
    // Opens the list as a user does (F4), then closes it again.
    static void OpenAndClose(ComboList* list);

    std::unique_ptr<QTemporaryDir> m_devices;
};

void PortListRefresherTest::init()
{
    m_devices = std::make_unique<QTemporaryDir>();
    // By-id links point at ../../ttyACM0, which leads back to the device folder only from two
    // levels down.
    QVERIFY(QDir(m_devices->path()).mkpath("serial/by-id"));
}

void PortListRefresherTest::cleanup()
{
    m_devices.reset();
}

// A failed QVERIFY in here returns from this helper only: the calling test is marked as failed but
// runs on.
void PortListRefresherTest::OpenAndClose(ComboList* list)
{
    list->setFocus();
    QTest::keyClick(list, Qt::Key_F4);
    QVERIFY(list->view()->isVisible());
    list->hidePopup();
}

void PortListRefresherTest::eachOpeningShowsTheDevicesPresentThen()
{
    QWidget window;
    auto* list = new ComboList(true, &window);
    list->SetEditable(true);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Plug("ttyUSB0");
    // Declared after the window and so destroyed before it, while the list it follows still
    // exists.
    PortListRefresher refresher;
    refresher.Follow(list, m_devices->path().toStdString());
    QCOMPARE(Texts(list), SortedAsTheList(kFixed + QStringList{Device("ttyUSB0")}));

    // A board plugged in with its by-id link, the first one unplugged.
    Plug("ttyACM0");
    const QString link = Device("serial/by-id/usb-Arduino__www.arduino.cc__0043_7573-if00");
    QVERIFY(QFile::link("../../ttyACM0", link));
    Unplug("ttyUSB0");
    QCOMPARE(Texts(list).size(), kFixed.size() + 1); // nothing changes until it opens
    OpenAndClose(list);
    // The by-id link is listed beside the device it leads to, so the list grows from 7 entries to
    // 8 although ttyUSB0 has gone.
    const QStringList expected = SortedAsTheList(kFixed + QStringList{Device("ttyACM0"), link});
    QCOMPARE(Texts(list), expected);
    OpenAndClose(list); // again: each port once
    QCOMPARE(Texts(list), expected);
}

void PortListRefresherTest::shownTextStaysAsItWas_data()
{
    QTest::addColumn<QString>("picked"); // an item picked from the list, or empty
    QTest::addColumn<QString>("typed");  // else the text typed
    // Whether the list still has a current item after it was reopened; the text in the box must
    // stay the same either way.
    QTest::addColumn<bool>("selectedAfter");
    QTest::newRow("typed, no item") << ""
                                    << "/dev/ttyUSB9" << false;
    // "USB" differs from the item "usb" in case only. It must be neither rewritten to match nor
    // taken as a selection.
    QTest::newRow("typed, an item in other case") << ""
                                                  << "USB" << false;
    QTest::newRow("typed, exactly an item") << ""
                                            << "/dev/ttyS1" << true;
    QTest::newRow("empty") << ""
                           << "" << false;
    QTest::newRow("picked, still present") << "ttyUSB0"
                                           << "" << true;
    QTest::newRow("picked, unplugged since") << "ttyACM0"
                                             << "" << false;
}

void PortListRefresherTest::shownTextStaysAsItWas()
{
    QFETCH(QString, picked);
    QFETCH(QString, typed);
    QFETCH(bool, selectedAfter);
    QWidget window;
    auto* list = new ComboList(true, &window);
    list->SetEditable(true);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Plug("ttyUSB0");
    Plug("ttyACM0");
    PortListRefresher refresher;
    refresher.Follow(list, m_devices->path().toStdString());
    QString shown = typed;
    if (!picked.isEmpty()) {
        shown = Device(picked);
        list->SetCurSel(list->findText(shown));
        // Guards the row itself: if findText gave -1, the checks below would run without anything
        // having been picked.
        QVERIFY(list->GetCurSel() >= 0);
    } else {
        QTest::keyClicks(list->lineEdit(), typed);
    }
    // Done in each row, so the list's contents change under the shown text even where that text
    // has nothing to do with ttyACM0.
    Unplug("ttyACM0");

    OpenAndClose(list);
    QCOMPARE(list->currentText(), shown);
    QCOMPARE(list->lineEdit()->text(), shown);
    QCOMPARE(list->GetCurSel() >= 0, selectedAfter);
    if (selectedAfter) {
        QCOMPARE(list->itemText(list->GetCurSel()), shown);
    }
}

void PortListRefresherTest::portBoxOfTheWindowKeepsTypedTextAndSavesIt()
{
    QTemporaryDir programDir;
    QVERIFY(WriteFile(programDir.filePath("avrdude.conf"), kFixtureCatalogue));
    // Lives outside the inner block so that it outlasts the window; the last check wants no box
    // from the whole run, closing included.
    ModalBoxCatcher boxes;
    {
        // The block ends the window's life before Korvel.ini is read, so the settings have been
        // saved by then.
        CMainDlg window(nullptr, programDir.path().toStdString() + "/");
        // No catalogue but the fixture's takes part, so the result does not hang on what the
        // machine has installed. This and the device folder are set before Create builds the
        // pages.
        window.SetSystemCatalogueFiles({});
        window.SetDeviceFolder(m_devices->path().toStdString());
        window.Create();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.TabCtrl()->TabBar()->setCurrentIndex(PAGE_SETUP);
        QCoreApplication::processEvents();
        auto* ports =
            qobject_cast<ComboList*>(window.TabCtrl()->GetPageItem(PAGE_SETUP, IDC_SECOND_LIST));
        QVERIFY(ports && ports->isVisible());

        ports->setFocus();
        QTest::keyClicks(ports->lineEdit(), "US");
        QTest::keyClick(ports->lineEdit(), Qt::Key_Tab); // no completion to "usb"
        QCOMPARE(ports->currentText(), QString("US"));

        Plug("ttyACM0");
        OpenAndClose(ports);
        // Proves that the opening did refresh the list; without it, the unchanged text below would
        // show nothing.
        QVERIFY(Texts(ports).contains(Device("ttyACM0")));
        QCOMPARE(ports->currentText(), QString("US"));
        window.close();
    }
    QFile settings(programDir.filePath("Korvel.ini"));
    QVERIFY(settings.open(QIODevice::ReadOnly));
    QVERIFY(settings.readAll().contains("Port = US;\r\n"));
    QVERIFY(boxes.Boxes().empty());
}

void PortListRefresherTest::namedDevicePicksAsItsPath()
{
    // What sysfs says of the board on ttyACM0.
    QTemporaryDir sys;
    QVERIFY(QDir(sys.path()).mkpath("devices/usb1/1-1/1-1:1.0/tty/ttyACM0"));
    QVERIFY(QDir(sys.path()).mkpath("class/tty"));
    for (const auto& [name, value] : {std::pair{"idVendor", "2341"}, std::pair{"idProduct", "0043"},
                                      std::pair{"product", "Arduino Uno"}}) {
        QVERIFY(WriteFile(sys.filePath(QStringLiteral("devices/usb1/1-1/") + name), value));
    }
    const QString terminal = sys.filePath("devices/usb1/1-1/1-1:1.0/tty/ttyACM0");
    // The trail from a port to its name: class/tty/ttyACM0 leads to the terminal's folder, its
    // "device" link to the interface 1-1:1.0, and the folder above that holds the ids and the
    // product name.
    QVERIFY(QFile::link(sys.filePath("devices/usb1/1-1/1-1:1.0"), terminal + "/device"));
    QVERIFY(QFile::link(terminal, sys.filePath("class/tty/ttyACM0")));
    Plug("ttyACM0");

    QWidget window;
    auto* list = new ComboList(true, &window);
    list->SetEditable(true);
    // Far narrower than the label, so the width check below cannot pass just because the box
    // itself is wide.
    list->setFixedWidth(80);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    PortListRefresher refresher;
    // Has to come before Follow, which already fills the list and its labels.
    refresher.SetSystemFolder(sys.path().toStdString());
    refresher.Follow(list, m_devices->path().toStdString());

    // The items' texts stay ports; the name is what the list shows and what
    // a screen reader reads.
    QCOMPARE(Texts(list), SortedAsTheList(kFixed + QStringList{Device("ttyACM0")}));
    const int board = list->findText(Device("ttyACM0"));
    const QString label = Device("ttyACM0") + QString::fromUtf8(" \u2014 Arduino Uno (2341:0043)");
    QCOMPARE(list->itemData(board, PortLabelDelegate::kPortLabelRole).toString(), label);
    QCOMPARE(list->itemData(board, Qt::AccessibleTextRole).toString(), label);
    // An entry with no known device carries no label at all, rather than an empty one.
    QVERIFY(!list->itemData(list->findText("usb"), PortLabelDelegate::kPortLabelRole).isValid());

    // The open list is wide enough for the name; picking the board puts its
    // path into the box.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_F4);
    QVERIFY(list->view()->isVisible());
    QVERIFY(list->view()->width() > QFontMetrics(list->view()->font()).horizontalAdvance(label));
    list->view()->setCurrentIndex(list->model()->index(board, 0));
    QTest::keyClick(list->view(), Qt::Key_Return);
    // The popup may close only after some events have run, so this waits instead of checking once.
    QTRY_VERIFY(!list->view()->isVisible());
    QCOMPARE(list->currentText(), Device("ttyACM0"));
    QCOMPARE(list->lineEdit()->text(), Device("ttyACM0"));
}

// Widgets, focus and key presses need a full application, not just a core one.
QTEST_MAIN(PortListRefresherTest)
#include "test_port_list_refresher.moc"
