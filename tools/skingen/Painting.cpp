/*
 * Shared drawing helpers for the skin pictures: scaled canvases and crops, font choice, text that
 * shrinks to fit, gradients, button faces, indicators, chevrons and arrows, the emblem, bands,
 * frames and hatching. Canvases carry a device pixel ratio equal to the scale, so every helper
 * works in window pixels, and Crop multiplies by the ratio to reach physical pixels. Helpers that
 * change pen, brush or hints wrap their work in save and restore so nothing leaks to the caller;
 * Smooth deliberately changes the caller's painter.
 */
#include "Painting.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QFontMetricsF>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainterPath>
#include <QtGui/QPolygonF>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "controls/SkinColour.h"
#include "controls/SkinPalette.h"

namespace skingen {

using namespace solvane::palette;

// Delegates to solvane::SkinColour; the header makes alpha default to opaque, 255.
QColor Colour(std::uint32_t rgb, int alpha) {
    return solvane::SkinColour(rgb, alpha);
}

QImage Filled(int width, int height, std::uint32_t rgb, int scale) {
    // Allocates width*scale by height*scale physical pixels, then sets the ratio so painters use
    // logical coordinates. For example, Filled(1000, 645, c, 2) gives a 2000 by 1290 image
    // addressed as 1000 by 645.
    QImage image = solvane::SolidImage(width * scale, height * scale, rgb);
    image.setDevicePixelRatio(scale);
    return image;
}

QSize LogicalSize(const QImage& image) {
    // deviceIndependentSize divides by the ratio and toSize rounds, so 2000 by 1290 at ratio 2
    // gives 1000 by 645.
    return image.deviceIndependentSize().toSize();
}

QRect LogicalRect(const QImage& image) {
    return QRect(QPoint(0, 0), LogicalSize(image));
}

QString SkinPath(const char* folder, const char* name) {
    // Joins folder and name with one slash, decoding both as UTF-8 so non-ASCII names survive.
    return QString::fromUtf8(folder) + QLatin1Char('/') + QString::fromUtf8(name);
}

QImage Crop(const QImage& base, int x, int y, int width, int height) {
    // The ratio is rounded to the integer scale, and the logical rectangle is multiplied by it:
    // Crop of a scale-2 base at (936, 5, 17, 16) copies 34 by 32 pixels from (1872, 10). Setting
    // the ratio again lets painters on the crop use logical coordinates from 0.
    const int scale = qRound(base.devicePixelRatio());
    QImage part = base.copy(x * scale, y * scale, width * scale, height * scale);
    part.setDevicePixelRatio(scale);
    return part;
}

namespace {
QFont Font(const QStringList& families, double pixelSize, int weight) {
    QFont font;
    // Families are tried in list order, so the first face draws the glyphs it has and the second
    // supplies the rest.
    font.setFamilies(families);
    // Pixel size must be an integer; lround rounds halves away from zero, so 11.5 becomes 12.
    font.setPixelSize(static_cast<int>(std::lround(pixelSize)));
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}
}  // namespace

QFont SansFont(double pixelSize, int weight) {
    // Latin face first and CJK face as fallback; CjkFont reverses the order.
    return Font({QStringLiteral("DejaVu Sans"), QStringLiteral("WenQuanYi Micro Hei")},
                pixelSize, weight);
}

QFont CondensedFont(double pixelSize, int weight) {
    QFont font = SansFont(pixelSize, weight);
    // Same families and size with a narrower stretch; DrawSkinText tries it when Latin text
    // overflows.
    font.setStretch(QFont::SemiCondensed);
    return font;
}

QFont CjkFont(double pixelSize, int weight) {
    return Font({QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("DejaVu Sans")}, pixelSize,
                weight);
}

void Smooth(QPainter& painter) {
    // Sets hints on the painter without saving, so they stay until the painter ends or a caller's
    // restore undoes them.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
}

void DrawText(QPainter& painter, const QRectF& box, int flags, const QString& text,
              const QFont& font, const QColor& colour) {
    // Save and restore keep the font and text pen from leaking, so a caller such as TitleButton
    // keeps its own pen afterwards.
    painter.save();
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(box, flags, text);
    painter.restore();
}

void DrawSkinText(QPainter& painter, const QRectF& box, int flags, const char* source, double pixelSize,
                  const QColor& colour, int weight) {
    // Looks up the source in the skingen context; with no translation loaded, translate returns
    // the source itself.
    const QString text = QCoreApplication::translate("skingen", source);
    // A single Han character is enough to pick the CJK face for the whole string.
    const bool cjk = std::any_of(text.begin(), text.end(), [](QChar c) { return c.script() == QChar::Script_Han; });
    const auto fits = [&](const QFont& font) {
        // Measures the text laid out in the box with the same flags; it fits only if both width
        // and height are within the box.
        const QRectF needed = QFontMetricsF(font).boundingRect(box, flags, text);
        return needed.width() <= box.width() && needed.height() <= box.height();
    };
    // The face at full size first, then the condensed face, then a size smaller, and so on.
    QFont font = cjk ? CjkFont(pixelSize, weight) : SansFont(pixelSize, weight);
    // Runs only while the current font overflows and the size is at least two thirds of the
    // request, rounded up (8 for 12, 10 for 14). Its first pass rebuilds the full-size face, so
    // for Latin text the next try is the condensed face at full size. If nothing fits, the last
    // font tried is drawn anyway: for Latin text, the condensed face at the floor size.
    for (double size = pixelSize; size >= std::ceil(pixelSize * 2 / 3) && !fits(font); size -= 1) {
        font = cjk ? CjkFont(size, weight) : SansFont(size, weight);
        if (!cjk && !fits(font)) {
            font = CondensedFont(size, weight);
        }
    }
    DrawText(painter, box, flags, text, font, colour);
}

void DrawSpacedText(QPainter& painter, const QPointF& baseline, const QString& text,
                    const QFont& font, const QColor& colour, double spacing) {
    painter.save();
    QFont spaced = font;
    // AbsoluteSpacing adds `spacing` pixels between letters on top of the font's normal advance.
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    painter.setFont(spaced);
    painter.setPen(colour);
    // A point-based drawText puts the baseline at `baseline`, with no box or alignment.
    painter.drawText(baseline, text);
    painter.restore();
}

QLinearGradient Vertical(const QRectF& box, const QColor& top, const QColor& bottom) {
    // Start and end share x, so the colour changes only with y over the box's height; outside it
    // the end colours continue.
    QLinearGradient gradient(box.topLeft(), box.bottomLeft());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    return gradient;
}

void DrawButtonFace(QPainter& painter, const QRectF& box, ButtonLook look, double radius) {
    painter.save();
    Smooth(painter);
    QColor top;
    QColor bottom;
    QColor border;
    // Each look picks top, bottom and border colours; NeutralHover keeps a grey face and borrows
    // the accent only for its border.
    switch (look) {
    case ButtonLook::Neutral:
        top = Colour(0x3C3C3C);
        bottom = Colour(0x2C2C2C);
        border = Colour(0x4E4E4E);
        break;
    case ButtonLook::NeutralHover:
        top = Colour(0x4A4A4A);
        bottom = Colour(0x363636);
        border = Colour(kAccent);
        break;
    case ButtonLook::Accent:
        top = Colour(0xE8434D);
        bottom = Colour(0xB52430);
        border = Colour(0xF0606A);
        break;
    case ButtonLook::AccentHover:
        top = Colour(0xFF5F69);
        bottom = Colour(0xD0303B);
        border = Colour(0xFF9AA1);
        break;
    case ButtonLook::Field:
        top = Colour(kField);
        bottom = Colour(0x1B1B1B);
        border = Colour(kBorder);
        break;
    }
    // A half-pixel inset puts the one-pixel border on whole pixels inside the box rather than half
    // outside it.
    const QRectF face = box.adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(border, 1.0));
    painter.setBrush(Vertical(face, top, bottom));
    painter.drawRoundedRect(face, radius, radius);
    if (look != ButtonLook::Field) {
        // A light line along the top edge gives the face its bevel.
        painter.setPen(QPen(Colour(0xFFFFFF, look == ButtonLook::Neutral ? 28 : 60), 1.0));
        // Inset by the radius so the highlight stays on the straight part of the top edge and does
        // not cross the rounded corners.
        painter.drawLine(QPointF(face.left() + radius, face.top() + 1.0),
                         QPointF(face.right() - radius, face.top() + 1.0));
    }
    painter.restore();
}

