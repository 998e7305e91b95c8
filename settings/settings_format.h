#pragma once

#include <string>
#include <string_view>

// Keys as they are sought in the settings file, each with its trailing blank.
inline constexpr std::string_view kDeviceKey = "Device ";
inline constexpr std::string_view kProgrammerKey = "Programmer ";
inline constexpr std::string_view kPortKey = "Port ";
inline constexpr std::string_view kFileFormatKey = "FileFormat ";
inline constexpr std::string_view kVerifyKey = "Verify ";

// The five lines of "Korvel.ini", each "key = value;" and CR LF. Values go in
// unchanged.
std::string FormatSettings(std::string_view part, std::string_view programmer,
                           std::string_view port, std::string_view fileFormat, int verify);

// The value of `key`: after the first "=" of the rest of the line where the
// key first occurs, up to ";" or the line's end, without blanks at either
// end. Empty when the key or the "=" is missing.
std::string ReadSetting(std::string_view settings, std::string_view key);
