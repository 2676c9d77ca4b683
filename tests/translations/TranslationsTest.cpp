/*
 * Checks the program's translations against its texts and its language choice. ReadTs streams a
 * .ts file into Message records. The first test runs lupdate on a scratch copy of each file and
 * names any text that is unfinished or gone. The second compares line feeds and shortcuts between
 * each source and its translation in the checked-in files. The remaining tests install the built
 * translations and translate sample texts, and run solvane-language-probe in crafted environments
 * to see which language it picks.
 */
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTranslator>
#include <QtCore/QXmlStreamReader>

#include <string>
#include <vector>

#include "qt/Translation.h"
#include "support/QtTestApplication.h"

namespace solvane {
namespace {

// One message of a .ts file; `context` comes from the enclosing context's name element.
struct Message {
    QString context;
    QString source;
    QString translation;
    QString type;  // "" finished, "unfinished", "vanished", "obsolete"
};

// Walks the XML once, keeping the last context name seen; a message start resets the record and a
// message end stores it. A message with no translation element keeps an empty type and
// translation, which the first test counts as unfinished. If the file cannot be opened, a test
// failure is added and the list comes back empty.
std::vector<Message> ReadTs(const QString& path) {
    std::vector<Message> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return messages;
    }
    QXmlStreamReader xml(&file);
    QString context;
    Message message;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) {
            if (xml.isEndElement() && xml.name() == u"message") {
                messages.push_back(message);
            }
            continue;
        }
        if (xml.name() == u"name") {
            context = xml.readElementText();
        } else if (xml.name() == u"message") {
            // Resetting here keeps the source and translation of the previous message from leaking
            // into this one.
            message = {context, {}, {}, {}};
        } else if (xml.name() == u"source") {
            message.source = xml.readElementText();
        } else if (xml.name() == u"translation") {
            message.type = xml.attributes().value(QStringLiteral("type")).toString();
            message.translation = xml.readElementText();
        }
    }
    EXPECT_FALSE(xml.hasError()) << path.toStdString() << ": " << xml.errorString().toStdString();
    return messages;
}

// Bare file names, not paths; callers prefix the folder themselves.
QStringList TsFiles() {
    return QDir(QStringLiteral(SOLVANE_TS_FOLDER)).entryList({QStringLiteral("solvane_*.ts")}, QDir::Files);
}

std::string Describe(const Message& message) {
    return "  [" + message.context.toStdString() + "] \"" + message.source.toStdString() + "\"\n";
}

// Counts '\n' from the end only: "a\n\nb\n" gives 1, "a\n\n" gives 2, "" gives 0.
int TrailingLineFeeds(const QString& text) {
    int count = 0;
    for (auto c = text.crbegin(); c != text.crend() && *c == u'\n'; ++c) {
        ++count;
    }
    return count;
}

// A keyboard shortcut of a menu item: "&" before a letter, not "&&".
bool HasShortcut(const QString& text) {
    // "&&" is dropped first so an escaped ampersand does not count: "Save && Quit" gives false,
    // "&Save" true.
    return QString(text).remove(QStringLiteral("&&")).contains(u'&');
}

