#pragma once

#include "catalogue/fuse_header.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Where Debian's avr-libc installs its headers (avr/io.h and the part headers).
inline constexpr std::string_view kAvrLibcIncludeDir = "/usr/lib/avr/include/";

// The macro by which avr-libc knows a part: "__AVR_ATmega328P__" for the part
// described "ATmega328P" in avrdude.conf. Empty when the description cannot
// be part of a macro name (blanks, punctuation, nothing at all).
std::string PartMacro(std::string_view description);

// The header that avr/io.h includes when `macro` is defined ("iom328p.h"),
// read from io.h's text: the first include of avr/ after an #if or #elif that
// tests the macro. Empty when io.h names none.
std::string HeaderForMacro(std::string_view ioHeader, std::string_view macro);

// The headers of avr/ that a header includes, in order, as bare names:
// "#include <avr/iomxx4.h>" and "#include \"iom168.h\"" give "iomxx4.h" and
// "iom168.h". Includes from elsewhere (<stdint.h>) are left out.
std::vector<std::string> IncludedHeaders(std::string_view text);

// The fuse bytes of the part described `description`, from the headers under
// `includeDir` (with its trailing '/'): its header found through avr/io.h,
// and when that header defines no fuse byte itself, the first header it
// includes (a few levels deep) that does. nullopt when io.h, the part's
// header or its fuse bytes are missing.
std::optional<FuseHeader> LookUpFuseHeader(const std::string& includeDir,
                                           std::string_view description);

// The text of the part's header found through avr/io.h under `includeDir`,
// followed by the texts of the headers it includes (a few levels deep). Empty
// when io.h or the part's header is missing.
std::string PartHeaderTexts(const std::string& includeDir, std::string_view description);
