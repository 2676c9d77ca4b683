/*
 * Integer geometry of a horizontal trackbar: the channel from the client size, the thumb for a
 * value, the point where the owner draws the thumb image, how a value outside the range is shown,
 * and which value a click asks for. ThumbRect works on the channel that ChannelRect gives, and
 * ThumbImagePoint on the thumb that ThumbRect gives.
 */
#include "controls/TrackbarMath.h"

#include <algorithm>

namespace solvane {

Rect ChannelRect(int clientWidth, int clientHeight) {
    // The max keeps the channel from turning over on a narrow client: a client 10 wide gives a
    // right edge of 7, an empty channel.
    const int right = std::max(trackbar::kChannelLeft, clientWidth - trackbar::kChannelRightMargin);
    const int middle = clientHeight / 2;
    return {trackbar::kChannelLeft, middle - 2, right, middle + 2};
}

Rect ThumbRect(const Rect& channel, int clientHeight, int min, int max, int value) {
    const int range = max - min;
    int centre = channel.left;
    if (range > 0) {
        const int step = std::clamp(value, min, max) - min;
        // Rounded to the nearest pixel: width 100, range 3, step 1 gives (100 + 1) / 3 = 33.
        centre += (channel.Width() * step + range / 2) / range;
    }
    const int left = centre - trackbar::kThumbWidth / 2;
    return {left, 0, left + trackbar::kThumbWidth, clientHeight};
}

Point ThumbImagePoint(const Rect& thumb, int thumbWindowWidth, int thumbOffset) {
    // Integer division truncates toward zero, also for a thumb window narrower than the thumb.
    const int left = thumb.left + (thumbWindowWidth - thumb.Width()) / 2;
    return {left - trackbar::kThumbImageShift, thumbOffset};
}

TrackbarShowing ShowOnTrackbar(int value, int min, int max) {
    // The inner max holds a reversed range (max below min) at min.
    const int position = std::clamp(value, min, std::max(min, max));
    return {position, value, position != value};
}

int ClickValue(const Rect& channel, int min, int max, int x) {
    const int width = channel.Width();
    if (width <= 0) {
        return min;
    }
    const int range = max - min;
    const int distance = x - channel.left;
    const int whole = range * distance / width;
    const float exact = static_cast<float>(range) * static_cast<float>(distance) /
                        static_cast<float>(width);
    // Half up by the float fraction: range 10, width 100, distance 35 gives whole 3 and exact 3.5,
    // so 4 steps.
    const int steps = (exact - static_cast<float>(whole) >= 0.5f) ? whole + 1 : whole;
    return min + steps;
}

}  // namespace solvane
