/*
 * Keeps a byte copy of keymap.bin and MacroDefine.bin as this program last wrote or read them, in
 * m_keymapBase and m_macroBase, and compares fresh reads against them. A file that differs holds
 * another program's change: keymap changes are merged into the configuration, while the macro
 * store is replaced whole. Each successful take-over moves the base to the file's bytes, so the
 * next read reports only newer changes. Begin and TryBegin open the folder change that the
 * take-over and reload calls run under.
 */
#include "app/DataFolderSync.h"

#include <cstring>
#include <memory>

#include "common/AtomicFile.h"
#include "keys/ConfigurationMerge.h"
#include "keys/KeymapFile.h"
#include "macros/MacroFile.h"

namespace solvane {
namespace {

// The raw bytes of the whole store, the same form ReadMacros returns, so the two compare byte for
// byte.
std::vector<std::uint8_t> MacroBytes(const MacroStore& macros) {
    const auto* begin = reinterpret_cast<const std::uint8_t*>(macros.data());
    return {begin, begin + sizeof(MacroStore)};
}

// The bytes of `path` when it is there and whole (`size` bytes); empty when it is missing or
// not whole, which brings nothing to take over.
Result<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path, std::size_t size) {
    // The read limit is one byte above `size`, so a file with extra bytes can come back longer
    // than `size` and be refused below.
    auto bytes = ReadFileIfPresent(path, size + 1);
    if (!bytes) {
        return bytes.status();
    }
    // A null value (no file) and a wrong length both become an empty vector, which every caller
    // treats as nothing to take over; read errors are passed on as the status.
    if (!bytes.value() || bytes.value()->size() != size) {
        return std::vector<std::uint8_t>();
    }
    return std::move(*bytes.value());
}

}  // namespace

DataFolderSync::DataFolderSync(std::filesystem::path dataFolder, std::filesystem::path keymapPath,
                               std::filesystem::path macroPath)
    : m_dataFolder(std::move(dataFolder)), m_keymapPath(std::move(keymapPath)), m_macroPath(std::move(macroPath)) {}

Result<DataFolderChange> DataFolderSync::Begin() const { return DataFolderChange::Begin(m_dataFolder, {m_waiting, {}}); }

Result<DataFolderChange> DataFolderSync::TryBegin() const {
    // A null wait with a zero timeout, so the lock is tried once and not waited for.
    return DataFolderChange::Begin(m_dataFolder, {{nullptr, std::chrono::milliseconds(0)}, {}});
}

void DataFolderSync::NoteKeymap(const Configuration& configuration) {
    // Encoded the way ReadKeymap re-encodes a file, so an unchanged file compares equal to this
    // base.
    m_keymapBase = KeymapFileBytes(configuration.image, configuration.records);
}

void DataFolderSync::NoteMacros(const MacroStore& macros) { m_macroBase = MacroBytes(macros); }

// The file as a load leaves it in memory (default codes set), so it compares with what this
// program noted.
Result<std::vector<std::uint8_t>> DataFolderSync::ReadKeymap() const {
    // An empty result (missing or not whole) goes back as it is.
    auto bytes = ReadWholeFile(m_keymapPath, keymap_file::kSize);
    if (!bytes || bytes->empty()) {
        return bytes;
    }
    auto loaded = std::make_unique<Configuration>();
    // The image comes from the file's start and the records from kRecordsOffset; default codes are
    // then set, as a load sets them, before the bytes are encoded again.
    std::copy_n(bytes->begin(), image::kSize, loaded->image.bytes().begin());
    std::memcpy(static_cast<void*>(loaded->records.data()), bytes->data() + keymap_file::kRecordsOffset,
                sizeof(RecordTable));
    SetDefaultCodes(loaded->records);
    return KeymapFileBytes(loaded->image, loaded->records);
}

Result<std::vector<std::uint8_t>> DataFolderSync::ReadMacros() const {
    return ReadWholeFile(m_macroPath, macro_file::kSize);
}

Result<FolderChanges> DataFolderSync::TakeOverKeymap(Configuration& configuration) {
    FolderChanges changes;
    auto keymap = ReadKeymap();
    if (!keymap) {
        return keymap.status();
    }
    // The merge gets the base as well as the file, so it can tell what the other program changed
    // from what is only in memory.
    if (!keymap->empty() && keymap.value() != m_keymapBase) {
        const MergeOutcome merged = TakeOverKeymapChanges(m_keymapBase, keymap.value(), configuration);
        changes.keymap = merged.changed;
        changes.panel = merged.panelChanged;
        // From now on this file's content counts as seen.
        m_keymapBase = std::move(keymap.value());
    }
    return changes;
}

Result<FolderChanges> DataFolderSync::TakeOverMacros(MacroStore& macros) {
    FolderChanges changes;
    auto macroFile = ReadMacros();
    if (!macroFile) {
        return macroFile.status();
    }
    // The store in memory changes only as it is saved, so the file's is taken whole.
    if (!macroFile->empty() && macroFile.value() != m_macroBase) {
        std::memcpy(static_cast<void*>(macros.data()), macroFile->data(), sizeof(MacroStore));
        changes.macros = true;
        m_macroBase = std::move(macroFile.value());
    }
    return changes;
}

Result<FolderChanges> DataFolderSync::TakeOver(Configuration& configuration, MacroStore& macros) {
    // A keymap error returns before the macros are read.
    auto keymap = TakeOverKeymap(configuration);
    if (!keymap) {
        return keymap;
    }
    auto changes = TakeOverMacros(macros);
    if (changes) {
        // Both sets of flags end up in one FolderChanges; a macro error returns its status
        // instead.
        changes->keymap = keymap->keymap;
        changes->panel = keymap->panel;
    }
    return changes;
}

Result<bool> DataFolderSync::MacroFileChanged() const {
    auto macroFile = ReadMacros();
    if (!macroFile) {
        return macroFile.status();
    }
    // True only for a whole file whose bytes differ from the base.
    return !macroFile->empty() && macroFile.value() != m_macroBase;
}

Status DataFolderSync::ReloadMacros(MacroStore& macros) {
    auto loaded = std::make_unique<MacroStore>();
    std::memset(static_cast<void*>(loaded->data()), 0, sizeof(MacroStore));
    // The load fills a separate zeroed store, so `macros` stays as it was when the load fails.
    if (Status status = LoadMacroFile(m_macroPath, *loaded); !status) {
        return status;
    }
    macros = *loaded;
    NoteMacros(macros);
    return Status::Ok();
}

}  // namespace solvane
