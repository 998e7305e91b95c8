#include "app/about_dlg.h"
#include "app/main_dlg.h"
#include "app/tab_child_dlg.h"
#include "app/tab_dlg_ctrl.h"
#include "operations/status_texts.h"
#include "platform/dialog_item.h"
#include "platform/group_frame.h"
#include "resources/resource_ids.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Every status text that a page's label can show.
QStringList StatusTextsOf(int page)
{
    for (const PageOperations* operations : {&kLockBitsPage, &kFuseBitsPage, &kCalibrationPage}) {
        if (operations->page == page) {
            QStringList texts;
            for (std::string_view text :
                 {operations->pendingRead, operations->pendingWrite, operations->readFailed,
                  kReadComplete, kResultsInCommandWindow}) {
                texts << QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
            }
            return texts;
        }
    }
    return {};
}

// Whether `text` shows whole in `label`: inside its frame, after the margin
// and the indent that a label keeps from the edges its text is aligned to
// (a framed label with the automatic indent keeps half an 'x' there).
bool TextFits(const QLabel* label, const QString& text)
{
    if (text.isEmpty()) {
        return true;
    }
    const QFontMetrics metrics = label->fontMetrics();
    int indent = label->indent();
    if (indent < 0) {
        indent = label->frameWidth() > 0 ? metrics.horizontalAdvance(QLatin1Char('x')) / 2 : 0;
    }
    QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                -label->margin());
    const Qt::Alignment align = label->alignment();
    room.adjust((align & Qt::AlignLeft) ? indent : 0, (align & Qt::AlignTop) ? indent : 0,
                (align & Qt::AlignRight) ? -indent : 0, (align & Qt::AlignBottom) ? -indent : 0);
    const QRect needed = metrics.boundingRect(room, Qt::TextWordWrap | Qt::TextExpandTabs, text);
    return needed.width() <= room.width() && needed.height() <= room.height();
}

} // namespace

class MainDlgTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void freshWindowState();
    void fuseRadiosFormOneGroup();
    void windowIsFixedWithoutMaximise();
    void windowMenuStandsInForTheSystemMenu();
    void windowMenuOpensFromTheTabRowNotFromAPage();
    void windowMenuOpensFromTheKeyboard_data();
    void windowMenuOpensFromTheKeyboard();
    void aboutCommands_data();
    void aboutCommands();
    void enterOrEscapeOnTheWindowItselfEndsIt_data();
    void enterOrEscapeOnTheWindowItselfEndsIt();
    void noTextIsClipped();
    void everyControlIsReadable();
    void inputsWithoutACaptionAreNamed_data();
    void inputsWithoutACaptionAreNamed();
    void groupTitlesHaveNoBackgroundOfTheirOwn();
    void modalRunLeavesOtherWindowsUsable();

private:
    // Runs `command` and reports whether a modal About box opened meanwhile
    // (closing it at once), with the texts it showed.
    bool OpensAbout(unsigned command, QString* caption = nullptr, QString* label = nullptr);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<CMainDlg> m_window;
};

void MainDlgTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_window = std::make_unique<CMainDlg>(nullptr, m_dir->path().toStdString() + "/");
    m_window->Create();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void MainDlgTest::cleanup()
{
    m_window.reset();
    m_dir.reset();
}

void MainDlgTest::freshWindowState()
{
    QCOMPARE(m_window->windowTitle(), QString("Korvel"));
    QVERIFY(!m_window->windowIcon().isNull());
    CTabDlgCtrl* tabs = m_window->TabCtrl();
    QCOMPARE(IsDlgButtonChecked(tabs->GetPage(PAGE_PROGRAMMING), IDC_VERIFY_CHECK), BST_CHECKED);
    for (int page : {PAGE_LOCKBITS, PAGE_FUSEBITS, PAGE_CALIBRATION}) {
        auto* status = qobject_cast<QLabel*>(tabs->GetPageItem(page, IDC_INFO_LABEL));
        QVERIFY(status);
        QCOMPARE(status->text(), QString(" Ready..."));
    }
    for (int radio = IDC_RADIO_FUSE; radio <= IDC_RADIO_LFUSE; ++radio) {
        QWidget* button = tabs->GetPageItem(PAGE_FUSEBITS, radio);
        QVERIFY(qobject_cast<QRadioButton*>(button));
        QVERIFY(button->isEnabled());
        QCOMPARE(IsDlgButtonChecked(tabs->GetPage(PAGE_FUSEBITS), radio), BST_UNCHECKED);
        // The radios are one stop of the Tab key: the first one while none
        // is chosen.
        QCOMPARE(bool(button->focusPolicy() & Qt::TabFocus), radio == IDC_RADIO_FUSE);
    }
}

