/*
 * Checks a combo box whose calls answer with an index, with CB_ERR when they fail and with -1 when
 * nothing is selected. Sorting, item data, capacity and prefix search are tried on a bare list
 * without a window. Typing, the popup and the wheel depend on focus and real events, so those
 * tests show a window and wait for it before they send anything. Each test builds its own list, so
 * none depends on another or on their order.
 */
#include "platform/combo_list.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

class ComboListTest : public QObject
{
    Q_OBJECT

private slots:
    void addReturnsTheSortedPlace_data();
    void addReturnsTheSortedPlace();
    void itemDataFollowsItsItem();
    void addingSelectsNothingAndKeepsTypedText();
    void fullListRefusesTheAdd();
    void prefixSelection_data();
    void prefixSelection();
    void editFieldKeepsWhatIsTyped_data();
    void editFieldKeepsWhatIsTyped();
    void openingTellsFirst();
    void wheelChangesTheChoiceOnlyWithFocus_data();
    void wheelChangesTheChoiceOnlyWithFocus();
};

void ComboListTest::addReturnsTheSortedPlace_data()
{
    QTest::addColumn<bool>("sorted");
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QList<int>>("indices");
    QTest::addColumn<QStringList>("order");
    // Each index is the place at the moment of adding. b goes to 0, A before it to 0, c to the end
    // at 2, a behind its equal A to 1, and B behind b to 3.
    QTest::newRow("sorted, case ignored, equals after equals")
        << true << QStringList{"b", "A", "c", "a", "B"} << QList<int>{0, 0, 2, 1, 3}
        << QStringList{"A", "a", "b", "B", "c"};
    QTest::newRow("unsorted appends")
        << false << QStringList{"Intel Hex", "Raw Binary", "A"} << QList<int>{0, 1, 2}
        << QStringList{"Intel Hex", "Raw Binary", "A"};
    QTest::newRow("empty text sorts first")
        << true << QStringList{"x", ""} << QList<int>{0, 0} << QStringList{"", "x"};
}

void ComboListTest::addReturnsTheSortedPlace()
{
    QFETCH(bool, sorted);
    QFETCH(QStringList, added);
    QFETCH(QList<int>, indices);
    QFETCH(QStringList, order);
    ComboList list(sorted);
    QList<int> returned;
    for (const QString& text : added) {
        // In a sorted list the index holds only until a later item is inserted before it: b is
        // returned as 0 but ends at 2.
        returned << list.AddString(text);
    }
    QCOMPARE(returned, indices);
    QStringList texts;
    for (int i = 0; i < list.GetCount(); ++i) {
        texts << list.itemText(i);
    }
    QCOMPARE(texts, order);
}

void ComboListTest::itemDataFollowsItsItem()
{
    ComboList list(true);
    int first = 1;
    int second = 2;
    list.SetItemData(list.AddString("m"), &first);
    // "a" sorts before "m" and moves it from 0 to 1, so the pointers must move with their items.
    // The addresses only serve to tell the items apart.
    list.SetItemData(list.AddString("a"), &second);
    QCOMPARE(list.GetItemData(0), &second);
    QCOMPARE(list.GetItemData(1), &first);
    // An index outside the list, on either side, gives null when read and CB_ERR when set.
    QCOMPARE(list.GetItemData(2), nullptr);
    QCOMPARE(list.GetItemData(-1), nullptr);
    QCOMPARE(list.SetItemData(5, &first), CB_ERR);
}

void ComboListTest::addingSelectsNothingAndKeepsTypedText()
{
    ComboList list(true);
    list.AddString("x");
    // A plain QComboBox selects the first item added to an empty list by itself. Here a choice has
    // to be made explicitly, so the index stays at -1.
    QCOMPARE(list.GetCurSel(), -1);
    QCOMPARE(list.currentText(), QString());

    // With an edit field the same automatic selection would overwrite a port that the user had
    // typed.
    ComboList port(true);
    port.setEditable(true);
    port.lineEdit()->setText("/dev/ttyUSB0");
    port.AddString("/dev/ttyS0");
    QCOMPARE(port.GetCurSel(), -1);
    QCOMPARE(port.currentText(), QString("/dev/ttyUSB0"));
}

void ComboListTest::fullListRefusesTheAdd()
{
    ComboList list(true);
    list.SetCapacity(2);
    QVERIFY(list.AddString("a") >= 0);
    QVERIFY(list.AddString("b") >= 0);
    // The third item is refused as a whole: the caller gets CB_ERR, which must not be used as an
    // index, and the count stays at 2.
    QCOMPARE(list.AddString("c"), CB_ERR);
    QCOMPARE(list.GetCount(), 2);
}

void ComboListTest::prefixSelection_data()
{
    QTest::addColumn<int>("selectedBefore");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("selectedAfter");
    // Items: "ATmega328", "ATmega328P", "ATtiny85".
    QTest::newRow("exact entry before longer ones") << -1 << "ATmega328" << 0 << 0;
    QTest::newRow("case ignored") << -1 << "atmega328p" << 1 << 1;
    QTest::newRow("prefix of a longer entry") << -1 << "ATt" << 2 << 2;
    QTest::newRow("no match keeps the selection") << 2 << "PIC" << CB_ERR << 2;
    // An empty text is a prefix of every item, so without a rule of its own it would select the
    // first one.
    QTest::newRow("empty value keeps the selection") << 1 << "" << CB_ERR << 1;
    // The carriage return counts as a character, which makes the value longer than "ATtiny85" and
    // so no prefix of it.
    QTest::newRow("carriage return left in the value") << -1 << "ATtiny85\r" << CB_ERR << -1;
}

