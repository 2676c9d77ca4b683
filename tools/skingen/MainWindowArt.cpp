/*
 * Paints the main window's pictures at a given scale and appends them to a SkinFiles list.
 * MainBackground builds the full 1000 by 645 window from layered helpers. AddMainWindow renders
 * that background once, then crops pieces of it for the title buttons, logo, keyboard plate, bar
 * buttons and profile controls, so each piece is drawn over the exact pixels it will cover. The
 * help window and splash are separate canvases that take only the scale. All coordinates are
 * window pixels; the scale changes only pixel density.
 */
#include <QtGui/QPainterPath>
#include <QtGui/QRadialGradient>

#include "KeyboardArt.h"
#include "Painting.h"
#include "SkinFiles.h"
#include "controls/SkinPalette.h"

namespace skingen {
namespace {

using namespace solvane::palette;

// Logical size of the window; Filled multiplies both by the scale, so at scale 2 the background is
// 2000 by 1290 pixels.
constexpr int kWidth = 1000;
constexpr int kHeight = 645;
// The title band covers rows 0 to 25, and its accent line sits on row 25, the last one.
constexpr int kTitleHeight = 26;
// The bottom bar runs from here to kHeight, 49 rows tall; the left card ends at 595.5, just above
// it.
constexpr int kBottomBarTop = 596;
// Top-left of the crop handed to DrawKeyboard. It lies inside the plate drawn in DrawStage from
// (293.5, 153.5), so the keyboard picture starts on plate colour.
constexpr QPoint kKeyboardOrigin(300, 160);
// Fill of the keyboard plate in DrawStage.
constexpr std::uint32_t kPlate = 0x121212;

void DrawTitleBar(QPainter& painter) {
    // With the fade stop at 0.35 the accent line is at full strength at x 0, alpha 90 at x 350 and
    // transparent at x 1000.
    DrawTitleBand(painter, kWidth, kTitleHeight, 0.35);
    // The text box is one row shorter than the band, so vertically centred text stays off the
    // accent line on row 25.
    DrawSkinText(painter, QRectF(12, 0, 400, kTitleHeight - 1), Qt::AlignVCenter | Qt::AlignLeft,
                 QT_TRANSLATE_NOOP("skingen", "Solvane  ·  游戏键盘驱动程序"), 12, Colour(0x8A8A8A));
}

void DrawLeftCard(QPainter& painter) {
    // Half-pixel coordinates put the one-pixel border on whole pixels; the card spans y 102.5 to
    // 595.5, ending just above the bottom bar.
    const QRectF card(12.5, 102.5, 256, 493);
    painter.setPen(QPen(Colour(0x333333), 1.0));
    painter.setBrush(Colour(kCard));
    painter.drawRoundedRect(card, 6, 6);
}

void DrawStage(QPainter& painter) {
    const QRectF stage(280.5, 40.5, 707, 548);
    painter.setPen(QPen(Colour(0x2C2C2C), 1.0));
    painter.setBrush(Vertical(stage, Colour(0x1E1E1E), Colour(0x171717)));
    painter.drawRoundedRect(stage, 8, 8);
    // Faint hatching is limited to the stage's top-right corner, x 700 to 987 and y 41 to 131.
    DrawHatching(painter, QRectF(700, 41, 287, 90), Colour(0xFFFFFF, 6), 7);

    DrawSkinText(painter, QRectF(300, 56, 400, 24), Qt::AlignLeft | Qt::AlignVCenter,
                 QT_TRANSLATE_NOOP("skingen", "按键自定义"), 18, Colour(0xFFFFFF), QFont::Bold);
    // Short accent underline under the heading, 36 by 2 pixels.
    painter.fillRect(QRectF(300, 84, 36, 2), Colour(kAccent));
    DrawSkinText(painter, QRectF(300, 92, 560, 18), Qt::AlignLeft | Qt::AlignVCenter,
                 QT_TRANSLATE_NOOP("skingen", "单击键盘上的任意按键，为它指定单键、组合键、宏或功能"), 12,
                 Colour(0x8C8C8C));

    // The keyboard's case; the picture sits on its plate.
    const QRectF body(286.5, 144.5, 627, 290);
    // The radial glow is drawn first as a 330 by 22 ellipse spanning y 418 to 462, so the case
    // drawn next, ending at y 434.5, covers its upper part and only the lower half shows.
    QRadialGradient glow(QPointF(600, 440), 330, QPointF(600, 440));
    glow.setColorAt(0, Colour(kAccent, 70));
    glow.setColorAt(1, Colour(kAccent, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(QPointF(600, 440), 330, 22);
    painter.setPen(QPen(Colour(0x3A3A3A), 1.0));
    painter.setBrush(Vertical(body, Colour(0x2B2B2B), Colour(0x1D1D1D)));
    painter.drawRoundedRect(body, 12, 12);
    painter.setPen(QPen(Colour(0x000000, 160), 1.0));
    painter.setBrush(Colour(kPlate));
    // The plate sits about 7 pixels inside the case; its half-transparent black pen gives it a
    // dark edge.
    painter.drawRoundedRect(QRectF(293.5, 153.5, 613, 273), 7, 7);
    // Two-pixel strip just under the case (y 433 to 435), transparent at x 300 and 900 and
    // brightest at x 600; the immediately invoked lambda builds the gradient in place.
    painter.fillRect(QRectF(300, 433, 600, 2),
                     [] {
                         QLinearGradient strip(300, 0, 900, 0);
                         strip.setColorAt(0, Colour(kAccent, 0));
                         strip.setColorAt(0.5, Colour(kAccentLight));
                         strip.setColorAt(1, Colour(kAccent, 0));
                         return strip;
                     }());

    // Legend of the key colours and the reminder to save.
    const auto swatch = [&](double x, std::uint32_t top, std::uint32_t bottom, const char* text) {
        // The lambda captures the painter by reference; each swatch is a 16 by 16 box at x, with
        // its label starting 24 pixels to the right.
        const QRectF box(x, 470.5, 16, 16);
        painter.setPen(QPen(Colour(0x0B0B0B), 1.0));
        painter.setBrush(Vertical(box, Colour(top), Colour(bottom)));
        painter.drawRoundedRect(box, 3, 3);
        DrawSkinText(painter, QRectF(x + 24, 468, 160, 20), Qt::AlignLeft | Qt::AlignVCenter, text, 12,
                     Colour(0xB5B5B5));
    };
    swatch(300, 0x3A3A3A, 0x2F2F2F, QT_TRANSLATE_NOOP("skingen", "默认按键"));
    swatch(410, 0xFF4B57, 0xD42A36, QT_TRANSLATE_NOOP("skingen", "已修改"));
    // The key under the pointer: outlined as the window outlines it, apart from the changed red.
    swatch(520, 0x3A3A3A, 0x2F2F2F, QT_TRANSLATE_NOOP("skingen", "当前按键"));
    // The 14 by 14 rect at (521, 471.5) with a 2-pixel pen reaches from x 520 to 536, covering the
    // swatch box's own border.
    painter.setPen(QPen(Colour(0xFFFFFF), 2.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(521, 471.5, 14, 14), 2.5, 2.5);
    DrawSkinText(painter, QRectF(300, 500, 600, 18), Qt::AlignLeft | Qt::AlignVCenter,
                 QT_TRANSLATE_NOOP("skingen", "所有修改先保存在电脑上，单击右下角“保存”后写入键盘。"), 12,
                 Colour(0x7A7A7A));
}

void DrawBottomBar(QPainter& painter) {
    // Fills the 49 rows from kBottomBarTop to the bottom edge, then a one-pixel line on the bar's
    // top row.
    painter.fillRect(0, kBottomBarTop, kWidth, kHeight - kBottomBarTop, Colour(kTitleBar));
    painter.fillRect(0, kBottomBarTop, kWidth, 1, Colour(0x2C2C2C));
}

// Layer order matters: hatching goes first over everything between the title band and the bottom
// bar, the title band, card, stage and bar are painted over it, and the frame comes last so its
// border sits on top of the band and bar fills.
QImage MainBackground(int scale) {
    QImage image = Filled(kWidth, kHeight, kWindow, scale);
    QPainter painter(&image);
    Smooth(painter);
    DrawHatching(painter, QRectF(0, kTitleHeight, kWidth, kBottomBarTop - kTitleHeight),
                 Colour(0xFFFFFF, 3), 9);
    DrawTitleBar(painter);
    DrawLeftCard(painter);
    DrawStage(painter);
    DrawBottomBar(painter);
    // LogicalSize gives 1000 by 645 at any scale, so the frame follows the painter's logical
    // coordinates rather than the image's physical width.
    DrawWindowFrame(painter, LogicalSize(image));
    return image;
}

// Selects what TitleButton draws; Close also switches to the reddish fill and ink.
enum class Glyph { Help, Minimise, Close };

// Crops the 17 by 16 area at `at` so the rounded fill's antialiased corners blend into the title
// band beneath. Positions 936, 957 and 978 space the buttons 21 apart, which leaves 4-pixel gaps
// and 5 pixels to the right edge.
QImage TitleButton(const QImage& background, QPoint at, Glyph glyph) {
    QImage image = Crop(background, at.x(), at.y(), 17, 16);
    QPainter painter(&image);
    Smooth(painter);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Colour(glyph == Glyph::Close ? 0x3A1A1D : 0x262626));
    painter.drawRoundedRect(QRectF(0.5, 0.5, 16, 15), 3, 3);
    const QColor ink = Colour(glyph == Glyph::Close ? 0xFF7A83 : 0xC8C8C8);
    painter.setPen(QPen(ink, 1.4, Qt::SolidLine, Qt::RoundCap));
    switch (glyph) {
    case Glyph::Help:
        DrawText(painter, QRectF(0, 0, 17, 16), Qt::AlignCenter, QStringLiteral("?"),
                 SansFont(11, QFont::Bold), ink);
        break;
    case Glyph::Minimise:
        painter.drawLine(QPointF(5, 10.5), QPointF(12, 10.5));
        break;
    case Glyph::Close:
        // The two diagonals cross at (8.5, 7.5).
        painter.drawLine(QPointF(5.5, 4.5), QPointF(11.5, 10.5));
        painter.drawLine(QPointF(11.5, 4.5), QPointF(5.5, 10.5));
        break;
    }
    return image;
}

QImage Logo(const QImage& background) {
    // The crop covers x 19 to 279 and y 32 to 88, the strip between the title band and the left
    // card.
    QImage image = Crop(background, 19, 32, 260, 56);
    QPainter painter(&image);
    Smooth(painter);
    DrawEmblem(painter, QRectF(2, 6, 44, 44));
    // DrawSpacedText takes a baseline point, not a box; the underline at y 38 and the subtitle at
    // baseline 43 sit just below the wordmark's baseline at 31.
    DrawSpacedText(painter, QPointF(56, 31), QStringLiteral("SOLVANE"), SansFont(25, QFont::Black),
                   Colour(0xFFFFFF), 3.0);
    painter.fillRect(QRectF(57, 38, 26, 2), Colour(kAccent));
    DrawSpacedText(painter, QPointF(89, 43), QStringLiteral("GAMING KEYBOARD"),
                   SansFont(9, QFont::DemiBold), Colour(0x8E8E8E), 2.2);
    return image;
}

QImage HelpWindow(int scale) {
    // Its own canvas, not cropped from the background; the title-bar fill shows only at the
    // corners outside the rounded light panel.
    QImage image = Filled(167, 78, kTitleBar, scale);
    QPainter painter(&image);
    Smooth(painter);
    painter.setPen(QPen(Colour(0xFFFFFF), 1.0));
    painter.setBrush(Vertical(QRectF(0, 0, 167, 78), Colour(0xF0F0F0), Colour(0xDADADA)));
    painter.drawRoundedRect(QRectF(0.5, 0.5, 166, 77), 4, 4);
    painter.fillRect(QRectF(1, 1, 3, 76), Colour(kAccent));
    // Antialiasing is off so the dividers at y 25 and 50 stay single crisp rows; they split the
    // picture into three rows whose icons centre near y 11.5, 36.5 and 62.5.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(8, 25, 154, 1, Colour(0xC4C4C4));
    painter.fillRect(8, 50, 154, 1, Colour(0xC4C4C4));
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = Colour(kAccentDark);
    // Web page: a globe.
    painter.setPen(QPen(ink, 1.2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(11.5, 11.5), 5, 5);
    painter.drawEllipse(QPointF(11.5, 11.5), 2.2, 5);
    painter.drawLine(QPointF(6.5, 11.5), QPointF(16.5, 11.5));
    // Driver update: a circular arrow.
    painter.drawArc(QRectF(6.5, 31.5, 10, 10), 60 * 16, 280 * 16);
    // Qt arc angles are in sixteenths of a degree: the arc starts at 60 degrees and spans 280,
    // leaving an 80-degree gap at the upper right where this small filled triangle marks the
    // arrow's head.
    DrawArrow(painter, QRectF(13.5, 29.5, 5, 5), Chevron::Right, ink);
    // Version: an "i".
    painter.drawEllipse(QPointF(11.5, 62.5), 5, 5);
    DrawText(painter, QRectF(6, 57, 11, 11), Qt::AlignCenter, QStringLiteral("i"),
             SansFont(9, QFont::Bold), ink);
    return image;
}

// Crops 58 by 31 at `at`. DrawButtonFace turns on antialiasing inside its own save, so no Smooth
// call is needed. Cancel at x 800 and save at x 924 both sit at y 605, inside the bottom bar.
QImage BarButton(const QImage& background, QPoint at, ButtonLook look) {
    QImage image = Crop(background, at.x(), at.y(), 58, 31);
    QPainter painter(&image);
    DrawButtonFace(painter, QRectF(0, 0, 58, 31), look, 4);
    return image;
}

QImage ProfileButton(const QImage& background) {
    // Crop at (17, 603) inside the bottom bar, 73 wide to hold both the pictogram and the label.
    QImage image = Crop(background, 17, 603, 73, 31);
    QPainter painter(&image);
    Smooth(painter);
    DrawButtonFace(painter, QRectF(0, 0, 73, 31), ButtonLook::Neutral, 4);
    // Stacked profile cards.
    painter.setPen(QPen(Colour(0x9A9A9A), 1.2));
    painter.setBrush(Colour(0x2C2C2C));
    // The back card is drawn first; the front card, 3 to the left and 3 lower, is drawn after it
    // and hides the back card's lower-left part.
    painter.drawRoundedRect(QRectF(12.5, 8.5, 14, 12), 2, 2);
    painter.setPen(QPen(Colour(kAccentLight), 1.2));
    painter.setBrush(Colour(0x3A3A3A));
    painter.drawRoundedRect(QRectF(9.5, 11.5, 14, 12), 2, 2);
    painter.fillRect(QRectF(12, 15, 8, 1.5), Colour(kAccentLight));
    painter.fillRect(QRectF(12, 18.5, 6, 1.5), Colour(0xBFBFBF));
    // The label box runs from x 31 to 71, to the right of the pictogram.
    DrawSkinText(painter, QRectF(31, 0, 40, 31), Qt::AlignVCenter | Qt::AlignLeft, QT_TRANSLATE_NOOP("skingen", "配置"),
                 14, Colour(0xFFFFFF));
    return image;
}

QImage ProfileCaption(const QImage& background) {
    // The caption crop starts at x 96, 6 pixels right of the profile button's end at 90.
    QImage image = Crop(background, 96, 610, 220, 18);
    QPainter painter(&image);
    Smooth(painter);
    DrawSkinText(painter, QRectF(0, 0, 220, 18), Qt::AlignVCenter | Qt::AlignLeft,
                 QT_TRANSLATE_NOOP("skingen", "配置文件管理  ·  最多保存 6 组配置"), 12, Colour(0x8A8A8A));
    return image;
}

QImage Splash(int scale) {
    // Standalone 520 by 300 canvas, filled with the same colour the radial glow ends on, so the
    // corners beyond the glow's radius of 260 match the fill.
    QImage image = Filled(520, 300, 0x101010, scale);
    QPainter painter(&image);
    Smooth(painter);
    QRadialGradient glow(QPointF(150, 150), 260);
    glow.setColorAt(0, Colour(0x4A1216));
    glow.setColorAt(0.6, Colour(0x1A0D0E));
    glow.setColorAt(1, Colour(0x101010));
    painter.fillRect(LogicalRect(image), glow);
    DrawHatching(painter, QRectF(0, 0, 520, 300), Colour(0xFFFFFF, 5), 10);
    painter.setPen(QPen(Colour(0x3A3A3A), 1.0));
    painter.setBrush(Qt::NoBrush);
    // Half-pixel coordinates keep the one-pixel border on the outermost pixels.
    painter.drawRect(QRectF(0.5, 0.5, 519, 299));
    DrawEmblem(painter, QRectF(48, 82, 112, 112));
    DrawSpacedText(painter, QPointF(186, 138), QStringLiteral("SOLVANE"),
                   SansFont(46, QFont::Black), Colour(0xFFFFFF), 4.0);
    painter.fillRect(QRectF(188, 150, 52, 3), Colour(kAccent));
    DrawSpacedText(painter, QPointF(250, 156), QStringLiteral("GAMING KEYBOARD"),
                   SansFont(11, QFont::DemiBold), Colour(0x9A9A9A), 3.0);
    DrawSkinText(painter, QRectF(188, 168, 300, 24), Qt::AlignLeft | Qt::AlignVCenter,
                 QT_TRANSLATE_NOOP("skingen", "游戏键盘驱动程序"), 16, Colour(0xCFCFCF));
    // A loading line and what is happening.
    painter.fillRect(QRectF(40, 258, 440, 2), Colour(0x2A2A2A));
    // The track is 440 wide and the filled part 260, so the picture shows about 59 percent. The
    // gradient spans x 40 to 300, exactly the filled length.
    QLinearGradient progress(40, 0, 300, 0);
    progress.setColorAt(0, Colour(kAccentDark));
    progress.setColorAt(1, Colour(kAccentLight));
    painter.fillRect(QRectF(40, 258, 260, 2), progress);
    DrawSkinText(painter, QRectF(40, 236, 300, 18), Qt::AlignLeft | Qt::AlignVCenter,
                 QT_TRANSLATE_NOOP("skingen", "正在启动，请稍候…"), 12, Colour(0x9A9A9A));
    // Right-aligned in x 380 to 480, so it ends where the track ends.
    DrawText(painter, QRectF(380, 236, 100, 18), Qt::AlignRight | Qt::AlignVCenter,
             QStringLiteral("Ver 1.0"), SansFont(11), Colour(0x6A6A6A));
    return image;
}

}  // namespace

// Renders the background once and derives most pictures from it, so every crop matches the pixels
// beneath it. The plate crop is passed to DrawKeyboard twice, with false and true, for the two
// keyboard pictures. HelpWindow and Splash are built from the scale alone.
void AddMainWindow(SkinFiles& files, int scale) {
    const QImage background = MainBackground(scale);
    const QImage plate = Crop(background, kKeyboardOrigin.x(), kKeyboardOrigin.y(),
                              kKeyboardWidth, kKeyboardHeight);
    files.push_back({QStringLiteral("main.png"), background});
    files.push_back({QStringLiteral("button-help-normal.png"),
                     TitleButton(background, {936, 5}, Glyph::Help)});
    files.push_back({QStringLiteral("button-min-normal.png"),
                     TitleButton(background, {957, 5}, Glyph::Minimise)});
    files.push_back({QStringLiteral("button-close-normal.png"),
                     TitleButton(background, {978, 5}, Glyph::Close)});
    files.push_back({QStringLiteral("HelpWindow.png"), HelpWindow(scale)});
    files.push_back({QStringLiteral("logo.png"), Logo(background)});
    files.push_back({QStringLiteral("kb_BK.png"), DrawKeyboard(plate, false)});
    files.push_back({QStringLiteral("kb_hl.png"), DrawKeyboard(plate, true)});
    files.push_back({QStringLiteral("button-cancel-normal.png"),
                     BarButton(background, {800, 605}, ButtonLook::Neutral)});
    files.push_back({QStringLiteral("button-save-normal.png"),
                     BarButton(background, {924, 605}, ButtonLook::Accent)});
    files.push_back({QStringLiteral("Config.png"), ProfileButton(background)});
    files.push_back({QStringLiteral("text.png"), ProfileCaption(background)});
    files.push_back({QStringLiteral("SplashScreen.png"), Splash(scale)});
}

}  // namespace skingen
