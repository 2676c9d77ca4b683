/*
 * Checks the two compositor event readers that turn a byte stream into focus reports:
 * HyprlandEventReader yields the window class of each finished activewindow line, and
 * SwayEventReader decodes IPC messages framed by SwayMessage into lists of names. Each stream test
 * feeds the bytes in two pieces split at varying points, joins the two results and expects the
 * same list every time, so a reader must hold a partial line or message between Feed calls. A
 * damaged Sway frame sets failed(), while one payload that is not JSON is only skipped.
 */
#include <gtest/gtest.h>

#include "platform/CompositorEvents.h"

namespace solvane {
namespace {

TEST(CompositorEventsTest, HyprlandLinesGiveTheActiveWindowsClassWhereverTheBytesAreCut) {
    const std::string stream =
        "workspace>>2\n"
        "activewindow>>firefox,Mozilla Firefox, a page\n"
        "activewindowv2>>5632a1d0\n"
        "activewindow>>,\n"
        "activewindow>>steam_app_570,Dota 2\n";
    // Only activewindow lines count, and the class is the text before the first comma, so
    // "firefox,Mozilla Firefox, a page" gives firefox and "," gives an empty class; workspace and
    // activewindowv2 lines give nothing.
    const std::vector<std::string> expected{"firefox", "", "steam_app_570"};
    // Whole, and cut at every byte.
    for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
        HyprlandEventReader reader;
        auto classes = reader.Feed(std::string_view(stream).substr(0, cut));
        // The same reader gets the rest, so whatever the first piece ended mid-line must be kept
        // and completed here.
        const auto rest = reader.Feed(std::string_view(stream).substr(cut));
        classes.insert(classes.end(), rest.begin(), rest.end());
        EXPECT_EQ(classes, expected) << cut;
    }
    HyprlandEventReader unfinished;
    EXPECT_TRUE(unfinished.Feed("activewindow>>half").empty()) << "a line counts once it ends";
}

TEST(CompositorEventsTest, SwayFocusEventsGiveTheAppIdOrTheX11Class) {
    const std::string stream =
        SwayMessage(kSwaySubscribe, R"({"success": true})") +
        SwayMessage(kSwayWindowEvent, R"({"change": "focus", "container": {"app_id": "foot", "name": "~"}})") +
        SwayMessage(kSwayWindowEvent, R"({"change": "title", "container": {"app_id": "foot"}})") +
        SwayMessage(kSwayWindowEvent,
                    R"({"change": "focus", "container": {"app_id": null,
                        "window_properties": {"class": "Steam", "instance": "steam"}}})");
    // Steps of 7 bytes keep the loop short while still cutting inside headers, inside payloads and
    // at message boundaries.
    for (std::size_t cut = 0; cut <= stream.size(); cut += 7) {
        SwayEventReader reader;
        auto focus = reader.Feed(std::string_view(stream).substr(0, cut));
        const auto rest = reader.Feed(std::string_view(stream).substr(cut));
        focus.insert(focus.end(), rest.begin(), rest.end());
        // Only the two focus changes count: the subscribe reply and the title change give nothing.
        ASSERT_EQ(focus.size(), 2u) << cut;
        EXPECT_EQ(focus[0].names, std::vector<std::string>{"foot"});
        // With app_id null the X11 window_properties give instance first, then class.
        EXPECT_EQ(focus[1].names, (std::vector<std::string>{"steam", "Steam"}));
        EXPECT_FALSE(reader.failed());
    }
}

TEST(CompositorEventsTest, SwaysTreeNamesTheWindowFocusedNow) {
    const std::string tree = R"({"type": "root", "focused": false, "nodes": [
        {"type": "output", "focused": false, "nodes": [
            {"type": "workspace", "focused": false, "nodes": [
                {"type": "con", "focused": false, "app_id": "foot"}],
             "floating_nodes": [{"type": "floating_con", "focused": true, "app_id": null,
                                 "window_properties": {"class": "Steam", "instance": "steam"}}]}]}]})";
    SwayEventReader reader;
    // A get_tree reply is searched for the focused node, here a floating container, not the tiled
    // foot window.
    const auto focus = reader.Feed(SwayMessage(kSwayGetTree, tree));
    ASSERT_EQ(focus.size(), 1u);
    EXPECT_EQ(focus[0].names, (std::vector<std::string>{"steam", "Steam"}));
    // A workspace with the focus and no window names nothing.
    EXPECT_TRUE(reader.Feed(SwayMessage(kSwayGetTree, R"({"type": "workspace", "focused": true, "nodes": []})")).empty());
}

TEST(CompositorEventsTest, ADamagedSwayStreamEndsIt) {
    SwayEventReader wrongMagic;
    // A header with the wrong magic fails the reader at once instead of waiting for more bytes.
    EXPECT_TRUE(wrongMagic.Feed(std::string("i4-ipc") + std::string(8, '\0') + "{}").empty());
    EXPECT_TRUE(wrongMagic.failed());
    SwayEventReader huge;
    std::string header(kSwayMagic);
    const std::uint32_t length = kSwayPayloadLimit + 1;
    const std::uint32_t type = kSwayWindowEvent;
    // The length field is written in the machine's byte order and is one past kSwayPayloadLimit,
    // so the header alone is enough to fail.
    header.append(reinterpret_cast<const char*>(&length), 4).append(reinterpret_cast<const char*>(&type), 4);
    EXPECT_TRUE(huge.Feed(header).empty());
    EXPECT_TRUE(huge.failed());
    SwayEventReader notJson;
    EXPECT_TRUE(notJson.Feed(SwayMessage(kSwayWindowEvent, "{focus")).empty());
    EXPECT_FALSE(notJson.failed()) << "one message that means nothing is skipped";
}

}  // namespace
}  // namespace solvane
