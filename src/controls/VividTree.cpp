/*
 * Paints a QTreeWidget completely by itself: each paintEvent first computes the client rectangle
 * and the whole scrolled area from the scroll bars, then draws the background and the items into
 * an off-screen image at the screen's bitmap scale and copies that image to the viewport. TextRect
 * and ButtonRect place each item's text and its own expand or collapse button; painting and the
 * hit test in mousePressEvent both use them, so a click lands where the button is drawn. The
 * setters store the background mode, gradient and tiling in members that PaintBackground reads,
 * and bitmaps are reloaded when the screen's scale changes.
 */
#include "controls/VividTree.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QLinearGradient>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QScrollBar>

#include <algorithm>

#include "controls/LabelStyle.h"
#include "controls/ResourceBitmaps.h"

namespace solvane {
namespace {

// The text stands this far right of where the tree would put it, to make room for the button.
constexpr int kTextShift = 7;
// The button stands this far left of the text.
constexpr int kButtonGap = 2;
// The button's top stands this far below the row's top.
constexpr int kButtonDrop = 4;
// Added to the measured text width.
constexpr int kTextPadding = 6;
// The same flags measure and draw the text, so the measured width fits the drawn text, mnemonic
// ampersands included.
constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic;

}  // namespace

VividTree::VividTree(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setColumnCount(1);
    setFrameShape(QFrame::NoFrame);
    // The vertical scroll bar then counts items, not pixels, which ComputeVirtualArea relies on.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // With every row as tall as the first, ComputeVirtualArea can take the first item's height for
    // all of them.
    setUniformRowHeights(true);
    setRootIsDecorated(true);
    // Each paint covers the whole viewport, so Qt need not erase it first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // A tiled or stretched bitmap moves with the scrolled area, so the whole tree is redrawn.
    const auto redrawBitmap = [this](QTreeWidgetItem*) {
        if (m_nBackMode == Bitmap) {
            viewport()->update();
        }
    };
    connect(this, &QTreeWidget::itemExpanded, this, redrawBitmap);
    connect(this, &QTreeWidget::itemCollapsed, this, redrawBitmap);
}

void VividTree::LoadBitmaps() {
    // The bitmaps are loaded at the scale of the current screen; paintEvent reloads them if that
    // scale changes.
    LoadBitmapsAt(ResourceBitmapScale(devicePixelRatioF()));
    viewport()->update();
}

void VividTree::LoadBitmapsAt(int scale) {
    m_bmpBackground = LoadResourceBitmap(IDB_TREE_BACKGROUND, scale);
    m_bmpExpand = LoadResourceBitmap(IDB_TREE_EXPAND, scale);
    m_bmpCollapse = LoadResourceBitmap(IDB_TREE_COLLAPSE, scale);
}

void VividTree::SetBackMode(int mode) {
    m_nBackMode = mode;
    viewport()->update();
}

void VividTree::SetGradient(ColorRef from, ColorRef to, bool horizontal) {
    m_crGradientFrom = from;
    m_crGradientTo = to;
    m_bGradientHorz = horizontal;
    viewport()->update();
}

QRect VividTree::TextRect(QTreeWidgetItem* item) const {
    const QRect cell = visualItemRect(item);
    if (item == nullptr || cell.isEmpty()) {
        return {};
    }
    const QFontMetrics metrics(font());
    const int width = metrics.boundingRect(QRect(), kTextFlags, item->text(0)).width();
    // The text rectangle starts kTextShift right of the cell and is the text's width plus
    // kTextPadding: text 40 pixels wide gives a rectangle 46 wide.
    return {cell.left() + kTextShift, cell.top(), width + kTextPadding, cell.height()};
}

QRect VividTree::ButtonRect(QTreeWidgetItem* item) const {
    const QRect text = TextRect(item);
    // Only an item with children gets a button.
    if (text.isEmpty() || item->childCount() == 0) {
        return {};
    }
    const QImage& button = item->isExpanded() ? m_bmpCollapse : m_bmpExpand;
    const QSize size = button.deviceIndependentSize().toSize();
    // Text at x 30 with a button 9 wide puts the button at x 30 - 9 - 2 = 19, kButtonDrop below
    // the row's top.
    return {text.left() - size.width() - kButtonGap, text.top() + kButtonDrop, size.width(),
            size.height()};
}

void VividTree::ComputeVirtualArea() {
    m_rcClient = viewport()->rect();
    const int clientWidth = m_rcClient.width();
    const int clientHeight = m_rcClient.height();
    int x = 0;
    int width = clientWidth;
    const QScrollBar* horizontal = horizontalScrollBar();
    // Horizontal scrolling is in pixels: the area starts at minus the scrolled amount and is as
    // wide as maximum plus page, but never narrower than the client.
    if (horizontal->maximum() > horizontal->minimum()) {
        x = -horizontal->value();
        width = std::max(horizontal->maximum() + horizontal->pageStep(), clientWidth);
    }
    int y = 0;
    int height = clientHeight;
    const QScrollBar* vertical = verticalScrollBar();
    if (vertical->maximum() > vertical->minimum()) {
        const QTreeWidgetItem* first = topLevelItem(0);
        const int itemHeight = first != nullptr ? visualItemRect(first).height()
                                                : QFontMetrics(font()).height();
        // Scrolling is by items: the last item index is maximum + page - 1.
        const int lastItem = vertical->maximum() + vertical->pageStep() - 1;
        y = -(itemHeight * vertical->value());
        // With items 16 high, maximum 20 and page 10: lastItem is 29, y is -16 times the scroll
        // value, and the height is 17 * 31 = 527 unless the client is taller.
        height = std::max((itemHeight + 1) * (lastItem + 2), clientHeight);
    }
    m_rcVirtual = {x, y, x + width, y + height};
}

void VividTree::PaintBackground(QPainter& painter) {
    const QRect area(m_rcVirtual.left, m_rcVirtual.top, m_rcVirtual.Width(),
                     m_rcVirtual.Height());
    // The client is filled first, which is the whole background in Solid mode and covers any strip
    // the area below leaves open.
    painter.fillRect(m_rcClient, ToQColor(kSolidBackground));
    if (m_nBackMode == Solid) {
        return;
    }
    // Bitmap mode without a loaded bitmap falls through to the gradient below.
    if (m_nBackMode == Bitmap && !m_bmpBackground.isNull()) {
        if (!m_bTile) {
            // Stretched over the whole scrolled area, not just the client, so the picture moves
            // with the items.
            painter.drawImage(area, m_bmpBackground);
            return;
        }
        const QSize tile = m_bmpBackground.deviceIndependentSize().toSize();
        const int width = tile.width();
        const int height = tile.height();
        // The <= adds one tile for the rest: an area 300 wide with tiles 128 wide draws columns 0
        // to 2, covering 384.
        for (int i = 0; i <= area.width() / width; ++i) {
            for (int j = 0; j <= area.height() / height; ++j) {
                painter.drawImage(QPoint(area.x() + i * width, area.y() + j * height),
                                  m_bmpBackground);
            }
        }
        return;
    }
    if (m_nBackMode == Bitmap || m_nBackMode == Gradient) {
        // The gradient runs across the scrolled area, so its colours move with the items; the +1
        // is there because QRect's right() is left + width - 1.
        const QPointF end = m_bGradientHorz ? QPointF(area.right() + 1, area.top())
                                            : QPointF(area.left(), area.bottom() + 1);
        QLinearGradient gradient(area.topLeft(), end);
        gradient.setColorAt(0, ToQColor(m_crGradientFrom));
        gradient.setColorAt(1, ToQColor(m_crGradientTo));
        painter.fillRect(area, gradient);
    }
}

void VividTree::PaintItems(QPainter& painter) {
    painter.setFont(font());
    painter.setPen(Qt::white);
    // Without the focus the selected item shows no bar unless SetShowSelAlways was given true.
    const bool showSelection = hasFocus() || m_bShowSelAlways;
    const int barRight = m_rcVirtual.right;
    // itemBelow walks the items in the order they are shown, skipping the children of collapsed
    // items.
    for (QTreeWidgetItem* item = topLevelItem(0); item != nullptr; item = itemBelow(item)) {
        const QRect text = TextRect(item);
        if (text.isEmpty() || text.bottom() < 0) {
            continue;
        }
        // Rows come top to bottom, so the first row below the client ends the walk.
        if (text.top() >= m_rcClient.height()) {
            break;
        }
        if (item->isSelected() && showSelection) {
            // The bar runs from the client's left edge to the scrolled area's right edge, whatever
            // the text's width.
            painter.fillRect(QRect(0, text.top(), barRight, text.height()),
                             ToQColor(kSelectionBar));
        }
        const QRect button = ButtonRect(item);
        if (!button.isEmpty()) {
            painter.drawImage(button.topLeft(), item->isExpanded() ? m_bmpCollapse : m_bmpExpand);
        }
        // The text is drawn one pixel in from the row's top and bottom.
        painter.drawText(text.adjusted(0, 1, 0, -1), kTextFlags, item->text(0));
    }
}

void VividTree::paintEvent(QPaintEvent* /*event*/) {
    ComputeVirtualArea();
    // Drawn as dense as the screen's bitmaps, so the tree stays sharp on HiDPI screens.
    const int scale = ResourceBitmapScale(devicePixelRatioF());
    // A null expand bitmap means LoadBitmaps was never called, and nothing is loaded here then;
    // otherwise a bitmap at another ratio, as on a move to a screen of another density, is loaded
    // again at the screen's scale.
    if (!m_bmpExpand.isNull() && m_bmpExpand.devicePixelRatio() != scale) {
        LoadBitmapsAt(scale);
    }
    // The frame has the client's size times the scale with that device pixel ratio, so the
    // painters below draw in logical coordinates.
    QImage frame(m_rcClient.size() * scale, QImage::Format_RGB32);
    frame.setDevicePixelRatio(scale);
    {
        QPainter painter(&frame);
        PaintBackground(painter);
        PaintItems(painter);
    }
    QPainter(viewport()).drawImage(QPoint(0, 0), frame);
}

void VividTree::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const QPoint point = event->position().toPoint();
        for (QTreeWidgetItem* item = topLevelItem(0); item != nullptr; item = itemBelow(item)) {
            // The hit test uses the same rectangle as the painting; a press on a button toggles
            // the item and is not passed on to QTreeWidget.
            if (ButtonRect(item).contains(point)) {
                item->setExpanded(!item->isExpanded());
                event->accept();
                return;
            }
        }
    }
    QTreeWidget::mousePressEvent(event);
}

}  // namespace solvane
