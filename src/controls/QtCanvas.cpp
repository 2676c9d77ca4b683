/*
 * Implements Canvas with a QPainter on an off-screen QImage. Skin images are looked up in the
 * folder for the target's device pixel ratio and loaded through the image source; compiled-in
 * bitmaps are fetched at a matching scale. Source rectangles arrive in window pixels and are
 * multiplied by each image's own ratio. The painter stays in Source composition except while a
 * label is drawn.
 */
#include "controls/QtCanvas.h"

#include "controls/ResourceBitmaps.h"

namespace solvane {
namespace {

// `source` is in the windows' pixels; the image may be denser.
QRectF ScaledSource(const Rect& source, const QImage& image) {
    // Example: source {10, 0, 30, 20} on an image of ratio 2 becomes (20, 0, 40, 40) in the
    // image's pixels.
    const qreal ratio = image.devicePixelRatio();
    return {source.left * ratio, source.top * ratio, source.Width() * ratio,
            source.Height() * ratio};
}

}  // namespace

QtCanvas::QtCanvas(QImage& target, const SkinFolder& folder, SkinImageSource& images)
    : m_folder(folder), m_images(images), m_painter(&target) {
    // Pixels are copied as they are, like the block transfers the skin was made for.
    m_painter.setCompositionMode(QPainter::CompositionMode_Source);
    // An image at another density than the target's is resampled, not made blocky.
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform);
}

QImage QtCanvas::SkinImage(std::string_view name) {
    // The target's ratio lets the folder pick the denser image; an unfound name yields a null
    // image, which the draw calls skip.
    const auto file = m_folder.Find(name, m_painter.device()->devicePixelRatio());
    return file ? m_images.Load(*file) : QImage();
}

void QtCanvas::DrawSkinImage(std::string_view name, int x, int y) {
    const QImage image = SkinImage(name);
    if (!image.isNull()) {
        m_painter.drawImage(QPoint(x, y), image);
    }
}

void QtCanvas::DrawSkinImagePart(std::string_view name, const Rect& source, int x, int y) {
    const QImage image = SkinImage(name);
    // A source of zero or negative width or height draws nothing.
    if (!image.isNull() && source.Width() > 0 && source.Height() > 0) {
        m_painter.drawImage(QPointF(x, y), image, ScaledSource(source, image));
    }
}

void QtCanvas::DrawBitmap(int bitmapId, const Rect& source, int x, int y) {
    const QImage bitmap =
        m_images.Bitmap(bitmapId, ResourceBitmapScale(m_painter.device()->devicePixelRatio()));
    if (!bitmap.isNull() && source.Width() > 0 && source.Height() > 0) {
        m_painter.drawImage(QPoint(x, y), bitmap, ScaledSource(source, bitmap));
    }
}

void QtCanvas::DrawLabel(const QString& text, int x, int y, const LabelStyle& style) {
    // Text needs SourceOver so its antialiased edges blend with the picture beneath; Source is
    // restored afterwards so later copies stay opaque.
    m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    solvane::DrawLabel(m_painter, text, x, y, style);
    m_painter.setCompositionMode(QPainter::CompositionMode_Source);
}

void QtCanvas::FillRect(const Rect& rect, ColorRef color) {
    // Rectangles with no area are skipped.
    if (rect.Width() > 0 && rect.Height() > 0) {
        m_painter.fillRect(QRect(rect.left, rect.top, rect.Width(), rect.Height()),
                           ToQColor(color));
    }
}

}  // namespace solvane
