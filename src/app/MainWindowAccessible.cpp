// The main window for screen readers and for the keyboard alone: its painted parts as accessible
// objects, the focus among them, and the keys that move it and press.

#include <QKeyEvent>
#include <QKeySequence>
#include <QTimer>
#include <QToolTip>

#include "app/CVelmoraDlg.h"
#include "app/KeyDescriptionText.h"
#include "app/MainWindowText.h"
#include "controls/CBitSlider.h"
#include "keys/KeyDescription.h"
#include "qt/Translation.h"

namespace solvane {
namespace {

// The two texts AnnounceSave chooses between by the truth of a save's status; here they are only
// marked for translation under the parts' context, and are translated when announced.
constexpr std::string_view kSaved = SOLVANE_TR_NOOP("solvane::MainWindowParts", "已保存到键盘");
constexpr std::string_view kNotSaved = SOLVANE_TR_NOOP("solvane::MainWindowParts", "没有保存到键盘");
// A part's tooltip: its name, then its shortcut.
constexpr std::string_view kShortcutTip = SOLVANE_TR_NOOP("solvane::MainWindowParts", "%1（%2）");

// A plain string wins and is used as it stands; with no context the raw text is used untranslated,
// taking the UTF-16 form when it is present and the UTF-8 one otherwise; with a context the same
// preference picks which form is translated.
QString Say(const PartText& text) {
    if (!text.plain.empty()) {
        return QString::fromStdString(text.plain);
    }
    if (text.context == nullptr) {
        return text.text16.empty() ? QString::fromUtf8(text.text.data(), static_cast<qsizetype>(text.text.size()))
                                   : QString::fromStdU16String(std::u16string(text.text16));
    }
    // Titles laid out with blanks in the picture are read as words.
    return (text.text16.empty() ? Translated(text.context, text.text) : Translated(text.context, text.text16))
        .simplified();
}

// Sections and keys are exposed to screen readers as plain buttons; Text, and any role this switch
// does not list, ends up as static text.
QAccessible::Role RoleOf(PartRole role) {
    switch (role) {
        case PartRole::Button:
        case PartRole::Section:
        case PartRole::Key:
            return QAccessible::Button;
        case PartRole::DropButton:
            return QAccessible::ButtonDropDown;
        case PartRole::Radio:
            return QAccessible::RadioButton;
        case PartRole::ListItem:
            return QAccessible::ListItem;
        case PartRole::Slider:
            return QAccessible::Slider;
        case PartRole::Text:
            break;
    }
    return QAccessible::StaticText;
}

// QRect built from two corners counts the bottom-right corner as inside, so a Rect from (0,0) to
// (10,10) becomes 11 pixels wide.
QRect ToQRect(const Rect& rect) { return QRect(QPoint(rect.left, rect.top), QPoint(rect.right, rect.bottom)); }

// Integer halves, so the point rounds toward the top-left: (0,0)-(9,9) gives (4,4). PressPart and
// the Enter key click this point.
Point Middle(const Rect& rect) { return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }

}  // namespace

// Rebuilt from the model on every call rather than kept, so it always matches the current panel
// state. While a job runs, every part is reported disabled. The description starts as the value
// and is replaced only for keys and for the save button.
std::vector<AccessiblePart> CVelmoraDlg::Parts() const {
    std::vector<AccessiblePart> shown;
    const bool busy = m_jobs.busy();
    for (const MainWindowPart& part : MainWindowParts(m_model, m_model.Sliders())) {
        if (part.role == PartRole::Slider) {
            continue;  // a widget of its own, with its own accessible object
        }
        AccessiblePart accessible;
        // The part id travels as one int; PressPart and FocusPart turn it back with
        // PartId::Decoded, so the two encodings must round-trip.
        accessible.id = part.id.Encoded();
        accessible.role = RoleOf(part.role);
        accessible.rect = ToQRect(part.rect);
        accessible.name = Say(part.name);
        accessible.value = part.value.empty() ? QString() : Say(part.value);
        accessible.description = accessible.value;
        accessible.shortcut = QString::fromUtf8(part.shortcut.data(), static_cast<qsizetype>(part.shortcut.size()));
        // Everything but static text can be pressed through the accessibility interface.
        accessible.pressable = part.role != PartRole::Text;
        QAccessible::State& state = accessible.state;
        state.focusable = part.focusable;
        state.disabled = !part.enabled || busy;
        switch (part.role) {
            case PartRole::Section:
            case PartRole::DropButton:
                state.expandable = true;
                state.expanded = part.expanded;
                state.collapsed = !part.expanded;
                break;
            case PartRole::Radio:
                state.checkable = true;
                state.checked = part.checked;
                break;
            case PartRole::ListItem:
                state.selectable = true;
                state.selected = part.selected;
                break;
            case PartRole::Key: {
                state.selectable = true;
                state.selected = part.selected;
                // The part's index is used as the key index into the session's configuration and
                // macros to describe what that key does.
                accessible.description = KeyDescriptionText(m_session.configuration(), m_session.macros(),
                                                            static_cast<std::size_t>(part.id.index));
                break;
            }
            case PartRole::Button:
                // The save button gets the unsaved-changes tip only while the session has pending
                // changes; otherwise it keeps its value as description.
                if (part.id == PartId{PartKind::Region, mainwindow::region::kSave} && m_session.HasPendingChanges()) {
                    accessible.description = Translated(mainwindow_text::kTextContext, mainwindow_text::kUnsavedChangesTip);
                }
                break;
            default:
                break;
        }
        shown.push_back(std::move(accessible));
    }
    return shown;
}

// The part is looked up again by id when the timer fires, because the model may have changed in
// between. The press is dropped if the part is gone or a job is busy, and it goes through ClickAt
// at the part's middle, the same path as a mouse click.
void CVelmoraDlg::PressPart(int id) {
    // Later, not inside the screen reader's call: the part may open a dialog of its own.
    QTimer::singleShot(0, this, [this, id] {
        const auto part = FindPart(MainWindowParts(m_model, m_model.Sliders()), PartId::Decoded(id));
        if (!part || m_jobs.busy()) {
            return;
        }
        MoveFocus(part->id);
        const Point at = Middle(part->rect);
        ClickAt(at.x, at.y);
    });
}

// The window is activated first so that MoveFocus, which takes keyboard focus only when the window
// lacks it, lands in an active window.
void CVelmoraDlg::FocusPart(int id) {
    activateWindow();
    MoveFocus(PartId::Decoded(id));
}

std::optional<int> CVelmoraDlg::FocusedPart() const {
    if (const auto part = FocusedPartNow(MainWindowParts(m_model, m_model.Sliders()))) {
        return part->id.Encoded();
    }
    return std::nullopt;
}

// The order of choice is: the stored focus if it is still shown and focusable; then the part
// FocusAfterPartLeft picks from it and the remembered key; then the first focusable part in list
// order; else none.
std::optional<MainWindowPart> CVelmoraDlg::FocusedPartNow(const std::vector<MainWindowPart>& parts) const {
    if (auto part = FindPart(parts, m_focus); part && part->focusable) {
        return part;
    }
    if (auto fallback = FindPart(parts, FocusAfterPartLeft(m_focus, m_keyboardStop)); fallback && fallback->focusable) {
        return fallback;
    }
    // An open list keeps the focus among its rows.
    for (const MainWindowPart& part : parts) {
        if (part.focusable) {
            return part;
        }
    }
    return std::nullopt;
}

// A slider widget holding Qt focus wins over the stored focus and is reported as a Slider part
// with its PanelSlider value as index.
std::optional<PartId> CVelmoraDlg::CurrentFocus() const {
    const QWidget* focused = focusWidget();
    const std::pair<const CBitSlider*, PanelSlider> sliders[] = {{m_brightnessSlider, PanelSlider::Brightness},
                                                                 {m_speedSlider, PanelSlider::Speed},
                                                                 {m_reportRateSlider, PanelSlider::ReportRate}};
    for (const auto& [widget, which] : sliders) {
        if (widget != nullptr && focused == widget) {
            return PartId{PartKind::Slider, static_cast<int>(which)};
        }
    }
    if (const auto part = FocusedPartNow(MainWindowParts(m_model, m_model.Sliders()))) {
        return part->id;
    }
    return std::nullopt;
}

// Sliders get real widget focus and leave m_focus as it was; any slider value other than
// brightness or speed means report rate. For other parts the id is stored and, for a key, its
// index is remembered so focus can come back to the last key.
void CVelmoraDlg::MoveFocus(PartId part) {
    if (part.kind == PartKind::Slider) {
        const auto which = static_cast<PanelSlider>(part.index);
        CBitSlider* target = which == PanelSlider::Brightness ? m_brightnessSlider
                             : which == PanelSlider::Speed    ? m_speedSlider
                                                              : m_reportRateSlider;
        if (target != nullptr) {
            target->setFocus(Qt::TabFocusReason);
        }
        return;
    }
    m_focus = part;
    if (part.kind == PartKind::Key) {
        m_keyboardStop = static_cast<std::uint8_t>(part.index);
    }
    if (!hasFocus()) {
        setFocus(Qt::OtherFocusReason);
    }
    update();
    UpdateAccessibleParts(this);
}

// Replaces Qt's tab chain: it always returns true, so Qt never moves focus among child widgets
// itself. While a job is busy, Tab and Backtab do nothing.
bool CVelmoraDlg::focusNextPrevChild(bool next) {
    if (m_jobs.busy()) {
        return true;
    }
    const auto parts = MainWindowParts(m_model, m_model.Sliders());
    if (const auto target = NextFocus(parts, CurrentFocus(), next, m_keyboardStop)) {
        MoveFocus(*target);
    }
    return true;
}

// Because CurrentFocus can return a slider id, the lookup goes through the full part list and not
// the accessible one, which leaves sliders out.
std::optional<Rect> CVelmoraDlg::FocusFrame() const {
    const auto focus = CurrentFocus();
    if (!focus) {
        return std::nullopt;
    }
    const auto parts = MainWindowParts(m_model, m_model.Sliders());
    if (const auto part = FindPart(parts, *focus)) {
        return part->rect;
    }
    return std::nullopt;
}

// Returns true when the key was used and false to let the caller handle it; nothing is used while
// a job is busy. The keypad modifier is masked off so keypad Enter and keypad arrows count as
// unmodified.
bool CVelmoraDlg::HandleNavigationKey(QKeyEvent* event) {
    if (m_jobs.busy()) {
        return false;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::ControlModifier) {
        switch (event->key()) {
            case Qt::Key_S:
                RunAction(MainWindowAction::Save);
                return true;
            case Qt::Key_M:
                RunAction(MainWindowAction::OpenMacroManager);
                return true;
            case Qt::Key_P:
                RunAction(MainWindowAction::OpenProfiles);
                return true;
            default:
                return false;
        }
    }
    // Shift, Alt, or Ctrl with other modifiers are left to the caller.
    if (modifiers != Qt::NoModifier) {
        return false;
    }
    const auto parts = MainWindowParts(m_model, m_model.Sliders());
    const auto focused = FocusedPartNow(parts);
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            // Focus is set again to the found part first, since it may be a fallback and not the
            // stored focus. The key is used even when no part is focused.
            if (focused) {
                MoveFocus(focused->id);
                const Point at = Middle(focused->rect);
                ClickAt(at.x, at.y);
            }
            return true;
        case Qt::Key_Escape: {
            const PanelFlags& flags = m_model.flags();
            // Escape is used only when a list or the help panel is open, otherwise it passes on.
            if (flags.effectListOpen || flags.responseListOpen || flags.helpPanelOpen) {
                // A click on nothing closes what is open and chooses nothing.
                ClickAt(-1, -1);
                return true;
            }
            return false;
        }
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down: {
            if (!focused) {
                return false;
            }
            const int key = event->key();
            // On the keyboard picture the arrows move by key position through KeyInDirection, not
            // by list order.
            if (focused->id.kind == PartKind::Key) {
                const ArrowKey arrow = key == Qt::Key_Left    ? ArrowKey::Left
                                       : key == Qt::Key_Right ? ArrowKey::Right
                                       : key == Qt::Key_Up    ? ArrowKey::Up
                                                              : ArrowKey::Down;
                MoveFocus({PartKind::Key, KeyInDirection(static_cast<std::uint8_t>(focused->id.index), arrow)});
                return true;
            }
            // Elsewhere the arrows walk the parts that take the focus, as a list's rows are walked.
            const bool forward = key == Qt::Key_Right || key == Qt::Key_Down;
            if (const auto target = NextFocus(parts, focused->id, forward, m_keyboardStop)) {
                MoveFocus(*target);
            }
            return true;
        }
        default:
            return false;
    }
}

bool CVelmoraDlg::ShowShortcutTip(const QPoint& at, const QPoint& globalAt) {
    for (const MainWindowPart& part : MainWindowParts(m_model, m_model.Sliders())) {
        // The first part in list order that has a shortcut and contains the point gives the tip.
        // Its shortcut text is parsed as a key sequence and shown in the platform's native form.
        if (!part.shortcut.empty() && part.rect.Contains(at.x(), at.y())) {
            const QString shortcut =
                QKeySequence(QString::fromUtf8(part.shortcut.data(), static_cast<qsizetype>(part.shortcut.size())))
                    .toString(QKeySequence::NativeText);
            QToolTip::showText(globalAt, Translated(kPartTextContext, kShortcutTip).arg(Say(part.name), shortcut), this);
            return true;
        }
    }
    // No part matched, so the caller is free to show its own tooltip or none.
    return false;
}

void CVelmoraDlg::AnnounceSave(const Status& status) {
    // Status converts to true on success, which picks the saved text over the not-saved one.
    AnnounceToScreenReaders(this, Translated(kPartTextContext, status ? kSaved : kNotSaved));
}

}  // namespace solvane
