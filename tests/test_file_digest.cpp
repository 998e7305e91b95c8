/*
 * Checks the size and SHA-256 that DigestFile gives for a regular file, directly or through a
 * link, and that folders, missing paths and pipes give no result. The fixture makes a new folder
 * under /tmp for each test and deletes it afterwards. The digest of the large file is compared
 * with Sha256Hex over the same bytes in memory.
 */
#include "platform/file_digest.h"
#include "platform/sha256.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class FolderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A writable array is needed because mkdtemp replaces the X characters in place with the
        // name it chose.
        char pattern[] = "/tmp/korvel-digest-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
    }
    void TearDown() override
    {
        // Entries cannot be removed from a folder its owner may not write to, so full owner rights
        // are set before the deletion.
        fs::permissions(m_dir, fs::perms::owner_all);
        fs::remove_all(m_dir);
    }

    std::string Path(const char* name) const { return (m_dir / name).string(); }

    fs::path m_dir;
};

using DigestFile_ = FolderTest;

TEST_F(DigestFile_, GivesSizeAndDigestOfARegularFileOnly)
{
    // Larger than one piece of the read, and not a multiple of it.
    std::string big(200000, '\0');
    for (std::size_t i = 0; i < big.size(); ++i) {
        // The cast keeps the low byte, giving 3, 10, 17 and so on; index 36 gives 255 and index 37
        // wraps from 262 to 6.
        big[i] = static_cast<char>(i * 7 + 3);
    }
    std::ofstream(m_dir / "big.hex", std::ios::binary) << big;
    std::ofstream(m_dir / "empty.raw");
    const auto digest = DigestFile(Path("big.hex"));
    ASSERT_TRUE(digest);
    EXPECT_EQ(digest->size, big.size());
    EXPECT_EQ(digest->sha256, Sha256Hex(big));
    const auto empty = DigestFile(Path("empty.raw"));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->size, 0u);
    EXPECT_EQ(empty->sha256, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    fs::create_symlink(m_dir / "big.hex", m_dir / "link.hex");
    EXPECT_EQ(DigestFile(Path("link.hex"))->sha256, digest->sha256);

    fs::create_directory(m_dir / "folder.hex");
    EXPECT_FALSE(DigestFile(Path("folder.hex")));
    EXPECT_FALSE(DigestFile(Path("missing.hex")));
    ASSERT_EQ(mkfifo(Path("fifo.raw").c_str(), 0600), 0);
    EXPECT_FALSE(DigestFile(Path("fifo.raw"))) << "a pipe is no file and must not block";
}

} // namespace
