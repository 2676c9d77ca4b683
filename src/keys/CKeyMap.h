#pragma once

// The key assignment dialog. How the main window opens it for a clicked key slot:
//
//     // `draft` lives as long as the window: the function name, path and macro number the
//     // dialog last handed over are offered again at the next opening.
//     if (Status ready = PrepareAssignment(draft, configuration, slot, keymapPath); !ready) {...}
//     CKeyMap dialog(draft, configuration, macros, keyHook, prompts, skinImages, folders.skin(), this);
//     if (dialog.exec() == QDialog::Accepted) {
//         Status done = CompleteAssignment(draft, configuration, macros, keymapPath);
//         // show done's message if it failed; repaint the keyboard
//     }
//
// The result is the draft itself (also dialog.Result()): kind, CapturedKeys, CapturedCount
// (RESTORE_DEFAULT_COUNT for "初始值"), FunctionName, TargetPath, MacroIndex and KeyEnabled.
// On Cancel the draft holds nothing to apply. The dialog reads the configuration and the macro
// store and changes neither; it holds the key hook while an edit's capture is armed. One CKeyMap
// may also be kept and exec()'d again for every key.

#include <QtCore/QString>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

#include "common/UserPrompts.h"
#include "controls/PaintedFocus.h"
#include "controls/SkinnedAccessible.h"
#include "controls/SkinnedDialog.h"
#include "keys/AssignmentDraft.h"
#include "keys/Configuration.h"
#include "keys/KeyCapture.h"
#include "keys/KeyMapModel.h"
#include "macros/MacroRecord.h"
#include "qt/TranslatedPrompts.h"

class QLineEdit;
class QListWidget;

namespace solvane {

class KeyHook;
class VividTree;

class CKeyMap final : public SkinnedDialog, public AccessibleParts {
    Q_OBJECT

public:
    // The file and folder choosers of the advanced rows and the messages that say why the
    // dialog stays open go through `prompts`.
    CKeyMap(AssignmentDraft& draft, const Configuration& configuration, const MacroStore& macros,
            KeyHook& keyHook, UserPrompts& prompts, SkinImageCache& images, const SkinFolder& skin,
            QWidget* parent = nullptr);
    ~CKeyMap() override;

    // Opens on the draft's CurrentSlot and runs modally.
    int exec() override;
    // The opening alone, for a dialog shown without its own event loop.
    void Open();

    const AssignmentDraft& Result() const { return m_model.Draft(); }
    const KeyMapModel& Model() const { return m_model; }

    VividTree* FunctionTree() const { return m_tree; }
    QLineEdit* SingleKeyEdit() const { return m_singleKeyEdit; }
    QLineEdit* CombinationEdit() const { return m_combinationEdit; }
    QListWidget* MacroList() const { return m_macroList; }

    // The painted buttons, tabs and rows for screen readers (CKeyMapAccessible.cpp).
    std::vector<AccessiblePart> Parts() const override;
    void PressPart(int id) override;
    void FocusPart(int id) override;
    std::optional<int> FocusedPart() const override { return m_focus.Part(*this); }
    // Whether an edit's capture is armed: the next keystroke or combination is taken.
    bool CaptureArmed() const { return m_capture.armed(); }

protected:
    void PaintSkin(Canvas& canvas) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void done(int result) override;

private:
    void BuildFunctionTree();
    void FillMacroList();
    void SyncControls();
    void SyncEdits();
    void Carry(KeyMapAction action);
    void PaintCategoryArea(Canvas& canvas);
    void ReleaseHook();
    QString TitleText() const;
    // Names the controls for screen readers; says a captured key.
    void NameControls();
    void TellCapture();
    // The keyboard alone: Escape cancels, Enter and Space press the focused painted part, and an
    // edit's capture is armed by a click or by Enter or Space and disarms after one keystroke.
    bool PressFocusedPart(const QKeyEvent& event);
    void ClickPart(int id);
    void Arm(QLineEdit* edit, std::optional<std::uint8_t> armingKey);
    void Disarm();
    void HookKey(std::uint8_t virtualKey, bool release);
    // Where the focus is drawn: around the focused painted part or control.
    std::optional<Rect> FocusRect() const;

    KeyMapModel m_model;
    const Configuration& m_configuration;
    const MacroStore& m_macros;
    KeyHook& m_keyHook;
    // The prompts the dialog was given, in the interface's language.
    TranslatedPrompts m_prompts;
    VividTree* m_tree = nullptr;
    QLineEdit* m_singleKeyEdit = nullptr;
    QLineEdit* m_combinationEdit = nullptr;
    QListWidget* m_macroList = nullptr;
    bool m_pressedOnBackground = false;
    KeyCapture m_capture;
    QLineEdit* m_armedEdit = nullptr;
    PaintedFocus m_focus;
};

}  // namespace solvane
