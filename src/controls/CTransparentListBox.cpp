/*
 * A QListWidget that draws its rows itself over a captured background. In profile mode the
 * background is the parent's window background; otherwise it is a slice of the list panel bitmap.
 * The background is kept at the screen's bitmap scale and taken again after moves, resizes or
 * density changes. Each paint composes the background and the rows into an off-screen image before
 * one copy to the viewport. Each row shows the text and icon that ShowListItem derives for the
 * current mode. Double-clicking a row that OpensInPlaceEdit allows opens a CEditHelper over it,
 * whose WM_EDIT_FINISHED makes EndEdit write the new text back and tell the parent.
 */
#include "controls/CTransparentListBox.h"

#include <QtCore/QLoggingCategory>
#include <QtCore/QRegularExpression>
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtGui/QRegularExpressionValidator>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QScrollBar>

#include "controls/CEditHelper.h"
#include "controls/DarkScrollBar.h"
#include "controls/LabelStyle.h"
#include "controls/ResourceBitmaps.h"
#include "controls/SkinImage.h"
#include "controls/SkinPalette.h"
#include "qt/WindowMessages.h"

namespace solvane {
namespace {

// Debug messages of this category are off by default; only info and above show.
Q_LOGGING_CATEGORY(lcList, "solvane.controls.list", QtInfoMsg)

// Rows of the lists that are not see-through lie on the list panel from this point on.
constexpr QPoint kListBackOrigin(7, 22);
// A row's icon stands this far left of the row's right edge.
constexpr int kIconFromRight = 20;

// Rows without an icon map to 0, which DrawListItem takes as nothing to draw.
int IconBitmapOf(ListItemIcon icon) {
    switch (icon) {
    case ListItemIcon::KeyDown:
        return IDB_KEY_DOWN;
    case ListItemIcon::KeyUp:
        return IDB_KEY_UP;
    case ListItemIcon::Delay:
        return IDB_DELAY;
    case ListItemIcon::None:
        break;
    }
    return 0;
}

}  // namespace

CTransparentListBox::CTransparentListBox(SkinImageSource& images, QWidget* parent)
    : QListWidget(parent), m_images(images) {
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUniformItemSizes(true);
    // paintEvent covers every viewport pixel with its frame, so Qt need not erase the viewport
    // first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    m_crText = palette().color(QPalette::Text);
    m_crTextSelected = palette().color(QPalette::HighlightedText);
    UseDarkScrollBar(*verticalScrollBar());

    // Selection changes repaint the viewport because the selected colour is drawn by DrawListItem,
    // not by the view.
    connect(this, &QListWidget::itemSelectionChanged, this, [this] { viewport()->update(); });
    // Scrolling with an edit open accepts it first.
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this](int) {
        setFocus();
        EndEdit(true);
    });
    connect(verticalScrollBar(), &QScrollBar::sliderPressed, this, [this] {
        setFocus();
        EndEdit(true);
    });
}

// m_edit is cleared before the delete, so anything that ends the edit during its destruction finds
// none.
CTransparentListBox::~CTransparentListBox() {
    CEditHelper* edit = m_edit;
    m_edit = nullptr;
    delete edit;
}

void CTransparentListBox::SetTextStyle(int height, const QString& face, ColorRef text,
                                       ColorRef selectedText, bool shadow, ColorRef shadowColor,
                                       int shadowOffset) {
    m_crText = ToQColor(text);
    m_crTextSelected = ToQColor(selectedText);
    m_bShadow = shadow;
    m_crShadow = ToQColor(shadowColor);
    m_nShadowOffset = shadowOffset;
    m_font = LogicalFont(face, height, 700);
    // The rows' heights and the open edit's font follow the new font.
    ApplyItemHeights();
    viewport()->update();
}

QFont CTransparentListBox::GetItemFont() const {
    return m_font ? *m_font : font();
}

int CTransparentListBox::ItemHeight() const {
    // One text line of the item font, so each row is exactly as high as the font.
    return QFontMetrics(GetItemFont()).height();
}

void CTransparentListBox::ApplyItemHeights() {
    const int height = ItemHeight();
    for (int i = 0; i < count(); ++i) {
        // Width 1 is enough because only the height matters: rows are drawn the viewport's full
        // width through ItemRect.
        item(i)->setSizeHint(QSize(1, height));
    }
    if (m_edit != nullptr) {
        m_edit->setFont(GetItemFont());
    }
}

