/*
 * A QSlider that paints nothing itself: each paint or mouse move recomputes where the thumb image
 * goes and sends WM_SLIDER_DRAW to its owner, which draws the track and the thumb. Left-button
 * presses and drags set the value through ClickValue, and the wheel is swallowed. ShowValue
 * displays a value outside the range by placing the thumb where ShowOnTrackbar says. It remembers
 * the real value in m_beyondRange until the next value change. BitSliderAccessible exposes that
 * shown value to screen readers.
 */
#include "controls/CBitSlider.h"

#include <QtGui/QAccessible>
#include <QtGui/QMouseEvent>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QAccessibleWidget>

#include <algorithm>

#include "controls/CBitWnd.h"
#include "controls/ResourceBitmaps.h"
#include "controls/TrackbarMath.h"
#include "qt/WindowMessages.h"

namespace solvane {

namespace {

// Screen-reader view of the slider. Value queries go through ShownValue, and the limits widen to
// include it: on a 0..100 slider showing 150, the maximum reads 150, so the value never lies
// outside its limits.
class BitSliderInterface final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit BitSliderInterface(CBitSlider* slider) : QAccessibleWidget(slider, QAccessible::Slider) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface) {
            return static_cast<QAccessibleValueInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value) {
            return QString::number(Slider()->ShownValue());
        }
        return QAccessibleWidget::text(kind);
    }
    QVariant currentValue() const override { return Slider()->ShownValue(); }
    // Setting from a screen reader goes through setValue, whose valueChanged clears any
    // beyond-range value.
    void setCurrentValue(const QVariant& value) override { Slider()->setValue(value.toInt()); }
    QVariant maximumValue() const override { return std::max(Slider()->maximum(), Slider()->ShownValue()); }
    QVariant minimumValue() const override { return std::min(Slider()->minimum(), Slider()->ShownValue()); }
    QVariant minimumStepSize() const override { return Slider()->singleStep(); }

private:
    CBitSlider* Slider() const { return static_cast<CBitSlider*>(widget()); }
};

}  // namespace

QAccessibleInterface* BitSliderAccessible(QObject* object) {
    if (auto* slider = qobject_cast<CBitSlider*>(object)) {
        return new BitSliderInterface(slider);
    }
    return nullptr;
}

// Mouse tracking delivers moves with no button held, which mouseMoveEvent turns into thumb
// updates.
CBitSlider::CBitSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    setMouseTracking(true);
    setTracking(true);
    // A move of the slider's own ends what ShowValue() showed beyond its range.
    connect(this, &QAbstractSlider::valueChanged, this, [this] { m_beyondRange.reset(); });
}

void CBitSlider::ShowValue(int value) {
    const TrackbarShowing showing = ShowOnTrackbar(value, minimum(), maximum());
    // The value before is taken through ShownValue, so an event is sent only when what a reader
    // hears changes. Showing the same out-of-range value twice sends none the second time, because
    // setValue to an unchanged position fires no valueChanged and m_beyondRange survives.
    const int before = ShownValue();
    // setValue comes before m_beyondRange is recorded, because the valueChanged it may fire clears
    // m_beyondRange; the other order would lose the value.
    setValue(showing.position);
    if (showing.beyondRange) {
        m_beyondRange = showing.value;
    }
    if (ShownValue() != before && showing.beyondRange) {
        QAccessibleValueChangeEvent changed(this, ShownValue());
        QAccessible::updateAccessibility(&changed);
    }
}

CBitSlider::~CBitSlider() = default;

void CBitSlider::CreateThumb() {
    if (m_wndThumb != nullptr) {
        return;
    }
    // Made once and left hidden; UpdateThumb hides it again each time, so the owner's drawing is
    // what shows the thumb.
    m_wndThumb = new CBitWnd(this);
    m_wndThumb->LoadThumbBitmap();
    m_wndThumb->SetForwardMouse(true);
    m_wndThumb->hide();
}

void CBitSlider::LoadSkin() {
    m_pTrackEmpty = std::make_unique<BitmapStrip>(0, 0, IDB_TRACK_EMPTY);
    m_pTrackFill = std::make_unique<BitmapStrip>(0, 0, IDB_TRACK_FILL);
    // The slider takes the fill bitmap's size, so ChannelRect and ThumbRect are worked out against
    // the track picture.
    resize(m_pTrackFill->Bitmap().size());
    raise();
}

Rect CBitSlider::ChannelRect() const {
    return solvane::ChannelRect(width(), height());
}

Rect CBitSlider::ThumbRect() const {
    return solvane::ThumbRect(ChannelRect(), height(), minimum(), maximum(), value());
}

void CBitSlider::UpdateThumb() {
    // Before CreateThumb, the thumb's width counts as 0 in the image point.
    const int thumbWidth = m_wndThumb != nullptr ? m_wndThumb->width() : 0;
    m_ptThumb = ThumbImagePoint(ThumbRect(), thumbWidth, m_nThumbOffset);
    // A set owner that has since been destroyed reads as null through QPointer, and the message
    // then goes to the parent instead.
    QObject* owner = m_owner ? m_owner.data() : parent();
    SendWindowMessage(owner, WM_SLIDER_DRAW, m_nCtrlId, 0);
    if (m_wndThumb != nullptr) {
        m_wndThumb->hide();
    }
}

void CBitSlider::paintEvent(QPaintEvent* /*event*/) {
    // The owner draws the picture; a paint only tells it where the thumb now is.
    UpdateThumb();
}

void CBitSlider::MoveToClick(int x) {
    // Goes through setValue, so valueChanged fires and any beyond-range value ends.
    setValue(ClickValue(ChannelRect(), minimum(), maximum(), x));
}

void CBitSlider::mouseMoveEvent(QMouseEvent* event) {
    // The slider-down state set by the press decides whether a move drags. A move without the left
    // button only refreshes the thumb.
    if (isSliderDown() && (event->buttons() & Qt::LeftButton)) {
        MoveToClick(qRound(event->position().x()));
    }
    UpdateThumb();
    event->accept();
}

void CBitSlider::mousePressEvent(QMouseEvent* event) {
    // Other buttons keep QSlider's own handling.
    if (event->button() != Qt::LeftButton) {
        QSlider::mousePressEvent(event);
        return;
    }
    // The thumb follows the pointer from the press on, by the same rule as the click.
    setSliderDown(true);
    MoveToClick(qRound(event->position().x()));
    event->accept();
}

void CBitSlider::mouseReleaseEvent(QMouseEvent* event) {
    // Only the release of a left-button drag started here is taken; anything else goes to QSlider.
    if (event->button() == Qt::LeftButton && isSliderDown()) {
        setSliderDown(false);
        event->accept();
        return;
    }
    QSlider::mouseReleaseEvent(event);
}

void CBitSlider::wheelEvent(QWheelEvent* event) {
    // Accepting without handling keeps the wheel from changing the value and from reaching a
    // parent.
    event->accept();
}

}  // namespace solvane
