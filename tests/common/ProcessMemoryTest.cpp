/*
 * Checks that the process's resident memory is reported, and that releasing font file pages drops
 * the resident pages of a read-only file mapping while a written private mapping keeps its data.
 * Residency is measured per mapping from /proc/self/smaps, where each mapping has a header line
 * followed by field lines such as Rss.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/AtomicFile.h"
#include "common/ProcessMemory.h"
#include "support/TempFolder.h"

namespace solvane {
namespace {

// The resident KiB of this process's mapping that starts at `address`, from /proc/self/smaps.
long MappingResidentKiB(const void* address) {
    char start[32];
    // A mapping's header begins with its start address in lowercase hex without leading zeros,
    // then a dash, as in "7f3a1000-7f3a5000 r--p ...", so this prefix picks out the one mapping.
    std::snprintf(start, sizeof start, "%lx-", static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(address)));
    std::ifstream smaps("/proc/self/smaps");
    bool inMapping = false;
    for (std::string line; std::getline(smaps, line);) {
        // A header starts with a hex digit and has its first dash before its first space; "Name:
        // value" field lines fail this and fall to the Rss check.
        if (line.find('-') != std::string::npos && line.find(' ') > line.find('-') && !line.starts_with("Rss:") &&
            std::isxdigit(static_cast<unsigned char>(line[0]))) {
            inMapping = line.starts_with(start);
        } else if (inMapping && line.starts_with("Rss:")) {
            std::istringstream fields(line.substr(4));
            long kib = -1;
            fields >> kib;
            // Rss is in KiB, and only the first Rss line after the wanted header counts.
            return kib;
        }
    }
    // -1 when no mapping starts at the address or it has no Rss line.
    return -1;
}

TEST(ProcessMemoryTest, ResidentMemoryIsReported) {
    const auto kib = ResidentMemoryKiB();
    ASSERT_TRUE(kib);
    EXPECT_GT(*kib, 0);
}

// The pages of a font file mapped to read leave this process's memory and read the same after;
// the same file mapped to write keeps its pages and what was written.
TEST(ProcessMemoryTest, FontFilePagesAreLetGoAndReadAgain) {
    testing::TempFolder folder;
    const std::size_t size = 64 * 4096;
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
    ASSERT_TRUE(WriteFileAtomically(folder / "glyphs.ttc", bytes));
    ASSERT_TRUE(WriteFileAtomically(folder / "other.ttf", bytes));

    // Both files are opened read-only: a MAP_PRIVATE mapping may still be writable, and its writes
    // go to private copies of the pages, never to the file.
    const int readFd = ::open((folder / "glyphs.ttc").c_str(), O_RDONLY | O_CLOEXEC);
    const int writeFd = ::open((folder / "other.ttf").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(readFd, 0);
    ASSERT_GE(writeFd, 0);
    auto* font = static_cast<const std::uint8_t*>(::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, readFd, 0));
    auto* written = static_cast<std::uint8_t*>(::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE, writeFd, 0));
    ::close(readFd);
    ::close(writeFd);
    ASSERT_NE(font, MAP_FAILED);
    ASSERT_NE(written, MAP_FAILED);
    unsigned sum = 0;
    // Reading one byte of each 4096-byte page faults every page in, so the mapping is resident
    // before the release.
    for (std::size_t i = 0; i < size; i += 4096) sum += font[i];
    // This makes the second page of the other mapping a private copy; dropping it would lose 0xAB,
    // so the release has to leave it.
    written[4096] = 0xAB;
    ASSERT_GT(MappingResidentKiB(font), 0);

    ReleaseFontFilePages();
    EXPECT_EQ(MappingResidentKiB(font), 0);
    EXPECT_EQ(written[4096], 0xAB);
    unsigned again = 0;
    // The pages fault back in from the file, so the sum and the last byte, (size - 1) * 7 cut to a
    // byte, match.
    for (std::size_t i = 0; i < size; i += 4096) again += font[i];
    EXPECT_EQ(again, sum);
    EXPECT_EQ(font[size - 1], static_cast<std::uint8_t>((size - 1) * 7));
    ::munmap(const_cast<std::uint8_t*>(font), size);
    ::munmap(written, size);
}

}  // namespace
}  // namespace solvane
