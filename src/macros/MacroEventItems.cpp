/*
 * Turns a macro's buffered events into the event list's items and maps an event back to its items.
 * Each event gives one key item, preceded by a delay item when its delay is shown. Every item
 * carries its event index and whether it is the delay, so both items of one event stay linked.
 */
#include "macros/MacroEventItems.h"

#include <algorithm>

#include "link/KeyNameTable.h"

namespace solvane {

// A delay of exactly 1 ms gets no item. A first event that is a press gets none either, so a macro
// opening with a 30 ms press shows only its key item.
bool HasDelayItem(const BufferedEvent& event, bool first) {
    return event.delayMs != 1 && !(first && !event.release);
}

std::u16string DelayItemText(std::uint16_t delayMs) {
    const std::string digits = std::to_string(delayMs);
    return std::u16string(digits.begin(), digits.end()) + u" ms";
}

std::u16string KeyItemText(std::uint8_t key, bool release) {
    return std::u16string(KeyName(key)) + (release ? u" up" : u" dn");
}

std::vector<EventItem> EventItemsOf(std::span<const BufferedEvent> events) {
    std::vector<EventItem> items;
    // An event yields at most two items.
    items.reserve(events.size() * 2);
    for (std::size_t i = 0; i < events.size(); ++i) {
        const BufferedEvent& event = events[i];
        if (HasDelayItem(event, i == 0)) {
            items.push_back({i, true, DelayItemText(event.delayMs)});
        }
        items.push_back({i, false, KeyItemText(event.key, event.release)});
    }
    return items;
}

// Relies on items being ordered by event, as EventItemsOf builds them. For items [0 key, 1 delay,
// 1 key, 2 delay, 2 key], event 2 gives 3. An event past the last gives items.size().
std::size_t FirstItemOf(std::span<const EventItem> items, std::size_t event) {
    const auto found = std::find_if(items.begin(), items.end(),
                                    [event](const EventItem& item) { return item.event >= event; });
    return static_cast<std::size_t>(found - items.begin());
}

}  // namespace solvane
