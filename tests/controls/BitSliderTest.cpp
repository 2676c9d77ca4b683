/*
 * Drives a CBitSlider on a MessageRecorder owner with Qt test input and checks what it shows,
 * reads out and sends. The fixture skins each slider and gives it the range 0..9 with steps of 1
 * and the id kSpeedSlider. Tests then click, drag, scroll and press keys, and read the value, the
 * shown and accessible values, the thumb geometry and the WM_SLIDER_DRAW messages the owner
 * recorded.
 */
#include <gtest/gtest.h>

#include <QtGui/QAccessible>
#include <QtGui/QWheelEvent>


#include "WidgetTestSupport.h"
#include "controls/CBitSlider.h"
#include "controls/CBitWnd.h"
#include "controls/SkinnedAccessible.h"

namespace solvane {
namespace {

using testing::MessageRecorder;

// The id the slider puts in each WM_SLIDER_DRAW it sends, checked against the recorded messages.
constexpr int kSpeedSlider = 1007;

class BitSliderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Before the slider is made: Qt keeps the first accessible object it finds for it.
        InstallSkinnedAccessibility();
        slider = new CBitSlider(&owner);
        slider->move(28, 40);
        slider->CreateThumb();
        slider->LoadSkin();
        slider->SetThumbOffset(0);
        // With single and page steps of 1, each arrow key moves the value by exactly one.
        slider->setRange(0, 9);
        slider->setSingleStep(1);
        slider->setPageStep(1);
        slider->SetCtrlId(kSpeedSlider);
        ASSERT_TRUE(owner.ShowAndWait());
    }

    // Clicks at height 8 of the 17-pixel track and returns the value the click left.
    int ClickAt(int x) {
        QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(x, 8));
        return slider->value();
    }

    MessageRecorder owner;
    CBitSlider* slider = nullptr;
};

// A value beyond the range sits at the end and is read out as itself until the slider moves.
TEST_F(BitSliderTest, AValueBeyondItsRangeIsShownAtTheEndAsItIs) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(slider);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::Slider);
    auto* value = accessible->valueInterface();
    ASSERT_NE(value, nullptr);

    // 10 is past the maximum 9: the thumb clamps to 9 while the shown and accessible values stay
    // 10, and the reported maximum widens to 10 so the value lies within it.
    slider->ShowValue(10);
    EXPECT_EQ(slider->value(), 9) << "the thumb sits at the end";
    EXPECT_EQ(slider->ShownValue(), 10);
    EXPECT_EQ(accessible->text(QAccessible::Value), QStringLiteral("10"));
    EXPECT_EQ(value->currentValue().toInt(), 10);
    EXPECT_EQ(value->maximumValue().toInt(), 10);

    QTest::keyClick(slider, Qt::Key_Right);
    EXPECT_EQ(slider->ShownValue(), 10) << "a step past the end moves nothing";
    // Left steps from the clamped 9, not from 10, so the shown value becomes 8 and the reported
    // maximum falls back to 9.
    QTest::keyClick(slider, Qt::Key_Left);
    EXPECT_EQ(slider->ShownValue(), 8);
    EXPECT_EQ(accessible->text(QAccessible::Value), QStringLiteral("8"));
    EXPECT_EQ(value->maximumValue().toInt(), 9);

    // Below the range the thumb clamps to the minimum in the same way, and a value inside the
    // range is shown as set.
    slider->ShowValue(-3);
    EXPECT_EQ(slider->value(), 0);
    EXPECT_EQ(slider->ShownValue(), -3);
    slider->ShowValue(4);
    EXPECT_EQ(slider->value(), 4);
    EXPECT_EQ(accessible->text(QAccessible::Value), QStringLiteral("4"));
}