// Works on a copy so that lupdate's rewrite never touches the checked-in file.
TEST(TranslationsTest, EveryTextOfTheProgramHasAFinishedTranslation) {
    testing::TestApplication();
    const QStringList tsFiles = TsFiles();
    ASSERT_FALSE(tsFiles.isEmpty()) << "no translations in " << SOLVANE_TS_FOLDER;
    // lupdate as `make translations` runs it, but keeping the texts that went, to name them.
    QStringList options = QStringLiteral(SOLVANE_LUPDATE_OPTIONS).split(u'|');
    // Without -no-obsolete, lupdate marks texts the sources lost as vanished or obsolete instead
    // of deleting them, so the test can list them.
    options.removeAll(QStringLiteral("-no-obsolete"));
    for (const QString& name : tsFiles) {
        QTemporaryDir scratch;
        const QString copy = scratch.filePath(name);
        ASSERT_TRUE(QFile::copy(QStringLiteral(SOLVANE_TS_FOLDER "/") + name, copy));
        // The owner must be able to write the copy, because lupdate writes its result back into
        // it.
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        QProcess lupdate;
        lupdate.setProcessChannelMode(QProcess::MergedChannels);
        lupdate.start(QStringLiteral(SOLVANE_LUPDATE),
                      options + QStringList{QStringLiteral("@" SOLVANE_TEXT_SOURCE_LIST), QStringLiteral("-ts"), copy});
        ASSERT_TRUE(lupdate.waitForFinished(120000)) << "lupdate did not finish";
        ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAll().toStdString();

        const std::vector<Message> messages = ReadTs(copy);
        // A run that scanned nothing would otherwise pass with an empty list.
        ASSERT_GT(messages.size(), 100u) << "lupdate found too few of the program's texts";
        std::string unfinished;
        std::string gone;
        for (const Message& message : messages) {
            // An empty translation with no type attribute counts as unfinished as well.
            if (message.type == u"unfinished" || (message.type.isEmpty() && message.translation.isEmpty())) {
                unfinished += Describe(message);
            } else if (message.type == u"vanished" || message.type == u"obsolete") {
                gone += Describe(message);
            }
        }
        // Comparing whole strings makes the failure print every offending text at once.
        EXPECT_EQ(unfinished, "") << "texts without a finished translation in translations/" << name.toStdString()
                                  << " (run `make translations`, then translate them)";
        EXPECT_EQ(gone, "") << "translations/" << name.toStdString()
                            << " holds texts the program no longer has (run `make translations`)";
    }
}

// Reads the checked-in files directly; no lupdate run is needed here.
TEST(TranslationsTest, TranslationsKeepTheLineFeedsAndShortcutsOfTheirTexts) {
    for (const QString& name : TsFiles()) {
        for (const Message& message : ReadTs(QStringLiteral(SOLVANE_TS_FOLDER "/") + name)) {
            if (message.type == u"unfinished") {
                continue;  // the test above names these
            }
            // A message's line feeds set it apart from the reason that follows it.
            EXPECT_EQ(TrailingLineFeeds(message.translation), TrailingLineFeeds(message.source)) << Describe(message);
            EXPECT_EQ(HasShortcut(message.translation), HasShortcut(message.source)) << Describe(message);
        }
    }
}

TEST(TranslationsTest, EachTranslationIsBuiltBesideTheExecutables) {
    testing::TestApplication();
    const std::filesystem::path build(SOLVANE_BUILD_DIR);
    std::vector<std::string> expected;
    // "solvane_en.ts" becomes "en"; everything after the first underscore is kept, so
    // "solvane_zh_CN.ts" would give "zh_CN". `expected` follows TsFiles' order.
    for (const QString& name : TsFiles()) {
        expected.push_back(QFileInfo(name).completeBaseName().section(u'_', 1).toStdString());
    }
    EXPECT_EQ(AvailableTranslations(build), expected);
    InterfaceTranslation english;
    ASSERT_TRUE(english.Install(build, "en"));
    EXPECT_EQ(english.code(), "en");
    EXPECT_EQ(Translated("solvane::CVelmoraDlg", std::string_view("保存")), u"Save");
    EXPECT_EQ(Translated("solvane::CKeyMap", std::u16string_view(u"当前按键：")), u"Current key: ");
    // Installing the program's own texts takes the translation away again.
    ASSERT_TRUE(english.Install(build, ""));
    EXPECT_EQ(Translated("solvane::CVelmoraDlg", std::string_view("保存")), u"保存");
    // A code with no built translation is refused.
    EXPECT_FALSE(english.Install(build, "xx"));
}

