#pragma once

#include <QString>

#include <optional>

#include <filesystem>

#include "app/KeyboardConnection.h"
#include "keys/Configuration.h"

namespace solvane {

class KeyMonitor;

// What the window says when the system keeps the keyboard or its launch keys from this user: the
// udev rule that grants access and the commands that install it. Each is told once, and also on
// standard error for a terminal or the session's journal; the window shows what it returns.
class KeyboardAccessAdvice {
public:
    // `keyMonitor` none: launch keys are not watched, so never found unseen.
    // The udev rules are under `programFolder`.
    KeyboardAccessAdvice(const KeyboardConnection& keyboard, const Configuration& configuration,
                         std::filesystem::path programFolder, KeyMonitor* keyMonitor);

    // The key monitor runs: from now on launch keys can be found unseen.
    void KeyMonitorStarted() { m_keyMonitorStarted = true; }

    // The keyboard is there, but this user may not open it.
    bool KeyboardDenied() const;
    // Launch keys are assigned and the keyboard is there, but the key monitor sees no keys.
    bool LaunchKeysUnseen() const;

    // True the first time the keyboard is found denied: the window tells it then.
    bool TakeKeyboardDeniedTurn();
    // The message on launch keys the monitor cannot see, the first time they are unseen.
    std::optional<QString> TakeLaunchKeysUnseenMessage();
    // For the window that says what to check: the commands that grant access to the keyboard, or
    // nothing when access is not what is missing. What it shows counts as told.
    QString NoKeyboardAccessCommand();

private:
    const KeyboardConnection& m_keyboard;
    const Configuration& m_configuration;
    std::filesystem::path m_programFolder;
    KeyMonitor* m_keyMonitor;
    bool m_keyMonitorStarted = false;
    bool m_toldKeyboardDenied = false;
    bool m_toldLaunchKeysUnseen = false;
};

}  // namespace solvane