QListWidgetItem* CTransparentListBox::NewItem(const QString& text, qint64 data) const {
    auto* row = new QListWidgetItem(text);
    row->setData(Qt::UserRole, data);
    row->setSizeHint(QSize(1, ItemHeight()));
    return row;
}

// With sorting, the new row goes before the first row whose text sorts after it, ignoring case,
// and equal texts keep arrival order. For rows "apple" and "Cherry", adding "banana" returns 1.
int CTransparentListBox::AddItem(const QString& text, qint64 data) {
    int index = count();
    if (m_bSorted) {
        for (int i = 0; i < count(); ++i) {
            if (QString::compare(text, item(i)->text(), Qt::CaseInsensitive) < 0) {
                index = i;
                break;
            }
        }
    }
    insertItem(index, NewItem(text, data));
    return index;
}

int CTransparentListBox::InsertItem(int index, const QString& text, qint64 data) {
    // An index outside 0..count() appends, and the index actually used is returned.
    if (index < 0 || index > count()) {
        index = count();
    }
    insertItem(index, NewItem(text, data));
    return index;
}

QString CTransparentListBox::ItemText(int index) const {
    const QListWidgetItem* row = item(index);
    return row != nullptr ? row->text() : QString();
}

qint64 CTransparentListBox::ItemData(int index) const {
    const QListWidgetItem* row = item(index);
    // A missing row reads 0, the same as a row storing 0.
    return row != nullptr ? row->data(Qt::UserRole).toLongLong() : 0;
}

int CTransparentListBox::CurSel() const {
    const QList<QListWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? -1 : row(selected.front());
}

void CTransparentListBox::SetCurSel(int index) {
    // An out-of-range index clears both the selection and the current row, so CurSel then returns
    // -1.
    if (index < 0 || index >= count()) {
        clearSelection();
        setCurrentRow(-1);
        return;
    }
    setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
}

int CTransparentListBox::TopIndex() const {
    // This is the row under the viewport's top-left pixel. When no row is there, it falls back to
    // the scroll bar value, which ScrollPerItem makes a row index.
    const QModelIndex top = indexAt(QPoint(1, 1));
    return top.isValid() ? top.row() : verticalScrollBar()->value();
}

QRect CTransparentListBox::ItemRect(int index) const {
    QRect rect = visualItemRect(item(index));
    // The rectangle spans the full viewport width whatever the item's own width, so background,
    // text and edit cover the whole row.
    rect.setLeft(0);
    rect.setWidth(viewport()->width());
    return rect;
}

void CTransparentListBox::CaptureBackground() {
    QWidget* parent = parentWidget();
    const QSize size = viewport()->size();
    // Without a parent or with an empty viewport nothing is captured; m_bBackCaptured stays false
    // and the next paint tries again.
    if (parent == nullptr || size.isEmpty()) {
        return;
    }
    // Drawn as dense as the screen's bitmaps, so rows and icons stay sharp on HiDPI screens.
    const int scale = ResourceBitmapScale(devicePixelRatioF());
    // At scale 2, a 200x100 viewport gets a 400x200 image with ratio 2, which still paints as
    // 200x100 logical pixels.
    m_bmpBack = QImage(size * scale, QImage::Format_RGB32);
    m_bmpBack.setDevicePixelRatio(scale);
    if (m_nMode == solvane::ListMode::Profiles) {
        // What the parent itself shows at this place, without its child windows.
        m_bmpBack.fill(parent->palette().color(QPalette::Window));
        // The viewport's place in the parent, so render draws only the part of the parent behind
        // the list, at the image's origin.
        const QRect behind(viewport()->mapTo(parent, QPoint(0, 0)), size);
        parent->render(&m_bmpBack, QPoint(0, 0), QRegion(behind), QWidget::DrawWindowBackground);
    } else {
        // The interior colour shows wherever the panel bitmap does not reach. The bitmap is read
        // from kListBackOrigin onward in scaled pixels.
        m_bmpBack.fill(QColor::fromRgb(static_cast<QRgb>(palette::kListInterior)));
        QPainter painter(&m_bmpBack);
        painter.drawImage(QPoint(0, 0), m_images.Bitmap(IDB_LIST_BACK, scale),
                          QRect(kListBackOrigin * scale, size * scale));
    }
    m_bBackCaptured = true;
}

