/*
 * Checks WriteFileWhole by what it leaves on disk: the bytes, the permission bits and the names in
 * the folder. Each test runs in its own fresh folder, which the fixture creates and removes.
 * Comparing the full list of names shows that neither success nor failure leaves a temporary file
 * behind. Failures are also checked by the text that names the failed step.
 */
#include "platform/whole_file_write.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

class FolderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/korvel-whole-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
    }
    // Owner access comes back first because a test may have made the folder read-only, and its
    // entries could not then be deleted by an ordinary user.
    void TearDown() override
    {
        fs::permissions(m_dir, fs::perms::owner_all);
        fs::remove_all(m_dir);
    }

    std::string Path(const char* name) const { return (m_dir / name).string(); }

    std::string Contents(const char* name) const
    {
        std::ifstream file(m_dir / name, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // Directory iteration has no fixed order, so the names are sorted to compare equal to a
    // literal list.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_dir)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path m_dir;
};

using WriteFileWhole_ = FolderTest;

TEST_F(WriteFileWhole_, WritesANewFileOrReplacesAnOldOneAndLeavesNothingBeside)
{
    EXPECT_EQ(WriteFileWhole(Path("backup.ini"), "first\n"), "");
    EXPECT_EQ(Contents("backup.ini"), "first\n");
    std::ofstream(m_dir / "backup.ini") << "a much longer old text that must not survive";
    // The length of 9 keeps the zero byte and what follows it; built from the bare literal, the
    // string would end after "two".
    EXPECT_EQ(WriteFileWhole(Path("backup.ini"), std::string("two\0bytes", 9)), "");
    EXPECT_EQ(Contents("backup.ini"), std::string("two\0bytes", 9));
    EXPECT_EQ(WriteFileWhole(Path("empty"), ""), "");
    EXPECT_EQ(Names(), (std::vector<std::string>{"backup.ini", "empty"}));
    // The user's umask, as for any new file.
    struct stat status
    {
    };
    ASSERT_EQ(stat(Path("backup.ini").c_str(), &status), 0);
    // The umask can only be read by setting it, so it is cleared for a moment and put back. With
    // 022 the expected mode is 0666 & ~022 = 0644.
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(status.st_mode & 0777, 0666 & ~mask);
}

// A private file is 0600 whatever the umask and whatever mode the file it
// replaces had; a fault names its step and keeps the errno for a caller's own
// words.
TEST_F(WriteFileWhole_, AnExactModeStandsWhateverTheUmaskOrTheOldFile)
{
    const mode_t saved = umask(0);
    // 0277 would leave a new file read-only for its owner.
    const std::pair<mode_t, bool> cases[] = {{0, false}, {022, true}, {077, true}, {0277, true}};
    for (const auto& [mask, replacing] : cases) {
        umask(mask);
        if (replacing) {
            std::ofstream(m_dir / "presets.ini") << "old";
            fs::permissions(m_dir / "presets.ini", fs::perms(0644));
        }
        const WholeFileFault fault =
            WriteFileWhole(Path("presets.ini"), "new", WholeFileMode{0600, true});
        EXPECT_EQ(fault.error, 0) << mask;
        EXPECT_EQ(fault.Reason(), "") << mask;
        struct stat status
        {
        };
        ASSERT_EQ(stat(Path("presets.ini").c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0600u) << mask;
        EXPECT_EQ(Contents("presets.ini"), "new") << mask;
    }
    umask(saved);
    EXPECT_EQ(Names(), std::vector<std::string>{"presets.ini"});

    const WholeFileFault missing =
        WriteFileWhole(Path("no such folder/presets.ini"), "new", WholeFileMode{0600, true});
    EXPECT_EQ(missing.error, ENOENT);
    EXPECT_EQ(missing.Reason(), "cannot create a file in the folder: No such file or directory");
}

TEST_F(WriteFileWhole_, AFolderThatCannotBeWrittenKeepsTheOldFileAndSaysWhy)
{
    // Root bypasses permission bits, so the write would succeed and the test would prove nothing.
    if (geteuid() == 0) {
        GTEST_SKIP() << "root writes anywhere";
    }
    std::ofstream(m_dir / "backup.ini") << "old";
    // Read and search permission remain, so the checks below can still list the folder and read
    // the old file, while creating a new entry in it fails.
    fs::permissions(m_dir, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(WriteFileWhole(Path("backup.ini"), "new"),
              "cannot create a file in the folder: Permission denied");
    EXPECT_EQ(Contents("backup.ini"), "old");
    EXPECT_EQ(Names(), std::vector<std::string>{"backup.ini"});
}

TEST_F(WriteFileWhole_, AFolderInPlaceOfTheFileIsLeftAlone)
{
    fs::create_directory(m_dir / "backup.ini");
    // The fault comes at the rename, after the new content has been written under another name, so
    // the list of names below also shows that this file was removed.
    EXPECT_EQ(WriteFileWhole(Path("backup.ini"), "new"),
              "cannot rename the new file: Is a directory");
    EXPECT_TRUE(fs::is_directory(m_dir / "backup.ini"));
    EXPECT_EQ(Names(), std::vector<std::string>{"backup.ini"});
    EXPECT_EQ(WriteFileWhole(Path("no such folder/backup.ini"), "new"),
              "cannot create a file in the folder: No such file or directory");
}

} // namespace