void MainDlgTest::fuseRadiosFormOneGroup()
{
    CTabChildDlg* page = m_window->TabCtrl()->GetPage(PAGE_FUSEBITS);
    auto* hfuse = qobject_cast<QRadioButton*>(page->GetDlgItem(IDC_RADIO_HFUSE));
    auto* lfuse = qobject_cast<QRadioButton*>(page->GetDlgItem(IDC_RADIO_LFUSE));
    hfuse->click();
    QCOMPARE(IsDlgButtonChecked(page, IDC_RADIO_HFUSE), BST_CHECKED);
    lfuse->click();
    QCOMPARE(IsDlgButtonChecked(page, IDC_RADIO_HFUSE), BST_UNCHECKED);
    QCOMPARE(IsDlgButtonChecked(page, IDC_RADIO_LFUSE), BST_CHECKED);
    // The chosen radio of a group can still be cleared by the program.
    CheckDlgButton(page, IDC_RADIO_LFUSE, BST_UNCHECKED);
    QCOMPARE(IsDlgButtonChecked(page, IDC_RADIO_LFUSE), BST_UNCHECKED);
    hfuse->click();
    QCOMPARE(IsDlgButtonChecked(page, IDC_RADIO_HFUSE), BST_CHECKED);
}

void MainDlgTest::windowIsFixedWithoutMaximise()
{
    const Qt::WindowFlags flags = m_window->windowFlags();
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QCOMPARE(m_window->minimumSize(), m_window->maximumSize());
    // The tab control fills the window as its template places it.
    QVERIFY(m_window->rect().contains(m_window->TabCtrl()->geometry()));
}

void MainDlgTest::windowMenuStandsInForTheSystemMenu()
{
    QStringList entries;
    for (QAction* action : m_window->WindowMenu()->actions()) {
        entries << (action->isSeparator() ? QString("-") : action->text());
    }
    QCOMPARE(entries, (QStringList{"&About Korvel...", "&Detect Part", "&Back Up Chip...",
                                   "&Restore Chip...", "-", "Mi&nimize", "-", "&Close"}));
}

void MainDlgTest::windowMenuOpensFromTheTabRowNotFromAPage()
{
    QMenu* menu = m_window->WindowMenu();
    QWidget* page = m_window->TabCtrl()->GetPage(PAGE_PROGRAMMING);
    QContextMenuEvent onPage(QContextMenuEvent::Mouse, QPoint(2, 2),
                             page->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(page, &onPage);
    QVERIFY(!menu->isVisible());

    QTabBar* bar = m_window->TabCtrl()->TabBar();
    QContextMenuEvent onTabs(QContextMenuEvent::Mouse, QPoint(2, 2),
                             bar->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(bar, &onTabs);
    QTRY_VERIFY(menu->isVisible());
    menu->close();
}

void MainDlgTest::windowMenuOpensFromTheKeyboard_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Alt+Space") << int(Qt::Key_Space) << int(Qt::AltModifier);
    QTest::newRow("menu key") << int(Qt::Key_Menu) << int(Qt::NoModifier);
    QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
}

void MainDlgTest::windowMenuOpensFromTheKeyboard()
{
    // Wherever the focus is on a page, as a system menu opens; its first
    // entry is ready for Enter, so the About box is two keys away.
    QFETCH(int, key);
    QFETCH(int, modifiers);
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    m_window->TabCtrl()->GetPageItem(PAGE_PROGRAMMING, IDC_ERASE)->setFocus();
    QTest::keyClick(m_window->windowHandle(), static_cast<Qt::Key>(key),
                    static_cast<Qt::KeyboardModifiers>(modifiers));
    QMenu* menu = m_window->WindowMenu();
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(menu->activeAction(), menu->actions().constFirst());
    QVERIFY(menu->geometry().contains(m_window->mapToGlobal(QPoint(1, 1))));
    menu->close();
}

bool MainDlgTest::OpensAbout(unsigned command, QString* caption, QString* label)
{
    bool opened = false;
    QTimer::singleShot(0, this, [&] {
        auto* about = qobject_cast<CAboutDlg*>(QApplication::activeModalWidget());
        if (about == nullptr) {
            return;
        }
        opened = true;
        if (caption != nullptr) {
            *caption = about->windowTitle();
        }
        if (label != nullptr) {
            for (QLabel* text : about->findChildren<QLabel*>()) {
                if (!text->text().isEmpty()) {
                    *label = text->text();
                }
            }
        }
        about->reject();
    });
    m_window->OnSysCommand(command, 0);
    QCoreApplication::processEvents();
    return opened;
}

void MainDlgTest::aboutCommands_data()
{
    QTest::addColumn<unsigned>("command");
    QTest::addColumn<bool>("opens");
    QTest::newRow("16") << 16u << true;
    QTest::newRow("17") << 17u << true;
    QTest::newRow("31") << 31u << true;
    QTest::newRow("32") << 32u << false;
    QTest::newRow("0") << 0u << false;
}

void MainDlgTest::aboutCommands()
{
    QFETCH(unsigned, command);
    QFETCH(bool, opens);
    QString caption;
    QString label;
    QCOMPARE(OpensAbout(command, &caption, &label), opens);
    if (opens) {
        QCOMPARE(caption, QString("About..."));
        QCOMPARE(label, QString("Korvel Version 1.0"));
    }
    QVERIFY(m_window->isVisible());
}

void MainDlgTest::enterOrEscapeOnTheWindowItselfEndsIt_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("result");
    QTest::newRow("enter") << int(Qt::Key_Return) << int(QDialog::Accepted);
    QTest::newRow("escape") << int(Qt::Key_Escape) << int(QDialog::Rejected);
}