void CTransparentListBox::RefreshBackground() {
    // The background is taken lazily: the next paint captures it again.
    m_bBackCaptured = false;
    viewport()->update();
}

void CTransparentListBox::paintEvent(QPaintEvent* /*event*/) {
    const int scale = ResourceBitmapScale(devicePixelRatioF());
    // A window moved to a screen of another density takes its background again.
    if (!m_bBackCaptured || m_bmpBack.devicePixelRatio() != scale) {
        CaptureBackground();
    }
    QImage frame(viewport()->size() * scale, QImage::Format_RGB32);
    frame.setDevicePixelRatio(scale);
    // When the capture did not happen or its size differs, the frame starts from the palette's
    // base colour instead.
    if (m_bmpBack.size() == frame.size()) {
        frame = m_bmpBack.copy();
    } else {
        frame.fill(palette().color(QPalette::Base));
    }
    {
        QPainter painter(&frame);
        // Paints from the top visible row down, stopping at the first row that starts at or below
        // frame.height().
        for (int i = TopIndex(); i >= 0 && i < count(); ++i) {
            const QRect rect = ItemRect(i);
            if (rect.top() >= frame.height()) {
                break;
            }
            DrawListItem(painter, i, rect, item(i)->isSelected());
        }
    }
    QPainter(viewport()).drawImage(QPoint(0, 0), frame);
}

void CTransparentListBox::DrawListItem(QPainter& painter, int index, const QRect& rect,
                                       bool selected) {
    // Each row first covers its rectangle with the matching slice of the background, scaled by the
    // image's own ratio.
    if (index < 0 || index >= count()) {
        return;
    }
    painter.save();
    painter.setFont(GetItemFont());
    if (!m_bmpBack.isNull()) {
        const qreal ratio = m_bmpBack.devicePixelRatio();
        painter.drawImage(QRectF(rect), m_bmpBack,
                          QRectF(rect.x() * ratio, rect.y() * ratio, rect.width() * ratio,
                                 rect.height() * ratio));
    }
    // ShowListItem turns the stored text into what is shown, and which icon goes with it, for the
    // current mode.
    const ShownListItem shown = ShowListItem(m_nMode, ItemText(index).toStdU16String());
    const QString text = QString::fromStdU16String(shown.text);
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs;
    const bool enabled = isEnabled();
    // The shadow is drawn first, offset down and right, so the text lies over it. A disabled list
    // draws the shadow white and the text black.
    if (m_bShadow) {
        painter.setPen(enabled ? m_crShadow : QColor(Qt::white));
        painter.drawText(rect.translated(m_nShadowOffset, m_nShadowOffset), flags, text);
    }
    painter.setPen(!enabled ? QColor(Qt::black) : selected ? m_crTextSelected : m_crText);
    painter.drawText(rect, flags, text);
    // The icon is drawn at the painter device's scale, kIconFromRight pixels inside the row's
    // right edge: a 200-wide row at x 0 puts it at x 180.
    if (const int bitmap = IconBitmapOf(shown.icon); bitmap != 0) {
        painter.drawImage(QPoint(rect.left() + rect.width() - kIconFromRight, rect.top()),
                          m_images.Bitmap(bitmap, ResourceBitmapScale(painter.device()->devicePixelRatio())));
    }
    painter.restore();
}

void CTransparentListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    const int selected = CurSel();
    // Without a selection a double-click does nothing. Rows the mode does not edit in place keep
    // the list's own double-click handling.
    if (selected < 0) {
        return;
    }
    if (!OpensInPlaceEdit(m_nMode, ItemText(selected).toStdU16String())) {
        QListWidget::mouseDoubleClickEvent(event);
        return;
    }
    // The click must fall inside the selected row, so a double-click on empty space below the rows
    // opens nothing.
    if (ItemRect(selected).contains(event->position().toPoint())) {
        BeginEdit();
    }
}

