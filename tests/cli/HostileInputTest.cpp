// Names, paths and arguments chosen to confuse: the output stays one line per item with no raw
// control character, what is changed on the way in is said, and what means nothing is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "common/AtomicFile.h"
#include "common/Utf16.h"
#include "macros/MacroFile.h"
#include "support/CliRunner.h"
#include "support/TempFolder.h"

namespace solvane {
namespace {

// Flags bytes below 0x20 other than a newline, and DEL (0x7F). Bytes from 0x80 up pass, so a C1
// control written as UTF-8 (U+009B is bytes C2 9B) slips through this check. Only the exact string
// comparisons below catch it unescaped.
bool HasControlCharacter(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && c != '\n') || byte == 0x7F;
    });
}

using testing::Lines;

class HostileInputTest : public ::testing::Test {
protected:
    // Every test starts from a folder where `read` has already run against the virtual keyboard,
    // so keymap.bin exists before any assign or macro command.
    HostileInputTest() {
        const auto read = Run({"read"});
        EXPECT_EQ(read.status, 0) << read.err;
    }
    testing::CliOutcome Run(std::vector<std::string> arguments) {
        return testing::RunCliInFolder(folder.path(), std::move(arguments));
    }
    // Loads MacroDefine.bin afresh on each call and returns macro n's name. A check therefore sees
    // what the CLI stored, not what it printed.
    std::u16string StoredName(std::size_t n) {
        auto store = std::make_unique<MacroStore>();
        EXPECT_TRUE(LoadMacroFile(folder / "MacroDefine.bin", *store));
        return MacroName((*store)[n]);
    }

    testing::TempFolder folder;
};

TEST_F(HostileInputTest, ControlCharactersNeverReachTheTerminalRaw) {
    // The name carries an escape sequence, a BEL and U+009B encoded as C2 9B. The expected echo
    // shows each one as a visible backslash escape.
    const std::string name = "Red\x1b[31mAlert\x07\xc2\x9b";
    const auto added = Run({"macro", "add", name, "+A", "-A"});
    ASSERT_EQ(added.status, 0) << added.err;
    EXPECT_FALSE(HasControlCharacter(added.out)) << added.out;
    EXPECT_EQ(added.out, "created macro 0 (Red\\x1b[31mAlert\\x07\\u009b)\n");
    const auto list = Run({"macro", "list"});
    EXPECT_FALSE(HasControlCharacter(list.out)) << list.out;
    EXPECT_NE(list.out.find("Red\\x1b[31mAlert\\x07\\u009b\n"), std::string::npos) << list.out;
    ASSERT_EQ(Run({"assign", "F1", "macro", "0"}).status, 0);

    // A launch path broken over lines is refused, and said on one line.
    const auto sound = folder / "a\nb.wav";
    // The file exists, so the refusal below can only come from the line break in its name, not
    // from a missing file.
    std::ofstream(sound) << "x";
    const auto assigned = Run({"assign", "F5", "sound", sound.string()});
    // The path is refused with status 1, while the unknown key below gets 2, the status that the
    // usage errors in these tests share.
    EXPECT_EQ(assigned.status, 1);
    EXPECT_EQ(Lines(assigned.err).size(), 1u) << assigned.err;
    EXPECT_NE(assigned.err.find("line break"), std::string::npos) << assigned.err;
    EXPECT_NE(assigned.err.find("a\\nb.wav"), std::string::npos) << assigned.err;
    const auto keys = Run({"keys"});
    EXPECT_FALSE(HasControlCharacter(keys.out));
    // 88 lines is a header plus one line per key, so a key whose text broke over lines would
    // change the count.
    EXPECT_EQ(Lines(keys.out).size(), 88u);

    // Arguments echoed in a message or in what was done.
    const auto refused = Run({"assign", "Esc", "key", "\x1b[2J"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err, "solvane-cli: unknown key \\x1b[2J (see solvane-cli --help)\n");
    ASSERT_EQ(Run({"profile", "new"}).status, 0);
    const auto exported = Run({"profile", "save", "Profile001", "--export", (folder / "x\x1b[2J.bin").string()});
    EXPECT_EQ(exported.status, 0) << exported.err;
    EXPECT_FALSE(HasControlCharacter(exported.out)) << exported.out;
    EXPECT_NE(exported.out.find("x\\x1b[2J.bin\n"), std::string::npos) << exported.out;
}

TEST_F(HostileInputTest, ANameCutOrMendedOnTheWayInIsSaid) {
    // 300 characters against a limit of 254: the command still succeeds, stores the first 254 and
    // says so in a note on standard error.
    const std::string longName(300, 'N');
    auto outcome = Run({"macro", "add", longName, "+A", "-A"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "solvane-cli: note: the name was cut to its first 254 characters\n");
    EXPECT_EQ(StoredName(0), std::u16string(254, u'N'));

    // The lone 0xFF byte is not valid UTF-8, so it is stored as U+FFFD. The echo shows the old
    // name as stored (cut to 254) and the new one with U+FFFD written back as its UTF-8 bytes EF
    // BF BD.
    outcome = Run({"macro", "rename", "0", "bad\xff" "name"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "solvane-cli: note: the name is not valid UTF-8; what is not was stored as U+FFFD\n");
    EXPECT_EQ(StoredName(0), u"bad\uFFFDname");
    EXPECT_EQ(outcome.out, "renamed macro 0 (" + longName.substr(0, 254) + ") to macro 0 (bad\xEF\xBF\xBDname)\n");

    // A name that fits is taken without a word.
    outcome = Run({"macro", "rename", "0", "宏指令_001"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, "");
}

TEST_F(HostileInputTest, InputThatMeansNothingIsRefused) {
    const auto before = ReadFileBounded(folder / "keymap.bin", 1 << 20).value();
    struct Case {
        std::vector<std::string> command;
        std::string err;
    };
    const std::string usage = " (see solvane-cli --help)\n";
    // Each case is a usage error with status 2. A duplicate message quotes the repeated argument
    // as it was typed. Options such as --delays and --loop do not count as events.
    const Case cases[] = {
        {{"assign", "Esc", "combo", "A", "A"}, "a combination names each key once: A is named twice" + usage},
        {{"assign", "Esc", "combo", "LCtrl", "C", "0x43"}, "a combination names each key once: 0x43 is named twice" + usage},
        {{"macro", "add", "Empty"}, "a macro needs at least one event (+KEY or -KEY)" + usage},
        {{"macro", "add", "Empty", "--delays", "--loop", "3"}, "a macro needs at least one event (+KEY or -KEY)" + usage},
    };
    for (const auto& c : cases) {
        const auto outcome = Run(c.command);
        EXPECT_EQ(outcome.status, 2) << c.command[0];
        EXPECT_EQ(outcome.err, "solvane-cli: " + c.err);
    }
    EXPECT_EQ(ReadFileBounded(folder / "keymap.bin", 1 << 20).value(), before);
    EXPECT_EQ(Run({"macro", "list"}).out, "no macros\n");
}

}  // namespace
}  // namespace solvane
