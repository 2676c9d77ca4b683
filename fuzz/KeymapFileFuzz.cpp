// keymap.bin as the user's disk holds it: loaded in both modes and at start-up, used the way the
// program uses the records, sent by `write` only when it is sound, and taken over as another
// program's save.
#include <algorithm>
#include <cstring>
#include <memory>

#include "FuzzCommandLine.h"
#include "FuzzFixtures.h"
#include "FuzzSupport.h"
#include "app/Launcher.h"
#include "cli/KeyText.h"
#include "common/AtomicFile.h"
#include "keys/AssignmentDraft.h"
#include "keys/ConfigurationMerge.h"
#include "keys/KeySlotTable.h"
#include "keys/KeymapFile.h"
#include "keys/SendableImage.h"

namespace solvane::fuzz {
namespace {

// What a load of `content` must leave: the file's bytes over the old ones as far as the file
// goes, the default codes set.
void ExpectedAfterLoad(std::span<const std::uint8_t> content, KeymapLoadMode mode,
                       DeviceImage& image, RecordTable& records) {
    // SizedFileBytes may give up to 64 bytes past kSize; a load ignores them, so the expectation
    // cuts them off too.
    const auto bounded = content.first(std::min(content.size(), keymap_file::kSize));
    if (mode == KeymapLoadMode::Full) {
        // Only a Full load takes the file's first image::kSize bytes. RecordsOnly leaves the
        // patterned image, so any write to it shows.
        std::copy_n(bounded.begin(), std::min(bounded.size(), image::kSize), image.bytes().begin());
    }
    // A file that ends before the records leaves the patterned records. One that ends inside them
    // replaces only the bytes it holds, which may be part of a record.
    if (bounded.size() > keymap_file::kRecordsOffset) {
        std::memcpy(static_cast<void*>(records.data()), bounded.data() + keymap_file::kRecordsOffset,
                    bounded.size() - keymap_file::kRecordsOffset);
    }
    // Defaults are set after the copy, so they win over the file's bytes.
    SetDefaultCodes(records);
}

void SavesAndReloadsTheSame(const DeviceImage& image, const RecordTable& records) {
    // This goes to its own file so the fuzzed keymap.bin stays on disk for the later steps.
    const auto copy = Scratch().path() / "saved.bin";
    FUZZ_REQUIRE(SaveKeymapFile(copy, image, records).ok(), "an accepted keymap saves");
    FUZZ_REQUIRE(std::filesystem::file_size(copy) == keymap_file::kSize, "a whole file is saved");
    // The reload targets are pre-filled with patterns other than the loop's, so a byte the load
    // leaves unwritten will not match.
    DeviceImage reloadedImage = PatternedImage(0x33);
    auto reloadedRecords = std::make_unique<RecordTable>();
    FillPattern(*reloadedRecords, 0x44);
    FUZZ_REQUIRE(LoadKeymapFile(copy, KeymapLoadMode::Full, reloadedImage, *reloadedRecords).ok(),
                 "the saved keymap loads");
    // A load always sets the default codes; the rest reloads as saved.
    auto expected = std::make_unique<RecordTable>(records);
    SetDefaultCodes(*expected);
    FUZZ_REQUIRE(reloadedImage == image, "the image reloads as saved");
    FUZZ_REQUIRE(SameBytes(*reloadedRecords, *expected), "the records reload as saved");
}

// What the windows and the command line read from the records.
void UseTheRecords(const Configuration& loaded) {
    // A copy is used because RecomputeReassignedMarks changes the configuration it is given.
    auto configuration = std::make_unique<Configuration>(loaded);
    const MacroStore macros = SomeMacros();
    RecomputeReassignedMarks(*configuration);
    for (std::size_t slot = 0; slot < kKeySlotCount; ++slot) {
        const std::string line = KeyLine(*configuration, macros, slot);
        FUZZ_REQUIRE(!line.empty(), "every key has a line");
        FUZZ_REQUIRE(!HasRawControl(line) && line.find('\n') == std::string::npos,
                     "a key's line holds no control character and stays one line");
        // The draft is built from the recomputed configuration, and the slot is narrowed to the
        // 8-bit index it takes.
        const AssignmentDraft draft =
            CurrentAssignmentDraft(*configuration, static_cast<std::uint8_t>(slot), macros);
        FUZZ_REQUIRE(draft.MacroIndex < static_cast<std::int32_t>(MacroCount(macros)),
                     "a draft never names a macro the store does not hold");
        FUZZ_REQUIRE(draft.TargetPath.size() <= kAssignmentPathUnits, "paths stay in their field");
    }
    for (const auto& record : configuration->records) {
        FUZZ_REQUIRE(RecordPath(record).size() <= kAssignmentPathUnits, "paths stay in their field");
        // A launch request is built only for launch kinds, the same check WithoutBytesAfterPaths
        // uses.
        if (IsLaunchKind(record.kind)) {
            (void)MakeLaunchRequest(record);  // what a launch key does; it looks at the disk
        }
    }
    // Steps of 17 try 16 keys, 0, 17, and so on up to 255, which spreads the probes over the whole
    // byte range.
    for (unsigned key = 0; key < 256; key += 17) {
        if (auto found = FindLaunchRecord(configuration->records, static_cast<std::uint8_t>(key))) {
            FUZZ_REQUIRE(*found < record::kCount, "a launch record is a record");
        }
    }
    (void)ChangedKeysText(*configuration);
}

// What `write` sends from the file: nothing unless the file is whole and its image leaves the
// keyboard usable.
void WriteSendsOnlyASoundConfiguration() {
    // It reads one byte past kSize so that a file longer than kSize shows as longer, which the
    // size check below relies on.
    const auto onDisk = ReadFileBounded(Scratch().path() / keymap_file::kFileName, keymap_file::kSize + 1);
    FUZZ_REQUIRE(onDisk.ok(), "keymap.bin can be read");
    const auto& content = onDisk.value();
    const auto state = Scratch().path() / "kb.state";
    // The state file is removed first, so its presence after the run shows that `write` reached
    // the virtual keyboard.
    Scratch().Remove("kb.state");
    const auto run = RunCommandLine(state, {"write"});
    const bool sent = std::filesystem::exists(state);
    FUZZ_REQUIRE(sent == (run.status == 0), "write succeeds exactly when it sends");
    FUZZ_REQUIRE(run.status == 0 || run.err.find("solvane-cli read") != std::string::npos,
                 "a refused write says how to mend keymap.bin");
    if (sent) {
        FUZZ_REQUIRE(content.size() == keymap_file::kSize, "only a whole keymap.bin is sent");
        DeviceImage image;
        // The file is known to be exactly kSize here, so its first image::kSize bytes are the
        // image that was sent.
        std::copy_n(content.begin(), image::kSize, image.bytes().begin());
        FUZZ_REQUIRE(FindImageProblem(image) == ImageProblem::None, "no unusable image is sent");
    }
}

// Another program saved the fuzzed file over one this program knew: what this program had not
// changed becomes the file's, what it had (an unsaved panel value) stays.
void TakingTheFileOverKeepsOnlyOwnChanges(std::span<const std::uint8_t> content) {
    // Only a file of exactly kSize bytes can be taken over; the memcpy below reads a whole
    // RecordTable at kRecordsOffset.
    if (content.size() != keymap_file::kSize) {
        return;
    }
    auto base = std::make_unique<Configuration>();
    base->image = PatternedImage(0x61);
    // Records get a pattern different from the image's, then the default codes, as a load would
    // leave them.
    FillPattern(base->records, 0x62);
    SetDefaultCodes(base->records);
    auto theirs = std::make_unique<Configuration>();
    std::copy_n(content.begin(), image::kSize, theirs->image.bytes().begin());
    std::memcpy(static_cast<void*>(theirs->records.data()), content.data() + keymap_file::kRecordsOffset,
                sizeof(RecordTable));
    // Defaults are applied to their side as well, so any difference from base comes from the
    // fuzzed bytes and not from the codes a load sets.
    SetDefaultCodes(theirs->records);
    const auto baseBytes = KeymapFileBytes(base->image, base->records);
    const auto theirBytes = KeymapFileBytes(theirs->image, theirs->records);

    auto mine = std::make_unique<Configuration>(*base);
    // Base and theirs are given as file bytes; mine starts equal to base, so nothing here counts
    // as a local change.
    TakeOverKeymapChanges(baseBytes, theirBytes, *mine);
    FUZZ_REQUIRE(KeymapFileBytes(mine->image, mine->records) == theirBytes,
                 "with nothing changed here, the file's content is taken whole");

    *mine = *base;
    // The uint8_t cast wraps 255 to 0, so the value always differs from base.
    mine->image.setKeyResponse(static_cast<std::uint8_t>(base->image.keyResponse() + 1));
    TakeOverKeymapChanges(baseBytes, theirBytes, *mine);
    FUZZ_REQUIRE(mine->image.keyResponse() == static_cast<std::uint8_t>(base->image.keyResponse() + 1),
                 "a value changed here is kept");
    // Putting their value back makes the byte-for-byte comparison check every other field.
    mine->image.setKeyResponse(theirs->image.keyResponse());
    FUZZ_REQUIRE(KeymapFileBytes(mine->image, mine->records) == theirBytes, "everything else is the file's");
}

}  // namespace
}  // namespace solvane::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace solvane;
    using namespace solvane::fuzz;
    const std::span input(data, size);
    // Fewer than 3 bytes stands for a keymap that is not on disk at all.
    const bool missing = size < 3;
    const auto content = SizedFileBytes(input, keymap_file::kSize + 64);
    const auto path = missing ? Scratch().path() / keymap_file::kFileName
                              : Scratch().Write(keymap_file::kFileName, content);
    auto configuration = std::make_unique<Configuration>();

    for (const auto mode : {KeymapLoadMode::Full, KeymapLoadMode::RecordsOnly}) {
        // It is removed on each pass because the previous pass's load created it.
        if (missing) {
            Scratch().Remove(keymap_file::kFileName);
        }
        DeviceImage image = PatternedImage(0x11);
        auto records = std::make_unique<RecordTable>();
        FillPattern(*records, 0x22);
        DeviceImage expectedImage = image;
        auto expectedRecords = std::make_unique<RecordTable>(*records);
        if (missing) {
            // A missing file gives zeroed records and leaves the image as it was.
            ZeroRecords(*expectedRecords);
        } else {
            ExpectedAfterLoad(content, mode, expectedImage, *expectedRecords);
        }
        FUZZ_REQUIRE(LoadKeymapFile(path, mode, image, *records).ok(), "a readable keymap loads");
        FUZZ_REQUIRE(image == expectedImage, "the image holds the file's bytes and no others");
        FUZZ_REQUIRE(SameBytes(*records, *expectedRecords), "the records hold the file's bytes");
        if (missing) {
            FUZZ_REQUIRE(std::filesystem::file_size(path) == keymap_file::kSize,
                         "a missing keymap is created whole");
        }
        SavesAndReloadsTheSame(image, *records);
    }

    if (!missing) {
        // The fuzzed bytes are written again so that start-up reads them and not whatever the
        // loops left.
        Scratch().Write(keymap_file::kFileName, content);
    }
    FUZZ_REQUIRE(LoadKeymapAtStartUp(path, configuration->image, configuration->records).ok(),
                 "start-up loads a readable keymap");
    UseTheRecords(*configuration);

    if (!missing) {
        // Written once more, so `write` sends from the fuzzed file whatever start-up did to it.
        Scratch().Write(keymap_file::kFileName, content);
    }
    WriteSendsOnlyASoundConfiguration();
    TakingTheFileOverKeepsOnlyOwnChanges(content);
    return 0;
}