TEST_F(BitSliderTest, TakesTheTrackBitmapSizeAndOneHiddenThumb) {
    EXPECT_EQ(slider->size(), QSize(220, 17));
    slider->CreateThumb();
    EXPECT_EQ(slider->findChildren<CBitWnd*>().size(), 1) << "a second CreateThumb does nothing";
    ASSERT_NE(slider->ThumbWindow(), nullptr);
    EXPECT_EQ(slider->ThumbWindow()->size(), QSize(15, 14));
    EXPECT_FALSE(slider->ThumbWindow()->isVisible());
    ASSERT_NE(slider->TrackFill(), nullptr);
    EXPECT_EQ(slider->TrackFill()->Bitmap().size(), QSize(220, 17));
}

TEST_F(BitSliderTest, ClickJumpsToTheClickedPlaceRoundedHalfUp) {
    // Channel 7..212 (205 pixels) for 9 steps: a step is 22.8 pixels.
    struct Case {
        int x;
        int value;
    };
    // Worked: 102 pixels in is 102 / 22.8 = 4.47, giving 4, and 103 is 4.52, giving 5; 11 gives
    // 0.48 and 0, 12 gives 0.53 and 1. At x 0 and 219, outside the channel, the value is held to 0
    // and 9.
    const Case cases[] = {{7 + 102, 4}, {7 + 103, 5}, {212, 9}, {219, 9}, {0, 0}, {7 + 11, 0},
                          {7 + 12, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(ClickAt(c.x), c.value) << c.x;
    }
}

TEST_F(BitSliderTest, DraggingFollowsThePointer) {
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(7, 8));
    // A move with the left button held, built by hand, drags the thumb from the channel's start to
    // its end.
    QMouseEvent move(QEvent::MouseMove, QPointF(212, 8), slider->mapToGlobal(QPointF(212, 8)),
                     Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(slider, &move);
    EXPECT_EQ(slider->value(), 9);
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(212, 8));
    EXPECT_FALSE(slider->isSliderDown());
}

TEST_F(BitSliderTest, WheelChangesNothing) {
    slider->setValue(4);
    // One wheel step up: the slider accepts the event, so it goes no further, and still leaves the
    // value at 4.
    QWheelEvent wheel(QPointF(100, 8), slider->mapToGlobal(QPointF(100, 8)), QPoint(),
                      QPoint(0, 120), Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(slider, &wheel);
    EXPECT_TRUE(wheel.isAccepted());
    EXPECT_EQ(slider->value(), 4);
}

TEST_F(BitSliderTest, EveryChangeAndMouseMoveAsksTheOwnerToDraw) {
    owner.messages.clear();
    slider->setValue(9);
    // The draw message may only arrive once events are processed, so the test waits for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !owner.Of(WM_SLIDER_DRAW).empty(); }));
    EXPECT_EQ(owner.Of(WM_SLIDER_DRAW).back(),
              (testing::ReceivedMessage{WM_SLIDER_DRAW, kSpeedSlider, 0, {}}));
    // At 9 the thumb image's left is 205, the track's 220 less the thumb's 15.
    EXPECT_EQ(slider->ThumbPoint(), (Point{205, 0}));

    owner.messages.clear();
    QTest::keyClick(slider, Qt::Key_Left);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !owner.Of(WM_SLIDER_DRAW).empty(); }));
    EXPECT_EQ(slider->value(), 8);

    owner.messages.clear();
    QTest::mouseMove(slider, QPoint(50, 8));
    EXPECT_EQ(owner.Of(WM_SLIDER_DRAW).size(), 1u) << "a move reports at once";
}

TEST_F(BitSliderTest, ThumbPointFollowsTheValueAndTheOwnersOffset) {
    slider->SetThumbOffset(3);
    slider->setValue(0);
    QTest::mouseMove(slider, QPoint(150, 8));
    // The owner's offset 3 lands in y, and a move with no button held leaves the value at 0, so x
    // stays 0.
    EXPECT_EQ(slider->ThumbPoint(), (Point{0, 3}));
}

}  // namespace
}  // namespace solvane
