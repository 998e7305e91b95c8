/*
 * Tests a preset store against real files in a throwaway folder, and the path it picks from the
 * environment. The fixture gives each store test a fresh root and two folder levels that do not
 * exist yet, so a first save has to make them. The tests then work from outside: they write bytes,
 * call Save(), Load() or Peek(), and compare the returned error text, the modes, the folder's
 * entries and the file's bytes. Failures that need other limits or another user are provoked in a
 * child process, which hands its result back through a pipe.
 */
#include "settings/built_in_presets.h"
#include "settings/preset_file.h"
#include "settings/preset_store.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string ReadWhole(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

void WriteWhole(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

bool Exists(const std::string& path)
{
    struct stat status
    {
    };
    return ::lstat(path.c_str(), &status) == 0;
}

// Keeps the permission bits and drops the file type, so a private file gives 0600. A path that
// stat() cannot reach gives 0, which no expected mode here equals.
unsigned Mode(const std::string& path)
{
    struct stat status
    {
    };
    return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

std::set<std::string> FolderEntries(const std::string& folder)
{
    std::set<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") {
                names.insert(name);
            }
        }
        ::closedir(dir);
    }
    return names;
}

// The first name holds quotes and a line break, which the file has to carry through its quoting;
// the empty baud rate is a value that is set and must not come back as unset. The second preset is
// taken by index, so there have to be at least four built-in ones.
std::vector<Preset> SomePresets()
{
    Preset bench;
    bench.name = "Bench \"Uno\"\n";
    bench.part = "ATmega328P";
    bench.programmer = "arduino";
    bench.port = "/dev/ttyACM0";
    bench.baudRate = "";
    bench.verify = true;
    bench.flashFile = "/home/u/blink.hex";
    Preset usbasp = BuiltInPresets()[3];
    usbasp.builtIn = false; // saved under its name, the user's
    return {bench, usbasp};
}

// Runs `save` in a child process (which may change its limits or user
// first) and returns what it said.
std::string SaveInChild(const std::function<void()>& prepare, const PresetStore& store,
                        const std::vector<Preset>& presets)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        return "no pipe";
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        prepare();
        // The prefix tells a save that succeeded, which gives "said: ", from a child that ended
        // before it could write, which gives an empty string.
        const std::string message = "said: " + store.Save(presets);
        const ssize_t written = ::write(pipeEnds[1], message.data(), message.size());
        ::_exit(written == static_cast<ssize_t>(message.size()) ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    // The parent has closed its own write end, or read() would never report the end. It reads
    // before it waits, so a child with a long message cannot block on a full pipe while the parent
    // waits for it.
    std::string said;
    char buffer[256];
    for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
        said.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return said;
}

class PresetStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/korvel-presets-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_root = pattern;
        // Another user may look in, for the test that writes as one.
        ::chmod(m_root.c_str(), 0755);
        m_folder = m_root + "/config/korvel";
        m_path = m_folder + "/presets.ini";
    }

    void TearDown() override
    {
        // A test that stops early can leave a folder without write permission, which rm could not
        // empty, so the owner's rights come back first.
        const std::string command = "chmod -R u+rwx '" + m_root + "' && rm -rf '" + m_root + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }

    std::string m_root;
    std::string m_folder;
    std::string m_path;
};

TEST_F(PresetStoreTest, SavesWholeAndPrivatelyAndLoadsWhatItSaved)
{
    const PresetStore store(m_path);
    EXPECT_EQ(store.Path(), m_path);
    // A first start: no file, no presets, no error, nothing made.
    const PresetStore::Loaded none = store.Load();
    EXPECT_TRUE(none.presets.empty());
    EXPECT_EQ(none.error, "");
    EXPECT_EQ(none.setAsideAs, "");
    EXPECT_FALSE(Exists(m_root + "/config"));

    ASSERT_EQ(store.Save(SomePresets()), "");
    EXPECT_EQ(Mode(m_root + "/config"), 0700u);
    EXPECT_EQ(Mode(m_folder), 0700u);
    EXPECT_EQ(Mode(m_path), 0600u);
    EXPECT_EQ(ReadWhole(m_path), FormatPresetFile(SomePresets()));
    EXPECT_EQ(FolderEntries(m_folder), std::set<std::string>{"presets.ini"});
    const PresetStore::Loaded loaded = store.Load();
    EXPECT_EQ(loaded.error, "");
    EXPECT_EQ(loaded.presets, SomePresets());

    // A second save replaces the file whole, and makes it private again.
    ::chmod(m_path.c_str(), 0644);
    const std::vector<Preset> fewer{SomePresets()[1]};
    ASSERT_EQ(store.Save(fewer), "");
    EXPECT_EQ(store.Load().presets, fewer);
    EXPECT_EQ(Mode(m_path), 0600u);
    EXPECT_EQ(FolderEntries(m_folder), std::set<std::string>{"presets.ini"});
    ASSERT_EQ(store.Save({}), "");
    EXPECT_TRUE(store.Load().presets.empty());
}

