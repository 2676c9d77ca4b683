#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/MainWindowParts.h"
#include "keys/KeySlotTable.h"
#include "link/PanelValues.h"

namespace solvane {
namespace {

using namespace mainwindow;

constexpr PartId Region(int code) { return {PartKind::Region, code}; }
constexpr PartId Key(int slot) { return {PartKind::Key, slot}; }

class MainWindowPartsTest : public ::testing::Test {
protected:
    std::vector<MainWindowPart> Parts() const { return MainWindowParts(model, model.Sliders()); }
    void Press(PartId id) {
        const auto part = FindPart(Parts(), id);
        ASSERT_TRUE(part.has_value()) << id.Encoded();
        model.LeftButtonDown();
        static_cast<void>(model.LeftButtonUp((part->rect.left + part->rect.right) / 2,
                                             (part->rect.top + part->rect.bottom) / 2));
    }
    // The Tab stops from `from` on, until the order comes round.
    std::vector<PartId> TabStops(PartId from, bool forward, std::uint8_t keyboardStop) const {
        std::vector<PartId> stops{from};
        for (auto next = NextFocus(Parts(), from, forward, keyboardStop); next && !(*next == from);
             next = NextFocus(Parts(), *next, forward, keyboardStop)) {
            stops.push_back(*next);
            if (stops.size() > 200) {
                break;
            }
        }
        return stops;
    }

