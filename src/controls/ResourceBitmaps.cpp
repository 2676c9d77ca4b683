/*
 * Draws the custom controls' compiled-in bitmaps with QPainter instead of reading them from files.
 * LoadResourceBitmap limits the scale to 1 or 2 and picks a drawing helper by id. Each helper
 * starts from Blank, which makes an image `scale` times larger in device pixels with a matching
 * device pixel ratio, so the helper draws in the windows' pixels and one code gives either
 * density. An unknown id gives a null QImage.
 */
#include "controls/ResourceBitmaps.h"

#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPolygonF>
#include <QtGui/QRadialGradient>

#include "controls/SkinColour.h"
#include "controls/SkinPalette.h"

namespace solvane {
namespace {

// Alpha defaults to opaque; smaller values, such as 40 or 45 below, let what is already painted
// show through.
QColor Colour(std::uint32_t rgb, int alpha = 255) {
    return SkinColour(rgb, alpha);
}

// A bitmap of width x height in the windows' pixels, `scale` times as dense: a painter on it
// works in the windows' pixels, so every picture below is drawn at either density by one code.
QImage Blank(int width, int height, std::uint32_t rgb, int scale) {
    // For 10 x 14 at scale 2 the image holds 20 x 28 device pixels; a ratio of 2 makes painters
    // and layouts treat it as 10 x 14 again.
    QImage image = SolidImage(width * scale, height * scale, rgb);
    image.setDevicePixelRatio(scale);
    return image;
}

// The arrow's points describe it pointing down, with its tip at y 12.5.
QImage KeyArrow(bool down, int scale) {
    QImage image = Blank(10, 14, palette::kListInterior, scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPolygonF arrow{{3.5, 1.0}, {6.5, 1.0}, {6.5, 7.0}, {9.5, 7.0}, {5.0, 12.5}, {0.5, 7.0},
                    {3.5, 7.0}};
    // For the up arrow each y is mirrored across the 14-pixel height: the tip at 12.5 moves to 1.5
    // and the shaft's top at 1.0 moves to 13.0.
    if (!down) {
        for (QPointF& point : arrow) {
            point.setY(14.0 - point.y());
        }
    }
    // The gradient runs left to right across the full 10-pixel width.
    QLinearGradient shade(0, 0, 10, 0);
    shade.setColorAt(0, Colour(palette::kAccentLight));
    shade.setColorAt(1, Colour(palette::kAccent));
    painter.setPen(Qt::NoPen);
    painter.setBrush(shade);
    painter.drawPolygon(arrow);
    return image;
}

QImage TreeButton(bool plus, int scale) {
    QImage image = Blank(9, 9, palette::kTree, scale);
    QPainter painter(&image);
    // Crisp rectangles with no antialiasing: a 9 x 9 frame, a 7 x 7 square one pixel in, and a
    // 5-pixel bar on row 4 that forms the minus.
    painter.fillRect(0, 0, 9, 9, Colour(0x5A5A5A));
    painter.fillRect(1, 1, 7, 7, Colour(0x2C2C2C));
    painter.fillRect(2, 4, 5, 1, Colour(palette::kText));
    if (plus) {
        // The vertical bar on column 4 crosses the horizontal one at the centre pixel (4, 4),
        // which makes the plus.
        painter.fillRect(4, 2, 1, 5, Colour(palette::kText));
    }
    return image;
}

QImage DelayClock(int scale) {
    QImage image = Blank(14, 14, palette::kListInterior, scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Colour(palette::kCyan), 1.5));
    painter.setBrush(Colour(palette::kCyan, 40));
    // A circle of radius 5.6 about the centre, with a translucent fill. The two hands below start
    // at the centre: one points up to y 3.6, the other down and to the right to (9.6, 8.2).
    painter.drawEllipse(QPointF(7.0, 7.0), 5.6, 5.6);
    painter.setPen(QPen(Colour(palette::kCyan), 1.4, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(7.0, 7.0), QPointF(7.0, 3.6));
    painter.drawLine(QPointF(7.0, 7.0), QPointF(9.6, 8.2));
    return image;
}

// The track is a rounded bar across the slider's 17 pixels, on the panel's colour.
QImage Track(bool filled, int scale) {
    QImage image = Blank(220, 17, palette::kCard, scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The bar is 5 pixels tall, centred in the 17: (17 - 5) / 2 = 6. Its half-pixel x inset
    // centres a 1-pixel pen on whole pixels.
    const QRectF bar(0.5, 6.0, 219.0, 5.0);
    if (filled) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Colour(palette::kAccent, 45));
        // A translucent halo 1.5 pixels taller on each side and 0.5 wider, spanning x 0 to 220 and
        // y 4.5 to 12.5, is painted under the gradient bar.
        painter.drawRoundedRect(bar.adjusted(-0.5, -1.5, 0.5, 1.5), 3.5, 3.5);
        QLinearGradient shade(0, bar.top(), 0, bar.bottom());
        shade.setColorAt(0, Colour(palette::kAccentLight));
        shade.setColorAt(1, Colour(palette::kAccentDark));
        painter.setBrush(shade);
    } else {
        painter.setPen(QPen(Colour(0x141414), 1.0));
        painter.setBrush(Colour(0x3A3A3A));
    }
    // The same rounded bar is drawn in either case, with the pen and brush chosen above.
    painter.drawRoundedRect(bar, 2.5, 2.5);
    return image;
}

QImage Thumb(int scale) {
    QImage image = Blank(15, 14, palette::kCard, scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(7.5, 7.0);
    // The gradient's centre sits up and to the left of the thumb's centre, so the face is lightest
    // toward its top left.
    QRadialGradient face(centre + QPointF(-1.5, -2.0), 7.0);
    face.setColorAt(0, Colour(0xFFFFFF));
    face.setColorAt(1, Colour(0xC9C9C9));
    painter.setPen(QPen(Colour(palette::kAccent), 1.6));
    painter.setBrush(face);
    painter.drawEllipse(centre, 6.0, 6.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Colour(palette::kAccent));
    painter.drawEllipse(centre, 1.6, 1.6);
    return image;
}

// A panel with a caption band; skinned lists take their rows' background from (7, 22).
QImage ListBack(int scale) {
    QImage image = Blank(127, 305, palette::kWindow, scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    // The half-pixel inset aligns the 1-pixel border with whole pixels.
    outline.addRoundedRect(QRectF(0.5, 0.5, 126.0, 304.0), 6.0, 6.0);
    painter.setPen(QPen(Colour(palette::kBorder), 1.0));
    painter.setBrush(Colour(palette::kListPanel));
    painter.drawPath(outline);
    // Clipping to the outline keeps the square header band inside the rounded corners.
    painter.setClipPath(outline);
    QLinearGradient band(0, 0, 0, 20);
    band.setColorAt(0, Colour(palette::kHeaderTop));
    band.setColorAt(1, Colour(palette::kHeaderBottom));
    painter.fillRect(QRectF(1, 1, 125, 19), band);
    // Clipping and antialiasing are switched off so the lines and frames below fall on exact
    // pixels.
    painter.setClipping(false);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Row 20 is the band's underline: accent colour from x 6 to 46, then border colour from 46 to
    // 121.
    painter.fillRect(6, 20, 40, 1, Colour(palette::kAccent));
    painter.fillRect(46, 20, 75, 1, Colour(palette::kBorder));
    painter.fillRect(5, 21, 117, 280, Colour(0x141414));
    // The interior starts one pixel inside the dark frame, at (6, 22) to (121, 300). The sample
    // point (7, 22) lies in it.
    painter.fillRect(6, 22, 115, 278, Colour(palette::kListInterior));
    return image;
}

}  // namespace

QImage LoadResourceBitmap(int id, int scale) {
    // Any scale below 2, including 0 or negative values, gives the plain bitmap; 3 or more gives
    // the dense one. This is the same threshold as ResourceBitmapScale.
    scale = scale >= 2 ? 2 : 1;
    switch (id) {
    case IDB_KEY_DOWN:
        return KeyArrow(true, scale);
    case IDB_KEY_UP:
        return KeyArrow(false, scale);
    case IDB_TREE_EXPAND:
        return TreeButton(true, scale);
    case IDB_TREE_COLLAPSE:
        return TreeButton(false, scale);
    case IDB_DELAY:
        return DelayClock(scale);
    case IDB_TRACK_EMPTY:
        return Track(false, scale);
    case IDB_TRACK_FILL:
        return Track(true, scale);
    case IDB_THUMB:
        return Thumb(scale);
    case IDB_LIST_BACK:
        return ListBack(scale);
    default:
        return {};
    }
}

}  // namespace solvane
