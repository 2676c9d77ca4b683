#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <string>
#include <string_view>

#include "app/AppFolders.h"
#include "app/FolderEdits.h"
#include "app/KeyboardConnection.h"
#include "app/KeyboardReadBack.h"
#include "app/KeyboardRecord.h"
#include "app/KeyboardSaves.h"
#include "app/Launcher.h"
#include "app/MainWindowMessages.h"
#include "app/TransferJobs.h"

class QAction;

namespace solvane {

// What the window's transfers work with.
struct TransferParts {
    KeyboardConnection& connection;
    KeyboardReadBack& readBack;
    KeyboardSaves& saves;
    KeyboardRecord& record;
    FolderEdits& edits;
    Configuration& configuration;
    const AppFolders& folders;
};

// The main window's transfers with the keyboard: the start-up read-back, "保存", undo, factory
// reset, a profile's activation and the firmware check, each with what its completion takes over
// and tells. The window forwards its buttons and items here and shows what comes back.
class MainWindowTransfers : public QObject {
    Q_OBJECT

public:
    MainWindowTransfers(TransferParts parts, TransferJobs& jobs, MainWindowMessages& messages, LaunchService& launcher,
                        QObject* parent = nullptr);

    // The keyboard's settings read once a keyboard is there at start-up.
    void StartReadBack();
    // WM_READBACK_DONE: after the keyboard's read-back (fromKeyboard) or a profile load.
    void ReadBackDone(bool fromKeyboard);

    void Save(SaveMode mode = SaveMode::Differences);
    // "保存", then `done` with its outcome.
    void SaveThen(std::function<void(const Status&)> done);
    // "保存" chosen on the way out: the program ends once it succeeded.
    void SaveOnTheWayOut();
    // The profile `name` on the keyboard: loaded as the profile manager's load does, then saved;
    // `done` once the keyboard holds it, or at once with why not. Refused while changes that
    // are not on the keyboard or another transfer would be overwritten.
    void ActivateProfile(const std::string& name, std::function<void(const Status&)> done);

    // Undo: the newest snapshot back to the keyboard, verified, and into keymap.bin.
    void Undo();
    // The undo item as the newest snapshot names it, enabled when it can run now.
    void UpdateUndoAction(QAction& action) const;
    void FactoryReset();

    // Offers the updater when the keyboard's firmware is older.
    void CheckFirmwareVersion();
    // The help panel's firmware row: the updater when the keyboard's firmware is older (or not
    // known), else a word that it is current.
    void CheckFirmwareOnRequest();

signals:
    // The configuration's image changed: the sliders follow it.
    void imageChanged();
    // What the window shows may have changed.
    void refreshNeeded();
    // The line under the keyboard: that a transfer is done, or what failed.
    void noteChanged(const QString& text, bool failed);
    // The start-up read-back was taken over; WM_READBACK_DONE follows.
    void readBackTakenOver();
    // A save ended (for screen readers).
    void saveEnded(solvane::Status status);
    // A save of the user's own changes (not a profile's activation), an undo or a factory reset
    // changed what the keyboard holds, so it holds no profile any more.
    void keyboardChangedByHand();
    // The save chosen on the way out succeeded: the program ends.
    void exitConfirmed();
    // A confirmed factory reset is about to start.
    void factoryResetStarting();

private:
    // `doing` names the transfer on the line under the keyboard while it runs (empty: nothing).
    void Start(std::function<Status()> work, int expectedPauseMs, std::function<void(const Status&)> done,
               std::string_view doing = {});
    void LaunchUpdater();
    bool HasPendingChanges() const { return m_parts.record.HasPendingChanges(m_parts.configuration.image); }
    // The line under the keyboard says what the message box says, so no earlier note outlives it.
    void NoteFailure(std::string_view headline);

    TransferParts m_parts;
    TransferJobs& m_jobs;
    MainWindowMessages& m_messages;
    LaunchService& m_launcher;
    std::function<void(const Status&)> m_afterSave;  // who asked for the running save
    bool m_saveActivates = false;  // the next save puts a profile on the keyboard
    bool m_exitAfterSave = false;  // the save was chosen on the way out
};

}  // namespace solvane
