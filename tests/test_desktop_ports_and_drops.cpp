// The port list and file drops tried as a user does them, on a real X server
// with a window manager: a virtual display of the test's own (Xvfb) with
// openbox, real pointer and key input through xdotool, and files dragged in
// from another program over the X drag-and-drop protocol.

#include "app/main_dlg.h"
#include "app/tab_child_dlg.h"
#include "app/tab_dlg_ctrl.h"
#include "catalogue_fixture.h"
#include "desktop_session.h"
#include "message_recorder.h"
#include "modal_box_catcher.h"
#include "platform/combo_list.h"
#include "resources/resource_ids.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>
#include <xcb/xcb.h>

namespace {

void XDoTool(const QStringList& arguments)
{
    QProcess xdotool;
    xdotool.setStandardOutputFile(QProcess::nullDevice());
    xdotool.start(QStringLiteral("xdotool"), arguments);
    xdotool.waitForFinished();
}

void MovePointer(const QPoint& to)
{
    XDoTool({"mousemove", QString::number(to.x()), QString::number(to.y())});
}

constexpr int kBackground = -1; // a place on the Programming page with no control

// Every wait here ends as soon as its event comes; this only ends one that
// has failed. Qt's own default of 5 s is a promise of speed that a loaded
// machine does not keep: a first window waits for openbox, another process,
// to frame and map it, and with every core busy that took longer than 5 s.
// The same bound as the Python desktop suite's.
constexpr int kBoundMs = 30000;

} // namespace

class DesktopTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void filesDraggedInFromAnotherProgram_data();
    void filesDraggedInFromAnotherProgram();
    void portListFollowsTheBoardsAndKeepsTypedText();
    void displayOpensOnlyWithTheTestsCookie();

private:
    QWidget* Control(int page, int id) const { return m_window->TabCtrl()->GetPageItem(page, id); }
    QLineEdit* Box(int id) const { return qobject_cast<QLineEdit*>(Control(PAGE_PROGRAMMING, id)); }
    void ShowPage(int page);
    // The screen point over a control of the Programming page, or over its
    // bare background.
    QPoint ScreenPointOver(int id) const;
    // Drags `urls` from another program onto `target` and drops them there;
    // returns the drop action the other program was told, -1 for none.
    int DragFromAnotherProgram(const QStringList& urls, const QPoint& target);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QTemporaryDir> m_devices;
    std::unique_ptr<ModalBoxCatcher> m_boxes;
    std::unique_ptr<CMainDlg> m_window;
    std::unique_ptr<MessageRecorder> m_messages;
    std::unique_ptr<QProcess> m_dragSource;
};

void DesktopTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_devices = std::make_unique<QTemporaryDir>();
    QVERIFY(WriteFile(m_dir->filePath("avrdude.conf"), kFixtureCatalogue));
    for (const char* file : {"blink.hex", "data.eep"}) {
        QVERIFY(WriteFile(m_dir->filePath(file), ":00000001FF\n"));
    }
    m_boxes = std::make_unique<ModalBoxCatcher>();
    m_window = std::make_unique<CMainDlg>(nullptr, m_dir->path().toStdString() + "/");
    m_window->SetSystemCatalogueFiles({});
    m_window->SetDeviceFolder(m_devices->path().toStdString());
    m_window->Create();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get(), kBoundMs));
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get(), kBoundMs));
    m_messages = std::make_unique<MessageRecorder>(m_window.get());
}

void DesktopTest::cleanup()
{
    if (m_dragSource) {
        m_dragSource->kill();
        m_dragSource->waitForFinished();
        m_dragSource.reset();
    }
    m_messages.reset();
    m_window.reset();
    m_boxes.reset();
    m_devices.reset();
    m_dir.reset();
}

void DesktopTest::ShowPage(int page)
{
    m_window->TabCtrl()->TabBar()->setCurrentIndex(page);
    QCoreApplication::processEvents();
}

QPoint DesktopTest::ScreenPointOver(int id) const
{
    const CTabChildDlg* page = m_window->TabCtrl()->GetPage(PAGE_PROGRAMMING);
    if (id != kBackground) {
        const QWidget* control = page->GetDlgItem(id);
        return control->mapToGlobal(control->rect().center());
    }
    for (int y = 2; y < page->height(); y += 4) {
        for (int x = 2; x < page->width(); x += 4) {
            if (page->childAt(x, y) == nullptr) {
                return page->mapToGlobal(QPoint(x, y));
            }
        }
    }
    return {};
}

int DesktopTest::DragFromAnotherProgram(const QStringList& urls, const QPoint& target)
{
    const QPoint source(900, 600);
    // It lives on until cleanup(): the drop reads its data after its drag
    // has ended there.
    m_dragSource = std::make_unique<QProcess>();
    m_dragSource->start(KORVEL_DRAG_SOURCE,
                        QStringList{QString::number(source.x()), QString::number(source.y())} +
                            urls);
    if (!m_dragSource->waitForReadyRead(kBoundMs)) {
        return -1;
    }
    m_dragSource->readAll();
    XDoTool({"search", "--sync", "--onlyvisible", "--name", "^drag source$"});
    QTest::qWait(200);
    const QPoint start = source + QPoint(60, 40);
    MovePointer(start);
    XDoTool({"mousedown", "1"});
    // A hand's movement: steps, with this window answering the drag between
    // them.
    constexpr int kSteps = 12;
    for (int i = 1; i <= kSteps; ++i) {
        MovePointer(start + (target - start) * i / kSteps);
        QTest::qWait(40);
    }
    MovePointer(target + QPoint(1, 0));
    QTest::qWait(200);
    XDoTool({"mouseup", "1"});
    const QByteArray line = QTest::qWaitFor([&] { return m_dragSource->canReadLine(); }, kBoundMs)
                                ? m_dragSource->readLine().trimmed()
                                : QByteArray();
    return line.startsWith("dropped ") ? line.mid(8).toInt() : -1;
}