void DrawIndicator(QPainter& painter, const QRect& box, bool on) {
    painter.save();
    // Antialiasing is off so the rings are exact whole-pixel bands.
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (on) {
        // On: a one-pixel light ring, a red gradient inside it, then a white centre inset by 3; in
        // the 11 by 10 indicator the centre is 5 by 4.
        painter.fillRect(box, Colour(0xFF7F88));
        painter.fillRect(box.adjusted(1, 1, -1, -1), Vertical(box, Colour(0xFF4B56),
                                                              Colour(0xC4232E)));
        painter.fillRect(box.adjusted(3, 3, -3, -3), Colour(0xFFFFFF));
    } else {
        painter.fillRect(box, Colour(0x5E5E5E));
        // Off: a grey ring and a dark gradient that lightens downward, with no centre mark.
        painter.fillRect(box.adjusted(1, 1, -1, -1), Vertical(box, Colour(0x161616),
                                                              Colour(0x262626)));
    }
    painter.restore();
}

void DrawChevron(QPainter& painter, const QRectF& box, Chevron direction, const QColor& colour,
                 double width) {
    painter.save();
    Smooth(painter);
    painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    // c is the centre, w and h the half sizes.
    const QPointF c = box.center();
    const double w = box.width() / 2.0;
    const double h = box.height() / 2.0;
    QPolygonF line;
    switch (direction) {
    case Chevron::Down:
        // Up and Down chevrons span the full width but only half the height, Right and Left the
        // reverse. For box (205, 5, 8, 6): c is (209, 8), w 4 and h 3, so Down passes through
        // (205, 6.5), (209, 9.5) and (213, 6.5).
        line = {{c.x() - w, c.y() - h / 2}, {c.x(), c.y() + h / 2}, {c.x() + w, c.y() - h / 2}};
        break;
    case Chevron::Up:
        line = {{c.x() - w, c.y() + h / 2}, {c.x(), c.y() - h / 2}, {c.x() + w, c.y() + h / 2}};
        break;
    case Chevron::Right:
        line = {{c.x() - w / 2, c.y() - h}, {c.x() + w / 2, c.y()}, {c.x() - w / 2, c.y() + h}};
        break;
    case Chevron::Left:
        line = {{c.x() + w / 2, c.y() - h}, {c.x() - w / 2, c.y()}, {c.x() + w / 2, c.y() + h}};
        break;
    }
    painter.drawPolyline(line);
    painter.restore();
}

