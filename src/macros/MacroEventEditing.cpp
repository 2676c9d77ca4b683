// The macro manager's work on the selected macro's events: recording, insertion mode and the
// event list's context menu.
#include <algorithm>

#include "link/KeyNameTable.h"
#include "macros/MacroEvents.h"
#include "macros/MacroRecordModel.h"
#include "macros/MacroRecordText.h"

namespace solvane {
namespace {

// The delay InsertDelay gives to the event after the selected item.
constexpr std::uint16_t kInsertedDelayMs = 50;
// The floor for an edited delay. DeleteItem writes 1 when it removes a delay item, so an edited
// delay is kept at 2 or more.
constexpr std::uint32_t kShortestEditedDelayMs = 2;

}  // namespace

// Insertion mode takes precedence over recording. The buffers are stored after every hooked key,
// even an ignored one.
HookKeyOutcome MacroRecordModel::OnHookKey(std::uint8_t key, bool release) {
    HookKeyOutcome outcome = HookKeyOutcome::Ignored;
    if (m_insertionMode) {
        outcome = InsertHookedKey(key, release);
    } else if (m_hookActive) {
        outcome = RecordHookedKey(key, release);
    }
    StoreEditBuffers();
    return outcome;
}

HookKeyOutcome MacroRecordModel::RecordHookedKey(std::uint8_t key, bool release) {
    if (!selectedMacro()) {
        return HookKeyOutcome::Ignored;
    }
    // Such a key is left out as if it had not been pressed: its zero code would end the list.
    if (DeviceCodeOf(key) == 0) {
        return HookKeyOutcome::NotRecordable;
    }
    const auto now = m_clock();
    std::uint16_t delayMs = 0;
    // The first press into an empty list has no earlier event to count from, so it keeps 0. A
    // release always measures from the previous event.
    if (release || !m_items.empty()) {
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - m_lastEventTime);
        delayMs = static_cast<std::uint16_t>(
            std::clamp<std::chrono::milliseconds::rep>(elapsed.count(), 0, macro_event::kMaxDelay));
    }
    // A held key repeats its press; the next event's delay counts from the last repetition.
    m_lastEventTime = now;
    // The key's text is compared with the last appended event's text. So the same key pressed
    // twice without its release in between is also dropped, after the time has been updated.
    if (KeyItemText(key, release) == m_lastEventText) {
        return HookKeyOutcome::Repeat;
    }
    // Two events within the same millisecond: 0 would read as a delay item the keyboard skips.
    return InsertMacroToList(key, std::max<std::uint16_t>(delayMs, 1), release);
}

HookKeyOutcome MacroRecordModel::InsertMacroToList(std::uint8_t key, std::uint16_t delayMs, bool release) {
    // The first event never waits; without the delay check box no event does.
    const std::uint16_t delay = (m_recordDelays && !m_items.empty()) ? delayMs : 1;
    // Recording appends at the end. When the macro is full, recording stops and the hook is given
    // up before the user is told.
    if (auto added = InsertBufferedEvent(m_buffers, appendPos(), key, delay, release); !added) {
        m_recording = false;
        StopHook();
        TellMacroFull();
        return HookKeyOutcome::Full;
    }
    m_lastEventText = KeyItemText(key, release);
    Refresh();
    // The new event's last item is selected, so the list follows the recording.
    SelectEventItem(m_items.size() - 1);
    return HookKeyOutcome::Appended;
}

HookKeyOutcome MacroRecordModel::InsertHookedKey(std::uint8_t key, bool release) {
    if (DeviceCodeOf(key) == 0) {
        return HookKeyOutcome::NotRecordable;
    }
    // The insertion index names a list item. Only an item that starts an event, or the index one
    // past the list, has a byte position.
    const auto position = selectedMacro() ? PositionOfItem(m_insertionIndex) : std::nullopt;
    if (!position) {
        EndInsertion();
        return HookKeyOutcome::Ignored;
    }
    // A release ends insertion mode, but the released key is still inserted below.
    if (release) {
        EndInsertion();
    }
    auto selected = SelectedRef();
    // The event that started at the insertion point moves one event on.
    const std::size_t inserted = std::find_if(m_events.begin(), m_events.end(), [&](const BufferedEvent& e) {
                                     return e.position >= *position;
                                 }) - m_events.begin();
    if (auto added = InsertBufferedEvent(m_buffers, *position, key, 1, release); !added) {
        EndInsertion();
        TellMacroFull();
        return HookKeyOutcome::Full;
    }
    // A selection at or after the new event now refers to the next index. For example, when
    // inserting at event 2, a selected event 3 becomes 4.
    if (selected && selected->event >= inserted) {
        ++selected->event;
    }
    Refresh(selected);
    // The next hooked key goes right after the one just inserted.
    m_insertionIndex = FirstItemOf(m_items, inserted + 1);
    return HookKeyOutcome::Inserted;
}

