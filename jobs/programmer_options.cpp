/*
 * Builds one argument string from three typed fields, or an error that comes without arguments.
 * The baud rate is checked first and ends the work when it is wrong; the extra text is split into
 * words, and each word is quoted afresh for the script.
 */
#include "jobs/programmer_options.h"

#include "catalogue/text_helpers.h"
#include "jobs/script_quoting.h"
#include "jobs/shell_words.h"

#include <algorithm>
#include <cctype>

namespace {

// "0050" passes, while "000" and the empty text do not. There is no upper limit, because the text
// is never converted to a number.
bool IsPositiveNumber(std::string_view text)
{
    const bool digits = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) != 0;
    });
    // Leading zeros aside, at least one digit must be other than zero.
    return digits && text.find_first_not_of('0') != std::string_view::npos;
}

void AddArgument(std::string& arguments, std::string_view value)
{
    if (!arguments.empty()) {
        arguments += ' ';
    }
    arguments += QuoteArgument(value);
}

} // namespace

ProgrammerOptions ComposeProgrammerOptions(std::string_view baud, std::string_view bitClock,
                                           std::string_view extra)
{
    ProgrammerOptions options;
    baud = TrimSpaces(baud);
    bitClock = TrimSpaces(bitClock);
    if (!baud.empty()) {
        if (!IsPositiveNumber(baud)) {
            options.error = "The baud rate on the Setup page must be a positive whole number, "
                            "like 57600 or 115200, or empty for avrdude's own.";
            return options;
        }
        options.arguments = "-b " + QuoteArgument(baud);
    }
    // The bit clock is passed on as typed; quoting keeps it a single argument.
    if (!bitClock.empty()) {
        AddArgument(options.arguments, "-B");
        AddArgument(options.arguments, bitClock);
    }
    const auto words = ReadShellWords(extra);
    if (!words) {
        // The -b and -B parts may be in place already, and an error must not carry half a set of
        // arguments.
        options.arguments.clear();
        options.error = "The extra options on the Setup page must split into plain words: "
                        "close every quote, and put any of $ ` ; & | < > ( ) * ? [ # ~ in quotes.";
        return options;
    }
    // The words have lost their quotes by now: "my file" arrives as my file and leaves as 'my
    // file'.
    for (const std::string& word : *words) {
        AddArgument(options.arguments, word);
    }
    return options;
}