void DrawArrow(QPainter& painter, const QRectF& box, Chevron direction, const QColor& colour) {
    painter.save();
    Smooth(painter);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    const QPointF c = box.center();
    const double w = box.width() / 2.0;
    const double h = box.height() / 2.0;
    QPolygonF shape;
    switch (direction) {
    case Chevron::Up:
        // Each triangle fills the whole box: its tip is at the middle of one side and its base
        // lies along the opposite side.
        shape = {{c.x(), c.y() - h}, {c.x() + w, c.y() + h}, {c.x() - w, c.y() + h}};
        break;
    case Chevron::Down:
        shape = {{c.x() - w, c.y() - h}, {c.x() + w, c.y() - h}, {c.x(), c.y() + h}};
        break;
    case Chevron::Left:
        shape = {{c.x() - w, c.y()}, {c.x() + w, c.y() - h}, {c.x() + w, c.y() + h}};
        break;
    case Chevron::Right:
        shape = {{c.x() + w, c.y()}, {c.x() - w, c.y() - h}, {c.x() - w, c.y() + h}};
        break;
    }
    painter.drawPolygon(shape);
    painter.restore();
}

void DrawEmblem(QPainter& painter, const QRectF& box) {
    painter.save();
    Smooth(painter);
    // The shorter side keeps the hexagon regular in a non-square box; r is its circumradius.
    const double side = std::min(box.width(), box.height());
    const QPointF c = box.center();
    const double r = side / 2.0;
    QPolygonF hexagon;
    for (int i = 0; i < 6; ++i) {
        // Angles -90, -30, 30, 90, 150 and 210 degrees: the first vertex points straight up, so
        // the hexagon stands on a point.
        const double angle = (60.0 * i - 90.0) * std::numbers::pi / 180.0;
        hexagon << QPointF(c.x() + r * std::cos(angle), c.y() + r * std::sin(angle));
    }
    QLinearGradient shell(box.topLeft(), box.bottomRight());
    shell.setColorAt(0, Colour(0xFF5A64));
    shell.setColorAt(1, Colour(0x8E1720));
    painter.setPen(Qt::NoPen);
    painter.setBrush(shell);
    painter.drawPolygon(hexagon);
    // Inner hexagon, dark, leaving a red rim.
    QPolygonF inner;
    for (const QPointF& point : hexagon) {
        // Scaling each vertex towards the centre by 0.78 leaves a rim 22 percent of the radius
        // wide.
        inner << c + (point - c) * 0.78;
    }
    painter.setBrush(Colour(0x151515));
    painter.drawPolygon(inner);
    // A slanted S made of three bars.
    const double u = r * 0.16;
    const double skew = r * 0.12;
    painter.setBrush(Vertical(box, Colour(0xFFFFFF), Colour(0xD8D8D8)));
    const auto bar = [&](double y, double left, double right) {
        // Top corners are shifted right by skew and bottom corners left, which gives each bar its
        // slant.
        QPolygonF shape{{c.x() + left + skew, y - u / 2},
                        {c.x() + right + skew, y - u / 2},
                        {c.x() + right - skew, y + u / 2},
                        {c.x() + left - skew, y + u / 2}};
        painter.drawPolygon(shape);
    };
    // Top, middle and bottom bars at -0.36r, 0 and +0.36r; their uneven ends line up with the two
    // connectors drawn next.
    bar(c.y() - r * 0.36, -r * 0.34, r * 0.40);
    bar(c.y(), -r * 0.38, r * 0.38);
    bar(c.y() + r * 0.36, -r * 0.40, r * 0.34);
    // This connector joins the top bar's left end to the middle bar's left end; the lower one
    // joins the middle bar's right end to the bottom bar's, which completes the S.
    QPolygonF upper{{c.x() - r * 0.34 + skew, c.y() - r * 0.36 - u / 2},
                    {c.x() - r * 0.34 + skew + u, c.y() - r * 0.36 - u / 2},
                    {c.x() - r * 0.38 + u, c.y()},
                    {c.x() - r * 0.38, c.y()}};
    painter.drawPolygon(upper);
    QPolygonF lower{{c.x() + r * 0.38 - u, c.y()},
                    {c.x() + r * 0.38, c.y()},
                    {c.x() + r * 0.34 - skew, c.y() + r * 0.36 + u / 2},
                    {c.x() + r * 0.34 - skew - u, c.y() + r * 0.36 + u / 2}};
    painter.drawPolygon(lower);
    painter.restore();
}