TEST_F(PresetStoreTest, SetsABrokenFileAsideWholeAndSaysWhy)
{
    const PresetStore store(m_path);
    const struct
    {
        const char* what;
        std::string text; // empty: a folder stands in the file's place
        std::string error;
        bool unreadable = false;
    } cases[] = {
        {"no closing quote", "[preset]\nname = \"Uno\n", "line 2: the value has no closing quote"},
        {"two of a name", "[preset]\nname = \"a\"\n[preset]\r\nname = \"a\"\r\n\x01\xff",
         "line 4: another preset has the same name"},
        {"a folder", "", "Is a directory"},
        {"no permission to read it", "[preset]\nname = \"fine\"\n", "Permission denied", true},
    };
    // The dots of the path are escaped to match only themselves. After ".broken-" come eight
    // digits, a dash and six digits, then optionally a dash and a number for a name that is
    // already taken.
    const std::regex asideName(std::regex_replace(m_path, std::regex("[.]"), "\\.") +
                               "\\.broken-20[0-9]{6}-[0-9]{6}(-[0-9]+)?");
    std::set<std::string> setAside;
    for (const auto& [what, text, error, unreadable] : cases) {
        if (unreadable && ::geteuid() == 0) {
            continue; // root reads it all the same
        }
        ::mkdir((m_root + "/config").c_str(), 0700);
        ::mkdir(m_folder.c_str(), 0700);
        if (text.empty()) {
            ASSERT_EQ(::mkdir(m_path.c_str(), 0700), 0);
            WriteWhole(m_path + "/inside", "kept");
        } else {
            WriteWhole(m_path, text);
            ::chmod(m_path.c_str(), unreadable ? 0 : 0600);
        }
        // A look before any window opens leaves it where it is.
        const PresetStore::Loaded peeked = store.Peek();
        EXPECT_EQ(peeked.error, error) << what;
        EXPECT_EQ(peeked.setAsideAs, "") << what;
        EXPECT_TRUE(Exists(m_path)) << what;

        const PresetStore::Loaded loaded = store.Load();
        EXPECT_EQ(loaded.error, error) << what;
        EXPECT_TRUE(loaded.presets.empty()) << what;
        EXPECT_TRUE(std::regex_match(loaded.setAsideAs, asideName)) << loaded.setAsideAs;
        // Cases can fall within the same second, so the time stamp alone would not keep the names
        // apart.
        EXPECT_TRUE(setAside.insert(loaded.setAsideAs).second) << "a name used twice";
        EXPECT_FALSE(Exists(m_path)) << what;
        if (text.empty()) {
            EXPECT_EQ(ReadWhole(loaded.setAsideAs + "/inside"), "kept");
            continue;
        }
        ::chmod(loaded.setAsideAs.c_str(), 0600);
        EXPECT_EQ(ReadWhole(loaded.setAsideAs), text) << what;
        // The next save writes a fresh file beside the one set aside.
        ASSERT_EQ(store.Save(SomePresets()), "") << what;
        EXPECT_EQ(store.Load().presets, SomePresets()) << what;
        EXPECT_EQ(ReadWhole(loaded.setAsideAs), text) << what;
        ASSERT_EQ(::unlink(m_path.c_str()), 0);
    }
    // Every one set aside is still there, and nothing else.
    std::set<std::string> asideNames;
    for (const std::string& path : setAside) {
        asideNames.insert(path.substr(m_folder.size() + 1));
    }
    EXPECT_EQ(FolderEntries(m_folder), asideNames);
}

TEST_F(PresetStoreTest, NeverSetsAsideOverAnEarlierBrokenFile)
{
    ASSERT_EQ(PresetStore(m_path).Save({}), "");
    // Files set aside earlier under the names of this second and the next
    // two, in local time.
    std::set<std::string> earlier;
    const std::time_t now = std::time(nullptr);
    // Load() takes its stamp a little after `now`. Three seconds are covered, so the plain name is
    // taken even if the clock moves on once or twice before it runs.
    for (std::time_t second = now; second < now + 3; ++second) {
        std::tm local{};
        ::localtime_r(&second, &local);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
        const std::string name = m_path + ".broken-" + stamp;
        WriteWhole(name, "earlier");
        earlier.insert(name);
    }
    WriteWhole(m_path, "[preset]\n");
    const PresetStore::Loaded loaded = PresetStore(m_path).Load();
    EXPECT_EQ(loaded.error, "line 1: the preset has no name");
    // Without its last two characters, "-2", the name has to be one of those taken: the first
    // clash is numbered 2, not 1.
    EXPECT_TRUE(earlier.contains(loaded.setAsideAs.substr(0, loaded.setAsideAs.size() - 2)))
        << loaded.setAsideAs;
    EXPECT_TRUE(loaded.setAsideAs.ends_with("-2")) << loaded.setAsideAs;
    EXPECT_EQ(ReadWhole(loaded.setAsideAs), "[preset]\n");
    for (const std::string& name : earlier) {
        EXPECT_EQ(ReadWhole(name), "earlier") << name;
    }
}

