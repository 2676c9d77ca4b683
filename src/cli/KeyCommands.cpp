// keys, assign, disable, enable: key assignments in keymap.bin, made as the key assignment
// dialog makes them. Nothing reaches the keyboard until `write`.
#include <algorithm>
#include <array>
#include <memory>
#include <ostream>

#include "cli/CliContext.h"
#include "cli/ConfigurationJson.h"
#include "cli/JsonText.h"
#include "cli/KeyText.h"
#include "cli/SendConfiguration.h"
#include "cli/TerminalText.h"
#include "common/ParseNumber.h"
#include "common/Utf16.h"
#include "keys/ApplyAssignment.h"
#include "keys/FunctionCodeTable.h"
#include "keys/KeySlotTable.h"
#include "link/KeyNameTable.h"
#include "macros/MacroFile.h"

namespace solvane {
namespace {

// The configuration and the macro store as the program holds them after start-up; for a change,
// with the data folder locked until the change is saved.
struct KeySession {
    // Engaged only for KeymapUse::Change. It holds the data folder lock until End() is called or
    // the session is destroyed.
    std::optional<DataFolderChange> change;
    std::filesystem::path keymapPath;
    // Both start out default-constructed. The loaders below fill them.
    std::unique_ptr<Configuration> configuration = std::make_unique<Configuration>();
    std::unique_ptr<MacroStore> macros = std::make_unique<MacroStore>();
};

// Order: lock (changes only), macro file, then keymap.bin (refused if missing), then the changed
// marks. Each failure returns nullopt, and callers then exit with kExitFailure.
std::optional<KeySession> OpenKeySession(CliContext& context, KeymapUse use) {
    KeySession session;
    // The assignment inside the condition stores the lock in the session and tests it in one step.
    if (use == KeymapUse::Change && !(session.change = context.BeginChange())) {
        return std::nullopt;
    }
    const auto macroPath = context.MacroPath();
    if (!macroPath) {
        return std::nullopt;
    }
    // Only a change, under the lock, may create the file.
    if (auto loaded = session.change ? session.change->LoadMacros(*macroPath, *session.macros)
                                     : ReadMacroFile(*macroPath, *session.macros);
        !loaded) {
        context.Fail(loaded);
        return std::nullopt;
    }
    const auto keymapPath = context.LoadKeymap(*session.configuration, MissingKeymap::Refuse, use);
    if (!keymapPath) {
        return std::nullopt;
    }
    session.keymapPath = *keymapPath;
    // The marks as the window shows them once it has the configuration.
    RecomputeReassignedMarks(*session.configuration);
    return session;
}

// Why the window would not let the user change the slot; Ok when it would.
Status SlotRefusal(std::uint8_t slot) {
    const std::string name = "slot " + std::to_string(slot) + " (" + SlotText(slot) + ")";
    if (!HasKeyOnPicture(slot)) {
        return {ErrorCode::InvalidArgument, name + " is not a key of this keyboard"};
    }
    if (slot == kLeftWindowsSlot) {
        return {ErrorCode::InvalidArgument, name + " cannot be changed: the Windows-key lock drives it"};
    }
    if (slot == kSharedApplicationSlot) {
        return {ErrorCode::InvalidArgument,
                name + " cannot be changed: it shares its key with slot " +
                    std::to_string(kApplicationSlot) + " (" + SlotText(kApplicationSlot) + ")"};
    }
    return Status::Ok();
}

// What the dialog would hand over, filled from the command's words after the slot.
using DraftFiller = int (*)(CliContext& context, const KeySession& session,
                            std::span<const std::string> words, AssignmentDraft& draft);

// Runs the window's steps around the dialog for the slot in `arguments[0]`: reload the records,
// take the dialog's result, mark 0, apply, enable bit, save; then shows the key's new line.
int AssignSlot(CliContext& context, std::span<const std::string> given, DraftFiller fill) {
    // A mutable copy, so TakeWriteOption can take --write out of the list before the slot is read
    // as arguments[0].
    std::vector<std::string> arguments(given.begin(), given.end());
    const bool write = TakeWriteOption(arguments);
    if (arguments.empty()) {
        return context.UsageError("missing SLOT");
    }
    // The slot is parsed and refused before any lock is taken or any file is read.
    const auto slot = ParseSlot(arguments[0]);
    if (!slot) {
        return context.UsageError("unknown key " + arguments[0]);
    }
    if (auto refused = SlotRefusal(*slot); !refused) {
        return context.Fail(refused);
    }
    // With --write the keyboard is looked for first, so a missing one leaves keymap.bin alone.
    if (write && context.ConnectKeyboard() == nullptr) {
        return context.NoKeyboard();
    }
    // From here until End() or return, the data folder stays locked by session->change.
    auto session = OpenKeySession(context, KeymapUse::Change);
    if (!session) {
        return kExitFailure;
    }
    Configuration& configuration = *session->configuration;
    AssignmentDraft draft;
    // PrepareAssignment is the reload step. Its draft is then replaced by the slot's current
    // assignment, so a filler changes only what its words name.
    if (auto prepared = PrepareAssignment(draft, configuration, *slot, session->keymapPath); !prepared) {
        return context.Fail(prepared);
    }
    draft = CurrentAssignmentDraft(configuration, *slot, *session->macros);
    // The filler gets the words after the slot. Any status other than kExitOk is returned at once,
    // and nothing is saved.
    if (int status = fill(context, *session, std::span<const std::string>(arguments).subspan(1), draft);
        status != kExitOk) {
        return status;
    }
    // With --write, an image that could not be sent stops the command before keymap.bin is saved.
    // FindImageProblem is called a second time only to name the problem.
    if (write && FindImageProblem(configuration.image) != ImageProblem::None) {
        return context.Fail(ImageProblemText(FindImageProblem(configuration.image)));
    }
    // CompleteAssignment applies the draft and saves keymap.bin inside the locked change. A
    // failure is reported, and the keyboard is not written.
    if (auto done = session->change->Save([&] {
            return CompleteAssignment(draft, configuration, *session->macros, session->keymapPath);
        });
        !done) {
        return context.Fail(done);
    }
    context.out() << KeyLine(configuration, *session->macros, *slot) << '\n';
    if (!write) {
        return kExitOk;
    }
    // The folder is free again before the keyboard's seconds-long write.
    session->change->End();
    // The keymap is already saved; SendConfiguration's result becomes the exit status.
    return SendConfiguration(context, configuration, session->keymapPath);
}

// The zero fill clears keys left from a longer earlier capture. A 3-key combination replaced by
// one key leaves positions 1 and 2 at zero. CapturedKeys must hold at least three keys.
void CaptureKeys(AssignmentDraft& draft, std::uint8_t kind, std::span<const std::uint8_t> keys) {
    draft.kind = kind;
    draft.CapturedKeys.fill(0);
    std::ranges::copy(keys, draft.CapturedKeys.begin());
    draft.CapturedCount = static_cast<std::uint32_t>(keys.size());
}

int FillKeys(CliContext& context, std::span<const std::string> words, std::uint8_t kind,
             std::size_t least, std::size_t most, AssignmentDraft& draft) {
    // "key" takes exactly one word and "combo" two or three; the message depends on the kind.
    if (words.size() < least || words.size() > most) {
        return context.UsageError(kind == KIND_SINGLE_KEY ? "key takes one KEY"
                                                          : "combo takes two or three KEYs");
    }
    std::array<std::uint8_t, 3> keys{};
    for (std::size_t i = 0; i < words.size(); ++i) {
        const auto key = ParseKey(words[i]);
        if (!key) {
            return context.UsageError("unknown key " + words[i]);
        }
        keys[i] = *key;
        // Only the keys read so far are checked, so the error names the first repeated word.
        // "combo A B A" fails on the third word.
        if (RepeatedKey(std::span(keys).first(i + 1))) {
            return context.UsageError("a combination names each key once: " + words[i] + " is named twice");
        }
    }
    CaptureKeys(draft, kind, std::span(keys).first(words.size()));
    return kExitOk;
}

int FillMacro(CliContext& context, const KeySession& session, std::span<const std::string> words,
              AssignmentDraft& draft) {
    if (words.size() != 1) {
        return context.UsageError("macro takes one macro number");
    }
    // Base 10 only, so a hexadecimal form such as 0x1 is refused.
    const auto number = ParseNumber<unsigned>(words[0], 10);
    if (!number) {
        return context.UsageError("not a macro number: " + words[0]);
    }
    const std::size_t count = MacroCount(*session.macros);
    // Macro numbers start at 0. A store of 4 macros accepts 0 to 3 and refuses 4 with "there is no
    // macro 4 (the macro store holds 4 macros)".
    if (*number >= count) {
        return context.Fail("there is no macro " + words[0] + " (the macro store holds " +
                            std::to_string(count) + (count == 1 ? " macro)" : " macros)"));
    }
    draft.kind = KIND_MACRO;
    draft.MacroIndex = static_cast<std::int32_t>(*number);
    return kExitOk;
}

int FillFunction(CliContext& context, std::span<const std::string> words, AssignmentDraft& draft) {
    if (words.size() != 1) {
        return context.UsageError("function takes one NAME");
    }
    // The English name is tried first, then the word converted to UTF-16 and matched as a Chinese
    // name.
    const FunctionCode* function = FindFunctionByEnglishName(words[0]);
    if (function == nullptr) {
        function = FindFunctionByName(Utf8ToUtf16(words[0]));
    }
    if (function == nullptr) {
        // Lists every English name in table order for the usage message.
        std::string known;
        for (const auto& each : FunctionCodeTable) {
            known += (known.empty() ? "" : ", ") + std::string(each.englishName);
        }
        return context.UsageError("unknown function " + words[0] + "; the functions are: " + known +
                                  " (or their Chinese names, `solvane-cli names functions`)");
    }
    draft.kind = KIND_FUNCTION;
    draft.FunctionName = std::u16string(function->name);
    return kExitOk;
}

// sound, program and file want an existing file, folder an existing folder, as the choosers do.
int FillLaunch(CliContext& context, std::span<const std::string> words, std::uint8_t kind,
               AssignmentDraft& draft) {
    if (words.size() != 1) {
        return context.UsageError("a launch key takes one PATH");
    }
    std::error_code error;
    // Made absolute and normalized, so the record holds a full path whatever the working
    // directory. The error_code overloads do not throw, and a failure leaves `exists` false.
    const auto path = std::filesystem::absolute(words[0], error).lexically_normal();
    const bool folder = kind == KIND_OPEN_FOLDER;
    const bool exists = folder ? std::filesystem::is_directory(path, error)
                               : std::filesystem::is_regular_file(path, error);
    if (!exists) {
        return context.Fail(std::string(folder ? "no such folder: " : "no such file: ") + words[0]);
    }
    // The record holds UTF-16: a name that is not UTF-8 could not be found again.
    std::u16string text = Utf8ToUtf16(path.string());
    // Converting to UTF-16 and back changes the bytes only when the input was not valid UTF-8.
    if (Utf16ToUtf8(text) != path.string()) {
        return context.Fail("the path is not valid UTF-8: " + words[0]);
    }
    // A non-empty text from LaunchPathProblem refuses the path and starts the message.
    if (const auto problem = LaunchPathProblem(text); !problem.empty()) {
        return context.Fail(problem + ": " + Printable(words[0]));
    }
    draft.kind = kind;
    draft.TargetPath = std::move(text);
    return kExitOk;
}

int FillAssignment(CliContext& context, const KeySession& session, std::span<const std::string> words,
                   AssignmentDraft& draft) {
    if (words.empty()) {
        return context.UsageError("missing what to assign (key, combo, macro, function, sound, "
                                  "program, file, folder or default)");
    }
    const std::string& what = words[0];
    const auto rest = words.subspan(1);
    if (what == "key") {
        return FillKeys(context, rest, KIND_SINGLE_KEY, 1, 1, draft);
    }
    if (what == "combo") {
        return FillKeys(context, rest, KIND_COMBINATION, 2, 3, draft);
    }
    if (what == "macro") {
        return FillMacro(context, session, rest, draft);
    }
    if (what == "function") {
        return FillFunction(context, rest, draft);
    }
    // Word i selects kind KIND_PLAY_SOUND + i, so the four kinds must be consecutive in this
    // order. "folder" must land on KIND_OPEN_FOLDER, which FillLaunch tests.
    constexpr std::array<const char*, 4> kLaunchWords{"sound", "program", "file", "folder"};
    for (std::size_t i = 0; i < kLaunchWords.size(); ++i) {
        if (what == kLaunchWords[i]) {
            return FillLaunch(context, rest, static_cast<std::uint8_t>(KIND_PLAY_SOUND + i), draft);
        }
    }
    if (what == "default") {
        if (!rest.empty()) {
            return context.UsageError("unexpected argument " + rest[0]);
        }
        // "default" is signalled only by RESTORE_DEFAULT_COUNT in CapturedCount; the kind is left
        // as it was.
        draft.CapturedCount = RESTORE_DEFAULT_COUNT;
        return kExitOk;
    }
    return context.UsageError("unknown assignment " + what);
}

// Sets only KeyEnabled (0 for disable, 1 for enable), so the key's assignment stays as it was.
template <std::uint8_t Enabled>
int FillEnabled(CliContext& context, const KeySession&, std::span<const std::string> words,
                AssignmentDraft& draft) {
    if (!words.empty()) {
        return context.UsageError("unexpected argument " + words[0]);
    }
    draft.KeyEnabled = Enabled;
    return kExitOk;
}

// Opens the session without the lock, since nothing is saved. It lists only slots that have a key
// on the picture.
int Keys(CliContext& context, std::span<const std::string> arguments) {
    if (!arguments.empty()) {
        return context.UsageError("unexpected argument " + arguments[0]);
    }
    auto session = OpenKeySession(context, KeymapUse::Show);
    if (!session) {
        return kExitFailure;
    }
    // Only a note; the listing still goes on.
    if (!HasKeyMap(session->configuration->image)) {
        context.Note(kNothingReadYet);
    }
    const Configuration& configuration = *session->configuration;
    if (context.json()) {
        const std::size_t macroCount = MacroCount(*session->macros);
        auto keys = nlohmann::ordered_json::array();
        for (std::size_t slot = 0; slot < kKeySlotCount; ++slot) {
            if (HasKeyOnPicture(slot)) {
                // "changed" is true only for a slot whose mark is shown and nonzero.
                keys.push_back({{"slot", slot},
                                {"name", SlotText(slot)},
                                {"assign", AssignmentJson(configuration.records[slot], macroCount)},
                                {"description", DescribeAssignment(configuration.records[slot], *session->macros)},
                                {"enabled", IsKeyEnabled(configuration.image, slot)},
                                {"changed", IsMarkShown(slot) && configuration.marks[slot] != 0}});
            }
        }
        context.out() << JsonText({{"version", kJsonVersion}, {"keys", std::move(keys)}}) << '\n';
        return kExitOk;
    }
    context.out() << KeyLineHeader() << '\n';
    for (std::size_t slot = 0; slot < kKeySlotCount; ++slot) {
        if (HasKeyOnPicture(slot)) {
            context.out() << KeyLine(*session->configuration, *session->macros, slot) << '\n';
        }
    }
    return kExitOk;
}

int Assign(CliContext& context, std::span<const std::string> arguments) {
    return AssignSlot(context, arguments, FillAssignment);
}

int Disable(CliContext& context, std::span<const std::string> arguments) {
    return AssignSlot(context, arguments, FillEnabled<0>);
}

int Enable(CliContext& context, std::span<const std::string> arguments) {
    return AssignSlot(context, arguments, FillEnabled<1>);
}

constexpr std::array kCommands{
    CliCommand{"keys", "list every key with its assignment, enable state and changed mark",
               "Usage: solvane-cli [OPTIONS] keys\n"
               "Lists the keys of the keyboard from keymap.bin: slot number, key name, what the\n"
               "key does (default, key, combination, macro, function, play sound, program, file,\n"
               "folder), whether it is enabled, and whether it differs from the factory settings.\n"
               "With --json, one JSON document.\n",
               Keys, true},
    CliCommand{"assign", "change what a key does in keymap.bin",
               "Usage: solvane-cli [OPTIONS] assign SLOT key KEY\n"
               "       solvane-cli [OPTIONS] assign SLOT combo KEY KEY [KEY]\n"
               "       solvane-cli [OPTIONS] assign SLOT macro N\n"
               "       solvane-cli [OPTIONS] assign SLOT function NAME\n"
               "       solvane-cli [OPTIONS] assign SLOT sound|program|file|folder PATH\n"
               "       solvane-cli [OPTIONS] assign SLOT default\n"
               "Changes what a key does and saves keymap.bin; `write` (or --write, at once)\n"
               "sends it to the keyboard.\n"
               "SLOT is a slot number as `keys` shows it (the digit keys are slots 21 to 30) or a\n"
               "key name (\"Esc\", \"F5\", \"A\", \"LCtrl\") or its keycap's or common name\n"
               "(\"Escape\", \"Backspace\", \"PrintScreen\", \"CapsLock\", \"Menu\"; `names keys`\n"
               "lists them all). KEY is a key name or a virtual-key code (0x41); a name two keys\n"
               "share means the key of the main block. N is the number of a macro in\n"
               "MacroDefine.bin (the keyboard plays macros 0 to 31). NAME is one of the named\n"
               "functions, in English or Chinese: search 搜索, run 运行, media-player 多媒体播放器,\n"
               "previous-track 上一曲, next-track 下一曲, stop 暂停, volume-up 音量+,\n"
               "volume-down 音量-, mute 静音, play-pause 停止-播放, new 新建, cut 剪切, copy 复制,\n"
               "paste 粘贴, save 保存, print 打印, select-all 全选, maximize 最大化,\n"
               "minimize 最小化, my-computer 我的电脑, task-manager 任务管理器,\n"
               "browser-home 浏览器-主页, close-window 关闭窗口. sound, program and file need\n"
               "an existing file, folder an existing folder; the program opens it when the key\n"
               "is pressed while it runs. default gives the key back its factory behaviour.\n",
               Assign},
    CliCommand{"disable", "switch a key off in keymap.bin",
               "Usage: solvane-cli [OPTIONS] disable SLOT [--write]\n"
               "Switches the key off, keeping its assignment, and saves keymap.bin; `write`\n"
               "(or --write, at once) sends it to the keyboard.\n",
               Disable},
    CliCommand{"enable", "switch a key on again in keymap.bin",
               "Usage: solvane-cli [OPTIONS] enable SLOT [--write]\n"
               "Switches the key on again and saves keymap.bin; `write` (or --write, at once)\n"
               "sends it to the keyboard.\n",
               Enable},
};

}  // namespace

std::span<const CliCommand> KeyCommands() { return kCommands; }

}  // namespace solvane