void CTransparentListBox::BeginEdit() {
    // WM_LIST_BEGIN_EDIT goes to the parent even when no row is selected and no edit opens.
    SendWindowMessage(parentWidget(), WM_LIST_BEGIN_EDIT, 0, 0);
    const int selected = CurSel();
    if (selected < 0) {
        return;
    }
    // One edit at a time: a new one accepts the open one first.
    EndEdit(true);
    m_edit = new CEditHelper(this, viewport());
    m_edit->setGeometry(ItemRect(selected).adjusted(0, -2, 0, 2));
    m_edit->setFont(GetItemFont());
    m_edit->setMaxLength(m_nEditMaxLength);
    // In macro-event mode only digits can be typed, since EndEdit reads the text as a delay
    // through DelayFromEditText.
    if (m_nMode == solvane::ListMode::MacroEvents) {
        m_edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_edit));
    }
    m_edit->setText(QString::fromStdU16String(EditTextOf(m_nMode, ItemText(selected).toStdU16String())));
    m_edit->selectAll();
    m_edit->show();
    m_edit->setFocus(Qt::OtherFocusReason);
    m_iItemBeingEdited = selected;
    // The starting row is kept apart, because in sorted mode EndEdit moves m_iItemBeingEdited to
    // the row's new place.
    m_iEditStartItem = selected;
    qCDebug(lcList, "m_iItemBeingEdited=%d ", m_iItemBeingEdited);
}

void CTransparentListBox::EndEdit(bool accept) {
    // m_bEnding stops re-entry while an end is in progress, as when hiding the edit reports the
    // end again.
    if (m_edit == nullptr || m_bEnding) {
        return;
    }
    m_bEnding = true;
    if (accept && m_iItemBeingEdited != -1) {
        const QString oldText = ItemText(m_iItemBeingEdited);
        QString newText = m_edit->text();
        if (m_nMode == solvane::ListMode::MacroEvents) {
            // The text always goes through DelayFromEditText and DelayItemText, so the row stores
            // the normalised form and the parent gets the delay as lParam.
            const int delay = DelayFromEditText(newText.toStdU16String());
            newText = QString::fromStdU16String(DelayItemText(delay));
            SendWindowMessage(parentWidget(), WM_LIST_END_EDIT, m_iItemBeingEdited, delay);
        }
        // The parent may have changed the rows while it handled the message.
        if (newText != oldText && m_iItemBeingEdited < count()) {
            // Replacing means delete and re-add: sorted lists give the row its new sorted place,
            // others put it back at the same index. The new row's data is 0, not the old row's.
            delete takeItem(m_iItemBeingEdited);
            m_iItemBeingEdited = m_bSorted ? AddItem(newText, 0)
                                           : InsertItem(m_iItemBeingEdited, newText, 0);
            SetCurSel(m_iItemBeingEdited);
            // The old text travels with WM_LIST_ITEM_CHANGED, since the row already shows the new
            // one.
            if (m_bNotify) {
                SendWindowMessage(parentWidget(), WM_LIST_ITEM_CHANGED, m_iItemBeingEdited, 0,
                                  oldText);
            }
            if (m_nMode == solvane::ListMode::Profiles) {
                // Profiles report the row where the edit started, since sorting may have moved it.
                SendWindowMessage(parentWidget(), WM_LIST_END_EDIT, m_iEditStartItem, 0);
            }
        }
    }
    m_iItemBeingEdited = -1;
    CEditHelper* edit = m_edit;
    m_edit = nullptr;
    // Hiding takes the focus away, which reports the end once more; that finds no edit.
    edit->hide();
    // deleteLater, because after calling Finish the edit still goes on into QLineEdit's own key
    // release or focus-out handling.
    edit->deleteLater();
    m_bEnding = false;
    viewport()->update();
}

bool CTransparentListBox::event(QEvent* event) {
    if (const WindowMessage* message = WindowMessage::From(event);
        message != nullptr && message->Message() == WM_EDIT_FINISHED) {
        // wParam carries the outcome: 1 for Enter or a focus loss, 0 for Escape.
        EndEdit(message->WParam() != 0);
        return true;
    }
    return QListWidget::event(event);
}

void CTransparentListBox::wheelEvent(QWheelEvent* event) {
    // The open edit is accepted before scrolling moves its row away, and the viewport is repainted
    // because paintEvent draws the rows.
    EndEdit(true);
    QListWidget::wheelEvent(event);
    viewport()->update();
    event->accept();
}

void CTransparentListBox::moveEvent(QMoveEvent* event) {
    QListWidget::moveEvent(event);
    // A moved list sits over another part of its parent, so its background is captured anew.
    RefreshBackground();
}

void CTransparentListBox::resizeEvent(QResizeEvent* event) {
    QListWidget::resizeEvent(event);
    EndEdit(true);
    // The background of the old size is dropped; the next paint captures one for the new size.
    m_bmpBack = QImage();
    RefreshBackground();
}

}  // namespace solvane
