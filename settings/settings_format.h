#pragma once

#include <string>
#include <string_view>

// Keys as they are sought in the settings file, each with its trailing blank.
inline constexpr std::string_view kDeviceKey = "Device ";
inline constexpr std::string_view kProgrammerKey = "Programmer ";
inline constexpr std::string_view kPortKey = "Port ";
inline constexpr std::string_view kFileFormatKey = "FileFormat ";
inline constexpr std::string_view kVerifyKey = "Verify ";
inline constexpr std::string_view kBaudRateKey = "BaudRate ";
inline constexpr std::string_view kBitClockKey = "BitClock ";
inline constexpr std::string_view kExtraOptionsKey = "ExtraOptions ";

// The five lines of "Korvel.ini", each "key = value;" and CR LF. Values go in
// unchanged.
std::string FormatSettings(std::string_view part, std::string_view programmer,
                           std::string_view port, std::string_view fileFormat, int verify);

// The three lines of the programmer options, in the same form, written after
// the five: baud rate, bit clock and extra options, the last one last, so
// that no other key is ever sought inside its free text.
std::string FormatOptionSettings(std::string_view baud, std::string_view bitClock,
                                 std::string_view extra);

// The value of `key`: after the first "=" of the rest of the line where the
// key first occurs, up to ";" or the line's end, without blanks at either
// end. Empty when the key or the "=" is missing.
std::string ReadSetting(std::string_view settings, std::string_view key);

// As ReadSetting, but up to the line's last ";": for a free text, which may
// hold ";" itself.
std::string ReadFreeSetting(std::string_view settings, std::string_view key);
