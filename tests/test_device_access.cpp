/*
 * Builds a scratch folder of plain files and symbolic links, then compares what ReadDeviceAccess
 * reports for each path with the expected existence, access rights and group name.
 */
#include "platform/device_access.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <grp.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

TEST(ReadDeviceAccess, FactsOfAPathThroughItsLinks)
{
    // A writable array, because mkdtemp puts the generated name over the X characters.
    char pattern[] = "/tmp/korvel-dev-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const fs::path dir = pattern;
    const fs::path shared = dir / "ttyUSB0";
    const fs::path own = dir / "ttyACM0";
    std::ofstream(shared).put('x');
    std::ofstream(own).put('x');
    // Set explicitly, as the umask may have removed group bits when the files were created.
    fs::permissions(shared, fs::perms(0660));
    fs::permissions(own, fs::perms(0600));
    fs::create_symlink(shared, dir / "by-id");
    fs::create_symlink(dir / "gone", dir / "dangling");
    const group* ours = ::getgrgid(::getegid());
    ASSERT_NE(ours, nullptr);

    struct Case
    {
        fs::path path;
        bool exists;
        bool groupMayReadWrite;
    };
    for (const Case& c :
         {Case{shared, true, true}, Case{own, true, false}, Case{dir / "by-id", true, true},
          Case{dir / "dangling", false, false}, Case{dir / "ttyUSB9", false, false}}) {
        const DeviceAccess access = ReadDeviceAccess(c.path);
        EXPECT_EQ(access.exists, c.exists) << c.path;
        // Both modes, 0660 and 0600, let the owner read and write, so for these paths the expected
        // access equals existence.
        EXPECT_EQ(access.mayReadWrite, c.exists) << c.path; // created by us
        EXPECT_EQ(access.groupMayReadWrite, c.groupMayReadWrite) << c.path;
        EXPECT_EQ(access.group, c.exists ? ours->gr_name : "") << c.path;
    }
    fs::remove_all(dir);
}

} // namespace
