// The five settings from any settings file.

#include "fuzz_support.h"
#include "settings/settings_format.h"

#include <string>

KORVEL_FUZZ_ENTRY
{
    const std::string_view settings = AsText(data, size);
    for (const std::string_view key :
         {kDeviceKey, kProgrammerKey, kPortKey, kFileFormatKey, kVerifyKey}) {
        const std::string value = ReadSetting(settings, key);
        // A value ends at its line's end or its ";" and has no blanks around it.
        FUZZ_CHECK(value.find('\n') == std::string::npos);
        FUZZ_CHECK(value.find(';') == std::string::npos);
        FUZZ_CHECK(value.empty() || (value.front() != ' ' && value.back() != ' '));
    }
    return 0;
}
