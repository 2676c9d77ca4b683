#pragma once

// The macro manager dialog. How the main window opens it:
//
//     CMacroRecordDlg dialog(macros, keyHook, prompts, skinImages, folders.skin(), this);
//     if (dialog.exec() == QDialog::Accepted) {
//         // `macros` holds the edited macros: encode the blocks, save keymap.bin and
//         // MacroDefine.bin (CompleteMacroEditing)
//     }
//
// The dialog edits a working copy of the store and copies it back only on "确定". It holds the
// key hook while it records or waits for a key to insert, and gives it back when it ends.

#include <QtCore/QTimer>

#include <filesystem>
#include <functional>

#include "controls/PaintedFocus.h"
#include "controls/SkinnedAccessible.h"
#include "controls/SkinnedDialog.h"
#include "macros/MacroKeyHook.h"
#include "macros/MacroRecord.h"
#include "macros/MacroRecordLayout.h"
#include "macros/MacroRecordModel.h"
#include "qt/TranslatedPrompts.h"

class QAction;
class QLineEdit;
class QMenu;

namespace solvane {

class CTransparentListBox;
class KeyHook;

class CMacroRecordDlg final : public SkinnedDialog, public AccessibleParts, private MacroKeyHook {
    Q_OBJECT

public:
    // Runs the event list's context menu at a screen point; the chosen action, or null.
    using MenuRunner = std::function<QAction*(QMenu& menu, const QPoint& globalPos)>;

    CMacroRecordDlg(MacroStore& store, KeyHook& keyHook, UserPrompts& prompts, SkinImageCache& images,
                    const SkinFolder& skin, QWidget* parent = nullptr,
                    MacroClock clock = {});
    ~CMacroRecordDlg() override;

    // Opens on the store and runs modally.
    int exec() override;
    // The opening alone, for a dialog shown without its own event loop.
    void Open();

    const MacroRecordModel& Model() const { return m_model; }
    CTransparentListBox* MacroList() const { return m_macroList; }
    CTransparentListBox* EventList() const { return m_eventList; }
    QLineEdit* LoopEdit() const { return m_loopEdit; }

    void SetMenuRunner(MenuRunner runner) { m_menuRunner = std::move(runner); }

    // The painted buttons and boxes for screen readers (CMacroRecordAccessible.cpp).
    std::vector<AccessiblePart> Parts() const override;
    void PressPart(int id) override;
    void FocusPart(int id) override;
    std::optional<int> FocusedPart() const override { return m_focus.Part(*this); }

protected:
    void PaintSkin(Canvas& canvas) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;
    bool focusNextPrevChild(bool next) override;

private:
    // MacroKeyHook
    bool InstallKeyHook() override;
    void RemoveKeyHook() override;

    void ClickArea(std::size_t area);
    void OpenContextMenu(const QPoint& globalPos);
    void BuildContextMenu(QMenu& menu);
    // The widgets shown again from the macro manager.
    void SyncAll();
    void SyncMacroList();
    void SyncEventList();
    void SyncLoopEdit();
    void ReleaseHook();
    // Names the lists and the edit for screen readers; says what a hooked key recorded.
    void NameControls();
    void TellRecorded(HookKeyOutcome outcome);
    // The keyboard alone: Enter or Space presses the focused part, Escape cancels. True when the
    // key was one of them.
    bool PressFocusedPart(QKeyEvent* event);
    // A hooked key that drives recording rather than being recorded: the release of the key
    // that started it, and Escape, which stops what the keyboard started.
    bool DrivesRecording(std::uint8_t key, bool release);

    MacroStore& m_store;
    KeyHook& m_keyHook;
    // The prompts the dialog was given, in the interface's language.
    TranslatedPrompts m_prompts;
    MacroRecordModel m_model;
    MacroRecordHotAreas m_areas;
    CTransparentListBox* m_macroList = nullptr;
    CTransparentListBox* m_eventList = nullptr;
    QLineEdit* m_loopEdit = nullptr;
    QTimer m_nameTimer;
    MenuRunner m_menuRunner;
    // Set while the widgets are filled from the model, so their signals are not taken as the
    // user's.
    bool m_syncing = false;
    bool m_pressedOnBackground = false;
    PaintedFocus m_focus;
    bool m_recordingFromKeyboard = false;
    std::optional<std::uint8_t> m_unrecordedRelease;
};

}  // namespace solvane
