#pragma once

#include <string>
#include <string_view>

// What is wrong with the characters of a line of a backup's manifest, or the
// empty text: a carriage return, a control character other than a tab, or a
// byte that is not part of well-formed UTF-8.
std::string ManifestCharacterFault(std::string_view line);

// What keeps `value` from standing whole after the '=' of a manifest's
// "key=value" line and being read back as it is, or the empty text: nothing
// at all, a line end, a blank at its start, or a fault of its characters as
// above.
std::string ManifestValueFault(std::string_view value);
