/*
 * Joins the pieces of avrdude's -U requests into text; the functions keep no state and check
 * nothing, so memory names, letters and lists must come in valid.
 */
#include "operations/operation_arguments.h"

#include "jobs/script_quoting.h"

std::string FormatLetter(int selection)
{
    switch (selection) {
    case 1:
        return "r";
    case 2:
        return "s";
    case 3:
        return "e";
    // Index 0 ends here, and so does the CB_ERR that GetFormatLetter passes when it finds no list.
    default:
        return "i";
    }
}

std::string DataFileArguments(std::string_view memory, char operation, std::string_view file,
                              std::string_view letter)
{
    std::string arguments = "-U ";
    arguments.append(memory).append(":").append(1, operation).append(":");
    // Only the file name is quoted: the colons that part the request's fields stay outside the
    // quotes.
    arguments += QuoteAlways(file);
    arguments.append(":").append(letter);
    return arguments;
}

std::string ImmediateWriteArguments(std::string_view safemode, std::string_view memory,
                                    std::string_view list)
{
    std::string arguments(safemode);
    arguments.append("-U ").append(memory).append(":w:");
    arguments += QuoteAlways(list);
    arguments += ":m";
    return arguments;
}

std::string ResultReadArguments(std::string_view memory, std::string_view path)
{
    std::string arguments = "-U ";
    arguments.append(memory).append(":r:");
    arguments += QuoteAlways(path);
    arguments += ":r";
    return arguments;
}
