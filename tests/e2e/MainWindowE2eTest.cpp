#include <gtest/gtest.h>

#include "E2eSupport.h"
#include "sim/KeyboardFlash.h"
#include "support/DesktopSession.h"
#include "support/TempFolder.h"

namespace solvane {
namespace {

using MainWindowE2eTest = testing::E2eTest;

TEST_F(MainWindowE2eTest, HoverSectionsEffectSaveDragAndClose) {
    // Hovering Esc outlines it at its rectangle, unlit as it is unchanged; F1 stays plain.
    desktop->MoveTo(window + QPoint(302 + 12, 212 + 12));
    QImage shot;
    EXPECT_TRUE(testing::DesktopSession::WaitFor(
        [&] {
            shot = desktop->Screenshot(folder / "hover.png");
            return !shot.isNull() && testing::IsOutlined(shot.pixelColor(window + QPoint(302 + 1, 212 + 12)));
        },
        10000));
    EXPECT_FALSE(testing::IsHighlighted(shot.pixelColor(window + QPoint(302 + 5, 212 + 5))));
    EXPECT_FALSE(testing::IsOutlined(shot.pixelColor(window + QPoint(364 + 1, 212 + 12))));

    // Open the lighting section, choose the fifth effect (code 0x05) and close the section again.
    desktop->Click(window + QPoint(100, 118));
    desktop->Click(window + QPoint(60, 162));
    desktop->Click(window + QPoint(60, 173 + 20 * 4 + 10));
    desktop->Click(window + QPoint(100, 118));
    // Save sends it to the keyboard; the window takes input again once the save has ended and
    // recorded what the keyboard now holds.
    const auto recordedBefore = testing::ChangedAt(testing::KeyboardRecord(folder.path()));
    desktop->Click(window + QPoint(950, 620));
    ASSERT_TRUE(testing::DesktopSession::WaitFor(
        [&] {
            const auto flash = LoadFlashFile(state);
            return flash && flash->ledEffect == 0x05;
        },
        15000));
    ASSERT_TRUE(testing::DesktopSession::WaitFor(
        [&] { return testing::ChangedAt(testing::KeyboardRecord(folder.path())) != recordedBefore; }, 30000));

    // Dragging the empty background moves the window.
    desktop->Drag(window + QPoint(640, 40), window + QPoint(700, 90));
    const QPoint moved = window + QPoint(60, 50);
    ASSERT_TRUE(desktop->WaitForWindowAt(moved)) << desktop->Describe();

    // The close button ends the program.
    desktop->Click(moved + QPoint(985, 12));
    EXPECT_TRUE(desktop->program().waitForFinished(10000));
}

}  // namespace
}  // namespace solvane
