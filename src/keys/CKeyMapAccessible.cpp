// The key assignment dialog for screen readers: its painted tabs, toggle, rows and buttons as
// accessible objects that a screen reader can press, its controls named, its captures said.

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>

#include "controls/VividTree.h"
#include "keys/CKeyMap.h"
#include "keys/KeyMapLayout.h"
#include "qt/Translation.h"

namespace solvane {
namespace {

using namespace keymap;

// Texts under the dialog's translation context. The %1 marks are filled in with arg.
constexpr std::u16string_view kCloseName = SOLVANE_TR_NOOP16("solvane::CKeyMap", "关闭窗口");
constexpr std::u16string_view kBrowseName = SOLVANE_TR_NOOP16("solvane::CKeyMap", "浏览：%1");
constexpr std::u16string_view kCaptured = SOLVANE_TR_NOOP16("solvane::CKeyMap", "已捕获：%1");

// Parts past the hot areas: the advanced rows' markers and browse buttons.
constexpr int kMarkerBase = 100;
// These ranges stay clear of the hot areas' ids while kHotAreaCount and kAdvancedRows are each at
// most 100.
constexpr int kBrowseBase = 200;

QString Tr(std::u16string_view text) { return Translated(kTextContext, text); }

QString Text(std::u16string_view text) { return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())); }

// QRect built from two points includes both corners, so right and bottom are its last pixels.
QRect ToQRect(const Rect& rect) { return QRect(QPoint(rect.left, rect.top), QPoint(rect.right, rect.bottom)); }

// Integer halving rounds down here, so left 10 and right 21 give 15.
Point Middle(const Rect& rect) { return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }

// Where a part answers a click.
std::optional<Rect> PartRect(int id) {
    // Hot area ids are their own indices. Id kMarkerBase+2 is row 2's marker cell, and
    // kBrowseBase+2 is its browse cell.
    if (id >= 0 && id < static_cast<int>(kHotAreaCount)) {
        return kHotAreas[static_cast<std::size_t>(id)].rect;
    }
    if (id >= kMarkerBase && id < kMarkerBase + static_cast<int>(kAdvancedRows)) {
        return GridCell(kGridColumns * static_cast<std::size_t>(id - kMarkerBase) + kMarkerColumn);
    }
    if (id >= kBrowseBase && id < kBrowseBase + static_cast<int>(kAdvancedRows)) {
        return GridCell(kGridColumns * static_cast<std::size_t>(id - kBrowseBase) + kBrowseColumn);
    }
    return std::nullopt;
}

}  // namespace

// Parts are listed in reading order. The advanced rows appear only while the Advanced category is
// shown.
std::vector<AccessiblePart> CKeyMap::Parts() const {
    std::vector<AccessiblePart> parts;
    const auto add = [&parts](int id, QAccessible::Role role, const QString& name) -> AccessiblePart& {
        AccessiblePart& part = parts.emplace_back();
        part.id = id;
        part.role = role;
        // Every id added must be one that PartRect knows, because its result is dereferenced
        // without a check.
        part.rect = ToQRect(*PartRect(id));
        part.name = name;
        part.state.focusable = true;
        return part;
    };
    add(kClose, QAccessible::Button, Tr(kCloseName));
    for (std::size_t tab = 0; tab < kTabs.size(); ++tab) {
        AccessiblePart& part = add(static_cast<int>(kTabKeys + tab), QAccessible::PageTab, Tr(kTabs[tab].caption));
        part.state.selectable = true;
        part.state.selected = m_model.category() == static_cast<int>(tab);
    }
    if (m_model.category() == CATEGORY_ADVANCED) {
        for (std::size_t row = 0; row < kAdvancedRows; ++row) {
            AccessiblePart& marker = add(kMarkerBase + static_cast<int>(row), QAccessible::RadioButton, Tr(kRowLabels[row]));
            marker.state.checkable = true;
            marker.state.checked = m_model.advancedRow() == row;
            if (marker.state.checked) {
                // Only the checked row carries the draft's path, as its description.
                marker.description = Text(m_model.Draft().TargetPath);
            }
            add(kBrowseBase + static_cast<int>(row), QAccessible::Button, Tr(kBrowseName).arg(Tr(kRowLabels[row])));
        }
    }
    AccessiblePart& toggle = add(kDisableToggle, QAccessible::CheckBox, Tr(kToggleLabel));
    toggle.state.checkable = true;
    toggle.state.checked = m_model.disableToggle() != 0;
    add(kRestoreDefault, QAccessible::Button, Tr(kButtonCaptions[0].text));
    add(kCancel, QAccessible::Button, Tr(kButtonCaptions[1].text)).shortcut = QStringLiteral("Esc");
    add(kSave, QAccessible::Button, Tr(kButtonCaptions[2].text)).state.defaultButton = true;
    return parts;
}

void CKeyMap::PressPart(int id) {
    // Later, not inside the screen reader's call: the part may end the dialog or open a chooser.
    QTimer::singleShot(0, this, [this, id] { ClickPart(id); });
}