TEST_F(PresetStoreTest, AFailedSaveSaysWhyAndLeavesTheOldFileWhole)
{
    const PresetStore store(m_path);
    ASSERT_EQ(store.Save(SomePresets()), "");
    const std::string old = ReadWhole(m_path);
    // Two hundred presets make a text far longer than the 64 bytes that the first case allows.
    // Each gets its own name, since the file format refuses two alike.
    std::vector<Preset> many(200, SomePresets()[0]);
    for (std::size_t i = 0; i < many.size(); ++i) {
        many[i].name = "preset " + std::to_string(i);
    }
    const struct
    {
        const char* what;
        std::function<void()> prepare;
        std::string said;
    } cases[] = {
        // A full disk, as far as this process can tell: the file may grow
        // no further than a few bytes.
        {"write fails",
         [] {
             // Past the limit the kernel sends SIGXFSZ, which would end the child; ignored, it
             // lets write() fail with an error that Save() can report.
             std::signal(SIGXFSZ, SIG_IGN);
             const rlimit limit{64, 64};
             ::setrlimit(RLIMIT_FSIZE, &limit);
         },
         "said: File too large"},
        // A folder the user may not write in, as another user when the
        // test runs as root.
        {"read-only folder",
         [this] {
             ::chmod(m_folder.c_str(), 0555);
             // The group goes first, because after setuid() the process may no longer change it.
             // If either fails, the child leaves without a message and the comparison with `said`
             // fails.
             if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
                 ::_exit(2);
             }
         },
         "said: Permission denied"},
    };
    for (const auto& [what, prepare, said] : cases) {
        // The child's chmod() acts on the shared file system, so the parent gives the folder its
        // write permission back after each case, while limits and user end with the child.
        EXPECT_EQ(SaveInChild(prepare, store, many), said) << what;
        ::chmod(m_folder.c_str(), 0700);
        EXPECT_EQ(ReadWhole(m_path), old) << what;
        EXPECT_EQ(FolderEntries(m_folder), std::set<std::string>{"presets.ini"}) << what;
        EXPECT_EQ(store.Load().presets, SomePresets()) << what;
    }
    // A folder that cannot be made.
    WriteWhole(m_root + "/file", "");
    EXPECT_EQ(PresetStore(m_root + "/file/korvel/presets.ini").Save(many), "Not a directory");
    EXPECT_EQ(ReadWhole(m_root + "/file"), "");
}

TEST(PresetFilePath, InTheConfigFolderOfTheUser)
{
    const char* savedConfig = std::getenv("XDG_CONFIG_HOME");
    const char* savedHome = std::getenv("HOME");
    // setenv() may invalidate what getenv() returned, so the texts are copied here. Afterwards the
    // two pointers serve only to tell an unset variable from an empty one.
    const std::string config = savedConfig ? savedConfig : "";
    const std::string home = savedHome ? savedHome : "";
    // An unset, an empty and a relative XDG_CONFIG_HOME all fall back to ".config" under HOME; an
    // absolute one is used as it stands.
    const struct
    {
        const char* config; // nullptr: unset
        const char* home;
        const char* path;
    } cases[] = {
        {"/x/conf", "/home/u", "/x/conf/korvel/presets.ini"},
        {nullptr, "/home/u", "/home/u/.config/korvel/presets.ini"},
        {"", "/home/u", "/home/u/.config/korvel/presets.ini"},
        {"relative/conf", "/home/u", "/home/u/.config/korvel/presets.ini"},
    };
    for (const auto& c : cases) {
        if (c.config != nullptr) {
            ::setenv("XDG_CONFIG_HOME", c.config, 1);
        } else {
            ::unsetenv("XDG_CONFIG_HOME");
        }
        ::setenv("HOME", c.home, 1);
        EXPECT_EQ(PresetFilePath(), c.path) << (c.config ? c.config : "(unset)");
        EXPECT_EQ(PresetStore().Path(), c.path);
    }
    savedConfig ? ::setenv("XDG_CONFIG_HOME", config.c_str(), 1) : ::unsetenv("XDG_CONFIG_HOME");
    savedHome ? ::setenv("HOME", home.c_str(), 1) : ::unsetenv("HOME");
}

} // namespace
