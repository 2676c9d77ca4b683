// The macro manager for screen readers: its painted buttons and boxes as accessible objects that
// a screen reader can press, its lists and edit named, and each recorded key said.

#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include "controls/CTransparentListBox.h"
#include "macros/CMacroRecordDlg.h"
#include "macros/MacroRecordLayout.h"
#include "macros/MacroRecordText.h"
#include "platform/QtKeyCodes.h"
#include "qt/Translation.h"

namespace solvane {
namespace {

using namespace macro_layout;

// Both overloads translate in the macro dialog's text context: one takes UTF-16 text, the other
// narrow text.
QString Tr(std::u16string_view text) { return Translated(macro_text::kTextContext, text); }
QString Tr(std::string_view text) { return Translated(macro_text::kTextContext, text); }

// Stops what the keyboard started recording; the virtual-key code of Escape.
constexpr std::uint8_t kEscapeKey = 0x1B;

// Qt's two-corner QRect counts the right and bottom edges as inside. For example, left 10 and
// right 19 give a width of 10.
QRect ToQRect(const Rect& rect) { return QRect(QPoint(rect.left, rect.top), QPoint(rect.right, rect.bottom)); }

}  // namespace

// Builds one focusable accessible part per painted area. Each part's id is its hot-area index, and
// PressPart and FocusPart receive that index back. The record button's name and pressed state
// follow the model's recording state.
std::vector<AccessiblePart> CMacroRecordDlg::Parts() const {
    std::vector<AccessiblePart> parts;
    const auto add = [&parts](std::size_t area, QAccessible::Role role, const QString& name) -> AccessiblePart& {
        AccessiblePart& part = parts.emplace_back();
        part.id = static_cast<int>(area);
        part.role = role;
        part.rect = ToQRect(kHotAreas[area].rect);
        part.name = name;
        part.state.focusable = true;
        return part;
    };
    AccessiblePart& record = add(kRecordButton, QAccessible::Button,
                                 Tr(m_model.recording() ? macro_text::kStopRecording : macro_text::kStartRecording));
    record.state.pressed = m_model.recording();
    // The label is written on two lines of the picture.
    const QString delays = (Tr(kDelayLabels[0].text) + QLatin1Char(' ') + Tr(kDelayLabels[1].text)).simplified();
    AccessiblePart& delayBox = add(kDelayBox, QAccessible::CheckBox, delays);
    delayBox.state.checkable = true;
    delayBox.state.checked = m_model.delayBoxTicked();
    AccessiblePart& loopBox = add(kLoopBox, QAccessible::CheckBox, Tr(kLoopLabel.text));
    loopBox.state.checkable = true;
    loopBox.state.checked = m_model.loopBoxTicked();
    // The caption buttons take consecutive hot-area indexes starting at kNewButton, in caption
    // order.
    for (std::size_t button = 0; button < kButtonCaptions.size(); ++button) {
        add(kNewButton + button, QAccessible::Button, Tr(kButtonCaptions[button].text));
    }
    return parts;
}

void CMacroRecordDlg::PressPart(int id) {
    // Later, not inside the screen reader's call: the part may end the dialog.
    QTimer::singleShot(0, this, [this, id] {
        // Checked again when the timer fires, because the dialog may have been hidden by then.
        if (id >= 0 && static_cast<std::size_t>(id) < kHotAreaCount && isVisible()) {
            ClickArea(static_cast<std::size_t>(id));
            UpdateAccessibleParts(this);
        }
    });
}

void CMacroRecordDlg::FocusPart(int id) {
    if (id >= 0 && static_cast<std::size_t>(id) < kHotAreaCount) {
        m_focus.FocusPart(*this, id);
    }
}

bool CMacroRecordDlg::focusNextPrevChild(bool next) {
    // The lists and the edit between the painted parts, as they are read.
    const auto part = [](std::size_t area) { return FocusStop{nullptr, static_cast<int>(area)}; };
    const std::vector<FocusStop> stops{
        {m_macroList},     part(kNewButton), part(kDeleteButton), {m_eventList}, part(kRecordButton),
        part(kDelayBox),   part(kLoopBox),   {m_loopEdit},        part(kOkButton), part(kCancelButton)};
    m_focus.Move(*this, stops, next);
    // Always handled here, so Qt's own tab chain never moves the focus.
    return true;
}

bool CMacroRecordDlg::PressFocusedPart(QKeyEvent* event) {
    // Only plain or keypad keys press parts; for example, Ctrl+Space is left to the default
    // handling.
    if (event->modifiers() != Qt::NoModifier && event->modifiers() != Qt::KeypadModifier) {
        return false;
    }
    if (event->key() == Qt::Key_Escape) {
        // Escape cancels whichever part has the focus, or when none has it.
        ClickArea(kCancelButton);
        return true;
    }
    const auto focused = FocusedPart();
    const bool press = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
    if (!press || !focused) {
        return false;
    }
    if (*focused == static_cast<int>(kRecordButton) && !m_model.recording()) {
        // The key's release comes through the hook once recording has begun: it is not recorded.
        m_recordingFromKeyboard = true;
        m_unrecordedRelease = VirtualKeyOf(*event);
    }
    ClickArea(static_cast<std::size_t>(*focused));
    // The click did not leave recording running, for example another part was pressed or recording
    // stopped. The keyboard-start state is then cleared.
    if (!m_model.recording()) {
        m_recordingFromKeyboard = false;
        m_unrecordedRelease.reset();
    }
    return true;
}

// Returns true for a hook key that drives the dialog and must not be recorded. The release of the
// key that started recording is swallowed once. An Escape press then stops recording, but only
// when recording was started from the keyboard; recording started by mouse records Escape like any
// other key.
bool CMacroRecordDlg::DrivesRecording(std::uint8_t key, bool release) {
    if (release && m_unrecordedRelease == key) {
        m_unrecordedRelease.reset();
        return true;
    }
    if (!m_model.recording()) {
        m_recordingFromKeyboard = false;
        return false;
    }
    if (m_recordingFromKeyboard && !release && key == kEscapeKey) {
        m_recordingFromKeyboard = false;
        ClickArea(kRecordButton);
        return true;
    }
    return false;
}

void CMacroRecordDlg::NameControls() {
    m_macroList->setAccessibleName(Tr(kHeadings[0].text));
    m_eventList->setAccessibleName(Tr(kHeadings[1].text));
    m_loopEdit->setAccessibleName(Tr(kLoopLabel.text));
}

void CMacroRecordDlg::TellRecorded(HookKeyOutcome outcome) {
    // Only an added item is announced. Appended items are the last row; inserted items are the
    // current row.
    if (outcome != HookKeyOutcome::Appended && outcome != HookKeyOutcome::Inserted) {
        return;
    }
    const QListWidgetItem* item = outcome == HookKeyOutcome::Appended
                                      ? m_eventList->item(m_eventList->count() - 1)
                                      : m_eventList->currentItem();
    if (item != nullptr) {
        AnnounceToScreenReaders(this, item->text().trimmed());
    }
}

}  // namespace solvane
