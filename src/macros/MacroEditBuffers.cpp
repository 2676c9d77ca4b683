/*
 * Keeps a macro's events as two parallel byte buffers of kMacroEventBytes each. deviceEvents holds
 * the encoding the keyboard plays. keyEvents holds the same bytes, except that the byte after each
 * event's head holds the virtual key instead of the device code. Every edit opens or closes gaps
 * in both buffers at the same offsets, which keeps the two aligned. BufferedEvents decodes
 * deviceEvents from offset 0 and pairs each event with its key; insertion and delay changes use
 * it, through EventsEnd, to refuse edits that would pass kMacroEventBytes.
 */
#include "macros/MacroEditBuffers.h"

#include <algorithm>
#include <span>
#include <string>

#include "link/KeyNameTable.h"
#include "macros/MacroEvents.h"

namespace solvane {
namespace {

using Bytes = std::array<std::uint8_t, kMacroEventBytes>;

// Opens `count` bytes at `position`; what passes the end falls off (the caller checked that
// only bytes past the last event do).
void OpenGap(Bytes& bytes, std::size_t position, std::size_t count) {
    // Shifts [position, size - count) right by count, and the last count bytes are dropped. The
    // bytes at position..position+count keep their old values until the caller overwrites them.
    // For example, count 2 at position 4 moves byte 4 to byte 6.
    std::copy_backward(bytes.begin() + static_cast<std::ptrdiff_t>(position),
                       bytes.end() - static_cast<std::ptrdiff_t>(count), bytes.end());
}

// Shifts everything after the closed span left by count and zeroes the freed tail, so the bytes
// past the last event stay zero.
void CloseGap(Bytes& bytes, std::size_t position, std::size_t count) {
    std::copy(bytes.begin() + static_cast<std::ptrdiff_t>(position + count), bytes.end(),
              bytes.begin() + static_cast<std::ptrdiff_t>(position));
    std::fill(bytes.end() - static_cast<std::ptrdiff_t>(count), bytes.end(), 0);
}

// The release bit is ORed with the delay itself when it fits the short form. A longer delay is
// ORed with kLongForm instead, and the two bytes after the short part carry it.
std::uint8_t Head(bool release, std::uint16_t delayMs) {
    const std::uint8_t bits = delayMs > macro_event::kMaxShortDelay
                                  ? macro_event::kLongForm
                                  : static_cast<std::uint8_t>(delayMs);
    return static_cast<std::uint8_t>((release ? macro_event::kReleaseBit : 0) | bits);
}

// The refusal names how many more bytes were needed, for both inserts and long-form growth.
Status Full(std::size_t needed) {
    return {ErrorCode::InvalidArgument, "the macro is full: " + std::to_string(needed) +
                                            " more bytes do not fit in " +
                                            std::to_string(kMacroEventBytes)};
}

}  // namespace

std::vector<BufferedEvent> BufferedEvents(const MacroEditBuffers& buffers) {
    std::vector<BufferedEvent> events;
    std::size_t position = 0;
    // Decoding runs from offset 0 and stops at the first position DecodeMacroEvent rejects; the
    // key is read from the byte after the head in keyEvents.
    while (auto decoded = DecodeMacroEvent(buffers.deviceEvents, position)) {
        events.push_back({position, decoded->size, decoded->event.release, decoded->event.delayMs,
                          buffers.keyEvents[position + 1], decoded->event.code});
        position += decoded->size;
    }
    return events;
}

std::size_t EventsEnd(const MacroEditBuffers& buffers) {
    const auto events = BufferedEvents(buffers);
    // One past the last event's bytes: a last event at 6 of size 2 gives 8, and an empty macro
    // gives 0.
    return events.empty() ? 0 : events.back().position + events.back().size;
}

Status InsertBufferedEvent(MacroEditBuffers& buffers, std::size_t position, std::uint8_t key,
                           std::uint16_t delayMs, bool release) {
    const std::uint8_t deviceCode = DeviceCodeOf(key);
    // A zero device code means the keyboard cannot play the key, and a zero code would also end
    // the decoded list.
    if (deviceCode == 0) {
        return {ErrorCode::InvalidArgument,
                "the keyboard cannot play virtual key " + std::to_string(key) + " in a macro"};
    }
    const std::size_t end = EventsEnd(buffers);
    const MacroEvent event{release, std::min(delayMs, macro_event::kMaxDelay), deviceCode};
    const auto encoded = EncodeMacroEvent(event);
    if (end + encoded.size > kMacroEventBytes) {
        return Full(encoded.size);
    }
    // A position past the events is moved to their end, so no gap is left between events.
    position = std::min(position, end);
    for (Bytes* bytes : {&buffers.deviceEvents, &buffers.keyEvents}) {
        OpenGap(*bytes, position, encoded.size);
        std::copy_n(encoded.bytes.begin(), encoded.size,
                    bytes->begin() + static_cast<std::ptrdiff_t>(position));
    }
    // Only keyEvents differs from deviceEvents: its code byte holds the virtual key, which
    // BufferedEvents reads back.
    buffers.keyEvents[position + 1] = key;
    return Status::Ok();
}

void RemoveBufferedEvent(MacroEditBuffers& buffers, const BufferedEvent& event) {
    CloseGap(buffers.deviceEvents, event.position, event.size);
    CloseGap(buffers.keyEvents, event.position, event.size);
}

Status SetBufferedEventDelay(MacroEditBuffers& buffers, const BufferedEvent& event,
                             std::uint16_t delayMs) {
    delayMs = std::min(delayMs, macro_event::kMaxDelay);
    const bool longForm = delayMs > macro_event::kMaxShortDelay;
    // The two long-form delay bytes sit just after the short part of the event.
    const std::size_t delayBytes = event.position + macro_event::kShortSize;
    // Going from short to long form needs two more bytes, checked against the end of all events.
    // Going back to short form frees those two bytes in both buffers.
    if (longForm && event.size == macro_event::kShortSize) {
        if (EventsEnd(buffers) + 2 > kMacroEventBytes) {
            return Full(2);
        }
        OpenGap(buffers.deviceEvents, delayBytes, 2);
        OpenGap(buffers.keyEvents, delayBytes, 2);
    } else if (!longForm && event.size == macro_event::kLongSize) {
        CloseGap(buffers.deviceEvents, delayBytes, 2);
        CloseGap(buffers.keyEvents, delayBytes, 2);
    }
    // The head is rewritten in both buffers, so they keep the same form and size.
    for (Bytes* bytes : {&buffers.deviceEvents, &buffers.keyEvents}) {
        (*bytes)[event.position] = Head(event.release, delayMs);
        if (longForm) {
            (*bytes)[delayBytes] = static_cast<std::uint8_t>(delayMs >> 8);
            (*bytes)[delayBytes + 1] = static_cast<std::uint8_t>(delayMs & 0xFF);
        }
    }
    return Status::Ok();
}

void ApplyFirstDelayRule(MacroEditBuffers& buffers) {
    const auto events = BufferedEvents(buffers);
    // The first event always ends up with delay 1 after this rule runs.
    if (!events.empty() && events.front().delayMs != 1) {
        // Ignored: it never grows, so it is never refused.
        static_cast<void>(SetBufferedEventDelay(buffers, events.front(), 1));
    }
}

}  // namespace solvane
