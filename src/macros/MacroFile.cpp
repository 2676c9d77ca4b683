/*
 * Loads and saves the macro store as one raw byte image of its full size. Loading copies the
 * file's bytes over the front of the store. A missing file is either written from the store or
 * left missing, depending on the caller. Saving replaces the whole image atomically.
 */
#include "macros/MacroFile.h"

#include <cstring>
#include <span>

#include "common/AtomicFile.h"

namespace solvane {

namespace {

enum class WhenMissing { Create, Leave };

// Three outcomes are handled in order. A read failure is passed on unchanged. A missing file
// follows whenMissing. Read bytes overwrite the front of the store, and later bytes keep their
// values.
Status Load(const std::filesystem::path& path, MacroStore& store, WhenMissing whenMissing) {
    auto bytes = ReadFileIfPresent(path, macro_file::kSize);
    if (!bytes) {
        return bytes.status();
    }
    if (!bytes.value()) {
        // Create writes the store as it stands, so afterwards the file exists at the store's full
        // size.
        return whenMissing == WhenMissing::Create ? SaveMacroFile(path, store) : Status::Ok();
    }
    const auto& content = *bytes.value();
    std::memcpy(static_cast<void*>(store.data()), content.data(), content.size());
    return Status::Ok();
}

}  // namespace

Status LoadMacroFile(const std::filesystem::path& path, MacroStore& store) {
    return Load(path, store, WhenMissing::Create);
}

Status ReadMacroFile(const std::filesystem::path& path, MacroStore& store) {
    return Load(path, store, WhenMissing::Leave);
}

Status SaveMacroFile(const std::filesystem::path& path, const MacroStore& store) {
    const auto* begin = reinterpret_cast<const std::uint8_t*>(store.data());
    return WriteFileAtomically(path, std::span(begin, macro_file::kSize));
}

}  // namespace solvane
