#include "app/about_dlg.h"
#include "app/main_dlg.h"
#include "app/tab_child_dlg.h"
#include "app/tab_dlg_ctrl.h"
#include "platform/dialog_item.h"
#include "platform/group_frame.h"
#include "resources/resource_ids.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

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
    void aboutCommands_data();
    void aboutCommands();
    void enterOrEscapeOnTheWindowItselfEndsIt_data();
    void enterOrEscapeOnTheWindowItselfEndsIt();
    void noTextIsClipped();
    void everyInputHasAName();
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
        // Radios are no tab stops.
        QVERIFY(!(button->focusPolicy() & Qt::TabFocus));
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
    QCOMPARE(entries,
             (QStringList{"&About Korvel...", "&Detect Part", "-", "Mi&nimize", "-", "&Close"}));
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
                if (!label->text().isEmpty()) {
                    const QRect room = label->contentsRect();
                    const QRect needed = label->fontMetrics().boundingRect(
                        room, Qt::TextWordWrap | Qt::TextExpandTabs, label->text());
                    QVERIFY2(needed.width() <= room.width() && needed.height() <= room.height(),
                             qPrintable(where + " " + label->text()));
                }
            }
        }
    }
}

void MainDlgTest::everyInputHasAName()
{
    // A screen reader names a control by its accessible name, or by its own
    // text; an input without either would be read out as nothing.
    CTabDlgCtrl* tabs = m_window->TabCtrl();
    for (int index = 0; index < tabs->PageCount(); ++index) {
        for (QWidget* control :
             tabs->GetPage(index)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (control->focusPolicy() == Qt::NoFocus && !qobject_cast<QLabel*>(control)) {
                continue;
            }
            QString name = control->accessibleName();
            if (auto* button = qobject_cast<QAbstractButton*>(control)) {
                name += button->text().remove('&').remove("...");
            } else if (auto* label = qobject_cast<QLabel*>(control)) {
                name += label->text();
            }
            QVERIFY2(
                !name.trimmed().isEmpty(),
                qPrintable(QString("page %1, control %2").arg(index).arg(GetDlgCtrlID(control))));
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
