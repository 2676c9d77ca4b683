#include "common/ProcessMemory.h"

#include <charconv>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace solvane {
namespace {

#if defined(__GLIBC__)
// Blocks from this size on are mapped on their own. A fixed value also stops glibc from raising
// it after the first large free, which would put every later picture into the heap for good.
constexpr int kOwnPagesFromBytes = 128 * 1024;
#endif

bool IsFontFile(std::string_view path) {
    for (std::string_view extension : {".ttf", ".ttc", ".otf", ".otc", ".pfb"}) {
        if (path.ends_with(extension)) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::optional<long> ResidentMemoryKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:")) {
            std::istringstream fields(line.substr(6));
            long kib = 0;
            if (fields >> kib) {
                return kib;
            }
        }
    }
    return std::nullopt;
}

void KeepLargeBlocksOutOfTheHeap() {
#if defined(__GLIBC__)
    static_cast<void>(mallopt(M_MMAP_THRESHOLD, kOwnPagesFromBytes));
#endif
}

void ReleaseFontFilePages() {
#if defined(__linux__)
    // Each line: "start-end perms offset device inode path".
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        std::istringstream fields(line);
        std::string range, perms, offset, device, inode, path;
        if (!(fields >> range >> perms >> offset >> device >> inode) || !(fields >> path)) {
            continue;
        }
        if (perms.size() < 2 || perms[1] != '-' || !IsFontFile(path)) {
            continue;
        }
        std::uintptr_t start = 0;
        std::uintptr_t end = 0;
        const char* text = range.data();
        const auto first = std::from_chars(text, text + range.size(), start, 16);
        if (first.ec != std::errc() || first.ptr == text + range.size() || *first.ptr != '-' ||
            std::from_chars(first.ptr + 1, text + range.size(), end, 16).ec != std::errc() || end <= start) {
            continue;
        }
        // A mapping nobody writes to: dropping its pages loses nothing; they come back from the file.
        static_cast<void>(madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED));
    }
#endif
}

void ReturnFreedMemory() {
#if defined(__GLIBC__)
    static_cast<void>(malloc_trim(0));
#endif
}

}  // namespace solvane
