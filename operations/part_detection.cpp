/*
 * Finds the connected part in two steps, joined by m_pending and the result file. JobArguments
 * yields the request that has avrdude write the signature to m_resultFile, and SetPending marks
 * the job as started. Finish then clears the mark, reads the file back and looks its bytes up
 * among the parts' signatures.
 */
#include "operations/part_detection.h"

#include "operations/operation_arguments.h"
#include "platform/file.h"

#include <algorithm>
#include <cstdio>

namespace {

// Every AVR signature has three bytes.
constexpr std::size_t kSignatureSize = 3;

// "1E 95 0F"
std::string HexBytes(std::string_view bytes)
{
    std::string text;
    for (const char byte : bytes) {
        char digits[4];
        // The cast keeps a byte such as 0x95 from being widened as a negative number, which would
        // print more than two digits. The four chars hold two digits, the blank and the closing
        // zero.
        std::snprintf(digits, sizeof digits, "%02X ", static_cast<unsigned char>(byte));
        text += digits;
    }
    if (!text.empty()) {
        text.pop_back();
    }
    return text;
}

// If entries 2 and 5 both carry the signature, a chosen 5 gives 5, while a chosen -1 or 3 gives 2.
int MatchingPart(const std::vector<std::string_view>& signatures, int chosen,
                 std::string_view signature)
{
    const bool chosenMatches = chosen >= 0 &&
                               static_cast<std::size_t>(chosen) < signatures.size() &&
                               signatures[static_cast<std::size_t>(chosen)] == signature;
    if (chosenMatches) {
        return chosen;
    }
    const auto first = std::find(signatures.begin(), signatures.end(), signature);
    return first == signatures.end() ? -1 : static_cast<int>(first - signatures.begin());
}

} // namespace

PartDetection::PartDetection(std::string resultFile) : m_resultFile(std::move(resultFile)) {}

std::string PartDetection::JobArguments() const
{
    return "-F " + ResultReadArguments("signature", m_resultFile);
}

std::optional<PartDetection::Outcome>
PartDetection::Finish(const std::vector<std::string_view>& signatures, int chosen)
{
    if (!m_pending) {
        return std::nullopt;
    }
    // Ended whatever follows: a second notice must not report it again.
    m_pending = false;
    const std::string signature = ReadSignature();
    if (signature.empty()) {
        return Outcome{-1, "No signature was read: see the command window"};
    }
    // A part listed with an empty signature cannot match, as the one read here has three bytes.
    const int match = MatchingPart(signatures, chosen, signature);
    if (match < 0) {
        return Outcome{-1, "Signature " + HexBytes(signature) + " matches no part in avrdude.conf"};
    }
    return Outcome{match, {}};
}

// The signature avrdude wrote, or the empty text when the file is missing or
// holds fewer bytes than a signature has.
std::string PartDetection::ReadSignature() const
{
    CFile file;
    if (!file.Open(m_resultFile, CFile::modeRead)) {
        return {};
    }
    // A longer file passes too, on its first three bytes.
    std::string bytes(kSignatureSize, '\0');
    return file.Read(bytes.data(), bytes.size()) == bytes.size() ? bytes : std::string();
}
