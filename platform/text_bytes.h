#pragma once

#include <QString>

#include <string>
#include <string_view>

// Texts are bytes in the machine's own encoding; controls hold QStrings.
QString FromBytes(std::string_view bytes);
std::string ToBytes(const QString& text);

// The program's own texts (captions, names), written in UTF-8.
QString FromUtf8(std::string_view text);
