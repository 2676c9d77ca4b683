#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/KeyRectangles.h"
#include "common/Geometry.h"
#include "common/SourceText.h"
#include "controls/ColorRef.h"
#include "controls/TextAnchor.h"
#include "link/PanelValues.h"

// The main window's picture: where everything lies, which images and texts it shows, and which
// rectangles answer clicks. Client pixels; rectangles include both edges in hit tests. The hit
// tests and the painter both read these tables, so every coordinate is written once.
namespace solvane::mainwindow {

// The background gives the window its size.
inline constexpr std::string_view kBackground = "main.png";

// The left panel's sections move down as the sections above them open: a position of the panel
// is written as in a window whose sections above it are all of zero height, and shifted down by
// the heights of the sections above it (A: lighting, B: game mode, C: response time).
enum class Shift { None, A, AB, ABC };

struct Spot {
    Shift shift;
    Point at;
};

struct Area {
    Shift shift;
    Rect rect;
};

// The section heights, collapsed and expanded.
inline constexpr int kLightingCollapsed = 30;
inline constexpr int kLightingExpanded = 200;
inline constexpr int kGameModeCollapsed = 48;
inline constexpr int kGameModeExpanded = 80;
inline constexpr int kResponseCollapsed = 40;
inline constexpr int kResponseExpanded = 80;

// A label: its text with its top-left corner at a spot, in a font of this height, and the edge
// a translation keeps there. The texts are shown in the main window's translation context.
struct Label {
    std::u16string_view text;
    Spot at;
    int height;
    TextAnchor anchor = TextAnchor::Left;
};

// An image drawn with its top-left corner at a spot.
struct Image {
    std::string_view name;
    Spot at;
};

// A clickable thing: where it answers clicks, what it shows and where, and its caption (empty
// for none).
struct Button {
    Area area;
    Image image;
    Label caption;
};

inline constexpr ColorRef kWhite = Rgb(255, 255, 255);
inline constexpr ColorRef kBlack = Rgb(0, 0, 0);

// ---- the window's frame ------------------------------------------------------------------

inline constexpr Button kHelpButton{{Shift::None, {936, 5, 952, 20}}, {"button-help-normal.png", {Shift::None, {936, 5}}}, {}};
inline constexpr Button kMinimiseButton{{Shift::None, {957, 5, 973, 20}}, {"button-min-normal.png", {Shift::None, {957, 5}}}, {}};
inline constexpr Button kCloseButton{{Shift::None, {978, 5, 994, 20}}, {"button-close-normal.png", {Shift::None, {978, 5}}}, {}};
inline constexpr Image kLogo{"logo.png", {Shift::None, {19, 32}}};

// The help panel under the help button: its picture, its rows and their texts (in black). The
// first text is the support web page's address, which the program is built with.
inline constexpr Image kHelpPanelImage{"HelpWindow.png", {Shift::None, {830, 22}}};
inline constexpr Area kHelpPanel{Shift::None, {830, 22, 996, 99}};
inline constexpr int kHelpRowHeight = 25;
inline constexpr int kHelpRowWebPage = 0;
inline constexpr int kHelpRowUpdater = 1;
inline constexpr int kHelpTextHeight = 15;
// The panel's texts keep this far from its right edge.
inline constexpr int kHelpTextMargin = 4;
inline constexpr Spot kHelpWebAddressAt{Shift::None, {850, 25}};
inline constexpr Label kHelpUpdater{SOLVANE_TR_NOOP16("solvane::CVelmoraDlg", "Update驱动更新"),
                                    {Shift::None, {850, 50}}, kHelpTextHeight};
inline constexpr Label kHelpVersion{SOLVANE_TR_NOOP16("solvane::CVelmoraDlg", "Ver1.0"),
                                    {Shift::None, {850, 75}}, kHelpTextHeight};

// The keyboard picture, with a second picture of it whose keys are drawn lit: a highlighted key
// is its rectangle (KeyRectangles.h) copied from the lit picture.
inline constexpr Image kKeyboardImage{"kb_BK.png", {Shift::None, kKeyboardPictureOrigin}};
inline constexpr std::string_view kLitKeyboardImage = "kb_hl.png";

// The buttons at the bottom: their pictures first, then the hint, the profile button and the
// captions (in white).
inline constexpr int kButtonTextHeight = 15;
inline constexpr Button kRestoreButton{{Shift::None, {800, 605, 857, 635}},
                                       {"button-cancel-normal.png", {Shift::None, {800, 605}}},
                                       {SOLVANE_TR_NOOP16("solvane::CVelmoraDlg", "恢复"),
                                        {Shift::None, {810, 612}}, kButtonTextHeight, TextAnchor::Centre}};
inline constexpr Button kCancelButton{{Shift::None, {861, 605, 918, 635}},
                                      {"button-cancel-normal.png", {Shift::None, {862, 605}}},
                                      {SOLVANE_TR_NOOP16("solvane::CVelmoraDlg", "取消"),
                                       {Shift::None, {872, 612}}, kButtonTextHeight, TextAnchor::Centre}};
inline constexpr Button kSaveButton{{Shift::None, {923, 605, 980, 635}},
                                    {"button-save-normal.png", {Shift::None, {924, 605}}},
                                    {SOLVANE_TR_NOOP16("solvane::CVelmoraDlg", "保存"),
                                     {Shift::None, {934, 612}}, kButtonTextHeight, TextAnchor::Centre}};
inline constexpr Image kHint{"text.png", {Shift::None, {96, 610}}};
inline constexpr Button kProfilesButton{{Shift::None, {19, 605, 89, 633}}, {"Config.png", {Shift::None, {17, 603}}}, {}};

// How far a running transfer has come, drawn over the buttons it blocks.
inline constexpr Rect kProgressTrack{300, 585, 900, 593};
inline constexpr ColorRef kProgressEmpty = Rgb(59, 59, 59);
inline constexpr ColorRef kProgressDone = Rgb(220, 40, 50);
// The outline of the key under the pointer: the skin's light accent, unlike the lit red of a
// changed key.
inline constexpr ColorRef kSelectedOutline = Rgb(255, 255, 255);
inline constexpr int kSelectedOutlineWidth = 2;
// The line that names the transfer and says how it ended, just above the progress bar.
inline constexpr Point kStatusTextAt{300, 568};
inline constexpr int kStatusTextHeight = 12;
inline constexpr ColorRef kStatusFailed = Rgb(255, 90, 96);

// On the save button's top right corner (the button is red, the mark white) while the window
// holds changes that are not on the keyboard.
inline constexpr Rect kUnsavedMark{970, 609, 976, 615};
inline constexpr ColorRef kUnsavedMarkColour = Rgb(255, 255, 255);

// ---- the panel ---------------------------------------------------------------------------

inline constexpr int kSectionTitleHeight = 15;
inline constexpr int kSmallTextHeight = 13;

// A collapsible section: a click on its header opens or closes it; its picture, one for each
// state, stands at the header's top-left corner with the title over it.
struct Section {
    Area header;
    std::string_view closedImage;
    std::string_view openImage;
    Label title;
};

// Lighting: always at the top of the panel.
inline constexpr Section kLightingSection{{Shift::None, {19, 110, 261, 130}}, "itemBK.png", "itemBK.png",
                                          {SOLVANE_TR_NOOP16("solvane::CVelmoraDlg", "灯光"),
                                           {Shift::None, {30, 112}}, kSectionTitleHeight}};
inline constexpr Image kLightingOpen{"LEDEffect_open.png", {Shift::None, {19, 130}}};
inline constexpr Label kEffectTitle{SOLVANE_TR_NOOP16("solvane::CVelmoraDlg", "效果"),
                                    {Shift::None, {28, 137}}, kSectionTitleHeight};
// The effect bar opens the effect list; it shows the effect's name.
inline constexpr std::string_view kBarImage = "灯光选项条.png";
inline constexpr Area kEffectBar{Shift::None, {28, 158, 248, 173}};
inline constexpr int kEffectNameHeight = 14;

inline constexpr Label kSpeedTitle{SOLVANE_TR_NOOP16("solvane::CVelmoraDlg", "频率"),
                                   {Shift::None, {28, 265}}, kSectionTitleHeight};
inline constexpr Label kSpeedSlow{SOLVANE_TR_NOOP16("solvane::CVelmoraDlg", "慢"),
                                  {Shift::None, {30, 295}}, kSmallTextHeight};
inline constexpr Label kSpeedFast{SOLVANE_TR_NOOP16("solvane::CVelmoraDlg", "快"),
                                  {Shift::None, {230, 295}}, kSmallTextHeight, TextAnchor::Right};
inline constexpr Label kBrightnessTitle{SOLVANE_TR_NOOP16("solvane::CVelmoraDlg", "亮度"),
                                        {Shift::None, {28, 217}}, kSectionTitleHeight};
inline constexpr Label kBrightnessDark{SOLVANE_TR_NOOP16("solvane::CVelmoraDlg", "暗"),
                                       {Shift::None, {30, 247}}, kSmallTextHeight};
inline constexpr Label kBrightnessBright{SOLVANE_TR_NOOP16("solvane::CVelmoraDlg", "亮"),
                                         {Shift::None, {230, 247}}, kSmallTextHeight, TextAnchor::Right};

// The direction row, shown for the wave: each arrow sets ledDirection to its value.
inline constexpr Label kDirectionTitle{SOLVANE_TR_NOOP16("solvane::CVelmoraDlg", "方向"),
                                       {Shift::None, {29, 177}}, kSectionTitleHeight};
struct DirectionArrow {
    Area area;  // the arrow's picture stands at its top-left corner
    std::string_view offImage;
    std::string_view onImage;
    std::uint8_t direction;
};
inline constexpr std::array<DirectionArrow, 4> kDirectionArrows{{
    {{Shift::None, {29, 197, 64, 212}}, "Direction-T-Disable.png", "Direction-T-Enable.png", kDirectionTop},
    {{Shift::None, {79, 197, 114, 212}}, "Direction-B-Disable.png", "Direction-B-Enable.png", kDirectionBottom},
    {{Shift::None, {129, 197, 164, 212}}, "Direction-R-Disable.png", "Direction-R-Enable.png", kDirectionRight},
    {{Shift::None, {179, 197, 214, 212}}, "Direction-L-Disable.png", "Direction-L-Enable.png", kDirectionLeft},
}};

// The macro manager row, below the lighting section.
inline constexpr Image kMacroRowBack{"MacroManagementBK.png", {Shift::A, {19, 110}}};
inline constexpr Button kMacroButton{{Shift::A, {28, 120, 250, 138}},
                                     {"宏管理器按钮-3.png", {Shift::A, {28, 120}}},
                                     {SOLVANE_TR_NOOP16("solvane::CVelmoraDlg", "宏管理器"),
                                      {Shift::A, {29, 122}}, kSectionTitleHeight}};

// Game mode and the Windows-key lock: two radio pairs; a pair's picture stands at the top-left
// corner of its area, "Enable.png" for the value that is set and "Disable.png" for the other.
inline constexpr Section kGameModeSection{{Shift::A, {19, 158, 261, 178}}, "gamemode_Close.png", "gamemode_open.png",
                                          {SOLVANE_TR_NOOP16("solvane::CVelmoraDlg", "游戏模式      Win Lock模式"),
                                           {Shift::A, {28, 161}}, kSectionTitleHeight}};
inline constexpr std::string_view kRadioOn = "Enable.png";
inline constexpr std::string_view kRadioOff = "Disable.png";
struct RadioPair {
    Area on;
    Area off;
    Label onCaption;
    Label offCaption;
};
inline constexpr RadioPair kGameModeRadios{{Shift::A, {27, 191, 37, 200}},
                                           {Shift::A, {78, 191, 88, 200}},
                                           {SOLVANE_TR_NOOP16("solvane::CVelmoraDlg", "开启"),
                                            {Shift::A, {43, 189}}, kSmallTextHeight},
                                           {SOLVANE_TR_NOOP16("solvane::CVelmoraDlg", "关闭"),
                                            {Shift::A, {94, 189}}, kSmallTextHeight}};
inline constexpr RadioPair kWinLockRadios{{Shift::A, {144, 191, 154, 200}},
                                          {Shift::A, {198, 191, 208, 200}},
                                          {SOLVANE_TR_NOOP16("solvane::CVelmoraDlg", "开启"),
                                           {Shift::A, {161, 189}}, kSmallTextHeight},
                                          {SOLVANE_TR_NOOP16("solvane::CVelmoraDlg", "关闭"),
                                           {Shift::A, {213, 189}}, kSmallTextHeight}};

// Key response time: the bar opens the response list and shows the value.
inline constexpr Section kResponseSection{{Shift::AB, {19, 158, 261, 178}}, "responsetime_close.png",
                                          "responsetime_open.png",
                                          {SOLVANE_TR_NOOP16("solvane::CVelmoraDlg", "按键响应时间"),
                                           {Shift::AB, {30, 160}}, kSectionTitleHeight}};
inline constexpr Area kResponseBar{Shift::AB, {28, 186, 248, 202}};
inline constexpr Spot kResponseValueAt{Shift::AB, {100, 186}};
inline constexpr int kResponseValueHeight = 15;

// USB report rate: its slider follows the section.
inline constexpr Section kReportRateSection{{Shift::ABC, {19, 158, 261, 178}}, "reportrate_Close.png",
                                            "reportrate_Open.png",
                                            {SOLVANE_TR_NOOP16("solvane::CVelmoraDlg", "USB报告率"),
                                             {Shift::ABC, {30, 160}}, kSectionTitleHeight}};

// The three sliders (30 x 10 windows whose owner draws them): where each starts, and where the
// report-rate slider stands in its open section.
inline constexpr int kSliderWidth = 30;
inline constexpr int kSliderHeight = 10;
inline constexpr Point kBrightnessSliderAt{28, 230};
inline constexpr Point kSpeedSliderAt{28, 278};
inline constexpr Point kReportRateSliderStart{28, 530};
inline constexpr Spot kReportRateSliderAt{Shift::ABC, {28, 181}};
inline constexpr std::string_view kThumbImage = "Thumb.png";
// The report-rate slider's thumb stands this much further right at position 0.
inline constexpr int kReportRateThumbAtZero = 2;

// The drop lists: rows of 220 x 20 pixels from their top-left corner, filled dark red under
// the pointer and grey otherwise, each with its text.
struct DropList {
    Spot at;
    std::size_t rows;
    int textLeft;  // from the list's left edge
    int textHeight;
};
inline constexpr int kListRowWidth = 220;
inline constexpr int kListRowHeight = 20;
inline constexpr ColorRef kListRowHover = Rgb(80, 0, 0);
inline constexpr ColorRef kListRow = Rgb(59, 59, 59);
inline constexpr DropList kEffectList{{Shift::None, {28, 173}}, 12, 0, 15};
// The response list hangs 15 pixels above the point the open sections above it reach.
inline constexpr DropList kResponseList{{Shift::AB, {27, -15}}, 10, 70, 16};

// ---- hit testing -------------------------------------------------------------------------

// The clickable regions of the panel and the buttons.
namespace region {
inline constexpr int kNone = -1;
inline constexpr int kHelp = 0;
inline constexpr int kMinimise = 1;
inline constexpr int kClose = 2;
inline constexpr int kEffectBar = 3;
inline constexpr int kDirectionTop = 4;
inline constexpr int kDirectionBottom = 5;
inline constexpr int kDirectionRight = 6;
inline constexpr int kDirectionLeft = 7;
inline constexpr int kMacroManager = 9;
inline constexpr int kGameModeOn = 10;
inline constexpr int kGameModeOff = 11;
inline constexpr int kResponseBar = 12;
inline constexpr int kProfiles = 14;
inline constexpr int kRestore = 15;
inline constexpr int kCancel = 16;
inline constexpr int kSave = 17;
inline constexpr int kLightingHeader = 18;
inline constexpr int kGameModeHeader = 19;
inline constexpr int kResponseHeader = 20;
inline constexpr int kReportRateHeader = 21;
inline constexpr int kWinLockOn = 31;
inline constexpr int kWinLockOff = 32;
}  // namespace region

// When a region answers.
enum class Condition { Always, LightingExpanded, GameModeExpanded, ResponseExpanded };

struct Region {
    int code;
    Condition condition;
    Area area;
};

// In the order they are tested; the first match wins.
inline constexpr std::array<Region, 22> kRegions{{
    {region::kHelp, Condition::Always, kHelpButton.area},
    {region::kMinimise, Condition::Always, kMinimiseButton.area},
    {region::kClose, Condition::Always, kCloseButton.area},
    {region::kLightingHeader, Condition::Always, kLightingSection.header},
    {region::kEffectBar, Condition::LightingExpanded, kEffectBar},
    {region::kDirectionTop, Condition::LightingExpanded, kDirectionArrows[0].area},
    {region::kDirectionBottom, Condition::LightingExpanded, kDirectionArrows[1].area},
    {region::kDirectionRight, Condition::LightingExpanded, kDirectionArrows[2].area},
    {region::kDirectionLeft, Condition::LightingExpanded, kDirectionArrows[3].area},
    {region::kMacroManager, Condition::Always, kMacroButton.area},
    {region::kGameModeOn, Condition::GameModeExpanded, kGameModeRadios.on},
    {region::kGameModeOff, Condition::GameModeExpanded, kGameModeRadios.off},
    {region::kGameModeHeader, Condition::Always, kGameModeSection.header},
    {region::kResponseBar, Condition::ResponseExpanded, kResponseBar},
    {region::kResponseHeader, Condition::Always, kResponseSection.header},
    {region::kReportRateHeader, Condition::Always, kReportRateSection.header},
    {region::kProfiles, Condition::Always, kProfilesButton.area},
    {region::kRestore, Condition::Always, kRestoreButton.area},
    {region::kCancel, Condition::Always, kCancelButton.area},
    {region::kSave, Condition::Always, kSaveButton.area},
    // The Windows-key lock reacts even while its section is collapsed.
    {region::kWinLockOn, Condition::Always, kWinLockRadios.on},
    {region::kWinLockOff, Condition::Always, kWinLockRadios.off},
}};

}  // namespace solvane::mainwindow
