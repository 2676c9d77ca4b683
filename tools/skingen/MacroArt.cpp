/*
 * Paints the macro manager's skin images at the given scale. Background lays hatching, the title
 * band, the emblem, three list panels, a hint and the frame; the button and checkbox images are
 * cropped from it at their spots and painted over, so the pixels around each one match the window.
 * AddMacroManager builds the background first, then everything cut from it.
 */
#include "Painting.h"
#include "SkinFiles.h"
#include "controls/ResourceBitmaps.h"
#include "controls/SkinPalette.h"

namespace skingen {
namespace {

using namespace solvane::palette;

constexpr int kWidth = 420;
constexpr int kHeight = 436;
constexpr int kTitleHeight = 36;
// The two lists take their rows' background from the list panel bitmap, so the dialog shows
// that panel where they lie (list origin minus the panel's inner offset), and a third one
// behind the recording options.
constexpr QPoint kPanels[] = {{13, 58}, {143, 58}, {283, 58}};

QString Folder(const char* name) {
    return SkinPath("MacroManagement", name);
}

QImage Background(int scale) {
    QImage image = Filled(kWidth, kHeight, kWindow, scale);
    QPainter painter(&image);
    Smooth(painter);
    // Hatching covers only the part below the title band.
    DrawHatching(painter, QRectF(0, kTitleHeight, kWidth, kHeight - kTitleHeight),
                 Colour(0xFFFFFF, 3), 9);
    DrawTitleBand(painter, kWidth, kTitleHeight);
    DrawEmblem(painter, QRectF(kWidth - 34, 7, 22, 22));
    // At the density the lists draw the same bitmap over it.
    const QImage panel = solvane::LoadResourceBitmap(solvane::IDB_LIST_BACK, scale);
    for (const QPoint& at : kPanels) {
        painter.drawImage(at, panel);
    }
    DrawSkinText(painter, QRectF(150, 404, 120, 16), Qt::AlignLeft | Qt::AlignVCenter,
                 QT_TRANSLATE_NOOP("skingen", "双击延时可修改数值"), 11, Colour(0x6E6E6E));
    DrawWindowFrame(painter, LogicalSize(image));
    return image;
}

QImage RecordButton(const QImage& background, bool hover) {
    // Dialog spot (290, 100), 90 by 25.
    QImage image = Crop(background, 290, 100, 90, 25);
    QPainter painter(&image);
    Smooth(painter);
    DrawButtonFace(painter, QRectF(0, 0, 90, 25), hover ? ButtonLook::NeutralHover
                                                        : ButtonLook::Neutral, 4);
    painter.setPen(QPen(Colour(hover ? 0xFF9AA1 : 0x6A1016), 1.0));
    painter.setBrush(Colour(hover ? 0xFF4B57 : kAccent));
    // The record dot is centred at (14, 12.5) with radius 4.5, near the button's left end.
    painter.drawEllipse(QPointF(14, 12.5), 4.5, 4.5);
    return image;
}

QImage CheckBox(const QImage& background, QPoint at, bool ticked) {
    // Both checkbox images come from one 15-by-15 spot; the unticked box is the plain off
    // indicator.
    QImage image = Crop(background, at.x(), at.y(), 15, 15);
    QPainter painter(&image);
    const QRect box = LogicalRect(image);
    DrawIndicator(painter, box, false);
    if (ticked) {
        // The red fill stays one pixel inside the box, keeping the indicator's edge visible.
        painter.fillRect(box.adjusted(1, 1, -1, -1), Vertical(QRectF(box), Colour(0xFF4B57), Colour(0xC4232E)));
        // Antialiasing is turned on only for the tick's stroke, after the fill.
        Smooth(painter);
        painter.setPen(QPen(Colour(0xFFFFFF), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(QPolygonF{{3.5, 7.5}, {6.3, 10.3}, {11.5, 4.5}});
    }
    return image;
}

QImage Button(const QImage& background, bool hover) {
    // Dialog spot (20, 368), 58 by 25.
    QImage image = Crop(background, 20, 368, 58, 25);
    QPainter painter(&image);
    DrawButtonFace(painter, QRectF(0, 0, 58, 25), hover ? ButtonLook::NeutralHover
                                                        : ButtonLook::Neutral, 4);
    return image;
}

}  // namespace

void AddMacroManager(SkinFiles& files, int scale) {
    const QImage background = Background(scale);
    files.push_back({Folder("MacroManagement.png"), background});
    files.push_back({Folder("Record-normal.png"), RecordButton(background, false)});
    files.push_back({Folder("Record-over.png"), RecordButton(background, true)});
    // Both images are cut at (368, 168), so swapping them leaves the surroundings identical.
    files.push_back({Folder("Pane.png"), CheckBox(background, {368, 168}, false)});
    files.push_back({Folder("PaneMakingTick.png"), CheckBox(background, {368, 168}, true)});
    files.push_back({Folder("button-new-normal.png"), Button(background, false)});
    files.push_back({Folder("button-new-over.png"), Button(background, true)});
}

}  // namespace skingen
