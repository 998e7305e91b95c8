/*
 * Checks ReadHashedFile, which gives a file's size, bytes and SHA-256 digest, or a fault in words.
 * Three outcomes are told apart: a file that was read has a digest, one above the size limit has
 * its size but no digest and no fault, and anything that isn't a regular file has a fault. The
 * files are made in a BackupFolder for each test.
 */
#include "platform/hashed_file.h"

#include "backup_folder_fixture.h"
#include "platform/sha256.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(HashedFile, ReadsAFileInPiecesWithItsDigest)
{
    const BackupFolder folder;
    // Several pieces and a part of one.
    std::string bytes(3 * 65536 + 17, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The pattern repeats every 251 bytes, which doesn't divide 65536, so pieces of that
        // length differ. A piece read twice or out of order would change the content.
        bytes[i] = static_cast<char>(i * 7 % 251);
    }
    folder.Write("flash.hex", bytes);
    folder.Write("empty", "");
    for (const auto& [name, content] :
         {std::pair<std::string, std::string>{"flash.hex", bytes}, {"empty", ""}}) {
        // The limit equals the file's size, which shows that it is inclusive; for the empty file
        // that means a limit of 0.
        const HashedFile file = ReadHashedFile(folder.PathOf(name), content.size());
        EXPECT_EQ(file.fault, "") << name;
        EXPECT_EQ(file.size, content.size()) << name;
        EXPECT_EQ(file.bytes, content) << name;
        EXPECT_EQ(file.sha256, Sha256Hex(content)) << name;
    }
}

// The backup's manifest takes only the size and the digest: the same, with
// none of the bytes kept.
TEST(HashedFile, DroppingTheBytesGivesTheSameSizeAndDigest)
{
    const BackupFolder folder;
    // Larger than one piece of the read, and not a multiple of it.
    std::string big(200000, '\0');
    for (std::size_t i = 0; i < big.size(); ++i) {
        big[i] = static_cast<char>(i * 7 + 3);
    }
    folder.Write("big.hex", big);
    folder.Write("empty.raw", "");
    const std::pair<const char*, std::string> cases[] = {
        {"big.hex", Sha256Hex(big)},
        {"empty.raw", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    };
    for (const auto& [name, sha256] : cases) {
        // The limit of 1048576 bytes is well above both files, so only HashedBytes::Dropped can be
        // why no bytes come back.
        const HashedFile file = ReadHashedFile(folder.PathOf(name), 1u << 20, HashedBytes::Dropped);
        EXPECT_EQ(file.fault, "") << name;
        EXPECT_EQ(file.size, std::string_view(name) == "big.hex" ? big.size() : 0u) << name;
        EXPECT_EQ(file.bytes, "") << name;
        EXPECT_EQ(file.sha256, sha256) << name;
    }
}

TEST(HashedFile, AFileLargerThanAskedIsNotRead)
{
    const BackupFolder folder;
    folder.Write("big", std::string(1000, 'x'));
    // 999 is one byte short of the file's 1000, the closest limit that still refuses it.
    for (const std::uint64_t largest : {0u, 999u}) {
        const HashedFile file = ReadHashedFile(folder.PathOf("big"), largest);
        // Being too large is not a fault. A caller has to compare the size with its limit, or
        // notice the empty digest, which an empty file that was read doesn't have.
        EXPECT_EQ(file.fault, "");
        EXPECT_EQ(file.size, 1000u);
        EXPECT_EQ(file.bytes, "");
        EXPECT_EQ(file.sha256, "");
    }
}

TEST(HashedFile, WhatIsNoFileOfTheFolderSaysWhy)
{
    const BackupFolder folder;
    folder.Write("real", "x");
    ASSERT_EQ(::symlink(folder.PathOf("real").c_str(), folder.PathOf("link").c_str()), 0);
    // The target never exists. The same fault as for a working link shows that the link itself is
    // judged and not what it points to.
    ASSERT_EQ(::symlink(folder.PathOf("gone").c_str(), folder.PathOf("dangling").c_str()), 0);
    ASSERT_EQ(::mkdir(folder.PathOf("folder").c_str(), 0700), 0);
    ASSERT_EQ(::mkfifo(folder.PathOf("pipe").c_str(), 0600), 0);
    const std::pair<const char*, const char*> cases[] = {
        {"missing", "there is no such file"},
        {"link", "it is a symbolic link, and a backup holds only files of its own"},
        {"dangling", "it is a symbolic link, and a backup holds only files of its own"},
        {"folder", "it is a folder"},
        // Never opened: that would wait for a writer.
        {"pipe", "it is not a regular file"},
    };
    for (const auto& [name, fault] : cases) {
        // The fault must not depend on whether the bytes were to be kept.
        for (const HashedBytes keep : {HashedBytes::Kept, HashedBytes::Dropped}) {
            const HashedFile file = ReadHashedFile(folder.PathOf(name), 100, keep);
            EXPECT_EQ(file.fault, fault) << name;
            EXPECT_EQ(file.bytes, "") << name;
            EXPECT_EQ(file.sha256, "") << name;
        }
    }
}

} // namespace
