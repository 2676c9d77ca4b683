/*
 * Sends a configuration to the keyboard and reports what a save would send. SendConfiguration
 * checks the image and the history folder before it connects, then locks the keyboard, reloads
 * keymap.bin under that lock and checks it again, hands the image to SaveToKeyboard and prints the
 * outcome. ShowPlannedSave lists every section for a full save, or asks PlanSave what differs from
 * the keyboard's own image, and prints that as JSON or as one line built by SectionsText.
 * TakeOption and TakeWriteOption strip a flag from a command's argument list before the command
 * counts the words left.
 */
#include "cli/SendConfiguration.h"

#include <algorithm>
#include <optional>
#include <ostream>

#include "cli/ImageDifferenceText.h"
#include "cli/JsonText.h"
#include "cli/TerminalText.h"
#include "link/Sequences.h"

namespace solvane {

// Each problem maps to its message; ImageProblem::None breaks out of the switch and gets the empty
// string at the end, as does any value the switch does not name.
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

namespace {

// The sections as one line, the keys and macro blocks by name and number: "lighting, key map,
// enable bits (keys Esc, F1), macro blocks 3, 5".
std::string SectionsText(std::span<const ImageDifference> sections, const std::vector<std::string>& keys) {
    std::string text;
    std::string blocks;
    // Adds ", " only once the string already holds something: appending "lighting" and then "key
    // map" to an empty string gives "lighting, key map".
    const auto append = [](std::string& to, const std::string& item) { to += (to.empty() ? "" : ", ") + item; };
    for (const ImageDifference& section : sections) {
        // Macro blocks go to their own list and are added once, at the end, so "macro blocks 3, 5"
        // follows all named sections whatever order the sections came in.
        if (section.section == ImageSection::MacroBlock) {
            append(blocks, std::to_string(section.block));
        } else {
            append(text, SectionName(section));
        }
        // The differing key names follow the enable-bits section name directly; the report of a
        // finished write passes no keys, so there only the section name shows.
        if (section.section == ImageSection::KeyEnable && !keys.empty()) {
            std::string names;
            for (const auto& key : keys) {
                append(names, key);
            }
            text += " (keys " + names + ")";
        }
    }
    if (!blocks.empty()) {
        append(text, "macro blocks " + blocks);
    }
    return text;
}

}  // namespace

int SendConfiguration(CliContext& context, Configuration& configuration, const std::filesystem::path& keymapPath,
                      SaveMode mode) {
    // Why the configuration is not sent, if it is not: asked before the keyboard is touched, and
    // again of keymap.bin as it is once the keyboard is this program's.
    const auto refusal = [&]() -> std::optional<std::string> {
        if (const ImageProblem problem = FindImageProblem(configuration.image); problem != ImageProblem::None) {
            return ImageProblemText(problem);
        }
        if (Status holdable = CheckSendable(configuration.image); !holdable) {
            return holdable.message() + "; run `solvane-cli read` to take the keyboard's own settings again";
        }
        return std::nullopt;
    };
    // This first check runs before the history folder or the keyboard is touched, so a refused
    // image never opens a connection.
    if (const auto refused = refusal()) {
        return context.Fail(*refused);
    }
    // The folder beside keymap.bin must accept files before anything is sent; this history object
    // serves only this check, and a second one is built for the save.
    if (Status recordable = KeyboardHistory(keymapPath.parent_path()).CheckWritable(); !recordable) {
        return context.Fail(recordable.message() + "; nothing was sent to the keyboard");
    }
    KeyboardLink* link = context.ConnectKeyboard();
    if (link == nullptr) {
        return context.NoKeyboard();
    }
    const auto transfer = context.LockKeyboard(*link);
    // A failed lock returns failure without a message of its own here.
    if (!transfer) {
        return kExitFailure;
    }
    // Other programs may have saved keymap.bin since it was read and sent theirs before this
    // one got the keyboard: what goes now is the file as it is, with their changes.
    if (!context.LoadKeymap(configuration, MissingKeymap::Refuse, KeymapUse::Change)) {
        return kExitFailure;
    }
    // The reloaded image may differ from the one checked before the lock, so the same checks run
    // again on it.
    if (const auto refused = refusal()) {
        return context.Fail(*refused);
    }
    KeyboardHistory history(keymapPath.parent_path());
    const SaveOutcome saved =
        SaveToKeyboard(*link, history, configuration.image, configuration.records, SnapshotReason::Write, mode);
    if (!saved.ok()) {
        return context.Fail(saved.status);
    }
    const std::string file = Printable(keymapPath.string());
    // Nothing written counts as success and skips the virtual keyboard status check below.
    if (saved.nothingWritten()) {
        context.out() << "the keyboard already holds " << file << "; nothing was written\n";
        return kExitOk;
    }
    const std::string done = "wrote " + file + " to the keyboard";
    // After a real write, a failing virtual keyboard save still makes the exit status a failure,
    // with a message saying the keyboard itself was written.
    if (auto sim = context.VirtualKeyboardSaveStatus(); !sim) {
        return context.Fail(done + ", but " + sim.message());
    }
    // In full mode with no rewrite, only the final "wrote" line is printed; in differences mode
    // the sent sections are listed before it.
    if (saved.wroteEverythingAgain) {
        context.out() << "the first check found a difference, so everything was written again and checked\n";
    } else if (mode == SaveMode::Differences) {
        context.out() << "sent " << SectionsText(saved.written, {}) << '\n';
    }
    context.out() << done << '\n';
    return kExitOk;
}

int ShowPlannedSave(CliContext& context, const Configuration& configuration, SaveMode mode) {
    const DeviceImage target = AsSent(configuration.image);
    std::vector<ImageDifference> sections = AllSections();
    std::vector<std::string> keys;
    // Only the differences mode talks to the keyboard: PlanSave fills `held` with what the
    // keyboard holds, and the key names come from comparing that with the image as it would be
    // sent.
    if (mode == SaveMode::Differences) {
        KeyboardLink* link = context.ConnectKeyboard();
        if (link == nullptr) {
            return context.NoKeyboard();
        }
        DeviceImage held;
        auto planned = PlanSave(*link, configuration.image, &held);
        if (!planned) {
            return context.Fail(planned.status());
        }
        sections = std::move(planned.value());
        keys = KeysThatDiffer(target, held);
    }
    if (context.json()) {
        auto names = nlohmann::ordered_json::array();
        auto blocks = nlohmann::ordered_json::array();
        for (const ImageDifference& section : sections) {
            if (section.section == ImageSection::MacroBlock) {
                blocks.push_back(section.block);
            } else {
                names.push_back(SectionName(section));
            }
        }
        context.out() << JsonText({{"version", kJsonVersion},
                                   {"full", mode == SaveMode::Full},
                                   {"nothing", sections.empty()},
                                   {"sections", std::move(names)},
                                   {"keys", keys},
                                   {"macroBlocks", std::move(blocks)}})
                      << '\n';
        return kExitOk;
    }
    if (sections.empty()) {
        context.out() << "the keyboard already holds what a save would send; it would write nothing\n";
    } else {
        context.out() << "a save would send " << SectionsText(sections, keys) << '\n';
    }
    return kExitOk;
}

// Removes only the first matching word; a repeated option leaves a copy behind, which Import then
// rejects as an unexpected argument.
bool TakeOption(std::vector<std::string>& arguments, std::string_view name) {
    const auto found = std::find(arguments.begin(), arguments.end(), name);
    if (found == arguments.end()) {
        return false;
    }
    arguments.erase(found);
    return true;
}

bool TakeWriteOption(std::vector<std::string>& arguments) { return TakeOption(arguments, "--write"); }

}  // namespace solvane
