#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>

#include "E2eSupport.h"
#include "controls/SkinImage.h"
#include "support/DesktopSession.h"
#include "support/TempFolder.h"

namespace solvane {
namespace {

using testing::DesktopSession;

// On a screen twice as dense (QT_SCALE_FACTOR=2) the window takes twice the pixels and shows the
// skin's denser pictures pixel for pixel, not the plain ones enlarged; the pointer still finds
// each key where it shows.
TEST(HiDpiE2eTest, AtTwiceTheDensityTheWindowIsSharpAndItsKeysAreWhereTheyShow) {
    testing::E2eApplication();
    if (!DesktopSession::Available()) {
        GTEST_SKIP() << "Xvfb, xdotool or import is missing";
    }
    testing::TempFolder folder;
    DesktopSession desktop(QSize(2400, 1500));
    desktop.SetEnvironment(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    QPoint window;
    ASSERT_TRUE(testing::StartOnVirtualKeyboard(desktop, folder.path(), window));

    // Hovering Esc, at (302, 212) of the window, outlines it; F1 stays plain.
    desktop.MoveTo(window + QPoint(302 + 12, 212 + 12) * 2);
    QImage shot;
    ASSERT_TRUE(DesktopSession::WaitFor(
        [&] {
            shot = desktop.Screenshot(folder / "hidpi.png");
            return !shot.isNull() && testing::IsOutlined(shot.pixelColor(window + QPoint(302 + 1, 212 + 12) * 2));
        },
        10000))
        << desktop.Describe();
    EXPECT_FALSE(testing::IsOutlined(shot.pixelColor(window + QPoint(364 + 1, 212 + 12) * 2)));

    // The logo at (19, 32) is the denser picture itself.
    const std::filesystem::path program = std::filesystem::path(SOLVANE_EXECUTABLE).parent_path();
    const QImage logo = LoadSkinBitmap(program / "png" / "logo@2x.png");
    ASSERT_FALSE(logo.isNull());
    const QPoint at = window + QPoint(19, 32) * 2;
    int differing = 0;
    for (int y = 0; y < logo.height(); ++y) {
        for (int x = 0; x < logo.width(); ++x) {
            differing += (shot.pixel(at.x() + x, at.y() + y) & 0xFFFFFF) != (logo.pixel(x, y) & 0xFFFFFF);
        }
    }
    EXPECT_EQ(differing, 0) << "of " << logo.width() * logo.height() << " pixels";
}

}  // namespace
}  // namespace solvane
