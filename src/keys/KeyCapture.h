#pragma once

#include <bitset>
#include <cstdint>
#include <optional>

namespace solvane {

// The capture of the key dialog's edits. The user arms it; then it takes exactly one keystroke
// or combination, every key pressed until all of them are up again, Tab, Enter and Escape
// included, and disarms, so that those keys drive the dialog again.
class KeyCapture {
public:
    // What one key message means for the capture.
    struct Step {
        bool capture = false;   // hand the key to the dialog's capture rules
        bool finished = false;  // the last key is up: the capture is over
    };

    // `oneKey`: only the first key counts (the single-key edit); otherwise every key pressed
    // until all are up. `armingKey`: the key whose press armed it, whose repeats and release
    // are no part of the capture.
    void Arm(bool oneKey, std::optional<std::uint8_t> armingKey);
    void Disarm();
    bool armed() const { return m_armed; }

    // A press or release the hook reported while armed (repeats come as presses).
    Step Key(std::uint8_t virtualKey, bool release);

private:
    std::bitset<256> m_held;
    std::optional<std::uint8_t> m_armingKey;
    bool m_armed = false;
    bool m_oneKey = true;
    bool m_took = false;
};

}  // namespace solvane
