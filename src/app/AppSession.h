#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/DataFolderSync.h"
#include "app/FolderEdits.h"
#include "app/KeyboardRecord.h"
#include "common/DataFolderLock.h"
#include "common/Result.h"
#include "controls/SkinFolder.h"
#include "keys/Configuration.h"
#include "keys/SendableImage.h"
#include "link/HidTransport.h"
#include "link/DeviceChange.h"
#include "link/KeyboardLink.h"
#include "link/Pause.h"
#include "link/Verification.h"
#include "macros/MacroRecord.h"
#include "profiles/KeyboardHistory.h"
#include "profiles/KeyboardSave.h"

namespace solvane {

struct AppFolders {
    std::filesystem::path program;  // read only: VER.bin, the skin, the updater
    std::filesystem::path data;     // written: keymap.bin, MacroDefine.bin, Configure/
    // The interface's translation ("en"), whose own skin images come first; "" for the
    // program's own texts.
    std::string language{};

    // The program's skin (png/) in the interface's language.
    SkinFolder skin() const { return SkinFolder(program, "", language); }
};

// What the read-back worker fills on its own thread; the window takes it over when it is done.
struct ReadBackJob {
    DeviceImage image;
    FirmwareVersion firmware;
    Status status;
};

// What the window must do after a read-back was taken over.
struct ReadBackOutcome {
    Status saved;                     // keymap.bin rewritten, or why not
    bool offerFirmwareUpdate = false;
};

// What "保存" is to send, or why nothing is sent.
struct SavePlan {
    DeviceImage image;                          // with the Windows-key lock applied
    Status folder;                              // the data folder could not be read (locked, unreadable) or
                                                // its history/ could not record the save
    ImageProblem problem = ImageProblem::None;  // the image would leave the keyboard unusable
    bool ready() const { return folder.ok() && problem == ImageProblem::None; }
};

// Everything the application owns and the steps of its life that need no window: start-up,
// the read-back hand-over, device changes, save and factory reset. The window runs these on
// the thread the step belongs to and shows what they return.
class AppSession {
public:
    AppSession(HidTransport& transport, PauseFunction pause, AppFolders folders);
    ~AppSession();

    KeyboardLink& link() { return m_link; }
    Configuration& configuration() { return *m_configuration; }
    MacroStore& macros() { return *m_macros; }
    // The window's changes to the data folder around its dialogs.
    FolderEdits& edits() { return m_edits; }
    // What the keyboard last confirmed, and the snapshots that undo a change (window thread).
    KeyboardRecord& record() { return m_record; }
    const KeyboardRecord& record() const { return m_record; }
    const AppFolders& folders() const { return m_folders; }
    std::filesystem::path keymapPath() const;
    std::filesystem::path macroPath() const;
    std::filesystem::path updaterPath() const;

    // VER.bin, the profile folder, MacroDefine.bin, the keyboard, keymap.bin. Returns the
    // problems worth telling the user (files that exist but could not be read or written).
    std::vector<Status> StartUp();

    // Whether the one read-back worker should start now (a keyboard is open and none ran yet).
    bool TakeReadBackTurn();
    // The worker's body, on its own thread: reads into `job` only, the lighting twice (the
    // second time after the read-back has settled it).
    void RunReadBack(ReadBackJob& job);
    // On the window thread: takes the job's fields over.
    void TakeOverReadBack(const ReadBackJob& job);
    // WM_READBACK_DONE: after the keyboard's read-back (fromKeyboard) or a profile load. Sends
    // nothing to the keyboard.
    ReadBackOutcome ReadBackDone(bool fromKeyboard);

    // After a USB arrival has settled (off the window thread): when no keyboard was open,
    // discovery, open, and everything read into `readInto` (a copy of the image).
    Reconnection ReconnectAfterArrival(DeviceImage& readInto);
    // On the window thread: what the reconnect found, and when it reconnected, the keyboard's
    // values taken over; the window then runs its arrival follow-up (sliders, repaint,
    // firmware check).
    void TakeOverArrival(const Reconnection& reconnection, const DeviceImage& readBack);
    void Removed();
    // What the last look for the keyboard found (at start-up or after an arrival): Ok, or why
    // it is not open (not found, no permission, busy).
    const Status& connection() const { return m_connection; }

