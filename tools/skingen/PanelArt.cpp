/*
 * Paints the left panel's section pictures and the resource bitmaps and appends them to a
 * SkinFiles list. Every picture starts as a canvas of the card colour at the requested scale, so
 * section art blends with the card painted in the main background. Open section bodies reuse
 * SectionHeader at a taller height, so the header bar is part of the open picture. The report-rate
 * body places its ticks and labels with solvane::ChannelRect and ThumbRect, and the macro button
 * is cropped from the macro row so it sits on that row's pixels.
 */
#include <QtGui/QPainterPath>

#include <algorithm>

#include "Painting.h"
#include "SkinFiles.h"
#include "controls/ResourceBitmaps.h"
#include "controls/SkinPalette.h"
#include "controls/TrackbarMath.h"
#include "link/PanelValues.h"

namespace skingen {
namespace {

using namespace solvane::palette;

// Every section of the left panel is as wide as its click areas (x 19 to 261).
constexpr int kSectionWidth = 243;
// Height of the header bar at the top of every SectionHeader picture; the collapsed pictures are
// exactly this tall.
constexpr int kHeaderHeight = 21;
// The slider tracks, the report-rate slider's place in its section and its four steps.
constexpr int kTrackWidth = 220;
constexpr int kTrackHeight = 17;
constexpr QPoint kReportRateSlider(9, 23);
constexpr int kReportRateSteps = static_cast<int>(solvane::kReportRatesHz.size());

// Fills with kCard, the colour DrawLeftCard paints the card with.
QImage Card(int width, int height, int scale) {
    return Filled(width, height, kCard, scale);
}

// None draws the lighting header's colour dots; Collapsed and Expanded draw a chevron pointing
// right or down.
enum class Fold { None, Collapsed, Expanded };

// The header bar always fills the top kHeaderHeight rows; any rows below stay card colour for the
// body helpers to draw on.
QImage SectionHeader(int height, Fold fold, int scale) {
    QImage image = Card(kSectionWidth, height, scale);
    QPainter painter(&image);
    Smooth(painter);
    DrawHeaderBar(painter, QRectF(0, 0, kSectionWidth, kHeaderHeight));
    // The mark box covers x 225 to 233 and y 6 to 15, near the header's right end.
    const QRectF mark(kSectionWidth - 18, 6, 8, 9);
    if (fold == Fold::Collapsed) {
        DrawChevron(painter, mark, Chevron::Right, Colour(0xBDBDBD));
    } else if (fold == Fold::Expanded) {
        DrawChevron(painter, mark, Chevron::Down, Colour(kAccentLight));
    } else {
        // The lighting header: three colour dots.
        const std::uint32_t dots[] = {0xFF4B57, 0x4BE37A, 0x4B9BFF};
        painter.setPen(Qt::NoPen);
        for (int i = 0; i < 3; ++i) {
            painter.setBrush(Colour(dots[i]));
            // Dots centred at x 207, 216 and 225 on the header's middle line, y 10.5.
            painter.drawEllipse(QPointF(kSectionWidth - 36 + i * 9, 10.5), 2.6, 2.6);
        }
    }
    return image;
}

void Separator(QPainter& painter, int y) {
    // One-pixel line with a 9-pixel margin on each side: x 9 to 234 of 243.
    painter.fillRect(QRectF(9, y, kSectionWidth - 18, 1), Colour(0x2F2F2F));
}

QImage LightingBody(int scale) {
    // No header bar here, only the card fill and two separators.
    QImage image = Card(kSectionWidth, 180, scale);
    QPainter painter(&image);
    Separator(painter, 86);
    Separator(painter, 132);
    return image;
}

QImage EffectBar(int scale) {
    QImage image = Card(221, 16, scale);
    QPainter painter(&image);
    DrawButtonFace(painter, QRectF(0, 0, 221, 16), ButtonLook::Field, 3);
    DrawChevron(painter, QRectF(205, 5, 8, 6), Chevron::Down, Colour(0xBDBDBD), 1.4);
    return image;
}

QImage Direction(Chevron direction, bool enabled, int scale) {
    QImage image = Card(36, 16, scale);
    QPainter painter(&image);
    // Enabled uses the red accent face and a white arrow; disabled uses the neutral face and a
    // grey arrow.
    DrawButtonFace(painter, QRectF(0, 0, 36, 16), enabled ? ButtonLook::Accent : ButtonLook::Neutral,
                   3);
    DrawArrow(painter, QRectF(14, 4.5, 8, 7), direction,
              enabled ? Colour(0xFFFFFF) : Colour(0x8C8C8C));
    return image;
}

QImage Indicator(bool on, int scale) {
    QImage image = Card(11, 10, scale);
    QPainter painter(&image);
    // The indicator covers the whole 11 by 10 canvas.
    DrawIndicator(painter, LogicalRect(image), on);
    return image;
}

QImage MacroRow(int scale) {
    QImage image = Card(kSectionWidth, 44, scale);
    QPainter painter(&image);
    Smooth(painter);
    painter.setPen(QPen(Colour(0x343434), 1.0));
    painter.setBrush(Colour(0x1F1F1F));
    // The rounded box covers rows 0.5 to 39.5, so the bottom 4 of the 44 rows stay card colour.
    painter.drawRoundedRect(QRectF(0.5, 0.5, kSectionWidth - 1, 39), 4, 4);
    return image;
}

QImage MacroButton(const QImage& row) {
    // Crops 223 by 19 at (9, 10), inside the row's rounded box, so the button carries the box's
    // fill.
    QImage image = Crop(row, 9, 10, 223, 19);
    QPainter painter(&image);
    Smooth(painter);
    // Underline on the crop's last row.
    painter.fillRect(QRectF(0, 18, 223, 1), Colour(0x3A3A3A));
    // A small macro pictogram: a play mark beside three lines of steps.
    const QColor ink = Colour(kAccentLight);
    DrawArrow(painter, QRectF(178, 5, 6, 8), Chevron::Right, ink);
    painter.fillRect(QRectF(188, 4, 12, 2), Colour(0xBDBDBD));
    painter.fillRect(QRectF(188, 8, 9, 2), Colour(0xBDBDBD));
    painter.fillRect(QRectF(188, 12, 12, 2), Colour(0xBDBDBD));
    DrawChevron(painter, QRectF(210, 5, 5, 8), Chevron::Right, Colour(0x9A9A9A), 1.4);
    return image;
}

QImage GameModeBody(int scale) {
    // Built on a 76-high header picture; the divider at x 120 covers y 30 to 48 and the separator
    // lies on row 70.
    QImage image = SectionHeader(76, Fold::Expanded, scale);
    QPainter painter(&image);
    painter.fillRect(QRectF(120, 30, 1, 18), Colour(0x333333));
    Separator(painter, 70);
    return image;
}

QImage ResponseBody(int scale) {
    // Only the header bar on a 52-high card; nothing else is drawn.
    QImage image = SectionHeader(52, Fold::Expanded, scale);
    return image;
}

QImage ReportRateBody(int scale) {
    QImage image = SectionHeader(60, Fold::Expanded, scale);
    QPainter painter(&image);
    Smooth(painter);
    // The rates under the slider's four steps, where its thumb stops.
    const solvane::Rect channel = solvane::ChannelRect(kTrackWidth, kTrackHeight);
    for (int step = 0; step < kReportRateSteps; ++step) {
        const solvane::Rect thumb =
            solvane::ThumbRect(channel, kTrackHeight, 0, kReportRateSteps - 1, step);
        // Thumb centre in section coordinates: the slider's x offset of 9, plus the thumb's left,
        // plus half its width.
        const double x = kReportRateSlider.x() + thumb.left + thumb.Width() / 2.0;
        // A 1 by 3 tick at y 41 to 44, one row below the 17-high track that starts at y 23.
        painter.fillRect(QRectF(x - 0.5, kReportRateSlider.y() + kTrackHeight + 1, 1, 3),
                         Colour(0x6A6A6A));
        QRectF label(x - 20, kReportRateSlider.y() + kTrackHeight + 4, 40, 12);
        // The 40-wide label is centred on the tick, then clamped to x 2 to 201, so its right edge
        // stays at 241 or less inside the 243-wide section.
        label.moveLeft(std::clamp(label.left(), 2.0, kSectionWidth - 42.0));
        // The label is the rate from kReportRatesHz followed by "Hz".
        const QString rate = QString::number(solvane::kReportRatesHz[static_cast<std::size_t>(step)]) + QStringLiteral("Hz");
        DrawText(painter, label, Qt::AlignCenter, rate, SansFont(8), Colour(0x9A9A9A));
    }
    return image;
}

}  // namespace

// The three collapsed headers are identical pictures under different names; the macro row is built
// once so that the button crop matches the saved row.
void AddPanel(SkinFiles& files, int scale) {
    files.push_back({QStringLiteral("itemBK.png"), SectionHeader(kHeaderHeight, Fold::None, scale)});
    files.push_back({QStringLiteral("LEDEffect_open.png"), LightingBody(scale)});
    files.push_back({QStringLiteral(u"灯光选项条.png"), EffectBar(scale)});
    files.push_back({QStringLiteral("Direction-T-Enable.png"), Direction(Chevron::Up, true, scale)});
    files.push_back({QStringLiteral("Direction-T-Disable.png"), Direction(Chevron::Up, false, scale)});
    files.push_back({QStringLiteral("Direction-B-Enable.png"), Direction(Chevron::Down, true, scale)});
    files.push_back({QStringLiteral("Direction-B-Disable.png"), Direction(Chevron::Down, false, scale)});
    files.push_back({QStringLiteral("Direction-L-Enable.png"), Direction(Chevron::Left, true, scale)});
    files.push_back({QStringLiteral("Direction-L-Disable.png"), Direction(Chevron::Left, false, scale)});
    files.push_back({QStringLiteral("Direction-R-Enable.png"), Direction(Chevron::Right, true, scale)});
    files.push_back({QStringLiteral("Direction-R-Disable.png"), Direction(Chevron::Right, false, scale)});
    files.push_back({QStringLiteral("Enable.png"), Indicator(true, scale)});
    files.push_back({QStringLiteral("Disable.png"), Indicator(false, scale)});
    const QImage macroRow = MacroRow(scale);
    files.push_back({QStringLiteral("MacroManagementBK.png"), macroRow});
    files.push_back({QStringLiteral(u"宏管理器按钮-3.png"), MacroButton(macroRow)});
    files.push_back({QStringLiteral("gamemode_Close.png"),
                     SectionHeader(kHeaderHeight, Fold::Collapsed, scale)});
    files.push_back({QStringLiteral("gamemode_open.png"), GameModeBody(scale)});
    files.push_back({QStringLiteral("responsetime_close.png"),
                     SectionHeader(kHeaderHeight, Fold::Collapsed, scale)});
    files.push_back({QStringLiteral("responsetime_open.png"), ResponseBody(scale)});
    files.push_back({QStringLiteral("reportrate_Close.png"),
                     SectionHeader(kHeaderHeight, Fold::Collapsed, scale)});
    files.push_back({QStringLiteral("reportrate_Open.png"), ReportRateBody(scale)});
    // The slider's thumb is the compiled-in bitmap, at the same density as the program draws it.
    files.push_back({QStringLiteral("Thumb.png"), solvane::LoadResourceBitmap(solvane::IDB_THUMB, scale)});
}

// Writes one picture per id in kResourceBitmapIds, named bitmaps/<id>.png and loaded at the given
// scale.
void AddBitmaps(SkinFiles& files, int scale) {
    for (const int id : solvane::kResourceBitmapIds) {
        files.push_back({QStringLiteral("bitmaps/%1.png").arg(id), solvane::LoadResourceBitmap(id, scale)});
    }
}

}  // namespace skingen
