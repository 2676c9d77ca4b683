// The KWin script and the GNOME Shell extension call the window's interface as it is: the
// service, object, interface and method they name are those of its introspection XML.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace {

std::string Text(const std::string& relative) {
    std::ifstream in(std::string(SOLVANE_SOURCE_DIR) + "/" + relative);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(DesktopScriptsTest, TheScriptsCallSetActiveApplicationAsTheInterfaceDefinesIt) {
    const std::string xml = Text("data/dbus/io.solvane.Solvane1.xml");
    ASSERT_FALSE(xml.empty());
    // One string in, nothing out.
    EXPECT_TRUE(std::regex_search(xml, std::regex(R"(<interface name="io\.solvane\.Solvane1">)")));
    EXPECT_TRUE(std::regex_search(
        xml, std::regex(R"(<method name="SetActiveApplication">\s*<arg name="\w+" type="s" direction="in"/>\s*</method>)")));
    struct Script {
        const char* path;
        const char* call;  // how it calls, the four names in order
    };
    const Script scripts[] = {
        {"data/kwin/solvane-follow/contents/code/main.js",
         R"(callDBus\("io\.solvane\.Solvane", "/io/solvane/Solvane", "io\.solvane\.Solvane1",\s*"SetActiveApplication", name\))"},
        {"data/gnome-shell/solvane-follow@solvane.io/extension.js",
         R"(call\('io\.solvane\.Solvane', '/io/solvane/Solvane', 'io\.solvane\.Solvane1',\s*'SetActiveApplication', new GLib\.Variant\('\(s\)', \[name\]\))"},
    };
    for (const auto& script : scripts) {
        const std::string text = Text(script.path);
        ASSERT_FALSE(text.empty()) << script.path;
        EXPECT_TRUE(std::regex_search(text, std::regex(script.call))) << script.path;
    }
}

}  // namespace