void ComboListTest::prefixSelection()
{
    QFETCH(int, selectedBefore);
    QFETCH(QString, prefix);
    QFETCH(int, result);
    QFETCH(int, selectedAfter);
    ComboList list(true);
    // Added out of order; sorting puts ATmega328 at 0, ATmega328P at 1 and ATtiny85 at 2, the
    // indices that the rows use.
    for (const char* text : {"ATtiny85", "ATmega328P", "ATmega328"}) {
        list.AddString(text);
    }
    list.SetCurSel(selectedBefore);
    // With -1 the search starts at the first item, so "ATmega328" finds the exact entry before the
    // longer one.
    QCOMPARE(list.SelectString(-1, prefix), result);
    QCOMPARE(list.GetCurSel(), selectedAfter);
}

void ComboListTest::editFieldKeepsWhatIsTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key");
    QTest::newRow("prefix of an item in other case, Tab") << "US" << int(Qt::Key_Tab);
    QTest::newRow("prefix of items, Tab") << "/dev/ttyS" << int(Qt::Key_Tab);
    QTest::newRow("item in other case, Enter") << "USB" << int(Qt::Key_Return);
    QTest::newRow("prefix, Enter") << "/dev/tty" << int(Qt::Key_Return);
}

// An editable QComboBox by default completes typed text and matches it to its items, ignoring
// case, on Enter or when the focus leaves. A port name must stay exactly as typed, since "USB" and
// "usb" are different texts.
void ComboListTest::editFieldKeepsWhatIsTyped()
{
    QFETCH(QString, typed);
    QFETCH(int, key);
    QWidget window;
    auto* list = new ComboList(true, &window);
    list->SetEditable(true);
    new QLineEdit(&window); // somewhere for Tab to go
    for (const char* text : {"/dev/ttyS0", "/dev/ttyS1", "usb"}) {
        list->AddString(text);
    }
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    list->setFocus();
    QTest::keyClicks(list->lineEdit(), typed);
    QTest::keyClick(list->lineEdit(), Qt::Key(key));
    QCOMPARE(list->currentText(), typed);
    QCOMPARE(list->GetCurSel(), -1);
}

void ComboListTest::openingTellsFirst()
{
    QWidget window;
    auto* list = new ComboList(true, &window);
    list->AddString("/dev/ttyS0");
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    int told = 0;
    // The slot runs inside showPopup(), before the view is visible. The item it adds must already
    // be in the popup, hence two rows below.
    connect(list, &ComboList::popupAboutToShow, this, [&] {
        ++told;
        QVERIFY(!list->view()->isVisible());
        list->AddString("/dev/ttyACM0"); // renewed before it shows
    });
    list->showPopup();
    QCOMPARE(told, 1);
    QVERIFY(list->view()->isVisible());
    QCOMPARE(list->view()->model()->rowCount(), 2);
    list->hidePopup();
}

void ComboListTest::wheelChangesTheChoiceOnlyWithFocus_data()
{
    QTest::addColumn<bool>("editable");
    QTest::addColumn<bool>("focused");
    // The list starts at item 1, so one notch down gives 2 when the wheel is obeyed and leaves 1
    // when it is not.
    QTest::addColumn<int>("chosen");
    QTest::newRow("list, focus elsewhere") << false << false << 1;
    QTest::newRow("list with the focus") << false << true << 2;
    QTest::newRow("list with a field, focus elsewhere") << true << false << 1;
    QTest::newRow("list with a field and the focus") << true << true << 2;
}

void ComboListTest::wheelChangesTheChoiceOnlyWithFocus()
{
    QFETCH(bool, editable);
    QFETCH(bool, focused);
    QFETCH(int, chosen);
    QWidget window;
    auto* other = new QLineEdit(&window);
    auto* list = new ComboList(true, &window);
    list->SetEditable(editable);
    // Moved below the other field so that the two do not overlap and the wheel's point hits the
    // list.
    list->move(0, other->sizeHint().height() + 10);
    for (const char* text : {"a", "b", "c"}) {
        list->AddString(QString::fromLatin1(text));
    }
    list->SetCurSel(1);
    window.show();
    window.activateWindow();
    // An exposed window is not enough here: a widget has the focus only while its window is
    // active.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    (focused ? static_cast<QWidget*>(list) : other)->setFocus();
    QTRY_VERIFY(focused ? list->hasFocus() : other->hasFocus());

    // Turned down one notch over the closed list, delivered to the window as
    // the display server delivers it.
    const QPoint at = list->mapTo(&window, list->rect().center());
    QWheelEvent wheel(at, window.mapToGlobal(at), {}, {0, -120}, Qt::NoButton, {},
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(window.windowHandle(), &wheel);
    QCOMPARE(list->GetCurSel(), chosen);
    // The wheel gave the list no focus either.
    QCOMPARE(list->hasFocus(), focused);
}

QTEST_MAIN(ComboListTest)
#include "test_combo_list.moc"
