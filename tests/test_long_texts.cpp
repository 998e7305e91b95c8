/*
 * Types a long path into boxes of the real main window and checks that the end of the text stays
 * in view while the tooltip and accessible description hold all of it. Each data row names a page,
 * a box and a text. The test enters the text by keyboard, moves the focus away, and then sets a
 * second text from code, as the two ways in differ. The window's size and the absence of message
 * boxes are checked last.
 */
#include "app/main_dlg.h"
#include "app/tab_dlg_ctrl.h"
#include "catalogue_fixture.h"
#include "modal_box_catcher.h"
#include "platform/combo_list.h"
#include "resources/resource_ids.h"

#include <QLineEdit>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

// Paths far longer than the boxes of the fixed-size window: each box shows
// the path's tail, and its tooltip and accessible description the whole path.
class LongTextsTest : public QObject
{
    Q_OBJECT

private slots:
    void boxesShowTheTailAndTellTheWholeText_data();
    void boxesShowTheTailAndTellTheWholeText();
};

// Qt Test finds this slot by its _data ending and runs the test once for each row. The column
// names and types have to match the QFETCH lines.
void LongTextsTest::boxesShowTheTailAndTellTheWholeText_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    const QString longFolder = "/home/someone/projects/avr/firmware/releases/2026-12/build";
    QTest::newRow("flash file") << PAGE_PROGRAMMING << IDC_BITS_EDIT
                                << longFolder + "/blink-with-a-long-name.hex";
    QTest::newRow("EEPROM file") << PAGE_PROGRAMMING << IDC_EEPROM_FILE
                                 << longFolder + "/settings.eep";
    QTest::newRow("by-id port")
        << PAGE_SETUP << IDC_SECOND_LIST
        << "/dev/serial/by-id/usb-Arduino__www.arduino.cc__0043_75735353038351F0A1B2-if00";
}

void LongTextsTest::boxesShowTheTailAndTellTheWholeText()
{
    QFETCH(int, page);
    QFETCH(int, id);
    QFETCH(QString, text);
    QTemporaryDir programDir;
    // The catalogue is written before the window is made, because the window gets this folder as
    // its program folder.
    QVERIFY(WriteFile(programDir.filePath("avrdude.conf"), kFixtureCatalogue));
    ModalBoxCatcher boxes;
    CMainDlg window(nullptr, programDir.path().toStdString() + "/");
    window.SetSystemCatalogueFiles({});
    window.Create();
    // Taken before any text is entered and compared at the end: a long path must not widen the
    // window.
    const QSize fixedSize = window.size();
    window.show();
    window.activateWindow();
    // Widgets get the keyboard focus only in an active window, so the typing below would fail
    // without this wait.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.TabCtrl()->TabBar()->setCurrentIndex(page);
    QCoreApplication::processEvents();

    QWidget* box = window.TabCtrl()->GetPageItem(page, id);
    // The box is either a line edit or a ComboList that holds one. The text and cursor are read
    // from the inner field, the tooltip and description from the box itself.
    auto* combo = qobject_cast<ComboList*>(box);
    QLineEdit* field = combo != nullptr ? combo->lineEdit() : qobject_cast<QLineEdit*>(box);
    QVERIFY(field != nullptr);
    // Read before typing, to show later that the path is added after the box's own description and
    // does not replace it.
    const QString ownDescription = box->accessibleDescription();

    // Typed in, then the focus moves on.
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    QTest::keyClicks(field, text);
    QCOMPARE(field->text(), text);
    // Typing leaves the cursor at the end anyway. Moving it to the start makes sure that losing
    // the focus is what brings it back.
    field->setCursorPosition(0);
    QTest::keyClick(window.windowHandle(), Qt::Key_Tab);
    QTRY_VERIFY(!field->hasFocus());
    QCOMPARE(field->cursorPosition(), text.size());
    QCOMPARE(box->toolTip(), text);
    QVERIFY2(box->accessibleDescription().endsWith(text), qPrintable(box->accessibleDescription()));
    QVERIFY(box->accessibleDescription().startsWith(ownDescription));
    // The end of the text is what the box shows.
    field->repaint();
    const QRect cursor = field->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    // The cursor stands after the last character, so its place shows which part of the text is in
    // view. In a box 200 wide it has to lie between 100 and 200.
    QVERIFY2(cursor.left() > field->width() / 2 && cursor.left() < field->width(),
             qPrintable(QStringLiteral("cursor %1..%2, box width %3")
                            .arg(cursor.left())
                            .arg(cursor.right())
                            .arg(field->width())));

    // Set from elsewhere (settings, a drop, a start with a file), and after
    // the port list has been open.
    field->setCursorPosition(0);
    // One character shorter than before, so the checks below cannot pass on a tooltip or cursor
    // left from the typed text.
    field->setText(text.left(text.size() - 1));
    if (combo != nullptr) {
        // Opening and closing the list must leave the tooltip and the cursor position as the new
        // text set them.
        combo->showPopup();
        combo->hidePopup();
    }
    QCOMPARE(box->toolTip(), text.left(text.size() - 1));
    QCOMPARE(field->cursorPosition(), text.size() - 1);

    QCOMPARE(window.size(), fixedSize);
    QVERIFY(boxes.Boxes().empty());
}

QTEST_MAIN(LongTextsTest)
#include "test_long_texts.moc"