void MainDlgTest::enterOrEscapeOnTheWindowItselfEndsIt()
{
    QFETCH(int, key);
    QFETCH(int, result);
    m_window->setResult(-1);
    // The tab row has the focus, not a page.
    QTest::keyClick(m_window->TabCtrl()->TabBar(), static_cast<Qt::Key>(key));
    QVERIFY(!m_window->isVisible());
    QCOMPARE(m_window->result(), result);
}

void MainDlgTest::noTextIsClipped()
{
    CTabDlgCtrl* tabs = m_window->TabCtrl();
    QTabBar* bar = tabs->TabBar();
    QVERIFY2(bar->geometry().right() < tabs->width(), "the tab captions overflow the tab row");
    for (int index = 0; index < tabs->PageCount(); ++index) {
        CTabChildDlg* page = tabs->GetPage(index);
        for (QWidget* control : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const QString where = QString("page %1, control %2 at %3,%4")
                                      .arg(index)
                                      .arg(GetDlgCtrlID(control))
                                      .arg(control->x())
                                      .arg(control->y());
            QVERIFY2(page->rect().contains(control->geometry()), qPrintable(where));
            if (auto* push = qobject_cast<QPushButton*>(control)) {
                // A push button's size hint has a minimum width of its own;
                // what matters is that its caption fits.
                const int caption = push->fontMetrics().horizontalAdvance(push->text());
                QVERIFY2(caption + 4 <= push->width(), qPrintable(where));
            } else if (qobject_cast<QAbstractButton*>(control) ||
                       qobject_cast<GroupFrame*>(control)) {
                QVERIFY2(control->sizeHint().width() <= control->width(), qPrintable(where));
            } else if (auto* label = qobject_cast<QLabel*>(control)) {
                QStringList texts{label->text()};
                if (GetDlgCtrlID(label) == IDC_INFO_LABEL && index >= PAGE_LOCKBITS) {
                    texts << StatusTextsOf(index);
                }
                for (const QString& text : texts) {
                    QVERIFY2(TextFits(label, text), qPrintable(where + " \"" + text + "\""));
                }
            }
        }
    }
}

void MainDlgTest::everyControlIsReadable()
{
    // What a screen reader says of a control: its name (a label's or a
    // button's own text), its role, its description. An input must not be
    // read out as nothing, a label must be read as the text it shows, and a
    // control inside a group frame says which group it is in, so that "Read"
    // under FLASH and "Read" under EEPROM differ.
    CTabDlgCtrl* tabs = m_window->TabCtrl();
    // A label whose text changes is read as its new text.
    qobject_cast<QLabel*>(tabs->GetPageItem(PAGE_PROGRAMMING, IDC_INFO_LABEL))
        ->setText("Flash Size: 32768");
    for (int index = 0; index < tabs->PageCount(); ++index) {
        QWidget* page = tabs->GetPage(index);
        const QList<GroupFrame*> frames = page->findChildren<GroupFrame*>();
        for (QWidget* control : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const QString where =
                QString("page %1, control %2").arg(index).arg(GetDlgCtrlID(control));
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
            QVERIFY2(accessible != nullptr, qPrintable(where));
            const QString name = accessible->text(QAccessible::Name);
            const QString description = accessible->text(QAccessible::Description);
            if (auto* frame = qobject_cast<GroupFrame*>(control)) {
                QCOMPARE(accessible->role(), QAccessible::Grouping);
                QCOMPARE(name, frame->Title());
                continue;
            }
            if (auto* label = qobject_cast<QLabel*>(control)) {
                QVERIFY2(label->text().isEmpty() || name == label->text(), qPrintable(where));
            }
            if (control->focusPolicy() != Qt::NoFocus) {
                // Every input and button has a name of its own, a list with
                // nothing chosen yet included.
                QVERIFY2(!QString(name).remove("...").trimmed().isEmpty(), qPrintable(where));
            }
            for (const GroupFrame* frame : frames) {
                if (frame->geometry().contains(control->geometry().center())) {
                    QVERIFY2(description.contains(frame->Title()),
                             qPrintable(where + ": " + description));
                }
            }
        }
    }
}