TEST(TranslationsTest, AMessageIsTranslatedWholeElseLineByLine) {
    testing::TestApplication();
    InterfaceTranslation english;
    ASSERT_TRUE(english.Install(SOLVANE_BUILD_DIR, "en"));
    const char* context = "solvane::CVelmoraDlg";
    EXPECT_EQ(TranslatedMessage(context, "检测到游戏键盘，但没有权限打开它。\n"
                                         "请安装 udev 规则 70-solvane.rules（见 README），然后重新插拔键盘。"),
              u"The gaming keyboard is there, but you have no permission to open it.\n"
              u"Install the udev rule 70-solvane.rules (see the README), then unplug and replug the keyboard.");
    // What went wrong and why, then a reason from elsewhere, which stays as it came.
    EXPECT_EQ(TranslatedMessage(context, "设置未能写入键盘。\n当前配置禁用了所有按键。\nNo such device"),
              u"The settings could not be written to the keyboard.\nThe current profile disables every key.\nNo such device");
    // A one-line text with a reason put after it.
    EXPECT_EQ(TranslatedMessage("solvane::CConfigureDlg", "Fail\nPermission denied"),
              u"The profile could not be renamed.\nPermission denied");
    // A text with no translation entry comes back unchanged.
    EXPECT_EQ(TranslatedMessage(context, "cannot read keymap.bin: Permission denied"),
              u"cannot read keymap.bin: Permission denied");
}

// The language the program chooses in a desktop of this environment.
std::string LanguageIn(const QStringList& environment, const QStringList& arguments = {}) {
    QProcess probe;
    // Only the listed variables plus the platform below reach the probe.
    QProcessEnvironment variables;  // nothing else of the test's own environment
    for (const QString& variable : environment) {
        variables.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
    }
    // Offscreen lets the probe start without a display.
    variables.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    probe.setProcessEnvironment(variables);
    // "en" is the probe's only translation, so it can answer "en", "" or "refused".
    probe.start(QStringLiteral(SOLVANE_LANGUAGE_PROBE), arguments + QStringList{QStringLiteral("en")});
    if (!probe.waitForFinished(30000)) {
        return "(no answer)";
    }
    // Trimming drops the newline, so the probe's empty line compares equal to "".
    return probe.readAllStandardOutput().trimmed().toStdString();
}

TEST(TranslationsTest, TheLanguageFollowsTheDesktopAndTheOption) {
    testing::TestApplication();
    struct Case {
        QStringList environment;
        QStringList arguments;
        std::string chosen;  // "" for the program's own texts
    };
    // Each row gives the environment, the probe's options and the expected answer; for example,
    // --lang fr is refused because only "en" exists.
    const Case cases[] = {
        {{}, {}, ""},
        {{"LANG=C"}, {}, ""},
        {{"LANG=POSIX"}, {}, ""},
        {{"LANG=C.UTF-8", "LANGUAGE=en"}, {}, ""},  // LANGUAGE does not count under C
        {{"LANG=zh_CN.UTF-8"}, {}, ""},
        {{"LANG=zh_TW.UTF-8"}, {}, ""},
        {{"LANG=en_US.UTF-8"}, {}, "en"},
        {{"LANG=en_GB.UTF-8", "LANGUAGE=zh_CN:en"}, {}, ""},
        {{"LANG=zh_CN.UTF-8", "LANGUAGE=en:zh_CN"}, {}, "en"},
        {{"LANG=en_US.UTF-8", "LC_ALL=zh_CN.UTF-8"}, {}, ""},
        {{"LANG=zh_CN.UTF-8", "LC_MESSAGES=en_US.UTF-8"}, {}, "en"},
        {{"LANG=de_DE.UTF-8"}, {}, "en"},
        {{"LANG=zh_CN.UTF-8"}, {"--lang", "en"}, "en"},
        {{"LANG=en_US.UTF-8"}, {"--lang", "zh"}, ""},
        {{"LANG=en_US.UTF-8"}, {"--lang", "fr"}, "refused"},
    };
    for (const Case& c : cases) {
        // The environment and options are printed so a failing row can be identified.
        EXPECT_EQ(LanguageIn(c.environment, c.arguments), c.chosen)
            << c.environment.join(u' ').toStdString() << " " << c.arguments.join(u' ').toStdString();
    }
}

}  // namespace
}  // namespace solvane