void DesktopTest::filesDraggedInFromAnotherProgram_data()
{
    QTest::addColumn<int>("place");
    QTest::addColumn<QStringList>("urls"); // "<dir>/" stands for the test's folder
    QTest::addColumn<QString>("flash");    // the boxes afterwards
    QTest::addColumn<QString>("eeprom");
    QTest::newRow("both onto a button")
        << IDC_ERASE << QStringList{"<dir>/data.eep", "<dir>/blink.hex"} << "<dir>/blink.hex"
        << "<dir>/data.eep";
    QTest::newRow("eep onto the flash box")
        << IDC_BITS_EDIT << QStringList{"<dir>/data.eep"} << "<dir>/data.eep"
        << "old.eep";
    QTest::newRow("hex onto the background")
        << kBackground << QStringList{"<dir>/blink.hex"} << "<dir>/blink.hex"
        << "old.eep";
    QTest::newRow("web link refused")
        << IDC_EEPROM_FILE << QStringList{"https://example.com/data.eep"} << "old.hex"
        << "old.eep";
}

void DesktopTest::filesDraggedInFromAnotherProgram()
{
    QFETCH(int, place);
    QFETCH(QStringList, urls);
    QFETCH(QString, flash);
    QFETCH(QString, eeprom);
    for (QString* text : {&flash, &eeprom}) {
        text->replace("<dir>", m_dir->path());
    }
    for (QString& url : urls) {
        url.replace("<dir>", m_dir->path());
    }
    ShowPage(PAGE_PROGRAMMING);
    Box(IDC_BITS_EDIT)->setText("old.hex");
    Box(IDC_EEPROM_FILE)->setText("old.eep");
    m_messages->Clear();

    const int action = DragFromAnotherProgram(urls, ScreenPointOver(place));
    const bool taken = flash != "old.hex" || eeprom != "old.eep";
    // A copy even though the other program proposed a move: it keeps its file.
    QCOMPARE(action, taken ? int(Qt::CopyAction) : int(Qt::IgnoreAction));
    QTRY_COMPARE_WITH_TIMEOUT(Box(IDC_BITS_EDIT)->text(), flash, kBoundMs);
    QCOMPARE(Box(IDC_EEPROM_FILE)->text(), eeprom);
    QTest::qWait(100);
    QCOMPARE(m_messages->Count(WM_PAGE_CLICK), 0); // nothing starts
    QVERIFY(m_boxes->Boxes().empty());
}

void DesktopTest::portListFollowsTheBoardsAndKeepsTypedText()
{
    ShowPage(PAGE_SETUP);
    auto* ports = qobject_cast<ComboList*>(Control(PAGE_SETUP, IDC_SECOND_LIST));
    QVERIFY(ports && ports->isVisible());
    const QString device = m_devices->filePath("ttyACM0");
    QCOMPARE(ports->findText(device), -1);

    // Typed: "US", then Tab, which would complete it to "usb".
    const QPoint field = ports->mapToGlobal(QPoint(10, ports->height() / 2));
    MovePointer(field);
    XDoTool({"click", "1"});
    QTRY_VERIFY_WITH_TIMEOUT(ports->lineEdit()->hasFocus(), kBoundMs);
    XDoTool({"type", "US"});
    XDoTool({"key", "Tab"});
    QTRY_VERIFY_WITH_TIMEOUT(!ports->lineEdit()->hasFocus(), kBoundMs);
    QCOMPARE(ports->currentText(), QString("US"));

    // A board plugged in while Korvel runs is in the list when it opens.
    QVERIFY(WriteFile(device, ""));
    MovePointer(ports->mapToGlobal(QPoint(ports->width() - 8, ports->height() / 2)));
    XDoTool({"click", "1"});
    QTRY_VERIFY_WITH_TIMEOUT(ports->view()->isVisible(), kBoundMs);
    QVERIFY(ports->findText(device) >= 0);
    XDoTool({"key", "Escape"});
    QTRY_VERIFY_WITH_TIMEOUT(!ports->view()->isVisible(), kBoundMs);
    QCOMPARE(ports->currentText(), QString("US"));

    m_window->close();
    QFile settings(m_dir->filePath("Korvel.ini"));
    QVERIFY(settings.open(QIODevice::ReadOnly));
    QVERIFY(settings.readAll().contains("Port = US;\r\n"));
}

// Nothing else on the machine may use the test's X server, and a client of
// a neighbouring desktop cannot reach it by accident.
void DesktopTest::displayOpensOnlyWithTheTestsCookie()
{
    const QByteArray own = qgetenv("XAUTHORITY");
    QVERIFY(!own.isEmpty());
    qputenv("XAUTHORITY", "/dev/null");
    xcb_connection_t* other = xcb_connect(nullptr, nullptr);
    const bool refused = xcb_connection_has_error(other) != 0;
    xcb_disconnect(other);
    qputenv("XAUTHORITY", own);
    QVERIFY(refused);
}

int main(int argc, char** argv)
{
    const DesktopSession session;
    if (!session.Started()) {
        std::fprintf(stderr, "no virtual display with a window manager: %s\n",
                     session.Failure().c_str());
        return 1;
    }
    QApplication application(argc, argv);
    DesktopTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_desktop_ports_and_drops.moc"
