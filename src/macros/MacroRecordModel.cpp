/*
 * Keeps the macro manager's state between the dialog and the store. It holds a heap working copy
 * whose named records sit at the front, index for index with the name list. It also holds the
 * selected macro's edit buffers and the loop, delay, recording and insertion flags. Selecting a
 * macro loads its events into the buffers and rebuilds the items, and setting changes are written
 * back into the selected record at once. The key hook is installed only while needed, and StopHook
 * removes it whenever recording or editing ends. Ok copies the whole working copy out.
 */
#include "macros/MacroRecordModel.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>

#include "macros/MacroNames.h"
#include "macros/MacroRecordText.h"

namespace solvane {
namespace {

// The list's names are fitted to a record already (FitMacroName, the edit's length limit), so
// storing one is never refused.
void StoreName(MacroRecord& record, std::u16string_view name) { static_cast<void>(SetMacroName(record, name)); }

// The loop edit's text as a number, as the dialog reads it: empty is 0.
std::uint16_t LoopValue(std::string_view text) {
    // from_chars leaves value at 0 for empty text. The result is clamped to 65535 before
    // narrowing.
    unsigned value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return static_cast<std::uint16_t>(std::min<unsigned>(value, std::numeric_limits<std::uint16_t>::max()));
}

void ZeroRecord(MacroRecord& record) { std::memset(static_cast<void*>(&record), 0, sizeof record); }

}  // namespace

// Zeroing leaves every record unnamed until Open fills the copy.
MacroRecordModel::MacroRecordModel(UserPrompts& prompts, MacroKeyHook& keyHook, MacroClock clock)
    : m_prompts(prompts), m_keyHook(keyHook), m_clock(std::move(clock)), m_working(std::make_unique<MacroStore>()) {
    std::memset(static_cast<void*>(m_working->data()), 0, sizeof(MacroStore));
}

void MacroRecordModel::Open(const MacroStore& store) {
    // State from an earlier opening is dropped first, including a hook still installed.
    m_lastEventText.clear();
    StopHook();
    m_recordDelays = m_loopEnabled = m_recording = m_insertionMode = false;

    std::memset(static_cast<void*>(m_working->data()), 0, sizeof(MacroStore));
    std::vector<std::u16string> names;
    // Named records are packed to the front in store order, so a named record after an empty one
    // moves down. Each name is fitted and written back, so record and list hold the same text.
    for (const MacroRecord& record : store) {
        if (HasMacroName(record)) {
            MacroRecord& copy = (*m_working)[names.size()];
            copy = record;
            names.push_back(FitMacroName(MacroName(record)));
            StoreName(copy, names.back());
        }
    }
    m_names.Assign(std::move(names));
    m_loopText.clear();
    m_buffers = {};
    Refresh();
    if (m_names.empty()) {
        return;
    }
    m_names.Select(0);
    const MacroRecord& first = (*m_working)[0];
    // A stored count of 0 or 1 leaves looping off.
    m_loopEnabled = LoopCountOf(first) > 1;
    ShowLoopCount(LoopCountOf(first));  // "0" stays "0" here
    m_recordDelays = (first.flags & macro_record::kFlagRecordDelays) != 0;
    LoadMacroIntoList(0);
}

void MacroRecordModel::Ok(MacroStore& store) {
    // Recording and insertion end before the loop count is taken from the edit text and the copy
    // goes out.
    Cancel();
    if (const auto selected = selectedMacro(); selected && m_loopEnabled) {
        SetLoopCount((*m_working)[*selected], LoopValue(m_loopText));
    }
    store = *m_working;
}

void MacroRecordModel::Cancel() {
    m_insertionMode = false;
    m_recording = false;
    StopHook();
}

std::string_view MacroRecordModel::recordCaption() const {
    return m_recording ? macro_text::kStopRecording : macro_text::kStartRecording;
}

void MacroRecordModel::SelectMacro(std::optional<std::size_t> index) {
    EndInsertion();
    m_names.Select(index);
    const auto selected = selectedMacro();
    if (!selected) {
        m_buffers = {};
        Refresh();
        return;
    }
    const MacroRecord& record = (*m_working)[*selected];
    m_recordDelays = (record.flags & macro_record::kFlagRecordDelays) != 0;
    const std::uint16_t count = LoopCountOf(record);
    m_loopEnabled = count > 1;
    // A stored 0 is shown as 1, and ShowLoopCount writes that 1 back into the record.
    ShowLoopCount(count == 0 ? 1 : count);
    LoadMacroIntoList(*selected);
}

void MacroRecordModel::SelectEventItem(std::optional<std::size_t> item) {
    // An index outside the current items clears the selection.
    m_selectedItem = (item && *item < m_items.size()) ? item : std::nullopt;
}

void MacroRecordModel::ToggleRecording() {
    const auto selected = selectedMacro();
    if (!selected) {
        m_prompts.ShowMessage(macro_text::kCaption, macro_text::kSelectToRecord);
        return;
    }
    if (m_recording) {
        m_recording = false;
        StopHook();
        return;
    }
    m_insertionMode = false;
    // A hook that is already installed is reused.
    if (!m_hookActive) {
        m_hookActive = m_keyHook.InstallKeyHook();
        if (!m_hookActive) {
            // The macro keeps its events: nothing could replace them.
            m_prompts.ShowMessage(macro_text::kCaption, macro_text::kNoKeyHook);
            return;
        }
    }
    m_recording = true;
    // Recording replaces the macro's events, so buffers and record arrays are cleared and the time
    // reference restarts now.
    m_buffers = {};
    m_lastEventText.clear();
    m_lastEventTime = m_clock();
    MacroRecord& record = (*m_working)[*selected];
    record.deviceEvents.fill(0);
    record.keyEvents.fill(0);
    Refresh();
}

void MacroRecordModel::ToggleRecordDelays() {
    m_recordDelays = !m_recordDelays;
    // The selected record takes its name, loop count, flags and events from the current state.
    StoreEditBuffers();
}

void MacroRecordModel::ToggleLoop() {
    m_loopEnabled = !m_loopEnabled;
    StoreEditBuffers();
}

Status MacroRecordModel::SetLoopText(std::string_view text) {
    constexpr std::size_t kMaxDigits = 3;
    // Only 0 to 3 digits pass, so the value is at most 999; empty text stands for 0. Refused text
    // changes nothing.
    if (text.size() > kMaxDigits ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return {ErrorCode::InvalidArgument, "a loop count is a number from 0 to 999"};
    }
    m_loopText = text;
    if (const auto selected = selectedMacro()) {
        SetLoopCount((*m_working)[*selected], LoopValue(m_loopText));
    }
    return Status::Ok();
}

// Setting the edit's text stores it as the user's typing would, whatever its length.
void MacroRecordModel::ShowLoopCount(std::uint16_t count) {
    m_loopText = std::to_string(count);
    if (const auto selected = selectedMacro()) {
        SetLoopCount((*m_working)[*selected], count);
    }
}

Status MacroRecordModel::NewMacro() {
    // The store is full when the list holds kCount names.
    if (MacroCount() == macro_record::kCount) {
        return {ErrorCode::InvalidArgument,
                "the macro store is full (" + std::to_string(macro_record::kCount) + " macros)"};
    }
    m_insertionMode = false;
    m_recording = false;
    StopHook();
    auto name = MakeDefaultMacroName();
    const std::size_t k = m_names.Add(name);
    m_names.Select(k);
    MacroStore& working = *m_working;
    // Records from k up to the second-to-last shift one place back, dropping the last record,
    // which is unnamed while fewer than kCount macros exist. The new record then shares index k
    // with its name.
    std::move_backward(working.begin() + static_cast<std::ptrdiff_t>(k), working.end() - 1, working.end());
    ZeroRecord(working[k]);
    StoreName(working[k], name);

    m_buffers = {};
    m_recordDelays = false;
    m_loopEnabled = false;
    // The new macro is already selected, so its record also gets loop count 1.
    ShowLoopCount(1);
    Refresh();
    return Status::Ok();
}

Status MacroRecordModel::DeleteMacro() {
    if (!m_prompts.AskOkCancel(macro_text::kCaption, macro_text::kConfirmDelete)) {
        return Status::Ok();
    }
    const auto selected = selectedMacro();
    if (!selected) {
        m_prompts.ShowMessage(macro_text::kCaption, macro_text::kSelectToDelete);
        return {ErrorCode::InvalidArgument, "no macro is selected"};
    }
    const std::size_t s = *selected;
    const std::size_t n = MacroCount();
    m_insertionMode = false;
    m_recording = false;
    StopHook();
    m_names.Remove(s);
    MacroStore& working = *m_working;
    // Later records move up one place and the freed last record is zeroed, which keeps named
    // records packed.
    std::move(working.begin() + static_cast<std::ptrdiff_t>(s) + 1, working.end(),
              working.begin() + static_cast<std::ptrdiff_t>(s));
    ZeroRecord(working.back());
    // The same index stays selected, or the new last one. Deleting index 4 of 5 selects 3;
    // deleting the only macro selects nothing.
    SelectMacro(n >= 2 ? std::optional<std::size_t>(std::min(s, n - 2)) : std::nullopt);
    return Status::Ok();
}

Result<std::size_t> MacroRecordModel::RenameMacro(std::size_t index, std::u16string_view text) {
    if (index >= MacroCount()) {
        return Status{ErrorCode::InvalidArgument, "there is no macro " + std::to_string(index)};
    }
    std::u16string name = FitMacroName(text);
    if (name.empty()) {
        return Status{ErrorCode::InvalidArgument, "a macro needs a name"};
    }
    if (selectedMacro() != index) {
        SelectMacro(index);  // the double-click's first click
    }
    // When AcceptEdit gives false, the records stay where they are and the same index is returned.
    if (!m_names.AcceptEdit(index, std::move(name))) {
        return index;
    }
    const std::size_t moved = *m_names.selection();
    auto records = m_working->begin();
    const auto from = static_cast<std::ptrdiff_t>(index);
    const auto to = static_cast<std::ptrdiff_t>(moved);
    // The record follows its name to its new place. Moving 1 to 3 turns records 1, 2, 3 into 2, 3,
    // 1.
    if (from < to) {
        std::rotate(records + from, records + from + 1, records + to + 1);
    } else {
        std::rotate(records + to, records + from, records + from + 1);
    }
    // Names are rewritten by position so every record matches its list item again.
    SyncMacroNames();
    return moved;
}

void MacroRecordModel::BeginListEdit() {
    m_insertionMode = false;
    m_recording = false;
    StopHook();
}

void MacroRecordModel::SyncMacroNames() {
    for (std::size_t i = 0; i < MacroCount(); ++i) {
        StoreName((*m_working)[i], m_names.at(i));
    }
}

std::u16string MacroRecordModel::MakeDefaultMacroName() const {
    return NextDefaultMacroName(m_names.items(), m_defaultNamePrefix);
}

void MacroRecordModel::LoadMacroIntoList(std::size_t index) {
    const MacroRecord& record = (*m_working)[index];
    m_buffers.deviceEvents = record.deviceEvents;
    m_buffers.keyEvents = record.keyEvents;
    Refresh();
}

void MacroRecordModel::StoreEditBuffers() {
    const auto selected = selectedMacro();
    if (!selected) {
        return;
    }
    MacroRecord& record = (*m_working)[*selected];
    StoreName(record, m_names.at(*selected));
    // With looping off, the record stores a count of 1 whatever the edit holds.
    SetLoopCount(record, m_loopEnabled ? LoopValue(m_loopText) : 1);
    record.flags = m_recordDelays ? macro_record::kFlagRecordDelays : 0;
    record.deviceEvents = m_buffers.deviceEvents;
    record.keyEvents = m_buffers.keyEvents;
}

void MacroRecordModel::Refresh(std::optional<ItemRef> selected) {
    // With no macro selected, the list is empty even if the buffers hold data.
    m_events = selectedMacro() ? BufferedEvents(m_buffers) : std::vector<BufferedEvent>{};
    m_items = EventItemsOf(m_events);
    m_selectedItem.reset();
    if (!selected) {
        return;
    }
    // An ItemRef whose item no longer exists leaves nothing selected.
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i].event == selected->event && m_items[i].delay == selected->delay) {
            m_selectedItem = i;
        }
    }
}

std::optional<MacroRecordModel::ItemRef> MacroRecordModel::SelectedRef() const {
    if (!m_selectedItem) {
        return std::nullopt;
    }
    const EventItem& item = m_items[*m_selectedItem];
    return ItemRef{item.event, item.delay};
}

void MacroRecordModel::StopHook() {
    // The flag makes a second call remove nothing.
    if (m_hookActive) {
        m_keyHook.RemoveKeyHook();
        m_hookActive = false;
    }
}

void MacroRecordModel::EndInsertion() {
    if (!m_insertionMode) {
        return;
    }
    m_insertionMode = false;
    // While recording, the hook stays installed.
    if (!m_recording) {
        StopHook();
    }
}

}  // namespace solvane
