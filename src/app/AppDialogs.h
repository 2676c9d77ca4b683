#pragma once

#include <QPointer>

#include <filesystem>
#include <functional>

#include "app/SecondaryDialogs.h"
#include "platform/KeyHook.h"
#include "profiles/AutoSwitchModel.h"

namespace solvane {

class FolderEdits;
struct AppFolders;
class SkinImageCache;
class UserPrompts;

// The program's own secondary dialogs.
class AppDialogs final : public SecondaryDialogs {
public:
    // The dialogs work on `configuration` and `macros`, and wait for the data folder as `edits` do.
    AppDialogs(const AppFolders& folders, Configuration& configuration, MacroStore& macros, const FolderEdits& edits,
               UserPrompts& prompts, SkinImageCache& images);

    bool RunKeyAssignment(QWidget* parent, AssignmentDraft& draft) override;
    bool RunMacroManager(QWidget* parent, MacroStore& macros) override;
    bool RunProfileManager(QWidget* parent, const QRect& mainWindowRect) override;
    // The dialog of automatic switching, over the top-left corner of `over` (empty: the screen's
    // middle).
    void RunAutoSwitch(QWidget* parent, const QRect& over);
    // What the running window knows of the application in front, asked at every opening.
    void setInFront(std::function<InFrontNow()> inFront) { m_inFront = std::move(inFront); }

private:
    const AppFolders& m_folders;
    Configuration& m_configuration;
    MacroStore& m_macros;
    const FolderEdits& m_edits;
    UserPrompts& m_prompts;
    SkinImageCache& m_images;
    // The program's one key hook, for the dialogs that capture keys.
    KeyHook m_keyHook;
    std::function<InFrontNow()> m_inFront;
    // The dialog of automatic switching while it is open: the tray brings it forward instead
    // of opening a second one over it.
    QPointer<QWidget> m_autoSwitch;
};

}  // namespace solvane
