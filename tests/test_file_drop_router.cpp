/*
 * Plays file drags onto the Programming page of the main window and checks which paths end up in
 * the flash and EEPROM boxes. Each data row names a place, the dragged URLs, the offered actions
 * and the expected texts, and runs between its own init and cleanup with a new folder and window.
 * Over one of the two boxes the first file goes into that box whatever its extension; elsewhere
 * the extension picks the box. A drop may only fill in text, so the test also checks that no
 * operation was started.
 */
#include "app/main_dlg.h"
#include "app/tab_child_dlg.h"
#include "app/tab_dlg_ctrl.h"
#include "catalogue_fixture.h"
#include "message_recorder.h"
#include "modal_box_catcher.h"
#include "platform/command_window.h"
#include "resources/resource_ids.h"

#include <QDir>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

namespace {

constexpr int kBackground = -1; // a place on the page with no control

// The defaults describe a drag that was refused before any drop took place; DragAndDrop returns
// them on each early exit.
struct Dropped
{
    bool accepted = false;
    Qt::DropAction action = Qt::IgnoreAction;
};

} // namespace

class FileDropRouterTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void dropsFillTheBoxes_data();
    void dropsFillTheBoxes();

private:
    QLineEdit* Box(int id) const;
    // The window-relative point over a control of the Programming page, or
    // over its bare background.
    QPoint PointOver(int id) const;
    // Drags `data` over `point` and drops it there, sending each event to
    // the widget Qt hands drags to: the innermost one under the point that
    // takes drops.
    Dropped DragAndDrop(const QPoint& point, const QMimeData& data, Qt::DropActions actions);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ModalBoxCatcher> m_boxes;
    std::unique_ptr<CMainDlg> m_window;
    std::unique_ptr<MessageRecorder> m_messages;
};

void FileDropRouterTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(WriteFile(m_dir->filePath("avrdude.conf"), kFixtureCatalogue));
    for (const char* file : {"blink.hex", "blink.EEP", "data.eep"}) {
        QVERIFY(WriteFile(m_dir->filePath(file), ":00000001FF\n"));
    }
    // A folder with a matching extension, so a check of the name alone would wrongly take it.
    QVERIFY(QDir(m_dir->path()).mkdir("images.eep"));
    m_boxes = std::make_unique<ModalBoxCatcher>();
    m_window = std::make_unique<CMainDlg>(nullptr, m_dir->path().toStdString() + "/");
    m_window->SetSystemCatalogueFiles({});
    m_window->Create();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // childAt passes over hidden widgets, so the page must be the current one and the window shown
    // before points are looked up on it.
    m_window->TabCtrl()->TabBar()->setCurrentIndex(PAGE_PROGRAMMING);
    QCoreApplication::processEvents();
    // Created last, so that messages sent while the window was being set up are not counted.
    m_messages = std::make_unique<MessageRecorder>(m_window.get());
}

void FileDropRouterTest::cleanup()
{
    // Released in the reverse order of init: the recorder was given the window, and the window
    // works with the folder's path.
    m_messages.reset();
    m_window.reset();
    m_boxes.reset();
    m_dir.reset();
}

QLineEdit* FileDropRouterTest::Box(int id) const
{
    return qobject_cast<QLineEdit*>(m_window->TabCtrl()->GetPageItem(PAGE_PROGRAMMING, id));
}

QPoint FileDropRouterTest::PointOver(int id) const
{
    const CTabChildDlg* page = m_window->TabCtrl()->GetPage(PAGE_PROGRAMMING);
    if (id != kBackground) {
        const QWidget* control = page->GetDlgItem(id);
        return control->mapTo(m_window.get(), control->rect().center());
    }
    // Probes a grid of points 4 pixels apart, starting at 2, and takes the first one that no child
    // covers. If the whole page is covered, the result is the point (0, 0).
    for (int y = 2; y < page->height(); y += 4) {
        for (int x = 2; x < page->width(); x += 4) {
            if (page->childAt(x, y) == nullptr) {
                return page->mapTo(m_window.get(), QPoint(x, y));
            }
        }
    }
    return {};
}

