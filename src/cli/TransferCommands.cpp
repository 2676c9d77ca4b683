// export, import: the whole configuration as a readable JSON file, for dotfiles and scripts.
#include <array>
#include <cstring>
#include <memory>
#include <string_view>
#include <ostream>

#include "cli/CliContext.h"
#include "cli/ConfigurationJson.h"
#include "cli/JsonText.h"
#include "cli/SendConfiguration.h"
#include "cli/TerminalText.h"
#include "common/AtomicFile.h"
#include "keys/KeymapFile.h"
#include "macros/MacroFile.h"

namespace solvane {
namespace {

// What an export begins with: a JSON object whose first member names the format.
bool IsConfigurationExport(std::uintmax_t, std::span<const std::uint8_t> head) {
    // Only the head bytes are looked at, and the size is ignored. The first non-blank character
    // must be '{' and nothing but blanks may stand between it and "format", so that key is the
    // first member: `{ "format": ...` passes, `{"a":1,"format":...` does not. The quoted format
    // name must then appear somewhere after that key.
    const std::string_view text(reinterpret_cast<const char*>(head.data()), head.size());
    const auto start = text.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos || text[start] != '{') {
        return false;
    }
    const auto format = text.find("\"format\"", start);
    return format != std::string_view::npos &&
           text.find("\"" + std::string(kConfigurationFormat) + "\"", format) != std::string_view::npos &&
           text.substr(start + 1, format - start - 1).find_first_not_of(" \t\r\n") == std::string_view::npos;
}

int Export(CliContext& context, std::span<const std::string> arguments) {
    // Exactly one word is taken: the target file, or "-" for standard output, which skips the
    // replacement check and the confirmation line.
    if (arguments.size() != 1) {
        return context.UsageError(arguments.empty() ? "export needs a FILE.json (- for standard output)"
                                                    : "unexpected argument " + arguments[1]);
    }
    const std::string& target = arguments[0];
    // Before anything is read: the target is new or an earlier export, never a file of another kind.
    if (target != "-") {
        if (auto replaceable = CheckReplaceableOwnFile(target, IsConfigurationExport, "an earlier export");
            !replaceable) {
            return context.Fail(replaceable.message() + "; nothing was exported");
        }
    }
    auto files = std::make_unique<ConfigurationFiles>();
    {
        // Both files as one program left them, not one before and one after another's change.
        const auto change = context.BeginChange();
        const auto keymapPath = context.KeymapPath();
        const auto macroPath = context.MacroPath();
        if (!change || !keymapPath || !macroPath) {
            return kExitFailure;
        }
        // One byte over the expected size is read so that an overlong file shows: a keymap.bin of
        // kSize + 1 or more bytes comes back with kSize + 1 bytes and fails the size check below,
        // as a short one does.
        const auto keymap = ReadFileBounded(*keymapPath, keymap_file::kSize + 1);
        if (!keymap) {
            return context.Fail(keymap.status().code() == ErrorCode::NotFound
                                    ? "there is no keymap.bin in " + keymapPath->parent_path().string() +
                                          " yet; run `solvane-cli read` first"
                                    : keymap.status().message());
        }
        if (keymap->size() != keymap_file::kSize) {
            return context.Fail(keymapPath->string() + " is damaged: it holds " + std::to_string(keymap->size()) +
                                " bytes, not " + std::to_string(keymap_file::kSize) +
                                "; run `solvane-cli read` to mend it from the keyboard");
        }
        // The image is taken from the start of the file and the records from kRecordsOffset.
        std::memcpy(static_cast<void*>(&files->image), keymap->data(), image::kSize);
        std::memcpy(static_cast<void*>(files->records.data()), keymap->data() + keymap_file::kRecordsOffset,
                    sizeof files->records);
        // A MacroDefine.bin cut short holds the macros it has, as the program reads it.
        const auto macros = ReadFileIfPresent(*macroPath, macro_file::kSize);
        if (!macros) {
            return context.Fail(macros.status());
        }
        // A missing file copies nothing and a short one only its own bytes, leaving the rest of
        // the macros as the new ConfigurationFiles holds them.
        if (macros.value()) {
            std::memcpy(static_cast<void*>(files->macros.data()), macros.value()->data(), macros.value()->size());
        }
    }
    const auto document = ExportConfiguration(*files);
    if (!document) {
        return context.Fail(document.status());
    }
    const std::string text = JsonText(document.value()) + "\n";
    // Standard output gets only the document, with no confirmation line.
    if (target == "-") {
        context.out() << text;
        return kExitOk;
    }
    // The JSON goes through a temporary file that then replaces the target whole.
    if (auto written = WriteFileAtomically(target, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
        !written) {
        return context.Fail(written);
    }
    context.out() << "exported keymap.bin and MacroDefine.bin to " << Printable(target) << '\n';
    return kExitOk;
}

int Import(CliContext& context, std::span<const std::string> arguments) {
    std::vector<std::string> words(arguments.begin(), arguments.end());
    // --write is taken out wherever it stands; what remains must be exactly the source path.
    const bool write = TakeWriteOption(words);
    if (words.size() != 1) {
        return context.UsageError(words.empty() ? "import needs a FILE.json" : "unexpected argument " + words[1]);
    }
    const std::string& source = words[0];
    // One byte more than is taken in tells a file that is too long.
    const auto text = ReadFileBounded(source, kMaxConfigurationText + 1);
    if (!text) {
        return context.Fail(text.status());
    }
    // Parsing and importing both finish before any lock or file check, so a refused document
    // changes neither file.
    const auto document = ParseConfigurationText(
        std::string_view(reinterpret_cast<const char*>(text->data()), text->size()));
    if (!document) {
        return context.Fail(Printable(source) + " is refused: " + document.status().message() + "; nothing was changed");
    }
    auto files = std::make_unique<ConfigurationFiles>();
    if (auto imported = ImportConfiguration(document.value(), *files); !imported) {
        return context.Fail(Printable(source) + " is refused: " + imported.message() + "; nothing was changed");
    }
    // With --write the keyboard is connected first, so a missing keyboard stops the import before
    // either file changes.
    if (write && context.ConnectKeyboard() == nullptr) {
        return context.NoKeyboard();
    }
    // The image and records are copied out for the send, which runs after the change block has
    // ended.
    auto configuration = std::make_unique<Configuration>();
    configuration->image = files->image;
    configuration->records = files->records;
    std::filesystem::path keymapPath;
    {
        const auto change = context.BeginChange();
        const auto keymap = context.KeymapPath();
        const auto macros = context.MacroPath();
        if (!change || !keymap || !macros) {
            return kExitFailure;
        }
        // Both files must be replaceable before either is.
        for (const auto& path : {*keymap, *macros}) {
            if (auto replaceable = CheckReplaceable(path); !replaceable) {
                return context.Fail(replaceable.message() + "; nothing was changed");
            }
        }
        // An image problem refuses the import only when it is also to be written; without --write
        // such an image is still saved to keymap.bin.
        if (const ImageProblem problem = FindImageProblem(configuration->image);
            write && problem != ImageProblem::None) {
            return context.Fail(ImageProblemText(problem));
        }
        // keymap.bin goes first, through the change's Save, then MacroDefine.bin directly; if the
        // second save fails the first stays replaced, and the message says so.
        if (auto saved = change->Save([&] { return SaveKeymapFile(*keymap, files->image, files->records); });
            !saved) {
            return context.Fail(saved.message() + "; nothing was changed");
        }
        if (auto saved = SaveMacroFile(*macros, files->macros); !saved) {
            return context.Fail("keymap.bin was imported, but MacroDefine.bin was not: " + saved.message());
        }
        // Copied out because `keymap` ends with the block.
        keymapPath = *keymap;
    }
    context.out() << "imported " << Printable(source) << " into keymap.bin and MacroDefine.bin\n";
    // With --write, the exit status is that of the send.
    return write ? SendConfiguration(context, *configuration, keymapPath) : kExitOk;
}

// Each entry gives the command word, a one-line summary, the help text and the function that runs
// it.
constexpr std::array kCommands{
    CliCommand{"export", "write the whole configuration to a JSON file",
               "Usage: solvane-cli [OPTIONS] export FILE.json\n"
               "Writes keymap.bin and MacroDefine.bin as one readable JSON document (FILE.json\n"
               "replaced whole; - writes to standard output): the lighting and performance\n"
               "values, every key's assignment and enable state, every macro with its events,\n"
               "loop count and delay flag, and the bytes those fields do not express. `import`\n"
               "of the file gives back the same bytes. The shape is in solvane-cli(1).\n",
               Export},
    CliCommand{"import", "replace the whole configuration with a JSON file",
               "Usage: solvane-cli [OPTIONS] import FILE.json [--write]\n"
               "Checks the whole file first and refuses, naming the field and the reason, one\n"
               "that is damaged, of another format or version, or not meaningful (unknown key,\n"
               "effect or function names, values out of range, keys using macros beyond 31),\n"
               "changing nothing. A good file replaces keymap.bin and MacroDefine.bin; `write`\n"
               "(or --write, at once) sends it to the keyboard.\n",
               Import},
};

}  // namespace

std::span<const CliCommand> TransferCommands() { return kCommands; }

}  // namespace solvane
