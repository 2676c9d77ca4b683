#include "common/ProcessMemory.h"

#include <fstream>
#include <sstream>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace solvane {
namespace {

#if defined(__GLIBC__)
// Blocks from this size on are mapped on their own. A fixed value also stops glibc from raising
// it after the first large free, which would put every later picture into the heap for good.
constexpr int kOwnPagesFromBytes = 128 * 1024;
#endif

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

void ReturnFreedMemory() {
#if defined(__GLIBC__)
    static_cast<void>(malloc_trim(0));
#endif
}

}  // namespace solvane
