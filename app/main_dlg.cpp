#include "app/main_dlg.h"

#include "app/about_dlg.h"
#include "app/baud_rate_list.h"
#include "app/long_texts.h"
#include "app/tab_child_dlg.h"
#include "app/tab_dlg_ctrl.h"
#include "platform/combo_list.h"
#include "platform/dialog_item.h"
#include "platform/dialog_units.h"
#include "platform/file_error_report.h"
#include "platform/posted_message.h"
#include "platform/template_builder.h"
#include "platform/text_bytes.h"
#include "platform/user_files.h"
#include "resources/dialog_templates.h"
#include "resources/program_icon.h"
#include "resources/resource_ids.h"
#include "resources/strings.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>

namespace {

// System commands of the window menu besides the About entry.
constexpr unsigned SC_MINIMIZE = 0xF020;
constexpr unsigned SC_CLOSE = 0xF060;
constexpr unsigned SC_RESTORE = 0xF120;

constexpr int kRefreshPeriodMs = 200;

struct PageDefinition
{
    const char* caption;
    unsigned templateId;
};

constexpr PageDefinition kPages[] = {
    {"Programming", IDD_PAGE_PROGRAMMING}, {"Setup", IDD_PAGE_SETUP},
    {"Lock Bits", IDD_PAGE_LOCKBITS},      {"Fuse Bits", IDD_PAGE_FUSEBITS},
    {"Calibration", IDD_PAGE_CALIBRATION},
};

} // namespace

CMainDlg::CMainDlg(QWidget* parent, std::string programDir)
    : QDialog(parent), m_hIcon(ProgramIcon()), m_programDir(std::move(programDir)),
      m_filesDir(KeptFilesDir(m_programDir)), m_partDetection(m_filesDir + "signature.raw")
{
    connect(&m_refreshTimer, &QTimer::timeout, this, [this] { OnTimer(IDT_REFRESH); });
}

CMainDlg::~CMainDlg()
{
    if (m_created && !m_destroyed) {
        m_destroyed = true;
        OnDestroy();
    }
}

int CMainDlg::DoModal()
{
    Create();
    // Runs until the window ends, but without the input block of a modal
    // dialog: the command window is a window of its own, as a console of
    // another process would be, and must keep its keys, mouse and close box
    // while this window is open.
    setWindowModality(Qt::NonModal);
    QEventLoop loop;
    connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
    show();
    loop.exec(QEventLoop::DialogExec);
    return result();
}

void CMainDlg::Create()
{
    if (m_created) {
        return;
    }
    m_created = true;
    CreateFromTemplate();
    OnInitDialog();
}

void CMainDlg::CreateFromTemplate()
{
    const DialogTemplate& dialog = *FindDialogTemplate(IDD_MAIN);
    // Caption, window menu and minimise box; no maximise box and no sizing
    // border. A top-level window of its own, with its own task button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(FromUtf8(dialog.caption));
    setFont(DialogFont());
    const DialogUnits units(font());
    setFixedSize(units.ToPixelsX(dialog.width), units.ToPixelsY(dialog.height));
    move(0, 0);
    // The template's tab control becomes m_tabCtrl (the data exchange of the
    // dialog binds it by its id).
    BuildControls(this, dialog, units, m_hIcon,
                  [this](const ControlTemplate& control, QWidget* parent) -> QWidget* {
                      if (control.id != IDC_TABCTRL) {
                          return nullptr;
                      }
                      m_tabCtrl = new CTabDlgCtrl(parent);
                      return m_tabCtrl;
                  });
}

bool CMainDlg::OnInitDialog()
{
    BuildWindowMenu();
    setWindowIcon(m_hIcon);
    for (const PageDefinition& page : kPages) {
        m_tabCtrl->AddPage(page.caption, page.templateId);
    }
    CTabChildDlg* programming = m_tabCtrl->GetPage(PAGE_PROGRAMMING);
    CheckDlgButton(programming, IDC_VERIFY_CHECK, BST_CHECKED);
    m_fileDrops.Attach(programming,
                       qobject_cast<QLineEdit*>(GetDlgItem(programming, IDC_BITS_EDIT)),
                       qobject_cast<QLineEdit*>(GetDlgItem(programming, IDC_EEPROM_FILE)));
    AttachWholeTextFields(this);
    FillBaudRateList(qobject_cast<QComboBox*>(m_tabCtrl->GetPageItem(PAGE_SETUP, IDC_BAUD_RATE)));
    // The bit names follow the text at once; radios and part follow with the
    // refresh.
    if (auto* fuseBits =
            qobject_cast<QLineEdit*>(m_tabCtrl->GetPageItem(PAGE_FUSEBITS, IDC_BITS_EDIT))) {
        connect(fuseBits, &QLineEdit::textChanged, this, &CMainDlg::RefreshFuseBitsHelp);
    }
    if (auto* lockBits =
            qobject_cast<QLineEdit*>(m_tabCtrl->GetPageItem(PAGE_LOCKBITS, IDC_BITS_EDIT))) {
        connect(lockBits, &QLineEdit::textChanged, this, &CMainDlg::RefreshLockBitsNote);
    }
    FindRefreshControls();
    ConnectFuseRadios();
    m_bitEditors.Attach(m_refresh.lockBits, [this]() -> const FuseByte* {
        const PartEntry* part = ChosenPart();
        return part != nullptr ? m_lockNames.Byte(part->desc) : nullptr;
    });
    m_bitEditors.Attach(m_refresh.fuseBits, [this]() -> const FuseByte* {
        const char* memory = FirstCheckedFuseMemory();
        return memory != nullptr ? ChosenPartFuseByte(memory) : nullptr;
    });
    m_refreshTimer.start(kRefreshPeriodMs);
    // A file error while reading ends that step with the general report; the
    // window opens all the same.
    DispatchGuarded(this, [this] { LoadCatalogue(); });
    DispatchGuarded(this, [this] { LoadSettings(); });
    ConnectPresetList();
    LoadPresets();
    return true;
}

