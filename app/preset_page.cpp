// The Setup page's presets: the list, "Save..." and "Delete", and the filling
// of the controls that a chosen preset names.

#include "app/main_dlg.h"

#include "app/preset_name_dlg.h"
#include "app/preset_texts.h"
#include "app/tab_child_dlg.h"
#include "app/tab_dlg_ctrl.h"
#include "platform/combo_list.h"
#include "platform/dialog_item.h"
#include "platform/message_box.h"
#include "platform/text_bytes.h"
#include "resources/resource_ids.h"

#include <QEvent>
#include <QPointer>
#include <QSignalBlocker>
#include <QTimer>

#include <utility>

namespace {

constexpr unsigned kQuestion = MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2 | MB_TOPMOST;
constexpr unsigned kError = MB_ICONERROR | MB_TOPMOST;
constexpr unsigned kWarning = MB_ICONWARNING | MB_TOPMOST;

// Chooses the item of `list` whose text is exactly `text`; an empty text
// chooses nothing. False when the list has no such item; the choice then
// stays as it was.
bool ChooseExactly(ComboList* list, const std::string& text)
{
    if (list == nullptr) {
        return false;
    }
    if (text.empty()) {
        list->SetCurSel(-1);
        return true;
    }
    const int index = list->findText(FromBytes(text), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) {
        return false;
    }
    list->SetCurSel(index);
    return true;
}

// Shows a message box once its owner is on the screen: a message found while
// the window is being built waits for the window, so that the box has
// something to stand over.
class MessageWhenShown : public QObject
{
public:
    MessageWhenShown(QWidget* owner, QString text, QString caption, unsigned style)
        : QObject(owner), m_owner(owner), m_text(std::move(text)), m_caption(std::move(caption)),
          m_style(style)
    {
        owner->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_owner && event->type() == QEvent::Show) {
            m_owner->removeEventFilter(this);
            // After the show has been handled, not inside it.
            QTimer::singleShot(0, this, [this] {
                if (m_owner != nullptr) {
                    MessageBox(m_owner, m_text, m_caption, m_style);
                }
                deleteLater();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> m_owner;
    QString m_text;
    QString m_caption;
    unsigned m_style;
};

} // namespace

void CMainDlg::ShowMessageWhenShown(const std::string& text, const char* caption, unsigned style)
{
    if (isVisible()) {
        MessageBox(this, FromBytes(text), QString::fromLatin1(caption), style);
    } else {
        new MessageWhenShown(this, FromBytes(text), QString::fromLatin1(caption), style);
    }
}

void CMainDlg::LoadPresets()
{
    const PresetStore::Loaded loaded = m_presets.Load();
    ShowPresetList(-1);
    if (!loaded.error.empty()) {
        ShowMessageWhenShown(PresetFileWarning(m_presets.Path(), loaded.error, loaded.setAsideAs),
                             "Presets File", kWarning);
    }
}

void CMainDlg::ConnectPresetList()
{
    ComboList* list = PageList(PAGE_SETUP, IDC_PRESET_LIST);
    if (list == nullptr) {
        return;
    }
    list->setPlaceholderText(QStringLiteral("No preset"));
    // Any change of the choice fills the controls: by mouse, by keys or by a
    // screen reader. The list's own rebuilding is kept from doing so.
    connect(list, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_presetChangeAnswered = index;
        // A choice of the item already chosen changes nothing and comes as
        // an activation alone; one that changed has been answered here.
        QTimer::singleShot(0, this, [this] { m_presetChangeAnswered = -1; });
        OnPresetChosen(index);
    });
    connect(list, &QComboBox::activated, this, [this](int index) {
        if (std::exchange(m_presetChangeAnswered, -1) != index) {
            OnPresetChosen(index);
        }
    });
}

void CMainDlg::ShowPresetList(int chosen)
{
    ComboList* list = PageList(PAGE_SETUP, IDC_PRESET_LIST);
    if (list == nullptr) {
        return;
    }
    {
        const QSignalBlocker quiet(list);
        list->clear();
        for (const Preset& preset : m_presets.List()) {
            list->AddString(FromBytes(preset.name));
        }
        list->SetCurSel(chosen);
    }
    RefreshPresetButtons();
}

void CMainDlg::RefreshPresetButtons()
{
    ComboList* list = PageList(PAGE_SETUP, IDC_PRESET_LIST);
    const Preset* chosen = list != nullptr ? m_presets.At(list->GetCurSel()) : nullptr;
    // A long name is cut short in the closed list.
    if (list != nullptr) {
        list->setToolTip(chosen != nullptr ? FromBytes(chosen->name) : QString());
    }
    // Built-in presets come with Korvel and stay.
    if (QWidget* erase = m_tabCtrl->GetPageItem(PAGE_SETUP, IDC_PRESET_DELETE)) {
        erase->setEnabled(chosen != nullptr && !chosen->builtIn);
    }
}

const Preset* CMainDlg::ChosenPreset() const
{
    const ComboList* list = PageList(PAGE_SETUP, IDC_PRESET_LIST);
    return list != nullptr ? m_presets.At(list->GetCurSel()) : nullptr;
}

void CMainDlg::OnPresetChosen(int index)
{
    RefreshPresetButtons();
    if (const Preset* preset = m_presets.At(index)) {
        ApplyPreset(*preset);
    }
}

bool CMainDlg::ChoosePreset(const std::string& name)
{
    const int index = m_presets.IndexOf(name);
    if (index < 0) {
        return false;
    }
    // Handed over by a later start: the window comes forward as for any
    // second start. Before its first showing, DoModal shows it.
    if (isVisible()) {
        Restore();
    }
    ShowPresetList(index);
    ApplyPreset(*m_presets.At(index));
    return true;
}

void CMainDlg::ApplyPreset(const Preset& preset)
{
    PresetMisses misses;
    if (preset.part && !ChooseExactly(PageList(PAGE_PROGRAMMING, IDC_MAIN_LIST), *preset.part)) {
        misses.part = *preset.part;
    }
    if (preset.programmer &&
        !ChooseExactly(PageList(PAGE_SETUP, IDC_MAIN_LIST), *preset.programmer)) {
        misses.programmer = *preset.programmer;
    }
    const std::pair<int, const std::optional<std::string>*> setupTexts[] = {
        {IDC_SECOND_LIST, &preset.port},
        {IDC_BAUD_RATE, &preset.baudRate},
        {IDC_BIT_CLOCK, &preset.bitClock},
        {IDC_EXTRA_OPTIONS, &preset.extraOptions},
    };
    for (const auto& [id, text] : setupTexts) {
        if (*text) {
            SetItemText(PAGE_SETUP, id, **text);
        }
    }
    if (preset.fileFormat &&
        !ChooseExactly(PageList(PAGE_PROGRAMMING, IDC_SECOND_LIST), *preset.fileFormat)) {
        misses.fileFormat = *preset.fileFormat;
    }
    if (preset.verify) {
        CheckDlgButton(m_tabCtrl->GetPage(PAGE_PROGRAMMING), IDC_VERIFY_CHECK,
                       *preset.verify ? BST_CHECKED : BST_UNCHECKED);
    }
    if (preset.flashFile) {
        SetItemText(PAGE_PROGRAMMING, IDC_BITS_EDIT, *preset.flashFile);
    }
    if (preset.eepromFile) {
        SetItemText(PAGE_PROGRAMMING, IDC_EEPROM_FILE, *preset.eepromFile);
    }
    if (misses.Any()) {
        ShowMessageWhenShown(PresetMissesMessage(preset.name, misses), "Preset", kWarning);
    }
}

Preset CMainDlg::PresetFromControls(std::string name) const
{
    Preset preset;
    preset.name = std::move(name);
    preset.part = ItemText(PAGE_PROGRAMMING, IDC_MAIN_LIST);
    preset.programmer = ItemText(PAGE_SETUP, IDC_MAIN_LIST);
    preset.port = ItemText(PAGE_SETUP, IDC_SECOND_LIST);
    preset.baudRate = ItemText(PAGE_SETUP, IDC_BAUD_RATE);
    preset.bitClock = ItemText(PAGE_SETUP, IDC_BIT_CLOCK);
    preset.extraOptions = ItemText(PAGE_SETUP, IDC_EXTRA_OPTIONS);
    preset.fileFormat = ItemText(PAGE_PROGRAMMING, IDC_SECOND_LIST);
    preset.verify =
        IsDlgButtonChecked(m_tabCtrl->GetPage(PAGE_PROGRAMMING), IDC_VERIFY_CHECK) == BST_CHECKED;
    preset.flashFile = ItemText(PAGE_PROGRAMMING, IDC_BITS_EDIT);
    preset.eepromFile = ItemText(PAGE_PROGRAMMING, IDC_EEPROM_FILE);
    return preset;
}

void CMainDlg::OnSavePreset()
{
    const Preset* chosen = ChosenPreset();
    PresetNameDlg dialog(this, chosen != nullptr ? FromBytes(chosen->name) : QString());
    dialog.setWindowModality(Qt::WindowModal);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const std::string name = ToBytes(dialog.Name());
    if (m_presets.Contains(name) &&
        MessageBox(this, FromBytes(PresetReplaceQuestion(name)), QStringLiteral("Replace Preset"),
                   kQuestion) != IDYES) {
        return;
    }
    if (const std::string error = m_presets.Save(PresetFromControls(name)); !error.empty()) {
        MessageBox(this, FromBytes(PresetSaveError(m_presets.Path(), error)),
                   QStringLiteral("Error"), kError);
        return;
    }
    ShowPresetList(m_presets.IndexOf(name));
}

void CMainDlg::OnDeletePreset()
{
    const Preset* chosen = ChosenPreset();
    if (chosen == nullptr || chosen->builtIn) {
        return;
    }
    const std::string name = chosen->name;
    if (MessageBox(this, FromBytes(PresetDeleteQuestion(name)), QStringLiteral("Delete Preset"),
                   kQuestion) != IDYES) {
        return;
    }
    if (const std::string error = m_presets.Delete(name); !error.empty()) {
        MessageBox(this, FromBytes(PresetSaveError(m_presets.Path(), error)),
                   QStringLiteral("Error"), kError);
        return;
    }
    ShowPresetList(-1);
}
