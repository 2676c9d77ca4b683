// The child of the crash test: saves keymap.bin, MacroDefine.bin and the profile "Crash"
// through the program's own save functions, under the data folder's lock, alternating two
// versions, until it is killed.
// Writes one byte to standard output as it starts saving and one after each file it saved, so
// the test can aim its kill at any save rather than at the start of the process.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "CrashContents.h"
#include "common/DataFolderLock.h"
#include "keys/KeymapFile.h"
#include "macros/MacroFile.h"
#include "profiles/ProfileManager.h"
#include "support/FakePrompts.h"

namespace {

using namespace solvane;


[[noreturn]] void Stop(const char* what, const Status& status) {
    std::fprintf(stderr, "crash_saver: %s: %s\n", what, status.message().c_str());
    std::exit(2);
}

void Tell(char what) {
    if (::write(STDOUT_FILENO, &what, 1) != 1) {
        std::exit(2);  // the test has gone
    }
}

}  // namespace

int main(int argc, char** argv) {
    using namespace solvane;
    if (argc != 3) {
        std::fprintf(stderr, "usage: crash_saver DATA_FOLDER FIRST_VERSION\n");
        return 2;
    }
    const std::filesystem::path data = argv[1];
    int version = std::atoi(argv[2]) != 0 ? 1 : 0;
    const testing::CrashContents versions[2] = {testing::CrashVersion(0), testing::CrashVersion(1)};

    // The profile manager saves the state it is handed by reference.
    Configuration profileState;
    // Nobody answers: the profile is saved without an export.
    testing::FakePrompts prompts;
    prompts.answerOk = false;
    ProfileManager profiles(data, profileState.image, profileState.records, prompts);
    profiles.Open();
    profiles.list().SelectText(testing::kCrashProfileName);
    if (!profiles.list().selection()) {
        std::fprintf(stderr, "crash_saver: no profile %s in %s\n", testing::kCrashProfileName, argv[1]);
        return 2;
    }

    Tell('R');
    for (;;) {
        const auto& contents = versions[version];
        // As the programs do: every change to the folder under its lock, which a kill releases.
        auto lock = DataFolderLock::Acquire(data);
        if (!lock) {
            Stop("the data folder's lock", lock.status());
        }
        if (auto saved = SaveKeymapFile(data / keymap_file::kFileName, contents.keymap->image,
                                        contents.keymap->records);
            !saved) {
            Stop("keymap.bin", saved);
        }
        Tell('S');
        if (auto saved = SaveMacroFile(data / macro_file::kFileName, *contents.macros); !saved) {
            Stop("MacroDefine.bin", saved);
        }
        Tell('S');
        profileState = *contents.profile;
        if (auto saved = profiles.OnProfileSave(); !saved) {
            Stop("the profile", saved);
        }
        Tell('S');
        version ^= 1;
    }
}