void CKeyMap::ClickPart(int id) {
    // A press is played as a left release at the middle of the part, so the model handles it as it
    // handles a mouse click. Unknown ids and a hidden dialog do nothing.
    if (const auto rect = PartRect(id); rect && isVisible()) {
        const Point at = Middle(*rect);
        Carry(m_model.LeftButtonUp(at.x, at.y));
    }
}

void CKeyMap::FocusPart(int id) {
    // Unknown ids leave the focus where it is.
    if (PartRect(id)) {
        m_focus.FocusPart(*this, id);
    }
}

bool CKeyMap::PressFocusedPart(const QKeyEvent& event) {
    // Any modifier other than the keypad one leaves the key to the dialog.
    if (event.modifiers() != Qt::NoModifier && event.modifiers() != Qt::KeypadModifier) {
        return false;
    }
    // Escape cancels wherever the focus is.
    if (event.key() == Qt::Key_Escape) {
        ClickPart(kCancel);
        return true;
    }
    const bool press = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter || event.key() == Qt::Key_Space;
    const auto focused = FocusedPart();
    // With no focused part, or on auto-repeat, the key goes on to the dialog's own handling.
    if (!press || !focused || event.isAutoRepeat()) {
        return false;
    }
    ClickPart(*focused);
    return true;
}

bool CKeyMap::focusNextPrevChild(bool next) {
    // The parts and controls as they are read: the tabs, what the tab shows, then the toggle and
    // the buttons.
    const auto part = [](int id) { return FocusStop{nullptr, id}; };
    // The stops are rebuilt at every move, so they follow the category shown now. The default
    // branch takes the Advanced rows.
    std::vector<FocusStop> stops;
    for (std::size_t tab = 0; tab < kTabs.size(); ++tab) {
        stops.push_back(part(static_cast<int>(kTabKeys + tab)));
    }
    switch (m_model.category()) {
    case CATEGORY_KEYS:
        stops.push_back({m_singleKeyEdit});
        stops.push_back({m_combinationEdit});
        break;
    case CATEGORY_MACRO:
        stops.push_back({m_macroList});
        break;
    case CATEGORY_FUNCTION:
        stops.push_back({m_tree});
        break;
    default:
        for (std::size_t row = 0; row < kAdvancedRows; ++row) {
            stops.push_back(part(kMarkerBase + static_cast<int>(row)));
            stops.push_back(part(kBrowseBase + static_cast<int>(row)));
        }
        break;
    }
    for (const std::uint8_t id : {kDisableToggle, kRestoreDefault, kCancel, kSave, kClose}) {
        stops.push_back(part(id));
    }
    m_focus.Move(*this, stops, next);
    UpdateAccessibleParts(this);
    // Returning true keeps Qt's own focus chain from running.
    return true;
}

std::optional<Rect> CKeyMap::FocusRect() const {
    // A focused painted part comes first. Otherwise the frame surrounds whichever visible control
    // has the focus.
    if (const auto focused = FocusedPart()) {
        return PartRect(*focused);
    }
    for (const QWidget* control : {static_cast<const QWidget*>(m_singleKeyEdit), static_cast<const QWidget*>(m_combinationEdit),
                                   static_cast<const QWidget*>(m_macroList), static_cast<const QWidget*>(m_tree)}) {
        if (control->isVisible() && control->hasFocus()) {
            const QRect r = control->geometry();
            return Rect{r.left(), r.top(), r.right(), r.bottom()};
        }
    }
    return std::nullopt;
}

void CKeyMap::NameControls() {
    m_singleKeyEdit->setAccessibleName(Tr(kSingleKeyLabel));
    m_combinationEdit->setAccessibleName(Tr(kCombinationLabel));
    m_macroList->setAccessibleName(Tr(kTabs[CATEGORY_MACRO].caption));
    m_tree->setAccessibleName(Tr(kTabs[CATEGORY_FUNCTION].caption));
    for (QLineEdit* edit : {m_singleKeyEdit, m_combinationEdit}) {
        edit->setAccessibleDescription(Tr(kCaptureHint));
        edit->setToolTip(Tr(kCaptureHint) + QLatin1Char('\n') + Tr(kKeysHint));
    }
    setAccessibleDescription(Tr(kKeysHint));
    // A screen reader chooses a row by selecting it, without moving the current row.
    connect(m_macroList, &QListWidget::itemSelectionChanged, this, [this] {
        if (const auto selected = m_macroList->selectedItems(); !selected.isEmpty()) {
            m_model.SetSelectedMacro(m_macroList->row(selected.front()));
        }
    });
}

void CKeyMap::TellCapture() {
    // When no edit is armed, the single key edit's text is read. Surrounding spaces are trimmed
    // before the text is announced.
    const QString captured = m_armedEdit == m_combinationEdit ? m_combinationEdit->text() : m_singleKeyEdit->text();
    AnnounceToScreenReaders(this, Tr(kCaptured).arg(captured.trimmed()));
}

}  // namespace solvane