Status MacroRecordModel::RunMenuCommand(int commandId) {
    using namespace macro_menu;
    struct Mouse {
        int id;
        MouseButton button;
        MouseAction action;
    };
    static constexpr Mouse kMouseCommands[] = {
        {ID_MACRO_LEFT_DOWN, MouseButton::Left, MouseAction::Press},
        {ID_MACRO_LEFT_UP, MouseButton::Left, MouseAction::Release},
        {ID_MACRO_LEFT_CLICK, MouseButton::Left, MouseAction::Click},
        {ID_MACRO_RIGHT_DOWN, MouseButton::Right, MouseAction::Press},
        {ID_MACRO_RIGHT_UP, MouseButton::Right, MouseAction::Release},
        {ID_MACRO_RIGHT_CLICK, MouseButton::Right, MouseAction::Click},
        {ID_MACRO_MIDDLE_DOWN, MouseButton::Middle, MouseAction::Press},
        {ID_MACRO_MIDDLE_UP, MouseButton::Middle, MouseAction::Release},
        {ID_MACRO_MIDDLE_CLICK, MouseButton::Middle, MouseAction::Click},
    };
    // Mouse commands are looked up in the table first; the switch handles the rest.
    for (const Mouse& mouse : kMouseCommands) {
        if (mouse.id == commandId) {
            return InsertMouse(mouse.button, mouse.action);
        }
    }
    switch (commandId) {
        case ID_MACRO_RECORD_BEFORE:
            return RecordBefore();
        case ID_MACRO_RECORD_AFTER:
            return RecordAfter();
        case ID_MACRO_INSERT_DELAY:
            return InsertDelay();
        case ID_MACRO_DELETE_ITEM:
            return DeleteItem();
        default:
            return Refuse("unknown command " + std::to_string(commandId));
    }
}

Status MacroRecordModel::RecordBefore() {
    if (!m_selectedItem) {
        return Refuse("no event is selected");
    }
    // Insertion starts at the first item of the selected item's event. So whichever of its items
    // is selected, the new keys go before that whole event.
    return StartInsertion(FirstItemOf(m_items, m_items[*m_selectedItem].event));
}

Status MacroRecordModel::RecordAfter() {
    if (!m_selectedItem) {
        return Refuse("no event is selected");
    }
    // Insertion starts at the first item of the event following the selected one.
    return StartInsertion(FirstItemOf(m_items, m_items[*m_selectedItem].event + 1));
}

Status MacroRecordModel::StartInsertion(std::size_t insertionIndex) {
    // The hook is installed only when it is not already active. If it cannot be installed,
    // insertion does not start and the user is told.
    if (!m_hookActive) {
        m_hookActive = m_keyHook.InstallKeyHook();
        if (!m_hookActive) {
            m_prompts.ShowMessage(macro_text::kCaption, macro_text::kNoKeyHook);
            return {ErrorCode::InvalidArgument, "keys cannot be read"};
        }
    }
    m_insertionIndex = insertionIndex;
    m_insertionMode = true;
    return Status::Ok();
}

Status MacroRecordModel::InsertMouse(MouseButton button, MouseAction action) {
    if (!selectedMacro() || !m_selectedItem) {
        return Refuse("no event is selected");
    }
    const std::size_t next = m_items[*m_selectedItem].event + 1;
    // Mouse events go right after the selected item's event, or at the end when that event is the
    // last.
    const std::size_t position = next < m_events.size() ? m_events[next].position : appendPos();
    const auto key = static_cast<std::uint8_t>(button);
    // A click needs a press and a release, each a short-form event with delay 1.
    const std::size_t bytes = (action == MouseAction::Click ? 2 : 1) * macro_event::kShortSize;
    // Room is checked against the end of all events, because the insert shifts every later byte.
    if (appendPos() + bytes > kMacroEventBytes) {
        return ReportFull({ErrorCode::InvalidArgument, "the macro is full"});
    }
    if (action != MouseAction::Release) {
        static_cast<void>(InsertBufferedEvent(m_buffers, position, key, 1, false));  // ignored: room checked
    }
    if (action != MouseAction::Press) {
        const std::size_t after = action == MouseAction::Click ? macro_event::kShortSize : 0;
        // In a click, the release goes right after the press just written, one short event further
        // on.
        static_cast<void>(InsertBufferedEvent(m_buffers, position + after, key, 1, true));  // ignored: room checked
    }
    EndInsertion();
    StoreEditBuffers();
    Refresh(SelectedRef());
    return Status::Ok();
}

