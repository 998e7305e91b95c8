/*
 * Decides whether a read, write or verify may go ahead, asking or telling the user in message
 * boxes along the way. Both public checks stop at the first obstacle and show at most one error.
 * The write path reads the file once and uses those same bytes for the format guess and the full
 * check, so a format switched by the user is the one then checked.
 */
#include "operations/data_file_guard.h"

#include "operations/data_file_questions.h"
#include "operations/data_file_sniff.h"
#include "platform/file_contents.h"
#include "platform/message_box.h"
#include "platform/text_bytes.h"
#include "resources/resource_ids.h"

#include <QString>

bool DataFileGuard::ConfirmRead(const std::string& file, std::optional<DataFormat> format) const
{
    if (format == DataFormat::Elf) {
        ShowError(ElfReadError(file));
        return false;
    }
    if (!FileHasContents(file)) {
        return true;
    }
    // "No" is the default button, so pressing Enter by reflex keeps the old contents.
    return MessageBox(m_owner, FromBytes(ReplaceFileQuestion(file)), QStringLiteral("Replace File"),
                      MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}

bool DataFileGuard::AdmitWrite(const std::string& file, std::optional<DataFormat>& format,
                               const TargetMemory& memory) const
{
    if (file.empty()) {
        ShowError(EmptyFileBoxError(memory.group));
        return false;
    }
    const FileContents contents = ReadFileContents(file);
    if (!contents.fault.empty()) {
        ShowError(DataFileError(file, contents.fault));
        return false;
    }
    if (contents.bytes.empty()) {
        ShowError(DataFileError(file, "the file is empty"));
        return false;
    }
    if (!format) {
        return true;
    }
    const DataFileKind kind = SniffDataFile(contents.bytes);
    if (ContradictsFormat(kind, *format)) {
        const std::optional<DataFormat> own = FormatOfKind(kind);
        // Yes needs a format to switch to, so it is offered only when `own` has one: text under
        // "Intel Hex" has none. The default is Cancel in both button sets.
        const unsigned buttons = own ? MB_YESNOCANCEL | MB_DEFBUTTON3 : MB_NOCANCEL | MB_DEFBUTTON2;
        switch (MessageBox(m_owner, FromBytes(FormatQuestion(file, kind, *format)),
                           QStringLiteral("File Format"), buttons | MB_ICONWARNING)) {
        case IDYES:
            // Writes through the reference, so the caller's job uses the new format too.
            format = own;
            break;
        case IDNO:
            break;
        // Cancel, or any other way out of the box, counts as a refusal.
        default:
            return false;
        }
    }
    const DataFileCheck check = CheckDataFile(contents.bytes, *format, memory.size, memory.name);
    if (!check.Usable()) {
        ShowError(DataFileError(file, check.fault));
        return false;
    }
    return true;
}

void DataFileGuard::ShowError(const std::string& text) const
{
    MessageBox(m_owner, FromBytes(text), QStringLiteral("Error"), MB_OK | MB_ICONERROR);
}