    Configuration configuration;
    MainWindowModel model{configuration};
};

TEST_F(MainWindowPartsTest, EveryKeyOfThePictureIsAPartAndTheTwoThatCannotBeChosenAreDisabled) {
    model.CollapseAll();
    const auto parts = Parts();
    const auto keys = std::ranges::count(parts, PartKind::Key, [](const MainWindowPart& p) { return p.id.kind; });
    EXPECT_EQ(keys, 87);
    for (const MainWindowPart& part : parts) {
        if (part.id.kind != PartKind::Key) {
            continue;
        }
        const bool choosable = IsOfferedForAssignment(static_cast<std::size_t>(part.id.index));
        EXPECT_EQ(part.enabled, choosable) << part.name.plain;
        EXPECT_EQ(part.focusable, choosable) << part.name.plain;
        EXPECT_FALSE(part.name.plain.empty());
    }
    EXPECT_EQ(FindPart(parts, Key(0))->name.plain, "Esc");
    EXPECT_EQ(FindPart(parts, Key(95))->name.plain, "LCtrl");
}

TEST_F(MainWindowPartsTest, TabGoesInReadingOrderWithTheKeyboardAsOneStop) {
    model.CollapseAll();
    const std::vector<PartId> expected{
        Region(region::kHelp),           Region(region::kMinimise),       Region(region::kClose),
        Region(region::kLightingHeader), Region(region::kMacroManager),   Region(region::kGameModeHeader),
        Region(region::kResponseHeader), Region(region::kReportRateHeader), Key(42),
        Region(region::kProfiles),       Region(region::kRestore),        Region(region::kCancel),
        Region(region::kSave)};
    EXPECT_EQ(TabStops(Region(region::kHelp), true, 42), expected);
    // Backwards the same stops, in the other order, and the keyboard is left from any key.
    EXPECT_EQ(NextFocus(Parts(), Region(region::kHelp), false, 42), Region(region::kSave));
    EXPECT_EQ(NextFocus(Parts(), Key(63), true, 42), Region(region::kProfiles));
    EXPECT_EQ(NextFocus(Parts(), Key(63), false, 42), Region(region::kReportRateHeader));
    // A stop on a key that cannot be chosen lands on Esc; nothing focused starts at an end.
    EXPECT_EQ(NextFocus(Parts(), Region(region::kReportRateHeader), true, kLeftWindowsSlot), Key(0));
    EXPECT_EQ(NextFocus(Parts(), std::nullopt, true, 0), Region(region::kHelp));
    EXPECT_EQ(NextFocus(Parts(), std::nullopt, false, 0), Region(region::kSave));
}

TEST_F(MainWindowPartsTest, OpeningASectionAddsItsPartsWhereTheyAreRead) {
    model.CollapseAll();
    Press(Region(region::kLightingHeader));
    Press(Region(region::kGameModeHeader));
    const auto parts = Parts();
    EXPECT_TRUE(FindPart(parts, Region(region::kLightingHeader))->expanded);
    const auto bar = FindPart(parts, Region(region::kEffectBar));
    ASSERT_TRUE(bar.has_value());
    EXPECT_EQ(bar->role, PartRole::DropButton);
    const auto stops = TabStops(Region(region::kLightingHeader), true, 0);
    ASSERT_GE(stops.size(), 4u);
    EXPECT_EQ(stops[1], Region(region::kEffectBar));
    EXPECT_EQ(stops[2], (PartId{PartKind::Slider, static_cast<int>(PanelSlider::Brightness)}));
    // The radios say which value is set.
    configuration.image.setGameMode(1);
    EXPECT_TRUE(FindPart(Parts(), Region(region::kGameModeOn))->checked);
    EXPECT_FALSE(FindPart(Parts(), Region(region::kGameModeOff))->checked);
    // The direction arrows are there only for the effect that has a direction.
    LightingValues lighting = configuration.image.lighting();
    lighting.effect = kEffectSolid;
    configuration.image.setLighting(lighting);
    EXPECT_FALSE(FindPart(Parts(), Region(region::kDirectionTop)).has_value());
    lighting.effect = kEffectWave;
    lighting.direction = kDirectionLeft;
    configuration.image.setLighting(lighting);
    EXPECT_TRUE(FindPart(Parts(), Region(region::kDirectionLeft))->checked);
    EXPECT_FALSE(FindPart(Parts(), Region(region::kDirectionTop))->checked);
}

TEST_F(MainWindowPartsTest, AnOpenListKeepsTheFocusAmongItsRowsAndGivesItBackToItsBar) {
    model.CollapseAll();
    Press(Region(region::kLightingHeader));
    Press(Region(region::kEffectBar));
    const auto parts = Parts();
    const auto focusable = std::ranges::count_if(parts, &MainWindowPart::focusable);
    EXPECT_EQ(focusable, static_cast<long>(kLightingEffects.size()));
    EXPECT_EQ(NextFocus(parts, PartId{PartKind::EffectRow, 11}, true, 0), (PartId{PartKind::EffectRow, 0}));
    // Choosing the third row by its part sets the effect and closes the list.
    Press({PartKind::EffectRow, 2});
    EXPECT_EQ(configuration.image.lighting().effect, kLightingEffects[2].code);
    EXPECT_FALSE(FindPart(Parts(), {PartKind::EffectRow, 0}).has_value());
    EXPECT_EQ(FocusAfterPartLeft({PartKind::EffectRow, 2}, 0), Region(region::kEffectBar));
    EXPECT_EQ(FocusAfterPartLeft({PartKind::HelpRow, 1}, 0), Region(region::kHelp));
    EXPECT_EQ(FocusAfterPartLeft(Region(region::kWinLockOn), 42), Key(42));
}

TEST_F(MainWindowPartsTest, TheMainActionsCarryTheirShortcuts) {
    const auto parts = Parts();
    EXPECT_EQ(FindPart(parts, Region(region::kSave))->shortcut, "Ctrl+S");
    EXPECT_EQ(FindPart(parts, Region(region::kMacroManager))->shortcut, "Ctrl+M");
    EXPECT_EQ(FindPart(parts, Region(region::kProfiles))->shortcut, "Ctrl+P");
    EXPECT_TRUE(FindPart(parts, Region(region::kRestore))->shortcut.empty());
}

TEST(KeyInDirectionTest, ArrowsMoveAcrossRowsAndColumnsOfThePicture) {
    struct Case {
        std::uint8_t from;
        ArrowKey arrow;
        std::uint8_t to;
    };
    const Case cases[] = {
        {0, ArrowKey::Right, 1},     // Esc to F1
        {1, ArrowKey::Left, 0},      // and back
        {0, ArrowKey::Left, 0},      // Esc stays at the left edge
        {0, ArrowKey::Up, 0},        // and at the top
        {0, ArrowKey::Down, 20},     // Esc to the backquote
        {1, ArrowKey::Down, 22},     // F1 to 2, the key nearest below it
        {95, ArrowKey::Right, 97},   // left Ctrl to left Alt, past the left Windows key
        {98, ArrowKey::Up, 83},      // Space to B, the key nearest above its middle
        {105, ArrowKey::Up, 90},     // right arrow to up arrow
        {90, ArrowKey::Down, 104},   // up arrow to down arrow
        {104, ArrowKey::Down, 104},  // the bottom row stays
        {101, ArrowKey::Left, 99},   // the application key to the right Alt, past the key between them
        {kLeftWindowsSlot, ArrowKey::Right, kLeftWindowsSlot},  // a key that cannot be chosen goes nowhere
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeyInDirection(c.from, c.arrow), c.to) << int(c.from) << " " << int(c.arrow);
    }
}

TEST(PartIdTest, EncodingIsStableAndRoundTrips) {
    for (const PartId id : {PartId{PartKind::Region, region::kSave}, PartId{PartKind::Key, 107},
                            PartId{PartKind::ResponseRow, 9}, PartId{PartKind::Text, 0}}) {
        EXPECT_EQ(PartId::Decoded(id.Encoded()), id);
    }
    EXPECT_NE((PartId{PartKind::Key, 17}).Encoded(), (PartId{PartKind::Region, 17}).Encoded());
}

}  // namespace
}  // namespace solvane
