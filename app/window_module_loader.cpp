/*
 * Tries each candidate path in turn with dlopen and dlsym and hands control to the first module
 * that has the entry point, whose result becomes the exit code.
 */
#include "app/window_module_loader.h"

#include "catalogue/text_helpers.h"

#include <cstdio>
#include <dlfcn.h>

namespace {

constexpr const char* kModuleName = "libkorvel_window.so";
// Must stay the same as the extern "C" name that the module exports, since dlsym looks it up as
// plain text.
constexpr const char* kEntryPoint = "KorvelRunMainWindow";

using EntryPoint = int (*)(int*, char**);

} // namespace

std::vector<std::string> WindowModuleCandidates(const std::string& programDir)
{
    // The names are appended as they are, so programDir has to end in '/'.
    return {programDir + kModuleName,
            programDir + "../" KORVEL_INSTALL_LIBDIR "/korvel/" + kModuleName};
}

int RunWindowModule(int& argc, char** argv)
{
    std::string failure = "no program folder";
    for (const std::string& candidate : WindowModuleCandidates(GetProgramDir())) {
        // Kept loaded until the process ends: Qt's own cleanup runs at exit.
        void* module = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) {
            // Read before the next dl call, which would replace the message; a later candidate's
            // failure overwrites this one.
            failure = ::dlerror();
            continue;
        }
        auto entry = reinterpret_cast<EntryPoint>(::dlsym(module, kEntryPoint));
        if (entry == nullptr) {
            failure = candidate + ": no entry point";
            continue;
        }
        return entry(&argc, argv);
    }
    std::fprintf(stderr, "korvel: cannot load the main window: %s\n", failure.c_str());
    return 1;
}
