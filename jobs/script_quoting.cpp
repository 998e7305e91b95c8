/*
 * Leaves a value bare when all its bytes are on a short list of plain ones, and otherwise wraps it
 * in single quotes, where sh takes everything up to the closing quote literally.
 */
#include "jobs/script_quoting.h"

namespace {

bool IsPlain(char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
        return true;
    }
    return std::string_view("_@%+=:,./-").find(c) != std::string_view::npos;
}

} // namespace

std::string QuoteAlways(std::string_view value)
{
    std::string quoted = "'";
    for (const char c : value) {
        if (c == '\'') {
            // Closes the quotes, adds an escaped quote and opens them again: it's becomes
            // 'it'\''s'.
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    quoted += '\'';
    return quoted;
}

std::string QuoteArgument(std::string_view value)
{
    bool plain = !value.empty();
    for (const char c : value) {
        plain = plain && IsPlain(c);
    }
    return plain ? std::string(value) : QuoteAlways(value);
}
