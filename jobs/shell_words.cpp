/*
 * Splits a text in one pass from left to right, growing the current word piece by piece and
 * storing it at a separator or at the end. Each piece reader moves m_at past what it used, or
 * returns false, which turns the whole result into nullopt.
 */
#include "jobs/shell_words.h"

namespace {

bool SeparatesWords(char c)
{
    return c == ' ' || c == '\t' || c == '\n';
}

// Bytes that sh acts on when they stand outside quotes.
bool ActsUnquoted(char c)
{
    return std::string_view("|&;<>()$`*?[").find(c) != std::string_view::npos;
}

// Good for one Read(), which moves the words out. The text is only viewed, so it must outlive the
// reader.
class WordReader
{
public:
    explicit WordReader(std::string_view text) : m_text(text) {}

    std::optional<std::vector<std::string>> Read()
    {
        while (m_at < m_text.size()) {
            const char c = m_text[m_at];
            if (SeparatesWords(c)) {
                EndWord();
                ++m_at;
            } else if (!ReadPiece()) {
                return std::nullopt;
            }
        }
        EndWord();
        return std::move(m_words);
    }

private:
    // One unquoted byte, backslash pair or quoted stretch of the current word.
    bool ReadPiece()
    {
        const char c = m_text[m_at];
        if (c == '\'') {
            return ReadSingleQuoted();
        }
        if (c == '"') {
            return ReadDoubleQuoted();
        }
        if (c == '\\') {
            // A backslash at the very end has nothing to escape.
            if (m_at + 1 >= m_text.size()) {
                return false;
            }
            // A backslash before a line feed joins the lines; before anything
            // else it makes that byte literal.
            if (m_text[m_at + 1] != '\n') {
                Append(m_text[m_at + 1]);
            }
            m_at += 2;
            return true;
        }
        // '#' and '~' matter only at the start of a word: a#b is read, #b is refused.
        const bool startsWord = !m_inWord;
        if (ActsUnquoted(c) || (startsWord && (c == '#' || c == '~'))) {
            return false;
        }
        Append(c);
        ++m_at;
        return true;
    }

    bool ReadSingleQuoted()
    {
        const std::size_t close = m_text.find('\'', m_at + 1);
        if (close == std::string_view::npos) {
            return false;
        }
        // Set even when nothing stands between the quotes, so that '' gives an empty word instead
        // of none.
        m_inWord = true;
        m_word.append(m_text.substr(m_at + 1, close - m_at - 1));
        m_at = close + 1;
        return true;
    }

    bool ReadDoubleQuoted()
    {
        m_inWord = true;
        for (++m_at; m_at < m_text.size(); ++m_at) {
            const char c = m_text[m_at];
            if (c == '"') {
                ++m_at;
                return true;
            }
            // Double quotes do not stop sh from expanding these two.
            if (c == '$' || c == '`') {
                return false;
            }
            // Inside double quotes a backslash escapes only these characters; before any other it
            // stays in the word, so "a\b" keeps all three bytes.
            if (c == '\\' && m_at + 1 < m_text.size() &&
                std::string_view("$`\"\\\n").find(m_text[m_at + 1]) != std::string_view::npos) {
                ++m_at;
                if (m_text[m_at] != '\n') {
                    m_word += m_text[m_at];
                }
                continue;
            }
            m_word += c;
        }
        // The text ended before the closing quote.
        return false;
    }

    void Append(char c)
    {
        m_inWord = true;
        m_word += c;
    }

    void EndWord()
    {
        // Does nothing between words, so a run of blanks makes no empty words.
        if (m_inWord) {
            m_words.push_back(std::move(m_word));
            // A moved-from string has no promised content, so it is cleared before the next word.
            m_word.clear();
            m_inWord = false;
        }
    }

    std::string_view m_text;
    std::size_t m_at = 0;
    std::string m_word;
    bool m_inWord = false;
    std::vector<std::string> m_words;
};

} // namespace

std::optional<std::vector<std::string>> ReadShellWords(std::string_view text)
{
    return WordReader(text).Read();
}
