/*
 * Checks that a file is read whole into memory and that each kind of failure gives its own
 * wording. Every test creates its entries in the fixture's scratch folder, then compares the bytes
 * and the fault returned by ReadFileContents, where an empty fault means success. FileHasContents
 * is checked alongside and differs in one case: an empty file reads without a fault but has no
 * contents.
 */
#include "platform/file_contents.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class FileContentsTest : public ::testing::Test
{
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without its
    // folder.
    void SetUp() override { ASSERT_TRUE(m_scratch.Made()); }

    std::string Path(const char* name) const { return m_scratch.Path() + "/" + name; }
    void Write(const char* name, const std::string& bytes) const
    {
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }

    ScratchFolder m_scratch{"file-contents"};
};

TEST_F(FileContentsTest, ReadsARegularFileWholeThroughLinks)
{
    // The explicit length 4 keeps the zero byte and what follows it; without it the string would
    // end after "a". The total is 70,004 bytes, so a read that stops at a zero or after a small
    // first block is noticed.
    const std::string bytes = std::string("a\0b\n", 4) + std::string(70000, 'x');
    Write("data.bin", bytes);
    ASSERT_EQ(::symlink(Path("data.bin").c_str(), Path("link").c_str()), 0);
    for (const char* name : {"data.bin", "link"}) {
        const FileContents contents = ReadFileContents(Path(name));
        EXPECT_EQ(contents.fault, "");
        EXPECT_EQ(contents.bytes, bytes);
        EXPECT_TRUE(FileHasContents(Path(name)));
    }
    Write("empty", "");
    EXPECT_EQ(ReadFileContents(Path("empty")).fault, "");
    EXPECT_FALSE(FileHasContents(Path("empty")));
}

TEST_F(FileContentsTest, WhatCannotBeReadSaysWhy)
{
    ASSERT_EQ(::mkdir(Path("folder").c_str(), 0700), 0);
    ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
    // The target is not created, so the link exists but leads nowhere, and it must give the same
    // fault as a missing file.
    ASSERT_EQ(::symlink(Path("gone").c_str(), Path("dangling").c_str()), 0);
    const std::pair<std::string, std::string> cases[] = {
        {Path("missing.hex"), "there is no such file"},
        {Path("dangling"), "there is no such file"},
        {"", "there is no such file"},
        {Path("folder"), "it is a folder"},
        // A pipe is never opened: that would wait for a writer.
        {Path("pipe"), "it is not a regular file"},
        {"/dev/null", "it is not a regular file"},
    };
    for (const auto& [path, fault] : cases) {
        const FileContents contents = ReadFileContents(path);
        EXPECT_EQ(contents.fault, fault) << path;
        EXPECT_TRUE(contents.bytes.empty());
        EXPECT_FALSE(FileHasContents(path)) << path;
    }
}

TEST_F(FileContentsTest, AnUnreadableFileIsAFault)
{
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads every file";
    }
    Write("secret.hex", ":00000001FF\n");
    // Mode 0200 leaves the owner only the right to write, so opening for reading is refused even
    // to the user who made the file.
    ASSERT_EQ(::chmod(Path("secret.hex").c_str(), 0200), 0);
    EXPECT_EQ(ReadFileContents(Path("secret.hex")).fault, "you may not read it");
}

} // namespace
