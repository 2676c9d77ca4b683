/*
 * Drives the key assignment dialog with no window of its own. Open loads the current slot's record
 * and enable bit into the model and the shared AssignmentDraft. Mouse events go through
 * HitTestArea, HitTestGrid and HitTestKeyRow and come back as KeyMapAction values for the view to
 * carry out. Hooked key presses fill the draft's captured keys after ArmCapture picks the edit.
 * Save checks the visible category and either refuses with a message or writes the result into the
 * draft. A Choose action must be answered by ChooserFinished so that the picked path reaches its
 * row.
 */
#include "keys/KeyMapModel.h"

#include <algorithm>

#include "common/Utf16.h"
#include "keys/FunctionCodeTable.h"
#include "keys/KeyMapEntry.h"
#include "keys/KeySlotTable.h"
#include "link/KeyNameTable.h"
#include "macros/MacroBlock.h"
#include "macros/MacroNames.h"

namespace solvane {

using namespace keymap;

namespace {

// Paths shorter than this are shown whole.
constexpr std::size_t kShortPathUnits = 14;
// A combination has at most this many keys; the next key begins a new one.
constexpr std::uint32_t kCombinationKeys = 3;

// Cells are numbered row by row, so cell 13 lies in row 3.
std::uint8_t RowOfCell(std::uint8_t cell) {
    return static_cast<std::uint8_t>(cell / kGridColumns);
}

}  // namespace

// Only top-level items with children count as groups. A leaf such as the first item returns false,
// and so does any child name.
bool IsFunctionGroup(std::u16string_view text) {
    return std::any_of(kFunctionTree.begin(), kFunctionTree.end(), [&](const FunctionTreeItem& item) {
        return !item.children.empty() && item.text == text;
    });
}

// Only the first three codes are read. A zero code is skipped with its separator, so {LCtrl, 0, C}
// shows the two names joined by one "+ ".
std::u16string CombinationText(std::span<const std::uint8_t> keys) {
    std::u16string text;
    const std::size_t count = std::min<std::size_t>(keys.size(), kCombinationKeys);
    for (std::size_t i = 0; i < count; ++i) {
        if (keys[i] == 0) {
            continue;
        }
        if (i > 0) {
            text += u"+ ";
        }
        text += KeyName(keys[i]);
    }
    return text;
}

// A short path skips the search. A longer one has at least 14 units, so size() - 2 cannot wrap.
std::u16string ShownPath(std::u16string_view path, char16_t separator) {
    if (path.size() < kShortPathUnits) {
        return std::u16string(path);
    }
    // The scan starts one unit before the end, so a trailing separator is not matched. It stops
    // before index 0, so a leading separator is never used. The kept substring starts at the
    // separator itself.
    for (std::size_t i = path.size() - 2; i > 0; --i) {
        if (path[i] == separator) {
            return u".." + std::u16string(path.substr(i));
        }
    }
    return std::u16string(path);
}

// Only the folder row gets a title. The three file rows get their filter and suffix from
// kFileChoosers by the same index. Only the program row sets programsOnly.
FileDialogRequest ChooserRequest(std::uint8_t row, std::filesystem::path startFolder) {
    FileDialogRequest request;
    request.startFolder = std::move(startFolder);
    if (row == ROW_OPEN_FOLDER) {
        request.mode = FileDialogMode::Folder;
        request.title = Utf16ToUtf8(kFolderChooserTitle);
        return request;
    }
    request.mode = FileDialogMode::Open;
    if (row < kFileChoosers.size()) {
        request.filterLabel = Utf16ToUtf8(kFileChoosers[row].filterLabel);
        request.defaultSuffix = Utf16ToUtf8(kFileChoosers[row].suffix);
    }
    request.programsOnly = row == ROW_LAUNCH_PROGRAM;
    return request;
}

// The hot areas are filled here as well, so hotAreas() is valid before the first Open.
KeyMapModel::KeyMapModel(AssignmentDraft& draft, KeySeen launcherSeesKey)
    : m_draft(draft), m_launcherSeesKey(std::move(launcherSeesKey)) {
    ResetHotAreas();
}

void KeyMapModel::ResetHotAreas() {
    for (std::size_t i = 0; i < kHotAreaCount; ++i) {
        const HotAreaLook& look = kHotAreas[i];
        // Each area gets its own copies of the image names and starts in state 0, the normal
        // image.
        m_hotAreas[i] = HotArea{look.rect, std::string(look.normalImage),
                                std::string(look.activeImage), 0};
    }
}

void KeyMapModel::Open(const Configuration& configuration, const MacroStore& macros) {
    const std::uint8_t slot = m_draft.CurrentSlot;
    // A slot past the configuration's records opens as a default-constructed record.
    const KeyAssignment record =
        slot < configuration.records.size() ? configuration.records[slot] : KeyAssignment{};

    ResetHotAreas();
    m_category = CATEGORY_KEYS;
    m_singleKeyText.clear();
    m_combinationText.clear();
    m_selectedFunction.clear();
    m_message.clear();
    m_selectedMacro = -1;
    m_macroToSelect = -1;
    m_focusMacroList = false;
    m_chooserRow = kNone;
    m_browseHover = kNone;
    m_hookActive = false;

    // The function name is looked up only for function records. An entry code with no table match
    // leaves the name empty, so the tree selects nothing.
    const KeyMapEntry entryCode = EntryCodeOf(record);
    if (record.kind == KIND_FUNCTION) {
        const FunctionCode* function = FindFunctionByEntry(entryCode);
        m_draft.FunctionName = function != nullptr ? std::u16string(function->name) : u"";
    }
    m_macroNames = solvane::MacroNames(macros);

    m_draft.CapturedKeys.fill(0);
    m_draft.CapturedCount = 0;
    m_advancedRow = kNone;
    m_markedRow = kNone;

    m_draft.kind = record.kind;
    // The record's own key count is kept for combinations. A single key always counts as 1.
    m_draft.CapturedCount = record.keyCount;
    switch (record.kind) {
        case KIND_SINGLE_KEY:
            m_draft.CapturedKeys[0] = record.keys[0];
            m_draft.CapturedCount = 1;
            m_singleKeyText = KeyName(record.keys[0]);
            break;
        case KIND_COMBINATION:
            m_draft.CapturedKeys = record.keys;
            m_combinationText = CombinationText(m_draft.CapturedKeys);
            break;
        case KIND_MACRO:
            // A macro record opens on the macro list only when its entry code really is a macro
            // entry. Its number (byte 2) is selected only if it names an existing macro, otherwise
            // -1.
            if (entryCode.kind() == ENTRY_MACRO) {
                m_category = CATEGORY_MACRO;
                m_focusMacroList = true;
                const int number = entryCode.bytes[2];
                m_macroToSelect = number < static_cast<int>(m_macroNames.size()) ? number : -1;
            }
            break;
        case KIND_FUNCTION:
            m_category = CATEGORY_FUNCTION;
            break;
        case KIND_PLAY_SOUND:
        case KIND_LAUNCH_PROGRAM:
        case KIND_OPEN_FILE:
        case KIND_OPEN_FOLDER:
            m_category = CATEGORY_ADVANCED;
            m_draft.TargetPath = RecordPath(record);
            // The four launch kinds follow KIND_PLAY_SOUND in row order, so the kind minus
            // KIND_PLAY_SOUND gives the AdvancedRow. ChooserFinished relies on the reverse
            // mapping.
            m_advancedRow = static_cast<std::uint8_t>(record.kind - KIND_PLAY_SOUND);
            break;
        default:
            break;
    }

    // Slots beyond kKeySlotCount have no enable bit in the image and open as enabled.
    const bool enabled = slot >= kKeySlotCount || IsKeyEnabled(configuration.image, slot);
    m_disableToggle = enabled ? 0 : 1;
    m_draft.KeyEnabled = enabled ? 1 : 0;
    // The toggle's image state mirrors the disable flag (1 = disabled), not the hover.
    m_hotAreas[kDisableToggle].state = m_disableToggle;
}

std::uint8_t KeyMapModel::HitTestArea(int x, int y) const {
    const Rect toggle = m_hotAreas[kDisableToggle].rect;
    const Rect widened{toggle.left - kToggleMargin, toggle.top - kToggleMargin,
                       toggle.right + kToggleMargin, toggle.bottom + kToggleMargin};
    // The toggle is tested first with its widened rectangle, so its margin wins over any area it
    // overlaps.
    if (widened.Contains(x, y)) {
        return kDisableToggle;
    }
    const auto hit = HitTest(std::span<const HotArea>(m_hotAreas), x, y);
    return hit ? static_cast<std::uint8_t>(*hit) : kNone;
}

std::uint8_t KeyMapModel::HitTestGrid(int x, int y) {
    for (std::size_t cell = 0; cell < kAdvancedRows * kGridColumns; ++cell) {
        if (GridCell(cell).Contains(x, y)) {
            return static_cast<std::uint8_t>(cell);
        }
    }
    return kNone;
}

std::uint8_t KeyMapModel::HitTestKeyRow(int x, int y) {
    const auto hit = HitTest(std::span<const Rect>(kKeyRows), x, y);
    return hit ? static_cast<std::uint8_t>(*hit) : kNone;
}

KeyMapMove KeyMapModel::MouseMove(int x, int y) {
    KeyMapMove move;
    const std::uint8_t hit = HitTestArea(x, y);
    // The view may start a window drag only where no hot area is hit.
    move.startDrag = hit == kNone;
    if (hit != m_hover) {
        if (hit == kNone) {
            // Leaving every area clears all hover states except the toggle's, which shows on or
            // off rather than hover.
            for (std::size_t i = 0; i < kHotAreaCount; ++i) {
                if (i != kDisableToggle) {
                    m_hotAreas[i].state = 0;
                }
            }
        }
        m_hover = hit;
        if (hit != kDisableToggle && hit != kNone) {
            m_hotAreas[hit].state = 1;
        }
        move.repaint = true;
    }
    // Browse-button hover is tracked only while the advanced grid is visible, by row number.
    if (m_category == CATEGORY_ADVANCED) {
        const std::uint8_t cell = HitTestGrid(x, y);
        const std::uint8_t browse =
            cell != kNone && cell % kGridColumns == kBrowseColumn ? RowOfCell(cell) : kNone;
        if (browse != m_browseHover) {
            m_browseHover = browse;
            move.repaint = true;
        }
    }
    return move;
}

KeyMapAction KeyMapModel::LeftButtonUp(int x, int y) {
    KeyMapAction action = KeyMapAction::None;
    const std::uint8_t hit = HitTestArea(x, y);
    switch (hit) {
        case kClose:
            return KeyMapAction::Reject;
        case kTabKeys:
        case kTabMacro:
        case kTabFunction:
        case kTabAdvanced:
            // Tabs 1 to 4 map onto categories 0 to 3, e.g. kTabFunction (3) gives
            // CATEGORY_FUNCTION (2). The draft's kind takes the same number until a row, edit or
            // Save sets a real kind.
            m_category = hit - kTabKeys;
            m_draft.kind = static_cast<std::uint8_t>(m_category);
            m_advancedRow = kNone;
            action = KeyMapAction::RedrawCategory;
            break;
        case kDisableToggle:
            m_disableToggle = 1 - m_disableToggle;
            m_hotAreas[kDisableToggle].state = m_disableToggle;
            action = KeyMapAction::Repaint;
            break;
        case kRestoreDefault:
            // The count carries RESTORE_DEFAULT_COUNT instead of a key count, so whoever reads the
            // accepted draft can tell restoring apart from an assignment.
            m_draft.CapturedCount = RESTORE_DEFAULT_COUNT;
            return KeyMapAction::Accept;
        case kCancel:
            m_draft.CapturedCount = 0;
            m_draft.CapturedKeys.fill(0);
            return KeyMapAction::Reject;
        case kSave:
            return Save();
        // The tab strip (area 5) and misses fall through and do nothing here. Clicks can still
        // reach the grid or key rows below.
        default:
            break;
    }

    if (m_category == CATEGORY_ADVANCED) {
        const std::uint8_t cell = HitTestGrid(x, y);
        if (cell != kNone && cell % kGridColumns == kMarkerColumn) {
            // This stores the cell number of the row's marker, e.g. a click in row 2 stores 8.
            m_markedRow = static_cast<std::uint8_t>(kGridColumns * RowOfCell(cell));
            return KeyMapAction::Repaint;
        }
        if (cell != kNone && cell % kGridColumns == kBrowseColumn) {
            m_markedRow = static_cast<std::uint8_t>(kGridColumns * RowOfCell(cell));
            m_chooserRow = RowOfCell(cell);
            return KeyMapAction::Choose;
        }
    } else if (m_category == CATEGORY_KEYS) {
        const std::uint8_t row = HitTestKeyRow(x, y);
        if (row != kNone) {
            // Clicking a key row picks the capture kind and restarts the count, like ArmCapture,
            // but leaves both edit texts alone.
            m_draft.kind = row == kSingleKeyRow ? KIND_SINGLE_KEY : KIND_COMBINATION;
            m_draft.CapturedCount = 0;
        }
    }
    return action;
}

KeyMapAction KeyMapModel::ChooserFinished(std::optional<std::u16string> chosen) {
    const std::uint8_t row = m_chooserRow;
    // The row is cleared first, so a second call for the same chooser returns None.
    m_chooserRow = kNone;
    if (row >= kAdvancedRows) {
        return KeyMapAction::None;
    }
    KeyMapAction action = KeyMapAction::Repaint;
    if (chosen) {
        // The record holds 255 units; a longer path would be cut and open something else.
        if (chosen->size() > kAssignmentPathMaxLength) {
            m_message = kPathTooLong;
            action = KeyMapAction::ShowMessage;
        } else {
            m_draft.TargetPath = std::move(*chosen);
        }
    } else if (row == ROW_OPEN_FOLDER) {
        m_draft.TargetPath.clear();
    }
    m_advancedRow = row;
    m_draft.kind = static_cast<std::uint8_t>(KIND_PLAY_SOUND + row);
    return action;
}

KeyMapAction KeyMapModel::Refuse(std::u16string_view message) {
    m_message = message;
    return KeyMapAction::ShowMessage;
}

KeyMapAction KeyMapModel::Save() {
    switch (m_category) {
        case CATEGORY_KEYS: {
            const auto& keys = m_draft.CapturedKeys;
            // The count becomes the number of leading non-zero keys, e.g. {LCtrl, C, 0} gives 2,
            // and a full array gives its size.
            m_draft.CapturedCount =
                static_cast<std::uint32_t>(std::find(keys.begin(), keys.end(), 0) - keys.begin());
            break;
        }
        case CATEGORY_ADVANCED:
            // IsLaunchKind is false while the kind is still the tab's category number, i.e. until
            // ChooserFinished picked a row or Open loaded a launch record.
            if (!IsLaunchKind(m_draft.kind)) {
                // No row was chosen: the function name left by an earlier opening is no choice.
                return Refuse(kChooseAdvancedRow);
            }
            if (m_launcherSeesKey && !m_launcherSeesKey(m_draft.DefaultCode)) {
                return Refuse(kKeyNotForAdvanced);
            }
            if (m_draft.TargetPath.size() > kAssignmentPathMaxLength) {
                return Refuse(kPathTooLong);
            }
            break;
        case CATEGORY_MACRO:
            m_draft.kind = KIND_MACRO;
            // The index is written before the check, so a refused save still leaves it in the
            // draft.
            m_draft.MacroIndex = m_selectedMacro;
            if (m_selectedMacro >= static_cast<int>(image::kMacroBlockCount)) {
                return Refuse(kMacroOutOfReach);
            }
            break;
        case CATEGORY_FUNCTION:
            m_draft.kind = KIND_FUNCTION;
            if (IsFunctionGroup(m_selectedFunction)) {
                return Refuse(kChooseSubItem);
            }
            m_draft.FunctionName = m_selectedFunction;
            break;
        default:
            break;
    }
    // The enable bit is written only on an accepted save, so refused saves and cancels leave the
    // draft's bit as Open set it.
    m_draft.KeyEnabled = KeyEnabledFromToggle();
    return KeyMapAction::Accept;
}

bool KeyMapModel::HookKey(std::uint8_t virtualKey) {
    if (!m_hookActive) {
        return false;
    }
    auto& keys = m_draft.CapturedKeys;
    std::uint32_t& count = m_draft.CapturedCount;
    if (m_draft.kind == KIND_SINGLE_KEY) {
        // The edit shows this key alone, so nothing of an earlier capture stays behind it.
        keys.fill(0);
        keys[0] = virtualKey;
        count = 1;
        m_singleKeyText = KeyName(virtualKey);
        return true;
    }
    if (m_draft.kind != KIND_COMBINATION) {
        return false;
    }
    // A fourth key starts a new combination: after A, B, C the next key D alone becomes key 0 with
    // count 1.
    if (count >= kCombinationKeys) {
        count = 0;
        m_combinationText.clear();
    }
    if (count == 0) {
        keys.fill(0);  // a new combination: only the keys it shows are saved
    }
    keys[count] = virtualKey;
    // The first key shows by its own name. Later keys rebuild the text from the count + 1 keys
    // held so far.
    m_combinationText = count == 0 ? std::u16string(KeyName(virtualKey))
                                   : CombinationText(std::span(keys).first(count + 1));
    ++count;
    return true;
}

void KeyMapModel::ArmCapture(std::uint8_t kind) {
    m_draft.kind = kind;
    m_draft.CapturedCount = 0;
    (kind == KIND_SINGLE_KEY ? m_combinationText : m_singleKeyText).clear();
}

KeyMapControls KeyMapModel::ShownControls() const {
    KeyMapControls shown;
    // The advanced category shows none of the four controls; the model paints its grid instead.
    shown.singleKeyEdit = m_category == CATEGORY_KEYS;
    shown.combinationEdit = m_category == CATEGORY_KEYS;
    shown.macroList = m_category == CATEGORY_MACRO;
    shown.functionTree = m_category == CATEGORY_FUNCTION;
    return shown;
}

std::u16string KeyMapModel::Title() const {
    return std::u16string(kTitlePrefix) + std::u16string(KeyTitle());
}

// The name comes from the draft's DefaultCode, the key being assigned, and not from any captured
// key.
std::u16string_view KeyMapModel::KeyTitle() const { return KeyName(m_draft.DefaultCode); }

}  // namespace solvane
