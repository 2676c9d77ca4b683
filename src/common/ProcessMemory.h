#pragma once

#include <optional>

namespace solvane {

// The resident memory of this process in KiB (VmRSS); none where the system does not say.
std::optional<long> ResidentMemoryKiB();

// Large blocks (decoded pictures, off-screen paints) get pages of their own that go back to the
// system when freed, instead of a heap that only grows. Call once at start-up.
void KeepLargeBlocksOutOfTheHeap();

// Hands the heap's free pages back to the system, for a program that waits hidden for hours.
void ReturnFreedMemory();

// Lets go of the resident pages of the font files this process has mapped to read (the glyph
// outlines only a shown window draws from); they are read again from the system's file cache
// when text is next drawn. Mappings that can be written are left alone.
void ReleaseFontFilePages();

}  // namespace solvane
