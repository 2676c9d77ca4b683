/*
 * Draws single frames out of a strip bitmap whose frame geometry MakeStripLayout works out from
 * the 1x bitmap. It picks the double-density copy when the painter's device is at bitmap scale 2.
 */
#include "controls/BitmapStrip.h"

#include <QtGui/QPainter>

#include <utility>

#include "controls/ResourceBitmaps.h"

namespace solvane {

BitmapStrip::BitmapStrip(int frameWidth, int frameHeight, QImage bitmap, QImage dense)
    : m_bitmap(std::move(bitmap)),
      m_dense(std::move(dense)),
      m_layout(MakeStripLayout(m_bitmap.width(), m_bitmap.height(), frameWidth, frameHeight)) {}

BitmapStrip::BitmapStrip(int frameWidth, int frameHeight, int bitmapId)
    : BitmapStrip(frameWidth, frameHeight, LoadResourceBitmap(bitmapId),
                  LoadResourceBitmap(bitmapId, 2)) {}

std::optional<Rect> BitmapStrip::FrameRect(int index) const {
    return solvane::FrameRect(m_layout, index);
}

void BitmapStrip::DrawFrame(int index, QPainter* painter) const {
    const auto frame = FrameRect(index);
    if (!frame || painter == nullptr) {
        return;
    }
    // The layout is in 1x pixels, so the source rectangle is scaled by the chosen image's own
    // devicePixelRatio. In an image with ratio 2, a frame at x 20 that is 20 wide reads from x 40,
    // 40 wide.
    const bool dense = !m_dense.isNull() && painter->device() != nullptr &&
                       ResourceBitmapScale(painter->device()->devicePixelRatio()) == 2;
    const QImage& bitmap = dense ? m_dense : m_bitmap;
    const qreal ratio = bitmap.devicePixelRatio();
    painter->drawImage(QPointF(0, 0), bitmap,
                       QRectF(frame->left * ratio, frame->top * ratio, frame->Width() * ratio,
                              frame->Height() * ratio));
}

}  // namespace solvane
