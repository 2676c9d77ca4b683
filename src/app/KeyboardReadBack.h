#pragma once

#include "app/AppData.h"
#include "common/Result.h"
#include "link/DeviceImage.h"
#include "link/Verification.h"

namespace solvane {

class KeyboardConnection;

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

// The keyboard's one read-back after start-up and what it yields: the keyboard's values in the
// configuration, what counts as confirmed, keymap.bin brought up to date, and whether the
// firmware is older than this program expects.
class KeyboardReadBack {
public:
    KeyboardReadBack(KeyboardConnection& connection, AppData data);

    // The firmware version this program expects (VER.bin), read at start-up.
    void setDriverVersion(FirmwareVersion version) { m_driverVersion = version; }

    // Whether the one read-back worker should start now (a keyboard is open and none ran yet).
    bool TakeTurn();
    // The worker's body, on its own thread: reads into `job` only, the lighting twice (the
    // second time after the read-back has settled it).
    void Run(ReadBackJob& job);
    // On the window thread: takes the job's fields over.
    void TakeOver(const ReadBackJob& job);
    // WM_READBACK_DONE: after the keyboard's read-back (fromKeyboard) or a profile load. Holds the
    // data folder's lock and first takes over what another program changed there. Sends nothing
    // to the keyboard.
    ReadBackOutcome Done(bool fromKeyboard);

    bool FirmwareUpdateOffered() const;

private:
    KeyboardConnection& m_connection;
    AppData m_data;
    FirmwareVersion m_driverVersion;
    bool m_started = false;
    bool m_read = false;  // the last read-back taken over was read whole
};

}  // namespace solvane