void CMainDlg::BuildWindowMenu()
{
    // Stands in for the system menu, which the window manager owns here.
    const std::string about = LoadResourceString(IDS_ABOUTBOX);
    if (!about.empty()) {
        m_windowMenu.addAction(QString::fromStdString(about), this,
                               [this] { OnSysCommand(IDM_ABOUTBOX, 0); });
    }
    m_windowMenu.addAction(QStringLiteral("&Detect Part"), this, &CMainDlg::OnDetectPart);
    m_windowMenu.addAction(QStringLiteral("&Back Up Chip..."), this, &CMainDlg::OnBackUpChip);
    m_windowMenu.addAction(QStringLiteral("&Restore Chip..."), this,
                           [this] { m_chipRestore.Run(); });
    m_windowMenu.addSeparator();
    m_windowMenu.addAction(QStringLiteral("Mi&nimize"), this,
                           [this] { OnSysCommand(SC_MINIMIZE, 0); });
    m_windowMenu.addSeparator();
    m_windowMenu.addAction(QStringLiteral("&Close"), this, [this] { OnSysCommand(SC_CLOSE, 0); });
    // Alt+Space opens a system menu; where the window manager keeps that key
    // for its own menu, the menu key and Shift+F10 still reach this one.
    for (const QKeySequence& key :
         {QKeySequence(Qt::ALT | Qt::Key_Space), QKeySequence(Qt::Key_Menu),
          QKeySequence(Qt::SHIFT | Qt::Key_F10)}) {
        auto* shortcut = new QShortcut(key, this);
        connect(shortcut, &QShortcut::activated, this, &CMainDlg::OpenWindowMenuFromKeyboard);
    }
}

void CMainDlg::OnSysCommand(unsigned id, qintptr)
{
    if ((id & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg about(this);
        about.DoModal();
        return;
    }
    switch (id & 0xFFF0) {
    case SC_MINIMIZE:
        showMinimized();
        break;
    case SC_RESTORE:
        showNormal();
        break;
    case SC_CLOSE:
        close();
        break;
    default:
        break;
    }
}

void CMainDlg::Restore()
{
    showNormal();
    raise();
    activateWindow();
}

void CMainDlg::contextMenuEvent(QContextMenuEvent* event)
{
    if (event->reason() == QContextMenuEvent::Keyboard) {
        OpenWindowMenuFromKeyboard();
    } else {
        m_windowMenu.popup(event->globalPos());
    }
    event->accept();
}

void CMainDlg::OpenWindowMenuFromKeyboard()
{
    // Where a system menu opens: the top-left corner of the window.
    m_windowMenu.popup(mapToGlobal(QPoint(0, 0)));
    m_windowMenu.setActiveAction(m_windowMenu.actions().value(0));
}

void CMainDlg::keyPressEvent(QKeyEvent* event)
{
    // Enter and Escape that reach the main window itself (not a page) end it.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool CMainDlg::event(QEvent* event)
{
    const auto* message = dynamic_cast<const PostedMessage*>(event);
    if (message == nullptr) {
        return QDialog::event(event);
    }
    switch (message->Message()) {
    case WM_PAGE_CLICK:
        DispatchGuarded(this, [&] { OnPageClick(message->WParam(), message->LParam()); });
        return true;
    case WM_JOB_DONE:
        DispatchGuarded(this, [&] { OnJobDone(message->WParam(), message->LParam()); });
        return true;
    default:
        return QDialog::event(event);
    }
}

void CMainDlg::done(int result)
{
    // Closing ends the command window, and with it a job avrdude still runs.
    if (m_created && !m_destroyed && !ConfirmStopRunningJob(true)) {
        return;
    }
    if (m_created && !m_destroyed) {
        m_destroyed = true;
        OnDestroy();
    }
    QDialog::done(result);
}

// The window text of a page's control: a list's shown text, an edit field's
// or a label's text.
std::string CMainDlg::ItemText(int page, int id) const
{
    const QWidget* control = m_tabCtrl->GetPageItem(page, id);
    if (const auto* list = qobject_cast<const ComboList*>(control)) {
        return ToBytes(list->currentText());
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(control)) {
        return ToBytes(edit->text());
    }
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        return ToBytes(label->text());
    }
    return {};
}

void CMainDlg::SetItemText(int page, int id, std::string_view text)
{
    QWidget* control = m_tabCtrl->GetPageItem(page, id);
    if (auto* list = qobject_cast<ComboList*>(control)) {
        // A list with an edit field shows the text whether or not it is one
        // of its items.
        list->setEditText(FromBytes(text));
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->setText(FromBytes(text));
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setText(FromBytes(text));
    }
}

void CMainDlg::OnDestroy()
{
    m_refreshTimer.stop();
    DispatchGuarded(this, [this] { SaveSettings(); });
    FreeCatalogueRecords();
    CloseCommandWindow();
}
