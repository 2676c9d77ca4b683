// A configuration JSON file as someone may hand it to `import`: refused or taken whole, never a
// crash; what is taken exports and imports again to the same bytes. And any two files, however
// damaged, export to a document that imports back to the same bytes.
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

// Exported, written out as `export` writes it, read back and imported: the same bytes.
void RoundTrips(const ConfigurationFiles& files) {
    const auto document = ExportConfiguration(files);
    FUZZ_REQUIRE(document.ok(), "every pair of files exports");
    const std::string text = JsonText(document.value());
    const auto parsed = ParseConfigurationText(text);
    FUZZ_REQUIRE(parsed.ok(), "an export is JSON the import takes in");
    auto imported = std::make_unique<ConfigurationFiles>();
    FUZZ_REQUIRE(ImportConfiguration(parsed.value(), *imported).ok(), "an export imports");
    FUZZ_REQUIRE(SameFiles(*imported, files), "an export imports to the same bytes");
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
            RoundTrips(*files);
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
        RoundTrips(*files);
    }
    return 0;
}