Dropped FileDropRouterTest::DragAndDrop(const QPoint& point, const QMimeData& data,
                                        Qt::DropActions actions)
{
    QWidget* target = m_window->childAt(point);
    // Climbs from the innermost widget to the nearest ancestor that takes drops, going no further
    // than the window. The window itself may refuse drops, and target is null when the point hits
    // no child, so both are checked after the loop.
    while (target != nullptr && !target->isWindow() && !target->acceptDrops()) {
        target = target->parentWidget();
    }
    if (target == nullptr || !target->acceptDrops()) {
        return {};
    }
    // The point is relative to the window, but drag events carry positions relative to the widget
    // that receives them.
    const QPointF at = target->mapFrom(m_window.get(), point);
    QDragEnterEvent enter(at.toPoint(), actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    // A widget that refuses the enter event gets neither move nor drop, as in a real Qt drag.
    if (!enter.isAccepted()) {
        return {};
    }
    QDragMoveEvent move(at.toPoint(), actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
    if (!move.isAccepted()) {
        return {};
    }
    QDropEvent drop(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    return {drop.isAccepted(), drop.dropAction()};
}

void FileDropRouterTest::dropsFillTheBoxes_data()
{
    QTest::addColumn<int>("place");
    QTest::addColumn<QStringList>("urls"); // "<dir>/" stands for the test's folder
    // Held as a plain int, since the test converts it back to Qt::DropActions when it sends the
    // drag.
    QTest::addColumn<int>("actions");
    QTest::addColumn<QString>("flash"); // the boxes afterwards
    QTest::addColumn<QString>("eeprom");
    const int copyOrMove = Qt::CopyAction | Qt::MoveAction;
    const QString hex = "<dir>/blink.hex";
    const QString eep = "<dir>/data.eep";
    QTest::newRow("hex onto the flash box")
        << IDC_BITS_EDIT << QStringList{hex} << copyOrMove << hex << "old.eep";
    QTest::newRow("eep onto the flash box")
        << IDC_BITS_EDIT << QStringList{eep} << copyOrMove << eep << "old.eep";
    QTest::newRow("hex onto the EEPROM box")
        << IDC_EEPROM_FILE << QStringList{hex} << copyOrMove << "old.hex" << hex;
    // The extension in capitals must still select the EEPROM box.
    QTest::newRow("EEP onto a button")
        << IDC_ERASE << QStringList{"<dir>/blink.EEP"} << copyOrMove << "old.hex"
        << "<dir>/blink.EEP";
    QTest::newRow("hex onto a button")
        << IDC_BUTTON_1004 << QStringList{hex} << copyOrMove << hex << "old.eep";
    QTest::newRow("hex onto the verify box")
        << IDC_VERIFY_CHECK << QStringList{hex} << int(Qt::CopyAction) << hex << "old.eep";
    // The EEPROM file comes first in the list, yet each file must reach its own box, so the order
    // does not decide here.
    QTest::newRow("both onto the background")
        << kBackground << QStringList{eep, hex} << copyOrMove << hex << eep;
    // Two files of the same kind onto one box: the first is used and the second dropped from
    // consideration.
    QTest::newRow("first of two onto a box")
        << IDC_EEPROM_FILE << QStringList{eep, "<dir>/blink.EEP"} << copyOrMove << "old.hex" << eep;
    // The remote .eep is passed over rather than spoiling the whole drop, so only the flash box
    // changes.
    QTest::newRow("remote file among local ones")
        << kBackground << QStringList{"https://example.com/x.eep", hex} << copyOrMove << hex
        << "old.eep";
    // Refused: the boxes keep their text.
    QTest::newRow("remote file") << IDC_BITS_EDIT << QStringList{"https://example.com/x.hex"}
                                 << copyOrMove << "old.hex"
                                 << "old.eep";
    QTest::newRow("folder") << kBackground << QStringList{"<dir>/images.eep"} << copyOrMove
                            << "old.hex"
                            << "old.eep";
    // With no URLs the data carries just the text set by the test. A plain QLineEdit would insert
    // dropped text, so this row requires that the box does not.
    QTest::newRow("text, no file") << IDC_BITS_EDIT << QStringList{} << copyOrMove << "old.hex"
                                   << "old.eep";
    // The drop is only ever taken as a copy, so a source that offers nothing but a move is
    // refused.
    QTest::newRow("only a move offered")
        << IDC_BITS_EDIT << QStringList{hex} << int(Qt::MoveAction) << "old.hex"
        << "old.eep";
}

void FileDropRouterTest::dropsFillTheBoxes()
{
    QFETCH(int, place);
    QFETCH(QStringList, urls);
    QFETCH(int, actions);
    QFETCH(QString, flash);
    QFETCH(QString, eeprom);
    const QString dir = m_dir->path();
    flash.replace("<dir>", dir);
    eeprom.replace("<dir>", dir);
    // Known starting texts, so that a box which should stay untouched can be told from one that
    // was cleared or filled.
    Box(IDC_BITS_EDIT)->setText("old.hex");
    Box(IDC_EEPROM_FILE)->setText("old.eep");

    QMimeData data;
    QList<QUrl> list;
    for (QString url : urls) {
        url.replace("<dir>", dir);
        // Once the placeholder is replaced, a local entry starts with a slash and becomes a file
        // URL; the https entries are parsed as they are.
        list << (url.startsWith('/') ? QUrl::fromLocalFile(url) : QUrl(url));
    }
    if (!list.isEmpty()) {
        data.setUrls(list);
    }
    data.setText("/some/typed.hex"); // what a text drag or a file manager also offers
    // A row expects refusal exactly when both boxes keep their starting texts, so a row for an
    // accepted drop must change at least one of them.
    const bool taken = flash != "old.hex" || eeprom != "old.eep";

    const Dropped dropped = DragAndDrop(PointOver(place), data, Qt::DropActions(QFlag(actions)));
    QCOMPARE(dropped.accepted, taken);
    if (taken) {
        QCOMPARE(dropped.action, Qt::CopyAction); // never a move: the file stays where it is
    }
    QCOMPARE(Box(IDC_BITS_EDIT)->text(), flash);
    QCOMPARE(Box(IDC_EEPROM_FILE)->text(), eeprom);

    // Nothing starts by itself.
    QTest::qWait(50);
    // The wait above runs the event loop, so a click message posted by the drop would have been
    // delivered by now.
    QCOMPARE(m_messages->Count(WM_PAGE_CLICK), 0);
    QVERIFY(CommandWindow::Find("Korvel Command Window") == nullptr);
    QVERIFY(m_boxes->Boxes().empty());
}

QTEST_MAIN(FileDropRouterTest)
#include "test_file_drop_router.moc"