Status MacroRecordModel::InsertDelay() {
    // The new delay belongs to the event after the selected item, so there must be one.
    if (!m_selectedItem || *m_selectedItem + 1 >= m_items.size()) {
        return Refuse("no event follows the selected item");
    }
    if (m_items[*m_selectedItem].delay) {
        m_prompts.ShowMessage(macro_text::kCaption, macro_text::kEditCurrentDelay);
        return Refuse("the selected item is a delay");
    }
    const BufferedEvent next = m_events[m_items[*m_selectedItem + 1].event];
    // Ignored: a short form is never refused.
    static_cast<void>(SetBufferedEventDelay(m_buffers, next, kInsertedDelayMs));
    // Clears the selection, reapplies the first-delay rule and shows the list again.
    FinishItemEdit(false);
    return Status::Ok();
}

Status MacroRecordModel::DeleteItem() {
    if (!selectedMacro() || !m_selectedItem) {
        return Refuse("no event is selected");
    }
    const EventItem& item = m_items[*m_selectedItem];
    const BufferedEvent event = m_events[item.event];
    // A delay item is removed by setting its event's delay back to 1. A key item takes its whole
    // event out of both buffers.
    if (item.delay) {
        // Ignored: it shrinks or keeps the size, so it is never refused.
        static_cast<void>(SetBufferedEventDelay(m_buffers, event, 1));
    } else {
        RemoveBufferedEvent(m_buffers, event);
    }
    FinishItemEdit(false);
    return Status::Ok();
}

Status MacroRecordModel::EditDelay(std::size_t item, std::uint32_t delayMs) {
    if (!IsDelayItem(item)) {
        return Refuse("item " + std::to_string(item) + " is no delay");
    }
    SelectEventItem(item);  // the list selects the item it has just edited
    const auto delay = static_cast<std::uint16_t>(
        std::clamp<std::uint32_t>(delayMs, kShortestEditedDelayMs, macro_event::kMaxDelay));
    // Growing into the long form is refused when the macro is full. The user is then told, and the
    // buffers are left unchanged.
    if (auto set = SetBufferedEventDelay(m_buffers, m_events[m_items[item].event], delay); !set) {
        return ReportFull(set);
    }
    FinishItemEdit(true);
    return Status::Ok();
}

// Only an item that starts an event maps to that event's byte position. The index one past the
// list maps to the end of the events; any other item, such as one inside an event, has no
// position.
std::optional<std::size_t> MacroRecordModel::PositionOfItem(std::size_t item) const {
    for (std::size_t e = 0; e < m_events.size(); ++e) {
        if (FirstItemOf(m_items, e) == item) {
            return m_events[e].position;
        }
    }
    if (item == m_items.size()) {
        return appendPos();
    }
    return std::nullopt;
}

void MacroRecordModel::FinishItemEdit(bool keepSelection) {
    // The selection is read before the first-delay rule and the refresh change the items.
    const auto selected = keepSelection ? SelectedRef() : std::nullopt;
    ApplyFirstDelayRule(m_buffers);
    EndInsertion();
    StoreEditBuffers();
    Refresh(selected);
}

Status MacroRecordModel::Refuse(std::string_view why) const {
    return {ErrorCode::InvalidArgument, std::string(why)};
}

void MacroRecordModel::TellMacroFull() { m_prompts.ShowMessage(macro_text::kCaption, macro_text::kMacroFull); }

// Shows the full message, then passes the refusal on unchanged for the caller to return.
Status MacroRecordModel::ReportFull(const Status& refusal) {
    TellMacroFull();
    return refusal;
}

}  // namespace solvane
