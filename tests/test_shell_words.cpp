// The sh word reader that the quoting fuzz target trusts: every text it
// reads must give the words that /bin/sh itself makes of it, and every text
// that sh would do more with than quoting must be refused.

#include "jobs/shell_words.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Words = std::vector<std::string>;

// The arguments /bin/sh gives a command written as `text`.
Words WordsOfRealShell(const std::string& text)
{
    char path[] = "/tmp/korvel-words-XXXXXX";
    const int fd = ::mkstemp(path);
    ::close(fd);
    {
        std::ofstream script(path, std::ios::binary);
        script << "set -- " << text << "\nfor a do printf '%s\\0' \"$a\"; done\n";
    }
    Words words;
    FILE* sh = ::popen((std::string("/bin/sh ") + path).c_str(), "r");
    std::string word;
    for (int c; (c = std::fgetc(sh)) != EOF;) {
        if (c == '\0') {
            words.push_back(word);
            word.clear();
        } else {
            word += static_cast<char>(c);
        }
    }
    ::pclose(sh);
    ::unlink(path);
    return words;
}

TEST(ReadShellWords, ReadsQuotingAsShDoes)
{
    const std::pair<std::string, Words> cases[] = {
        {"plain", {"plain"}},
        {"  two\twords\n", {"two", "words"}},
        {"''", {""}},
        {"'' \"\"", {"", ""}},
        {"'a b'c\"d e\"", {"a bcd e"}},
        {"'it'\\''s'", {"it's"}},
        {"'$HOME `id` * ; # ~ \\'", {"$HOME `id` * ; # ~ \\"}},
        {"\"a\\$b\\`c\\\"d\\\\e\\f\"", {"a$b`c\"d\\e\\f"}},
        {"a\\ b \\$x \\'", {"a b", "$x", "'"}},
        {"a\\\nb", {"ab"}},
        {"\"a\\\nb\"", {"ab"}},
        {"'line\nfeed'", {"line\nfeed"}},
        {"x#y a~b", {"x#y", "a~b"}},
        {"''#kept ''~", {"#kept", "~"}},
        {"%@+=:,./-_{}!^]", {"%@+=:,./-_{}!^]"}},
        {"\x01\x7f\xc3\xa9\r", {"\x01\x7f\xc3\xa9\r"}},
    };
    for (const auto& [text, words] : cases) {
        EXPECT_EQ(ReadShellWords(text), std::optional<Words>(words)) << text;
        EXPECT_EQ(WordsOfRealShell(text), words) << text;
    }
}

TEST(ReadShellWords, RefusesWhatShWouldActOn)
{
    for (const std::string text :
         {"$HOME",    "a$b", "\"$x\"", "`id`",  "\"`id`\"", "*",     "a?",
          "[ab]",     "a;b", "a|b",    "a&",    "a>b",      "<a",    "(a)",
          "#comment", "~",   "a ~b",   "'open", "\"open",   "end\\", "\"a\\\""}) {
        EXPECT_EQ(ReadShellWords(text), std::nullopt) << text;
    }
}

} // namespace
