#include "cli/SendConfiguration.h"

#include <algorithm>
#include <ostream>

#include "cli/KeyboardSnapshots.h"
#include "cli/TerminalText.h"
#include "link/Verification.h"
#include "profiles/KeyboardHistory.h"

namespace solvane {

std::string ImageProblemText(ImageProblem problem) {
    switch (problem) {
        case ImageProblem::NoKeyMap:
            return kNothingReadYet;
        case ImageProblem::KeyMapDamaged:
            return "keymap.bin is not sent: most keys have no entry in its key map, which is no key map "
                   "of the keyboard; run `solvane-cli read` to take the keyboard's own settings again";
        case ImageProblem::EveryKeyDisabled:
            return "keymap.bin is not sent: it disables every key; run `solvane-cli read` to take the "
                   "keyboard's own settings again, or `solvane-cli enable KEY`";
        case ImageProblem::None:
            break;
    }
    return {};
}

int SendConfiguration(CliContext& context, Configuration& configuration,
                      const std::filesystem::path& keymapPath) {
    if (const ImageProblem problem = FindImageProblem(configuration.image); problem != ImageProblem::None) {
        return context.Fail(ImageProblemText(problem));
    }
    KeyboardLink* link = context.ConnectKeyboard();
    if (link == nullptr) {
        return context.NoKeyboard();
    }
    const auto transfer = context.LockKeyboard(*link);
    if (!transfer) {
        return kExitFailure;
    }
    // Other programs may have saved keymap.bin since it was read and sent theirs before this
    // one got the keyboard: what goes now is the file as it is, with their changes.
    if (!context.LoadKeymap(configuration, MissingKeymap::Refuse, KeymapUse::Change)) {
        return kExitFailure;
    }
    if (const ImageProblem problem = FindImageProblem(configuration.image); problem != ImageProblem::None) {
        return context.Fail(ImageProblemText(problem));
    }
    const auto folder = keymapPath.parent_path();
    if (auto kept = KeepSnapshotBefore(*link, folder, SnapshotReason::Write); !kept) {
        return context.Fail(kept);
    }
    const Verified written = WriteAllVerified(*link, configuration.image);
    if (written.held) {
        if (auto remembered = KeyboardHistory(folder).RememberKeyboard(*written.held, configuration.records);
            !remembered) {
            return context.Fail(remembered);
        }
    }
    if (!written.ok()) {
        return context.Fail(written.status);
    }
    const std::string done = "wrote " + Printable(keymapPath.string()) + " to the keyboard";
    if (auto sim = context.VirtualKeyboardSaveStatus(); !sim) {
        return context.Fail(done + ", but " + sim.message());
    }
    context.out() << done << '\n';
    return kExitOk;
}

bool TakeWriteOption(std::vector<std::string>& arguments) {
    const auto found = std::find(arguments.begin(), arguments.end(), "--write");
    if (found == arguments.end()) {
        return false;
    }
    arguments.erase(found);
    return true;
}

}  // namespace solvane