void MainDlgTest::inputsWithoutACaptionAreNamed_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("group");
    QTest::newRow("flash file") << PAGE_PROGRAMMING << IDC_BITS_EDIT << "Flash file"
                                << "FLASH";
    QTest::newRow("choose flash file") << PAGE_PROGRAMMING << IDC_BUTTON_1003 << "Choose flash file"
                                       << "FLASH";
    QTest::newRow("EEPROM file") << PAGE_PROGRAMMING << IDC_EEPROM_FILE << "EEPROM file"
                                 << "EEPROM";
    QTest::newRow("choose EEPROM file")
        << PAGE_PROGRAMMING << IDC_EEPROM_BROWSE << "Choose EEPROM file"
        << "EEPROM";
    QTest::newRow("lock bits") << PAGE_LOCKBITS << IDC_BITS_EDIT << "Lock bits"
                               << "Lock Bits";
    QTest::newRow("fuse bits") << PAGE_FUSEBITS << IDC_BITS_EDIT << "Fuse bits"
                               << "Fuse Bits";
    QTest::newRow("calibration bits") << PAGE_CALIBRATION << IDC_BITS_EDIT << "Calibration bits"
                                      << "Calibration Bits";
    QTest::newRow("bit clock") << PAGE_SETUP << IDC_BIT_CLOCK << "Bit clock"
                               << "Programmer Options";
    QTest::newRow("extra options") << PAGE_SETUP << IDC_EXTRA_OPTIONS << "Extra options"
                                   << "Programmer Options";
}

void MainDlgTest::inputsWithoutACaptionAreNamed()
{
    // Named for what they are; the description still tells the group, and
    // says the name no second time.
    QFETCH(int, page);
    QFETCH(int, control);
    QFETCH(QString, name);
    QFETCH(QString, group);
    QAccessibleInterface* accessible =
        QAccessible::queryAccessibleInterface(m_window->TabCtrl()->GetPageItem(page, control));
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    const QString description = accessible->text(QAccessible::Description);
    QCOMPARE(description, QString("in the %1 group").arg(group));
}

void MainDlgTest::groupTitlesHaveNoBackgroundOfTheirOwn()
{
    // Beside and between a title's letters the page shows through, as it
    // does around every other static text; the frame line stops short of
    // the title instead.
    CTabDlgCtrl* tabs = m_window->TabCtrl();
    for (int index = 0; index < tabs->PageCount(); ++index) {
        tabs->ShowPage(index);
        CTabChildDlg* page = tabs->GetPage(index);
        // The whole window: the page itself is transparent over the tab
        // control's pane.
        const QImage image = m_window->grab().toImage();
        const qreal ratio = image.devicePixelRatio();
        const auto colourAt = [&](const GroupFrame* frame, QPoint inFrame) {
            return image.pixelColor(frame->mapTo(m_window.get(), inFrame) * ratio);
        };
        for (const GroupFrame* frame : page->findChildren<GroupFrame*>()) {
            const QFontMetrics metrics(frame->font());
            const int edge = metrics.height() / 2;
            // Inside the frame, below the title: the page as it shows.
            const QColor page = colourAt(frame, QPoint(4, metrics.height() + 4));
            // Just before the title starts, on the height of the frame line.
            QCOMPARE(colourAt(frame, QPoint(7, edge)), page);
            // The line itself is drawn further right, past the title.
            const int pastTitle = metrics.horizontalAdvance(frame->Title()) + 20;
            QVERIFY2(pastTitle >= frame->width() - 4 ||
                         colourAt(frame, QPoint(pastTitle, edge)) != page,
                     qPrintable(frame->Title()));
        }
    }
}

void MainDlgTest::modalRunLeavesOtherWindowsUsable()
{
    // The program's other top-level windows (the command window, which waits
    // for a key) take input while the main window runs.
    m_window = std::make_unique<CMainDlg>(nullptr, m_dir->path().toStdString() + "/");
    QPushButton other(QStringLiteral("other"));
    bool clicked = false;
    connect(&other, &QPushButton::clicked, this, [&] { clicked = true; });
    QTimer::singleShot(0, this, [&] {
        other.show();
        if (QTest::qWaitForWindowExposed(&other)) {
            QTest::mouseClick(other.windowHandle(), Qt::LeftButton, {}, other.rect().center());
        }
        m_window->close();
    });
    m_window->DoModal();
    QVERIFY(clicked);
}

QTEST_MAIN(MainDlgTest)
#include "test_main_dlg.moc"