void DrawHeaderBar(QPainter& painter, const QRectF& box) {
    painter.save();
    Smooth(painter);
    // The half-pixel inset keeps the one-pixel border on whole pixels.
    const QRectF face = box.adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(Colour(0x484848), 1.0));
    painter.setBrush(Vertical(face, Colour(kHeaderTop), Colour(kHeaderBottom)));
    painter.drawRoundedRect(face, 3, 3);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Antialiasing is off for a crisp marker 3 wide, inset 4 from top and bottom: in a 21-high
    // header it covers y 4 to 17.
    painter.fillRect(QRectF(box.left() + 1, box.top() + 4, 3, box.height() - 8), Colour(kAccent));
    painter.restore();
}

void DrawTitleBand(QPainter& painter, int width, int height, double fadeFrom) {
    // Uses no save and restore; it only fills, so the caller's pen and brush are untouched.
    painter.fillRect(0, 0, width, height, Colour(kTitleBar));
    QLinearGradient line(0, 0, width, 0);
    line.setColorAt(0, Colour(kAccent));
    // A fadeFrom of 0 adds no middle stop, so the line fades evenly from full accent to
    // transparent across the width.
    if (fadeFrom > 0.0) {
        line.setColorAt(fadeFrom, Colour(kAccent, 90));
    }
    line.setColorAt(1, Colour(kAccent, 0));
    // The line sits on the band's last row.
    painter.fillRect(0, height - 1, width, 1, line);
}

void DrawWindowFrame(QPainter& painter, QSize size) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Colour(0x383838), 1.0));
    painter.setBrush(Qt::NoBrush);
    // With antialiasing off, a one-pixel pen on a width-1 by height-1 rectangle covers the
    // outermost row and column on every side.
    painter.drawRect(0, 0, size.width() - 1, size.height() - 1);
    painter.restore();
}

QImage CloseButton(const QImage& backdrop, bool hover) {
    // Copying the backdrop gives the button the backdrop's size and ratio, so its rounded corners
    // blend with the dialog.
    QImage image = backdrop.copy();
    QPainter painter(&image);
    Smooth(painter);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Colour(hover ? kAccent : 0x262626));
    // The fill spans x 0.5 to 15 and y 0.5 to 15.5; the cross below is centred on x 7.75, the
    // fill's horizontal middle.
    painter.drawRoundedRect(QRectF(0.5, 0.5, 14.5, 15), 3, 3);
    painter.setPen(QPen(Colour(hover ? 0xFFFFFF : 0xC8C8C8), 1.4, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(4.75, 5), QPointF(10.75, 11));
    painter.drawLine(QPointF(10.75, 5), QPointF(4.75, 11));
    return image;
}

void DrawHatching(QPainter& painter, const QRectF& box, const QColor& colour, double pitch) {
    painter.save();
    Smooth(painter);
    // Clipping limits the full-length diagonals to the box.
    painter.setClipRect(box);
    painter.setPen(QPen(colour, 1.0));
    // Each line climbs at 45 degrees from the bottom edge at x to the top edge at x plus height;
    // starting one height left of the box fills the lower-left corner. For the main background
    // (height 570, pitch 9) x runs from -570 to 996, which is 175 lines.
    for (double x = box.left() - box.height(); x < box.right(); x += pitch) {
        painter.drawLine(QPointF(x, box.bottom()), QPointF(x + box.height(), box.top()));
    }
    painter.restore();
}

}  // namespace skingen
