#pragma once

#include <gtest/gtest.h>

#include <QColor>
#include <QThread>

#include <filesystem>
#include <memory>
#include <optional>

#include "support/DesktopSession.h"
#include "support/TempFolder.h"

namespace solvane::testing {

// The data folder's record of what the keyboard held when it was last read or written.
inline std::filesystem::path KeyboardRecord(const std::filesystem::path& folder) {
    return folder / "data" / "history" / "keyboard.bin";
}

// When `file` was last replaced; none while it is missing.
inline std::optional<std::filesystem::file_time_type> ChangedAt(const std::filesystem::path& file) {
    std::error_code error;
    const auto time = std::filesystem::last_write_time(file, error);
    return error ? std::nullopt : std::optional(time);
}

// Starts the program on the virtual keyboard with its flash in `folder`/kb.state and its files
// in `folder`/data, and waits until its window is up and the keyboard has been read: the end of
// the read-back records what the keyboard holds, after which the window takes input.
// `window` is the main window's top-left corner.
inline ::testing::AssertionResult StartOnVirtualKeyboard(DesktopSession& desktop,
                                                         const std::filesystem::path& folder, QPoint& window) {
    const auto recordedBefore = ChangedAt(KeyboardRecord(folder));
    desktop.StartProgram(QStringLiteral(SOLVANE_EXECUTABLE),
                         {QStringLiteral("--simulate=") + QString::fromStdString((folder / "kb.state").string()),
                          QStringLiteral("--data-dir"), QString::fromStdString((folder / "data").string())});
    if (!desktop.FindWindow(QStringLiteral("Solvane"), window)) {
        return ::testing::AssertionFailure() << "no window: " << desktop.Describe();
    }
    if (!DesktopSession::WaitFor(
            [&] {
                const auto recorded = ChangedAt(KeyboardRecord(folder));
                return recorded && recorded != recordedBefore;
            },
            30000)) {
        return ::testing::AssertionFailure() << "the keyboard was not read: " << desktop.Describe();
    }
    return ::testing::AssertionSuccess();
}

// A key drawn with the accent colour of a highlighted or changed key, not the grey of a plain one.
inline bool IsHighlighted(const QColor& colour) { return colour.red() > colour.green() + 80; }
// The outline of the key under the pointer: near white, unlike the lit red of a changed key.
inline bool IsOutlined(const QColor& colour) { return colour.red() > 220 && colour.green() > 220 && colour.blue() > 220; }

// A test on the program running on the virtual keyboard on a private display: the program is
// up and the keyboard read when the test body starts; skipped where the display tools are missing.
class E2eTest : public ::testing::Test {
protected:
    void SetUp() override {
        E2eApplication();
        if (!DesktopSession::Available()) {
            GTEST_SKIP() << "Xvfb, xdotool or import is missing";
        }
        desktop = std::make_unique<DesktopSession>();
        ASSERT_TRUE(StartOnVirtualKeyboard(*desktop, folder.path(), window));
    }

    TempFolder folder;
    std::filesystem::path state = folder / "kb.state";  // the virtual keyboard's flash
    std::unique_ptr<DesktopSession> desktop;
    QPoint window;  // the main window's top-left corner
};

}  // namespace solvane::testing