    // Every step below that reads or writes keymap.bin or MacroDefine.bin holds the data
    // folder's lock and first takes over what another program changed there since this one last
    // read or saved the files, so neither undoes the other.

    // Why the keyboard could not keep what it was sent, asked after a save (the virtual keyboard's
    // state file); none: a keyboard keeps what it takes.
    void setKeyboardStateCheck(std::function<Status()> check) { m_keyboardStateCheck = std::move(check); }

    // Save: the image as it will be sent (the Windows-key lock applied, other programs' changes
    // taken over), or why it is not sent; the transfer then runs on a copy off the window thread.
    SavePlan PrepareSave();
    // Save, keyboard side (off the window thread): what the keyboard holds is read and kept as a
    // snapshot, only what differs is written (everything for SaveMode::Full) and read back, and
    // what the keyboard then holds is remembered with `records`. ErrorCode::FileError: the keyboard
    // took it but could not keep it (see setKeyboardStateCheck).
    SaveOutcome RunSave(DeviceImage& image, const RecordTable& records, SaveMode mode);
    // After a save (window thread): what the keyboard was read to hold counts as confirmed,
    // whether it was what was sent or not; the configuration stays as it is. A save that went
    // through also goes into keymap.bin, so other programs send what the keyboard now holds.
    Status FinishSave(const SaveOutcome& outcome);
    // Factory reset, keyboard side (off the window thread): a snapshot, then the reset and the
    // read back into `image`, which changes only when the keyboard answered all of it.
    Status RunFactoryReset(DeviceImage& image);
    // After a factory reset that succeeded (window thread): take the keyboard's values over, then
    // the records, marks and bitmap, and keymap.bin.
    Status FinishFactoryReset(const DeviceImage& readBack);

    // Keyboard side (off the window thread): `state` saved as RunSave saves, the snapshot it
    // replaces kept first.
    SaveOutcome RunRestore(KeyboardState& state);
    // After a restore (window thread): when it was verified, `state` becomes the configuration
    // and keymap.bin; either way what the keyboard was read to hold counts as confirmed.
    Status FinishRestore(const KeyboardState& state, const SaveOutcome& outcome);

    // What the configuration holds that the keyboard does not (nothing before the keyboard was
    // read).
    std::vector<ImageDifference> PendingDifferences() const;
    bool HasPendingChanges() const { return !PendingDifferences().empty(); }

    bool FirmwareUpdateOffered() const;

    // Milliseconds the link has paused so far, from any thread: how far a transfer has come.
    long long pausedMs() const { return m_pausedMs->load(); }

private:
    // The keyboard confirmed `image` with the configuration's records: nothing is pending, and
    // a later write knows what it replaces.
    Status Confirm(const DeviceImage& image);
    // The save's outcome, with why the keyboard could not keep what it took (setKeyboardStateCheck).
    SaveOutcome CheckKept(SaveOutcome outcome) const;
    // The keyboard holds `image`, which the configuration's records go with: nothing is pending
    // (the history already remembers it).
    void ConfirmInMemory(const DeviceImage& image);

    AppFolders m_folders;
    std::shared_ptr<std::atomic<long long>> m_pausedMs;
    KeyboardLink m_link;
    std::unique_ptr<Configuration> m_configuration;
    std::unique_ptr<MacroStore> m_macros;
    FirmwareVersion m_driverVersion;
    Status m_connection;
    bool m_readBackStarted = false;
    bool m_readBackRead = false;  // the last read-back taken over was read whole
    DataFolderSync m_sync;
    FolderEdits m_edits;
    std::function<Status()> m_keyboardStateCheck;
    KeyboardRecord m_record;
};

}  // namespace solvane
