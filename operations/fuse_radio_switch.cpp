/*
 * Switches the Fuse Bits page's one text box between the fuse bytes and shows finished fuse and
 * lock reads. A chosen radio goes through m_fuseTexts, which files the text being left and returns
 * the chosen byte's own. NoteFuseRead and NoteLockRead record the programmer chosen at that
 * moment; ShowReadBits relies on their record, so they have to run before the result comes in.
 * RefreshLockBitsNote builds the lock box's tooltip from that state.
 */
#include "app/main_dlg.h"

#include "app/tab_dlg_ctrl.h"
#include "operations/fuse_bits_help.h"
#include "operations/fuse_write_question.h"
#include "operations/status_texts.h"
#include "platform/text_bytes.h"
#include "resources/resource_ids.h"

#include <QAbstractButton>
#include <QLineEdit>

namespace {

// Paired by index with m_refresh.fuseRadios: both need the same order, and fuseRadios may not be
// the longer one.
constexpr const char* kRadioMemories[] = {"fuse", "efuse", "hfuse", "lfuse"};
constexpr std::string_view kReady = " Ready...";

QString BootloaderNote()
{
    return FromBytes(kReadThroughBootloader);
}

} // namespace

void CMainDlg::ConnectFuseRadios()
{
    for (std::size_t i = 0; i < m_refresh.fuseRadios.size(); ++i) {
        QAbstractButton* radio = m_refresh.fuseRadios[i];
        if (radio == nullptr) {
            // The index still advances past a missing radio, so the ones after it keep their own
            // memory names.
            continue;
        }
        const char* memory = kRadioMemories[i];
        // By mouse, by keyboard or by the program: whenever it gets checked.
        connect(radio, &QAbstractButton::toggled, this, [this, memory](bool checked) {
            // The signal also comes from the radio that loses the check; acting on that one would
            // choose the byte being left.
            if (checked) {
                OnFuseRadioChosen(memory);
            }
        });
    }
}

void CMainDlg::OnFuseRadioChosen(const char* memory)
{
    // The box is read before it is overwritten, as Choose files its present text under the byte
    // shown until now.
    const std::string shown = m_fuseTexts.Choose(memory, ItemText(PAGE_FUSEBITS, IDC_BITS_EDIT));
    SetItemText(PAGE_FUSEBITS, IDC_BITS_EDIT, shown);
    // A pending job keeps its text: its notice still has to find it.
    const std::string status = ItemText(PAGE_FUSEBITS, IDC_INFO_LABEL);
    if (status != kFuseBitsPage.pendingRead && status != kFuseBitsPage.pendingWrite) {
        SetItemText(PAGE_FUSEBITS, IDC_INFO_LABEL, kReady);
    }
}

void CMainDlg::NoteLockRead()
{
    // Noted ahead of the result, so that choosing another programmer meanwhile does not change how
    // the text read is marked.
    const ProgrammerEntry* programmer = ChosenProgrammer();
    m_lockReadThroughBootloader = programmer != nullptr && programmer->bootloader;
}

void CMainDlg::NoteFuseRead(const char* memory)
{
    const PartEntry* part = ChosenPart();
    const ProgrammerEntry* programmer = ChosenProgrammer();
    m_fuseTexts.StartRead(memory, part != nullptr ? part->desc : std::string(),
                          programmer != nullptr && programmer->bootloader);
}

void CMainDlg::ShowReadBits(int page, const std::string& bits)
{
    if (page == PAGE_FUSEBITS) {
        // On false the box shows another byte by now: the text is kept under the byte read and
        // appears when its radio is chosen.
        if (m_fuseTexts.FinishRead(bits)) {
            SetItemText(page, IDC_BITS_EDIT, bits);
        }
        return;
    }
    if (page == PAGE_LOCKBITS) {
        // A read without a bootloader empties this text, which also ends the note of an earlier
        // bootloader read.
        m_lockBootloaderText = m_lockReadThroughBootloader ? bits : std::string();
    }
    SetItemText(page, IDC_BITS_EDIT, bits);
}

void CMainDlg::RefreshLockBitsNote()
{
    QLineEdit* box = m_refresh.lockBits;
    if (box == nullptr) {
        return;
    }
    // Five times a second: compared only while there is a note to show.
    const bool readThroughBootloader =
        !m_lockBootloaderText.empty() && ToBytes(box->text()) == m_lockBootloaderText;
    const PartEntry* part = ChosenPart();
    const FuseByte* lock = part != nullptr ? m_lockNames.Byte(part->desc) : nullptr;
    const QString names =
        lock != nullptr ? FromBytes(DescribeFuseBits(*lock, ToBytes(box->text()))) : QString();
    const QString note = WithLine(
        WithLine(readThroughBootloader ? BootloaderNote() : QString(), names), LastJobLine());
    if (box->toolTip() == note) {
        return;
    }
    // Taken once, before the first note is set. Taken later, it would include a note, and each
    // change would add another.
    if (!m_lockBitsOwnDescription) {
        m_lockBitsOwnDescription = box->accessibleDescription();
    }
    box->setToolTip(note);
    const QString& own = *m_lockBitsOwnDescription;
    // When either part is empty, joining them gives the other alone, without a stray line break.
    box->setAccessibleDescription(own.isEmpty() || note.isEmpty() ? own + note
                                                                  : own + QLatin1Char('\n') + note);
}
