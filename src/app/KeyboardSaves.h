#pragma once

#include <functional>

#include "app/AppData.h"
#include "common/Result.h"
#include "keys/SendableImage.h"
#include "link/DeviceImage.h"
#include "link/KeyboardLink.h"
#include "profiles/KeyboardHistory.h"
#include "profiles/KeyboardSave.h"

namespace solvane {

// What "保存" is to send, or why nothing is sent.
struct SavePlan {
    DeviceImage image;                          // with the Windows-key lock applied
    Status folder;                              // the data folder could not be read (locked, unreadable) or
                                                // its history/ could not record the save
    ImageProblem problem = ImageProblem::None;  // the image would leave the keyboard unusable
    bool ready() const { return folder.ok() && problem == ImageProblem::None; }
};

// The writes to the keyboard: save, factory reset and restore, each a keyboard side that runs off
// the window thread and a finish on the window thread that records what the keyboard then holds.
// Every step that reads or writes keymap.bin or MacroDefine.bin holds the data folder's lock and
// first takes over what another program changed there since this one last read or saved the
// files, so neither undoes the other.
class KeyboardSaves {
public:
    KeyboardSaves(KeyboardLink& link, AppData data);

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

private:
    // The save's outcome, with why the keyboard could not keep what it took (setKeyboardStateCheck).
    SaveOutcome CheckKept(SaveOutcome outcome) const;
    // The keyboard holds `image`, which the configuration's records go with: nothing is pending
    // (the history already remembers it).
    void ConfirmInMemory(const DeviceImage& image);

    KeyboardLink& m_link;
    AppData m_data;
    std::function<Status()> m_keyboardStateCheck;
};

}  // namespace solvane
