#include "app/front_end_app.h"

#include "app/command_line_switch.h"
#include "app/display_check.h"
#include "app/start_arguments.h"
#include "app/window_module_loader.h"
#include "platform/channel_request.h"
#include "platform/instance_channel_client.h"
#include "platform/instance_channel_location.h"
#include "platform/instance_channel_protocol.h"
#include "platform/open_file_request.h"
#include "platform/preset_request.h"
#include "settings/built_in_presets.h"
#include "settings/preset_store.h"

#include <cstdio>
#include <limits.h>
#include <unistd.h>

namespace {

constexpr int kExitBusy = 1;
constexpr int kExitNoDisplay = 1;
constexpr int kExitNoPreset = 2;

std::string CurrentDir()
{
    char buffer[PATH_MAX];
    return ::getcwd(buffer, sizeof buffer) != nullptr ? buffer : "/";
}

} // namespace

CFrontEndApp::CFrontEndApp(int& argc, char** argv) : m_argc(argc), m_argv(argv)
{
    RememberCommandLine(argc, argv);
}

bool CFrontEndApp::InitInstance()
{
    // An unknown preset ends the start before a window is asked or opened.
    if (!CheckStartPreset()) {
        m_exitCode = kExitNoPreset;
        return false;
    }
    // Tried before anything else: a start that only delivers a notice or a
    // restore request loads no GUI library, reads no file and writes nothing.
    if (HandOverToRunningWindow()) {
        return false;
    }
    // Qt aborts without a display; a start from a text console says why.
    const std::string noDisplay = NoDisplayMessage(ReadDisplayEnvironment(Arguments()));
    if (!noDisplay.empty()) {
        std::fprintf(stderr, "%s\n", noDisplay.c_str());
        m_exitCode = kExitNoDisplay;
        return false;
    }
    m_exitCode = RunWindowModule(m_argc, m_argv);
    return false;
}

bool CFrontEndApp::HandOverToRunningWindow()
{
    const auto path = InstanceChannelPath(false);
    if (!path) {
        return false;
    }
    const std::optional<std::string> preset = StartPresetOf(Arguments()).name;
    // A start with a preset is never a job's notice, whatever its name.
    const bool done = !preset && CommandLineHasSwitch("-done") == 1;
    const std::vector<std::string> files = StartFiles(Arguments(), CurrentDir());
    if (preset) {
        std::vector<std::string> requests{EncodePresetRequest(*preset)};
        for (const std::string& file : files) {
            requests.push_back(EncodeOpenFileRequest(file));
        }
        return HandOver(*path, requests);
    }
    if (!files.empty()) {
        return HandOverFiles(*path, files);
    }
    const std::string request =
        done ? JobDoneRequestFor(RememberedArguments()) : std::string(kRestoreRequest);
    switch (SendChannelRequest(*path, request)) {
    case ChannelOutcome::Delivered:
        return true;
    case ChannelOutcome::Busy:
        // A window is there but takes nothing: opening a second one would
        // only compete with it.
        m_exitCode = kExitBusy;
        return true;
    case ChannelOutcome::NoListener:
        return false;
    }
    return false;
}

bool CFrontEndApp::HandOverFiles(const std::string& path, const std::vector<std::string>& files)
{
    std::vector<std::string> requests;
    for (const std::string& file : files) {
        requests.push_back(EncodeOpenFileRequest(file));
    }
    return HandOver(path, requests);
}

bool CFrontEndApp::HandOver(const std::string& path, const std::vector<std::string>& requests)
{
    // Each file or preset is a request of its own, and each restores the
    // window; the first tells whether a window is there.
    for (std::size_t i = 0; i < requests.size(); ++i) {
        switch (SendChannelRequest(path, requests[i])) {
        case ChannelOutcome::Delivered:
            break;
        case ChannelOutcome::Busy:
            m_exitCode = kExitBusy;
            return true;
        case ChannelOutcome::NoListener:
            // Gone after the first file: the rest have nowhere to go.
            if (i > 0) {
                m_exitCode = kExitBusy;
            }
            return i > 0;
        }
    }
    return true;
}

bool CFrontEndApp::CheckStartPreset() const
{
    const StartPreset preset = StartPresetOf(Arguments());
    if (preset.nameMissing) {
        std::fprintf(stderr, "korvel: --preset needs the name of a preset\n");
        return false;
    }
    if (!preset.name) {
        return true;
    }
    if (preset.name->size() > kLongestPresetName) {
        std::fprintf(stderr, "korvel: the preset's name is longer than %zu bytes\n",
                     kLongestPresetName);
        return false;
    }
    // A look only: a broken file is the window's to set aside and tell of.
    const std::vector<Preset> list = PresetList(PresetStore().Peek().presets);
    if (FindPreset(list, *preset.name) != nullptr) {
        return true;
    }
    std::vector<std::string> names;
    for (const Preset& known : list) {
        names.push_back(known.name);
    }
    std::fputs(NoPresetMessage(*preset.name, names).c_str(), stderr);
    return false;
}

std::vector<std::string> CFrontEndApp::Arguments() const
{
    if (m_argc < 1) {
        return {};
    }
    return std::vector<std::string>(m_argv + 1, m_argv + m_argc);
}
