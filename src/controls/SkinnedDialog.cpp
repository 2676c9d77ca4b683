/*
 * Implements the painted dialog: StartSkin fixes the window's size from the background picture,
 * and each paint builds an off-screen image of the background with PaintSkin's decorations drawn
 * over it, then shows that image in one draw. StartWindowDrag either hands the move to the window
 * system or sets the drag state that event() follows until the left button comes up. Focus changes
 * repaint the window, so a focus frame drawn by the subclass follows the keyboard focus.
 */
#include "controls/SkinnedDialog.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QWindow>

#include <algorithm>
#include <cmath>
#include <utility>

#include "controls/QtCanvas.h"

namespace solvane {

SkinnedDialog::SkinnedDialog(SkinFolder folder, std::string backgroundName,
                             SkinImageSource& images, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      m_folder(std::move(folder)),
      m_backgroundName(std::move(backgroundName)),
      m_images(images) {
    // Every paint covers the whole window, so nothing needs erasing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
}

void SkinnedDialog::StartSkin() {
    const auto file = m_folder.Find(m_backgroundName);
    const QImage background = file ? m_images.Load(*file) : QImage();
    // A missing background gives a null image of size 0 by 0, so the window is fixed at no size;
    // expandedTo only keeps the size from going negative.
    setFixedSize(background.deviceIndependentSize().toSize().expandedTo(QSize(0, 0)));
}

void SkinnedDialog::StartWindowDrag(const QPoint& globalPress) {
    QWindow* window = windowHandle();
    // startSystemMove returns false where the window system cannot move the window on request, and
    // the drag is then followed by event().
    if (window != nullptr && window->startSystemMove()) {
        return;
    }
    // Window systems without a move request: follow the pointer ourselves.
    m_dragging = true;
    // The offset keeps the pointer on the same spot of the window: a press at global (500, 300) on
    // a window at (400, 250) gives (100, 50), and each move puts the window at the pointer minus
    // that.
    m_dragOffset = globalPress - pos();
}

bool SkinnedDialog::SwallowDialogKeys(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            // The caller returns on true, so QDialog's own Enter and Escape handling (default
            // button, reject) never sees the key.
            event->accept();
            return true;
        default:
            return false;
    }
}

bool SkinnedDialog::event(QEvent* event) {
    if (m_dragging) {
        if (event->type() == QEvent::MouseMove) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->buttons() & Qt::LeftButton) {
                // Returning true keeps the move from reaching QDialog while the window is being
                // dragged.
                move(mouse->globalPosition().toPoint() - m_dragOffset);
                return true;
            }
            // A move with the left button up means the release was not seen here, so the drag ends
            // and the event goes on as usual.
            m_dragging = false;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            m_dragging = false;
        }
    }
    return QDialog::event(event);
}

QImage SkinnedDialog::Picture(qreal screenRatio) {
    // Drawn at the screen's density rounded up to a whole number, so every image of the skin
    // lands on whole pixels and none leaves a seam or a gap beside another.
    const int scale = std::max(1, static_cast<int>(std::ceil(screenRatio - 0.001)));
    const auto file = m_folder.Find(m_backgroundName, scale);
    QImage picture = file ? m_images.Load(*file) : QImage();
    if (picture.isNull()) {
        return picture;
    }
    // A skin without a picture at this density gives a lighter one, which is redrawn onto an image
    // of the same logical size at `scale`, so the decorations are drawn at the screen's density
    // and the window's size does not change.
    if (picture.devicePixelRatio() != scale) {
        const QSize logical = picture.deviceIndependentSize().toSize();
        QImage dense(logical * scale, QImage::Format_RGB32);
        dense.setDevicePixelRatio(scale);
        QPainter painter(&dense);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(QPoint(0, 0), logical), picture);
        painter.end();
        picture = dense;
    }
    {
        // The inner block destroys the canvas before the picture is returned.
        QtCanvas canvas(picture, m_folder, m_images);
        PaintSkin(canvas);
    }
    return picture;
}

void SkinnedDialog::paintEvent(QPaintEvent* /*event*/) {
    // The whole picture is rebuilt on every paint, whatever region the event asks for.
    const QImage picture = Picture(devicePixelRatioF());
    if (picture.isNull()) {
        return;
    }
    QPainter painter(this);
    // On a fractional screen (1.25, 1.5) the whole picture is scaled down once.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), picture.deviceIndependentSize()), picture);
}

void SkinnedDialog::focusInEvent(QFocusEvent* event) {
    QDialog::focusInEvent(event);
    update();
}

void SkinnedDialog::focusOutEvent(QFocusEvent* event) {
    QDialog::focusOutEvent(event);
    update();
}

}  // namespace solvane
