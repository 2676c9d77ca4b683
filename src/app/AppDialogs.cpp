/*
 * Opens the program's modal secondary dialogs over the shared configuration, macros, skin images
 * and prompts. Each Run method builds its dialog on the stack, passes it the one key hook or the
 * data folder's lock wait taken from the edits, and blocks in exec(). The profile manager reports
 * a load through an after-load callback and can open the automatic-switching dialog over itself.
 * While that dialog is open, m_autoSwitch points at it so that a second request raises it instead
 * of opening another.
 */
#include "app/AppDialogs.h"

#include "app/AppFolders.h"
#include "app/FolderEdits.h"
#include "keys/CKeyMap.h"
#include "macros/CMacroRecordDlg.h"
#include "profiles/CAutoSwitchDlg.h"
#include "profiles/CConfigureDlg.h"

#include <chrono>
#include <cstdlib>

namespace solvane {
namespace {

// Only used when the edits give no patience of their own.
constexpr std::chrono::milliseconds kAutoSwitchLockPatience{2000};

}  // namespace

AppDialogs::AppDialogs(const AppFolders& folders, Configuration& configuration, MacroStore& macros,
                       const FolderEdits& edits, UserPrompts& prompts, SkinImageCache& images)
    : m_folders(folders), m_configuration(configuration), m_macros(macros), m_edits(edits), m_prompts(prompts), m_images(images) {}

bool AppDialogs::RunKeyAssignment(QWidget* parent, AssignmentDraft& draft) {
    CKeyMap dialog(draft, m_configuration, m_macros, m_keyHook, m_prompts, m_images,
                   m_folders.skin(), parent);
    // True only when the user accepted the dialog.
    return dialog.exec() == QDialog::Accepted;
}

bool AppDialogs::RunMacroManager(QWidget* parent, MacroStore& macros) {
    CMacroRecordDlg dialog(macros, m_keyHook, m_prompts, m_images, m_folders.skin(), parent);
    return dialog.exec() == QDialog::Accepted;
}

bool AppDialogs::RunProfileManager(QWidget* parent, const QRect& mainWindowRect) {
    Configuration& configuration = m_configuration;
    CConfigureDlg dialog(m_folders.data, configuration.image, configuration.records, m_prompts, m_images,
                         m_folders.skin(), mainWindowRect, parent);
    // The profile dialog waits for another program's change of the folder exactly as the edits do.
    dialog.Profiles().setFolderLock(m_edits.waiting());
    bool loaded = false;
    // The flag is captured by reference, which holds because the dialog ends before this method
    // returns.
    dialog.Profiles().setAfterLoad([&loaded] { loaded = true; });
    // The automatic-switching dialog opens over the profile dialog's own frame.
    dialog.setOpenAutoSwitch([this, &dialog] { RunAutoSwitch(&dialog, dialog.frameGeometry()); });
    dialog.exec();
    // Any load counts, whichever way the dialog was closed.
    return loaded;
}

void AppDialogs::RunAutoSwitch(QWidget* parent, const QRect& over) {
    // QPointer turns null when the dialog is destroyed, so once the stack dialog below has ended,
    // the next call opens a new one.
    if (m_autoSwitch) {
        m_autoSwitch->raise();
        m_autoSwitch->activateWindow();
        return;
    }
    CAutoSwitchDlg dialog(m_folders.data, m_prompts, m_images, m_folders.skin(), over, parent);
    // Points at a stack object, and QPointer clears it when this method leaves.
    m_autoSwitch = &dialog;
    // The window thread waits briefly for another program's change of the folder, then says the
    // folder is busy rather than freezing.
    LockWaiting waiting = m_edits.waiting();
    if (!waiting.patience) {
        waiting.patience = kAutoSwitchLockPatience;
    }
    dialog.Model().setFolderLock(std::move(waiting));
    // An unset variable reads as an empty string.
    const auto variable = [](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value != nullptr ? value : "");
    };
    // Without an in-front source the dialog gets a fixed placeholder with empty name lists and
    // false for its last field.
    dialog.Show(m_inFront ? m_inFront() : InFrontNow{"bus", {}, {}, {}, false}, RunningApplications(),
                variable("XDG_CURRENT_DESKTOP"), variable("XDG_SESSION_TYPE"));
    dialog.exec();
}

}  // namespace solvane
