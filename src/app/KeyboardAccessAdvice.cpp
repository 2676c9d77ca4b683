/*
 * Each message here is returned only on its first turn, tracked by the told flags, and is also
 * written with qWarning. NoKeyboardAccessCommand shares the denied flag with
 * TakeKeyboardDeniedTurn, so either one telling it silences the other.
 */
#include "app/KeyboardAccessAdvice.h"

#include <QDebug>

#include "app/Launcher.h"
#include "app/MainWindowText.h"
#include "platform/KeyMonitor.h"
#include "qt/Translation.h"

namespace solvane {
namespace {

namespace text = mainwindow_text;

QString Tr(std::string_view text) { return Translated(text::kTextContext, text); }

// The commands that install a udev rule and apply it. The rule's path is on a line of its own, so
// a message box never breaks it at a slash; the continued lines still paste into a shell as one
// command.
QString RuleInstallCommand(const std::filesystem::path& rule) {
    // For rule /opt/x/udev/70-solvane.rules this gives four lines. The first three lines end in a
    // backslash, joining them into one install command; the fourth runs the reload and trigger.
    return QStringLiteral("sudo install -m 644 \\\n"
                          "    %1 \\\n"
                          "    /etc/udev/rules.d/\n"
                          "sudo udevadm control --reload && sudo udevadm trigger")
        .arg(QString::fromStdString(rule.string()));
}

}  // namespace

KeyboardAccessAdvice::KeyboardAccessAdvice(const KeyboardConnection& keyboard, const Configuration& configuration,
                                           std::filesystem::path programFolder, KeyMonitor* keyMonitor)
    : m_keyboard(keyboard), m_configuration(configuration), m_programFolder(std::move(programFolder)), m_keyMonitor(keyMonitor) {}

bool KeyboardAccessAdvice::KeyboardDenied() const {
    // PermissionDenied is the result of the last look, so a keyboard that has been opened since
    // then is not reported.
    return m_keyboard.status().code() == ErrorCode::PermissionDenied && !m_keyboard.IsOpen();
}

bool KeyboardAccessAdvice::LaunchKeysUnseen() const {
    // All five must hold. Before KeyMonitorStarted, a monitor that sees no keys proves nothing.
    return m_keyMonitorStarted && m_keyMonitor != nullptr && !m_keyMonitor->SeesKeys() && m_keyboard.IsOpen() &&
           HasLaunchKeys(m_configuration.records);
}

bool KeyboardAccessAdvice::TakeKeyboardDeniedTurn() {
    // After the first true, this stays false even while the keyboard is still denied.
    if (!KeyboardDenied() || m_toldKeyboardDenied) {
        return false;
    }
    m_toldKeyboardDenied = true;
    qWarning().noquote() << Tr(text::kKeyboardDenied);
    return true;
}

std::optional<QString> KeyboardAccessAdvice::TakeLaunchKeysUnseenMessage() {
    // The told flag is checked first, so once the message has been shown the conditions are not
    // looked at again.
    if (m_toldLaunchKeysUnseen || !LaunchKeysUnseen()) {
        return std::nullopt;
    }
    m_toldLaunchKeysUnseen = true;
    // The launch-key rule is 71-solvane-launch-keys.rules; keyboard access uses 70-solvane.rules.
    const QString said = Tr(text::kLaunchKeysUnseen)
                             .arg(RuleInstallCommand(m_programFolder / "udev" / "71-solvane-launch-keys.rules"));
    qWarning().noquote() << said;
    return said;
}

QString KeyboardAccessAdvice::NoKeyboardAccessCommand() {
    // Unlike KeyboardDenied, this looks only at the status and not at IsOpen.
    if (m_keyboard.status().code() != ErrorCode::PermissionDenied) {
        return {};
    }
    qWarning().noquote() << Tr(text::kKeyboardDenied);
    // Marks the denial as told, so TakeKeyboardDeniedTurn returns false from now on.
    m_toldKeyboardDenied = true;
    return RuleInstallCommand(m_programFolder / "udev" / "70-solvane.rules");
}

}  // namespace solvane
