/*
 * Checks where InstanceChannelPath puts the channel, which folders it refuses, and what
 * SendChannelRequest reports when nobody listens. Before a test the fixture points TMPDIR at a
 * fresh folder and unsets XDG_RUNTIME_DIR, so the path falls back to a folder below TMPDIR unless
 * the test sets the variable again. The tests plant a folder, a link or a dead socket there and
 * compare both the answer and what is left on disk.
 */
#include "platform/instance_channel_client.h"
#include "platform/instance_channel_location.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A fresh temporary folder, and the environment the channel location reads,
// restored afterwards.
class ChannelLocationTest : public testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/korvel-test-XXXXXX";
        // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable array
        // and not a string literal.
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_base = pattern;
        Save("XDG_RUNTIME_DIR", m_savedRuntime, m_hadRuntime);
        Save("TMPDIR", m_savedTmp, m_hadTmp);
        ::unsetenv("XDG_RUNTIME_DIR");
        ::setenv("TMPDIR", m_base.c_str(), 1);
    }

    void TearDown() override
    {
        Restore("XDG_RUNTIME_DIR", m_savedRuntime, m_hadRuntime);
        Restore("TMPDIR", m_savedTmp, m_hadTmp);
        fs::remove_all(m_base);
    }

    // Has to match the name InstanceChannelPath builds: for user 1000 and a TMPDIR of
    // /tmp/korvel-test-a it is /tmp/korvel-test-a/korvel-1000.
    std::string Fallback() const { return m_base + "/korvel-" + std::to_string(::getuid()); }

    std::string m_base;

private:
    // Copies the text, because the pointer from getenv may not outlive a later setenv. The flag
    // lets Restore unset a variable that was not there before.
    static void Save(const char* name, std::string& value, bool& had)
    {
        const char* current = std::getenv(name);
        had = current != nullptr;
        value = had ? current : "";
    }
    static void Restore(const char* name, const std::string& value, bool had)
    {
        if (had) {
            ::setenv(name, value.c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }

    std::string m_savedRuntime;
    std::string m_savedTmp;
    bool m_hadRuntime = false;
    bool m_hadTmp = false;
};

TEST_F(ChannelLocationTest, RuntimeFolderComesFirst)
{
    ::setenv("XDG_RUNTIME_DIR", m_base.c_str(), 1);
    EXPECT_EQ(InstanceChannelPath(true), m_base + "/Korvel.channel");
}

TEST_F(ChannelLocationTest, FallbackFolderIsPrivateAndOnlyMadeWhenAsked)
{
    // The call with false has to come first: once the call with true has made the folder, its
    // absence can no longer be shown.
    EXPECT_EQ(InstanceChannelPath(false), Fallback() + "/Korvel.channel");
    EXPECT_FALSE(fs::exists(Fallback())) << "a start that only talks writes nothing";

    EXPECT_EQ(InstanceChannelPath(true), Fallback() + "/Korvel.channel");
    struct stat info
    {
    };
    ASSERT_EQ(::stat(Fallback().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(ChannelLocationTest, FolderOthersCanEnterIsRefused)
{
    ASSERT_EQ(::mkdir(Fallback().c_str(), 0755), 0);
    // mkdir's mode is cut by the umask: under 077 the 0755 would become 0700, a folder that is
    // accepted. chmod sets the bits exactly.
    ASSERT_EQ(::chmod(Fallback().c_str(), 0755), 0);
    EXPECT_EQ(InstanceChannelPath(true), std::nullopt);
    EXPECT_EQ(InstanceChannelPath(false), std::nullopt);
}

TEST_F(ChannelLocationTest, SymbolicLinkInPlaceOfTheFolderIsRefused)
{
    const std::string target = m_base + "/elsewhere";
    // The target itself has the private mode 0700, so the link is the only reason left for a
    // refusal.
    ASSERT_EQ(::mkdir(target.c_str(), 0700), 0);
    ASSERT_EQ(::symlink(target.c_str(), Fallback().c_str()), 0);
    EXPECT_EQ(InstanceChannelPath(true), std::nullopt);
}

TEST_F(ChannelLocationTest, NoListenerAndStaleSocketAreTold)
{
    const std::string path = m_base + "/Korvel.channel";
    EXPECT_EQ(SendChannelRequest(path, "done\n"), ChannelOutcome::NoListener);

    // A socket file nobody listens on any more: removed, so the next window
    // can take the name.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // string::copy adds no terminator. The zeroed address and the limit of one byte less than the
    // array leave a zero at the end.
    path.copy(address.sun_path, sizeof(address.sun_path) - 1);
    // bind creates the socket file, and closing the descriptor does not remove it. That leaves a
    // name without a listener.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
    ASSERT_TRUE(fs::exists(path));
    EXPECT_EQ(SendChannelRequest(path, "done\n"), ChannelOutcome::NoListener);
    EXPECT_FALSE(fs::exists(path));
}

} // namespace
