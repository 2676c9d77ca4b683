#include <gtest/gtest.h>

#include <QtGui/QPainter>

#include <cstdlib>

#include "E2eSupport.h"
#include "controls/LabelStyle.h"
#include "support/DesktopSession.h"
#include "support/TempFolder.h"

namespace solvane {
namespace {

// Whether the screenshot shows `text` written in `style` with its top-left corner at `at`: the
// text is drawn off-screen in the same font, and nearly every pixel of its glyphs' cores must
// have the label's colour there. The program's own text at that place does not pass.
bool ShowsText(const QImage& shot, QPoint at, const QString& text, const LabelStyle& style) {
    constexpr int kMargin = 2;  // the test's rendering and the program's may differ by a pixel
    const QFontMetrics metrics(style.Font());
    QImage glyphs(metrics.horizontalAdvance(text), metrics.height(), QImage::Format_ARGB32);
    glyphs.fill(Qt::transparent);
    {
        QPainter painter(&glyphs);
        DrawLabel(painter, text, 0, 0, style);
    }
    const QColor ink = ToQColor(style.color);
    double best = 0;
    for (int dy = -kMargin; dy <= kMargin; ++dy) {
        for (int dx = -kMargin; dx <= kMargin; ++dx) {
            int cores = 0;
            int matching = 0;
            for (int y = 0; y < glyphs.height(); ++y) {
                for (int x = 0; x < glyphs.width(); ++x) {
                    if (qAlpha(glyphs.pixel(x, y)) < 220) {
                        continue;
                    }
                    ++cores;
                    const QColor seen = shot.pixelColor(at + QPoint(x + dx, y + dy));
                    matching += std::abs(seen.red() - ink.red()) + std::abs(seen.green() - ink.green()) +
                                    std::abs(seen.blue() - ink.blue()) < 120;
                }
            }
            if (cores > 0) {
                best = std::max(best, static_cast<double>(matching) / cores);
            }
        }
    }
    return best > 0.9;
}

// The program started on an English desktop: each window, shown as a user opens it, is
// photographed and shows one of its English texts where its picture puts it; the desktop's own
// boxes (About, the question on the way out) are found by their English titles.
TEST(EnglishE2eTest, EveryWindowShowsItsEnglishTexts) {
    testing::E2eApplication();
    if (!testing::DesktopSession::Available()) {
        GTEST_SKIP() << "Xvfb, xdotool or import is missing";
    }
    testing::TempFolder folder;
    testing::DesktopSession desktop;
    desktop.SetLanguage({{QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8")}, {QStringLiteral("LANGUAGE"), QStringLiteral("en")}});
    QPoint window;
    ASSERT_TRUE(testing::StartOnVirtualKeyboard(desktop, folder.path(), window));
    const auto shot = [&](const char* name) {
        if (const QByteArray keep = qgetenv("SOLVANE_SNAPSHOT_DIR"); !keep.isEmpty()) {
            return desktop.Screenshot(std::filesystem::path(keep.toStdString()) / (std::string("english-") + name + ".png"));
        }
        return desktop.Screenshot(folder / (std::string(name) + ".png"));
    };

    // The main window: "Save" on its button, centred where "保存" stands.
    const LabelStyle button = LabelStyle::MainWindow(15);
    const int saveAt = AnchoredLeft(934, TextAnchor::Centre, QStringLiteral(u"保存"), QStringLiteral("Save"), button);
    EXPECT_TRUE(testing::DesktopSession::WaitFor(
        [&] { return ShowsText(shot("main"), window + QPoint(saveAt, 612), QStringLiteral("Save"), button); }, 10000));
    EXPECT_FALSE(ShowsText(shot("main"), window + QPoint(934, 612), QStringLiteral(u"保存"), button));

    // The About box, from the context menu of the window's empty part below the keyboard.
    const QImage beforeMenu = shot("before-menu");
    desktop.Click(window + QPoint(570, 540), 3);
    ASSERT_TRUE(desktop.WaitForChange(beforeMenu, window + QPoint(570 + 70, 540 + 56), folder / "menu.png"));
    desktop.Click(window + QPoint(570 + 70, 540 + 56));  // "About Velmora...", after undo and the full write
    QPoint box;
    ASSERT_TRUE(desktop.FindWindow(QStringLiteral("About Velmora"), box)) << desktop.Describe();
    shot("about");
    desktop.MoveTo(box + QPoint(20, 20));
    desktop.Type(QStringLiteral("Escape"));
    ASSERT_TRUE(desktop.WaitForWindowGone(QStringLiteral("About Velmora")));

    // A change the keyboard does not have yet (the lighting's speed), then the close button: the
    // question on the way out, which Escape leaves for the window again.
    desktop.Click(window + QPoint(120, 119));  // the lighting section opens
    desktop.Click(window + QPoint(70, 286));   // its speed slider
    desktop.Click(window + QPoint(986, 12));
    ASSERT_TRUE(desktop.FindWindow(QStringLiteral("Quit"), box)) << desktop.Describe();
    shot("quit-question");
    desktop.MoveTo(box + QPoint(20, 20));
    desktop.Type(QStringLiteral("Escape"));
    ASSERT_TRUE(desktop.WaitForWindowGone(QStringLiteral("Quit")));
    desktop.Click(window + QPoint(120, 119));  // and closes again
    ASSERT_TRUE(desktop.FindWindow(QStringLiteral("Solvane"), box)) << "the program went on";

    // The key assignment dialog, titled after the key as its keycap labels it.
    desktop.Click(window + QPoint(302 + 12, 212 + 12));
    QPoint dialog;
    ASSERT_TRUE(desktop.FindWindow(QStringLiteral("Current key: Esc "), dialog)) << desktop.Describe();
    // The window is mapped before its first paint: wait for the title to be drawn.
    EXPECT_TRUE(testing::DesktopSession::WaitFor(
        [&] {
            return ShowsText(shot("key-assignment"), dialog + QPoint(2, 2), QStringLiteral("Current key: Esc"),
                             LabelStyle::KeyAssignment());
        },
        10000));
    desktop.Click(dialog + QPoint(230, 257));  // Cancel
    ASSERT_TRUE(desktop.WaitForWindowGone(QStringLiteral("Current key: Esc ")));

    // The macro manager.
    desktop.Click(window + QPoint(100, 158));
    ASSERT_TRUE(desktop.FindWindow(QStringLiteral("Macro Manager"), dialog)) << desktop.Describe();
    EXPECT_TRUE(testing::DesktopSession::WaitFor(
        [&] {
            return ShowsText(shot("macro-manager"), dialog + QPoint(16, 9), QStringLiteral("Macro Manager"),
                             LabelStyle::MacroManager(18));
        },
        10000));
    desktop.Click(dialog + QPoint(370, 410));  // Cancel
    ASSERT_TRUE(desktop.WaitForWindowGone(QStringLiteral("Macro Manager")));

    // The profile manager.
    desktop.Click(window + QPoint(50, 618));
    ASSERT_TRUE(desktop.FindWindow(QStringLiteral("Profile Manager"), dialog)) << desktop.Describe();
    EXPECT_TRUE(testing::DesktopSession::WaitFor(
        [&] {
            return ShowsText(shot("profile-manager"), dialog + QPoint(10, 10), QStringLiteral("Profiles"),
                             LabelStyle::ProfileManager());
        },
        10000));
}

}  // namespace
}  // namespace solvane
