/*
 * Checks SHA-256 hex digests in two ways: the one-call function against known values, and the
 * piecewise class against the one-call function. The second test therefore proves only that both
 * agree, and relies on the first for the values being right.
 */
#include "platform/sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct DigestCase
{
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    std::string input;
    const char* digest;
};

// Test vectors of FIPS 180-4 and NIST's example values, and lengths around
// the padding's edges (55, 56 and 64 bytes) checked against sha256sum.
class Sha256Vectors : public testing::TestWithParam<DigestCase>
{
};

TEST_P(Sha256Vectors, DigestIsTheKnownValue)
{
    EXPECT_EQ(Sha256Hex(GetParam().input), GetParam().digest);
}

// bytesAbove127 gives its length of 4 because its first byte is zero and would otherwise end the
// string at once.
INSTANTIATE_TEST_SUITE_P(
    Known, Sha256Vectors,
    testing::Values(
        DigestCase{"empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        DigestCase{"abc", "abc",
                   "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        DigestCase{"twoBlocks", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
                   "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        DigestCase{"fiftyFive", std::string(55, 'a'),
                   "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        DigestCase{"fiftySix", std::string(56, 'a'),
                   "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
        DigestCase{"oneBlock", std::string(64, 'a'),
                   "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        DigestCase{"million", std::string(1000000, 'a'),
                   "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        DigestCase{"bytesAbove127", std::string("\x00\xff\x80\x7f", 4),
                   "049426b578cc61154a0dffb6e0fe305e12ac496d6e36e0d833d55fffc363fa51"}),
    [](const testing::TestParamInfo<DigestCase>& info) { return info.param.name; });

TEST(Sha256, PiecesGiveTheDigestOfTheWhole)
{
    const std::string text = std::string(200, 'x') + "the rest";
    // The text has 208 bytes. Cut 0 makes the first piece empty, 63, 64 and 65 fall around the end
    // of the first 64-byte block, and 130 leaves two bytes of a third block waiting.
    for (std::size_t cut : {0u, 1u, 63u, 64u, 65u, 130u}) {
        Sha256 hash;
        hash.Update(std::string_view(text).substr(0, cut));
        hash.Update(std::string_view(text).substr(cut));
        EXPECT_EQ(hash.FinalHex(), Sha256Hex(text)) << "cut at " << cut;
    }
}

} // namespace
