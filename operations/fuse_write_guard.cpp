/*
 * Stands between the user's wish to write fuse or lock bits and the write itself. CheckBitText
 * refuses text of the wrong form with an error, while the two Confirm methods return true when the
 * write may go on. ConfirmFuseWrite gathers what is known of the part, the byte and the programmer
 * into a FuseWriteConcerns, and asks only if RiskyFuseWriteQuestion makes a text of it.
 */
#include "app/main_dlg.h"

#include "operations/bit_codec.h"
#include "operations/bit_text_check.h"
#include "operations/fuse_bits_help.h"
#include "operations/fuse_write_question.h"
#include "platform/combo_list.h"
#include "platform/message_box.h"
#include "platform/text_bytes.h"

namespace {

bool AskRisky(QWidget* owner, const std::string& question, const QString& caption)
{
    // The second button, No, is the default, so a hasty Enter does not write. Anything but Yes
    // counts as a refusal.
    return MessageBox(owner, FromBytes(question), caption,
                      MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}

} // namespace

const PartEntry* CMainDlg::ChosenPart() const
{
    const ComboList* parts = m_refresh.parts;
    // A missing list is treated like a list with nothing selected, so callers have just one null
    // result to handle.
    const int selected = parts != nullptr ? parts->GetCurSel() : CB_ERR;
    return selected != CB_ERR ? static_cast<const PartEntry*>(parts->GetItemData(selected))
                              : nullptr;
}

const ProgrammerEntry* CMainDlg::ChosenProgrammer() const
{
    const ComboList* programmers = m_refresh.programmers;
    const int selected = programmers != nullptr ? programmers->GetCurSel() : CB_ERR;
    return selected != CB_ERR
               ? static_cast<const ProgrammerEntry*>(programmers->GetItemData(selected))
               : nullptr;
}

bool CMainDlg::CheckBitText(std::string_view bits, std::size_t bytes)
{
    if (IsBitText(bits, bytes)) {
        return true;
    }
    MessageBox(this, FromBytes(BitTextRule(bytes)), QStringLiteral("Error"), MB_ICONERROR);
    return false;
}

bool CMainDlg::ConfirmFuseWrite(const std::string& part, const ProgrammerEntry* programmer,
                                const char* memory, std::string_view bits)
{
    const std::string bytes = BitsToBytes(bits);
    // front() needs a byte to return, so a text that gives none counts as 0 here.
    const auto value = static_cast<std::uint8_t>(bytes.empty() ? 0 : bytes.front());
    FuseWriteConcerns concerns;
    concerns.part = part;
    concerns.valueList = BitsToImmediate(bits);
    if (programmer != nullptr && programmer->bootloader) {
        concerns.bootloader = programmer->id;
    }
    const FuseByte* byte = m_fuseNames.Byte(part, memory);
    if (byte != nullptr) {
        concerns.byteTitle = byte->title;
        concerns.risky = RiskyFuseBits(*byte, bytes);
        const std::optional<std::uint8_t> read = m_fuseTexts.LastRead(part, memory);
        // The chip's own last value goes before the factory default. With neither there is nothing
        // to compare against, and concerns.clock stays empty.
        if (read || byte->factoryDefault) {
            concerns.clockBase = read ? ClockBase::LastRead : ClockBase::FactoryDefault;
            // The default is dereferenced only when there was no read, and then the condition
            // above has made sure that it exists.
            concerns.clockBefore = read ? *read : *byte->factoryDefault;
            concerns.clock = ClockBitChanges(*byte, concerns.clockBefore, value);
        }
    } else {
        // Without a catalogue entry there is no title, so the question names the byte by its
        // memory name.
        concerns.byteTitle = "fuse byte \"" + std::string(memory) + "\"";
        // Asked once per part and run: the user knows the part after that.
        concerns.unchecked = !m_uncheckedFuseParts.contains(part);
    }
    const std::string question = RiskyFuseWriteQuestion(concerns);
    // An empty question means no concern was found, and the write goes on without a dialog.
    if (question.empty()) {
        return true;
    }
    if (!AskRisky(this, question, QStringLiteral("Risky Fuse Write"))) {
        return false;
    }
    // Remembered only after a Yes: a refused write of an unknown part raises the same question
    // next time.
    if (concerns.unchecked) {
        m_uncheckedFuseParts.insert(part);
    }
    return true;
}

bool CMainDlg::ConfirmLockWrite(const std::string& part, const ProgrammerEntry* programmer,
                                std::string_view bits)
{
    // The programmer is the only concern here; the lock bits' values are not judged.
    if (programmer == nullptr || !programmer->bootloader) {
        return true;
    }
    return AskRisky(this,
                    LockWriteThroughBootloaderQuestion(part, programmer->id, BitsToImmediate(bits)),
                    QStringLiteral("Risky Lock Write"));
}
