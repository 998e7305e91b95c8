#pragma once

#include "operations/data_file_check.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class QWidget;

// The memory a write or verify is for, as the question and errors name it.
struct TargetMemory
{
    std::string group; // the Programming page's group: "FLASH", "EEPROM"
    // Its size in the chosen part and the words for it ("flash of the
    // ATmega328P"); no size when no part is chosen.
    std::optional<std::uint64_t> size;
    std::string name;
};

// The checks and questions before a flash or EEPROM job starts, in boxes
// modal to the owner (the main window). Nothing here starts a job.
class DataFileGuard
{
public:
    explicit DataFileGuard(QWidget* owner) : m_owner(owner) {}

    // Before a read into `file` in `format`: true when it may run, that is
    // when avrdude can write the format (not ELF) and `file` holds nothing yet
    // or the user lets the read replace it.
    bool ConfirmRead(const std::string& file, std::optional<DataFormat> format) const;

    // Before a write or verify of `file` in `format`, the format chosen
    // (nullopt: one these checks do not know, whose contents are left to
    // avrdude). The file must be there and readable; a file that looks like
    // another format than the chosen one asks which to use, and `format`
    // becomes the one answered; then the contents must be good in that
    // format and fit `memory`. True when the job may run; false when it may
    // not, after telling the user why (or after their "Cancel").
    bool AdmitWrite(const std::string& file, std::optional<DataFormat>& format,
                    const TargetMemory& memory) const;

private:
    void ShowError(const std::string& text) const;

    QWidget* m_owner;
};
