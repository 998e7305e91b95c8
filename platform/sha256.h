#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// SHA-256 (FIPS 180-4), fed in pieces so that a large file need not be held
// whole: a backup's manifest names each file by its digest.
class Sha256
{
public:
    Sha256();

    void Update(std::string_view bytes);
    // The digest of everything fed so far. Ends this hash: feed no more.
    std::array<std::uint8_t, 32> Final();
    // The same as 64 lower-case hex digits.
    std::string FinalHex();

private:
    void Compress(const std::uint8_t* block);

    std::array<std::uint32_t, 8> m_state;
    std::array<std::uint8_t, 64> m_block{};
    std::size_t m_blockUsed = 0;
    std::uint64_t m_length = 0; // bytes fed
};

// The digest of `bytes` as 64 lower-case hex digits.
std::string Sha256Hex(std::string_view bytes);
