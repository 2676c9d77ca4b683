// A configuration JSON file as someone may hand it to `import`: refused or taken whole, never a
// crash; what is taken exports and imports again to the same bytes. And any two files, however
// damaged, export to a document that imports back to the same bytes or is refused with a reason.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>

#include "FuzzSupport.h"
#include "cli/ConfigurationJson.h"
#include "cli/JsonText.h"

namespace solvane::fuzz {
namespace {

bool SameFiles(const ConfigurationFiles& a, const ConfigurationFiles& b) {
    return std::memcmp(static_cast<const void*>(&a), static_cast<const void*>(&b), sizeof a) == 0;
}

// A launch path is all its field holds: what an older, longer path left after it is not carried.
std::unique_ptr<ConfigurationFiles> WithoutBytesAfterPaths(const ConfigurationFiles& files) {
    auto cleared = std::make_unique<ConfigurationFiles>(files);
    for (auto& record : cleared->records) {
        if (IsLaunchKind(record.kind)) {
            std::fill(std::find(record.path.begin(), record.path.end(), u'\0'), record.path.end(), u'\0');
        }
    }
    return cleared;
}

// Exported, written out as `export` writes it, read back and imported: the same bytes. Files an
// import would refuse (values the keyboard cannot hold, what `assign` refuses) may be refused,
// with the reason, unless `mustImport` (they came from an import themselves).
void RoundTrips(const ConfigurationFiles& files, bool mustImport) {
    const auto document = ExportConfiguration(files);
    FUZZ_REQUIRE(document.ok(), "every pair of files exports");
    const std::string text = JsonText(document.value());
    const auto parsed = ParseConfigurationText(text);
    FUZZ_REQUIRE(parsed.ok(), "an export is JSON the import takes in");
    auto imported = std::make_unique<ConfigurationFiles>();
    const Status status = ImportConfiguration(parsed.value(), *imported);
    if (!mustImport && !status.ok()) {
        FUZZ_REQUIRE(!status.message().empty(), "a refused export says why");
        return;
    }
    FUZZ_REQUIRE(status.ok(), "an imported configuration exports and imports again");
    FUZZ_REQUIRE(SameFiles(*imported, *WithoutBytesAfterPaths(files)), "an export imports to the same bytes");
}

}  // namespace
}  // namespace solvane::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace solvane;
    using namespace solvane::fuzz;
    const std::span<const std::uint8_t> input(data, size);

    // The input as a document.
    const auto parsed = ParseConfigurationText(std::string_view(reinterpret_cast<const char*>(data), size));
    if (parsed.ok()) {
        auto files = std::make_unique<ConfigurationFiles>();
        std::memset(static_cast<void*>(files.get()), 0xA5, sizeof *files);
        auto before = std::make_unique<ConfigurationFiles>(*files);
        if (ImportConfiguration(parsed.value(), *files).ok()) {
            RoundTrips(*files, true);
        } else {
            FUZZ_REQUIRE(SameFiles(*files, *before), "a refused document changes nothing");
        }
    }

    // The input as the bytes of both files, its pattern repeated over them.
    if (!input.empty()) {
        auto files = std::make_unique<ConfigurationFiles>();
        auto* bytes = reinterpret_cast<std::uint8_t*>(files.get());
        for (std::size_t i = 0; i < sizeof *files; ++i) {
            bytes[i] = input[i % input.size()];
        }
        RoundTrips(*files, false);
    }
    return 0;
}
