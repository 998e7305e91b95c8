#pragma once

#include <string>
#include <string_view>

// The Setup page's programmer options as avrdude arguments in shell form:
// "-b <baud>", "-B <bit clock>" and the extra words, each quoted for the job
// script, in that order and each part only when given. Blanks around each
// field are ignored; an empty field passes nothing.
struct ProgrammerOptions
{
    std::string arguments; // empty when nothing is passed
    std::string error;     // what is wrong, for an "Error" box; empty when all is well
};

// A baud rate must be a positive whole number; extra options must split into
// words as /bin/sh would split them without doing anything else (no open
// quote, no variable, pattern, redirection or second command), because they
// are never run through a shell's other rules.
ProgrammerOptions ComposeProgrammerOptions(std::string_view baud, std::string_view bitClock,
                                           std::string_view extra);
