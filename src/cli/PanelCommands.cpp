// light, game-mode, win-lock, response, report-rate: the lighting and performance panel's values
// in keymap.bin, changed as the panel changes them. Nothing reaches the keyboard until `write`,
// or --write.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>

#include "cli/CliContext.h"
#include "cli/JsonText.h"
#include "cli/PanelText.h"
#include "cli/SendConfiguration.h"
#include "common/ParseNumber.h"
#include "keys/KeymapFile.h"
#include "link/PanelValues.h"

namespace solvane {
namespace {

using ImageChange = std::function<void(DeviceImage&)>;

// Shows the panel's value (`show` of the image in keymap.bin).
int ShowFromKeymap(CliContext& context, const std::function<void(const DeviceImage&)>& show) {
    // Loads for showing only, without taking the data folder. A missing keymap.bin is refused.
    auto configuration = std::make_unique<Configuration>();
    if (!context.LoadKeymap(*configuration, MissingKeymap::Refuse, KeymapUse::Show)) {
        return kExitFailure;
    }
    show(configuration->image);
    return kExitOk;
}

// Changes keymap.bin's image under the data folder's lock, shows the result, and with `write`
// sends it to the keyboard. With `write` the keyboard is looked for first, so a missing one
// leaves keymap.bin as it was.
int ChangeKeymap(CliContext& context, bool write, const ImageChange& change,
                 const std::function<std::string(const DeviceImage&)>& describe) {
    // Connecting first means a missing keyboard ends the command before the data folder is taken
    // or keymap.bin is read.
    if (write && context.ConnectKeyboard() == nullptr) {
        return context.NoKeyboard();
    }
    auto configuration = std::make_unique<Configuration>();
    std::filesystem::path keymapPath;
    {
        // folderChange lives only inside these braces, so it is gone before the description is
        // printed and SendConfiguration runs.
        const auto folderChange = context.BeginChange();
        if (!folderChange) {
            return kExitFailure;
        }
        const auto path = context.LoadKeymap(*configuration, MissingKeymap::Refuse, KeymapUse::Change);
        if (!path) {
            return kExitFailure;
        }
        change(configuration->image);
        // Problems are checked only with write; without it the changed image is saved as it is.
        if (const ImageProblem problem = FindImageProblem(configuration->image);
            write && problem != ImageProblem::None) {
            return context.Fail(ImageProblemText(problem));
        }
        if (auto saved = folderChange->SaveKeymap(*path, *configuration); !saved) {
            return context.Fail(saved);
        }
        keymapPath = *path;
    }
    // describe reads the configuration after the change, so it prints the values just saved.
    context.out() << describe(configuration->image);
    return write ? SendConfiguration(context, *configuration, keymapPath) : kExitOk;
}

std::string EffectNames() {
    std::string names;
    // Builds English (name) pairs separated by commas, for the unknown-effect message.
    for (const auto& effect : kLightingEffects) {
        names += (names.empty() ? "" : ", ") + std::string(effect.englishName) + " (" + std::string(effect.name) + ")";
    }
    return names;
}

std::string DirectionNames() {
    std::string names;
    for (const auto& direction : kLightingDirections) {
        names += (names.empty() ? "" : ", ") + std::string(direction.name);
    }
    return names;
}

int Light(CliContext& context, std::span<const std::string> arguments) {
    std::vector<std::string> words(arguments.begin(), arguments.end());
    const bool write = TakeWriteOption(words);
    std::optional<std::uint8_t> effect;
    std::optional<std::uint8_t> speed;
    std::optional<std::uint8_t> brightness;
    std::optional<std::uint8_t> direction;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& option = words[i];
        // Only these four options are accepted, and each takes the next word as its value.
        if (option != "--effect" && option != "--speed" && option != "--brightness" && option != "--direction") {
            return context.UsageError("unexpected argument " + option);
        }
        if (i + 1 >= words.size()) {
            return context.UsageError(option + " needs a value");
        }
        const std::string& value = words[++i];
        // Each assignment in a condition stores the parsed value and tests it. Any bad value ends
        // the command with a message giving the accepted range or names.
        if (option == "--effect" && !(effect = EffectByName(value))) {
            return context.UsageError("unknown effect " + value + "; the effects are " + EffectNames() +
                                      ", or their codes");
        }
        if (option == "--speed" && !((speed = ParseNumber<std::uint8_t>(value)) && *speed <= kMaxLedSpeed)) {
            return context.UsageError("a speed is a number from 0 to 9: " + value);
        }
        if (option == "--brightness" &&
            !((brightness = ParseNumber<std::uint8_t>(value)) && *brightness <= kMaxLedBrightness)) {
            return context.UsageError("a brightness is a number from 0 to 50: " + value);
        }
        if (option == "--direction" && !(direction = DirectionByName(value))) {
            return context.UsageError("unknown direction " + value + "; the directions are " + DirectionNames() +
                                      ", or 1 to 4");
        }
    }
    // With no option given, light only shows, and --write alone is refused because there is
    // nothing to send.
    const bool changes = effect || speed || brightness || direction;
    if (!changes) {
        if (write) {
            return context.UsageError("--write needs a change: --effect, --speed, --brightness or --direction");
        }
        return ShowFromKeymap(context, [&](const DeviceImage& image) {
            if (context.json()) {
                context.out() << JsonText({{"version", kJsonVersion}, {"lighting", LightingJson(image.lighting())}})
                              << '\n';
            } else {
                context.out() << LightingLines(image.lighting());
            }
        });
    }
    // --json only formats the show output, so it is refused once an option asks for a change.
    if (context.json()) {
        return context.UsageError("--json shows the lighting; it changes nothing");
    }
    return ChangeKeymap(
        context, write,
        [&](DeviceImage& image) {
            // Options not given keep the image's current value, so --speed 3 alone changes only
            // the speed.
            LightingValues lighting = image.lighting();
            lighting.effect = effect.value_or(lighting.effect);
            lighting.speed = speed.value_or(lighting.speed);
            lighting.brightness = brightness.value_or(lighting.brightness);
            lighting.direction = direction.value_or(lighting.direction);
            image.setLighting(lighting);
        },
        [](const DeviceImage& image) { return LightingLines(image.lighting()); });
}

// A command that sets one byte of the image from one word, or shows it without one.
struct ValueSetting {
    const char* label;                                               // "game mode"
    const char* expected;                                            // what the word may be
    // Returns nullopt for a word the setting does not take.
    std::optional<std::uint8_t> (*parse)(std::string_view word);
    // Reads and writes the one image byte the setting stands for.
    std::uint8_t (*read)(const DeviceImage& image);
    void (*set)(DeviceImage& image, std::uint8_t value);
    // Formats a stored byte for the output line.
    std::string (*text)(std::uint8_t value);
};

// Accepts at most one word after --write is removed: none shows the value, and one sets it.
int RunValueSetting(CliContext& context, std::span<const std::string> arguments, const ValueSetting& setting) {
    std::vector<std::string> words(arguments.begin(), arguments.end());
    const bool write = TakeWriteOption(words);
    if (words.size() > 1) {
        return context.UsageError("unexpected argument " + words[1]);
    }
    // Used both to show the value and to describe the result after a change, for example game
    // mode: on.
    const auto line = [&setting](const DeviceImage& image) {
        return std::string(setting.label) + ": " + setting.text(setting.read(image)) + "\n";
    };
    if (words.empty()) {
        if (write) {
            return context.UsageError(std::string("--write needs a new value: ") + setting.expected);
        }
        return ShowFromKeymap(context, [&](const DeviceImage& image) { context.out() << line(image); });
    }
    const auto value = setting.parse(words[0]);
    if (!value) {
        return context.UsageError("not " + std::string(setting.expected) + ": " + words[0]);
    }
    return ChangeKeymap(
        context, write, [&](DeviceImage& image) { setting.set(image, *value); }, line);
}

std::optional<std::uint8_t> ParseOnOff(std::string_view word) {
    if (word == "on") {
        return 1;
    }
    if (word == "off") {
        return 0;
    }
    return std::nullopt;
}

std::string OnOffText(std::uint8_t value) { return value != 0 ? "on" : "off"; }

// "2" to "20" (even, as the response list's rows), with or without "ms".
std::optional<std::uint8_t> ParseResponse(std::string_view word) {
    // Removes ms and any spaces before it, so 8, 8ms and a quoted "8 ms" all compare as 8ms. ms
    // alone leaves an empty word, which the loop rejects.
    if (word.ends_with("ms")) {
        word.remove_suffix(2);
        while (word.ends_with(' ')) {
            word.remove_suffix(1);
        }
    }
    for (std::size_t row = 0; row < kResponseRows.size(); ++row) {
        if (!word.empty() && std::string(word) + "ms" == kResponseRows[row]) {
            // The stored value is the matching row's position counted from 1; for example, the
            // first row's text gives 1.
            return static_cast<std::uint8_t>(row + 1);
        }
    }
    return std::nullopt;
}

int GameMode(CliContext& context, std::span<const std::string> arguments) {
    // The lambdas capture nothing, so they convert to the function pointers ValueSetting holds and
    // the setting can be constexpr.
    static constexpr ValueSetting kSetting{
        "game mode", "on or off", ParseOnOff, [](const DeviceImage& image) { return image.gameMode(); },
        [](DeviceImage& image, std::uint8_t value) { image.setGameMode(value); }, OnOffText};
    return RunValueSetting(context, arguments, kSetting);
}

int WinLock(CliContext& context, std::span<const std::string> arguments) {
    static constexpr ValueSetting kSetting{
        "Windows-key lock", "on or off", ParseOnOff, [](const DeviceImage& image) { return image.winLockOn(); },
        [](DeviceImage& image, std::uint8_t value) { image.setWinLockOn(value); }, OnOffText};
    return RunValueSetting(context, arguments, kSetting);
}

int Response(CliContext& context, std::span<const std::string> arguments) {
    static constexpr ValueSetting kSetting{
        "key response", "a key response of 2, 4, ... 20 ms", ParseResponse,
        [](const DeviceImage& image) { return image.keyResponse(); },
        [](DeviceImage& image, std::uint8_t value) { image.setKeyResponse(value); }, KeyResponseText};
    return RunValueSetting(context, arguments, kSetting);
}

int ReportRate(CliContext& context, std::span<const std::string> arguments) {
    static constexpr ValueSetting kSetting{
        "report rate", "a report rate of 125, 250, 500 or 1000 Hz, or a step 0 to 3", ReportRateStepByName,
        [](const DeviceImage& image) { return image.reportRateStep(); },
        [](DeviceImage& image, std::uint8_t value) { image.setReportRateStep(value); }, ReportRateText};
    return RunValueSetting(context, arguments, kSetting);
}

constexpr std::array kCommands{
    CliCommand{"light", "show or change the lighting effect, speed, brightness and direction",
               "Usage: solvane-cli [OPTIONS] light [--effect EFFECT] [--speed 0-9]\n"
               "                                  [--brightness 0-50] [--direction DIRECTION] [--write]\n"
               "Without options, shows the lighting in keymap.bin (with --json, as one JSON\n"
               "document). With options, changes it in keymap.bin as the panel does; `write` (or\n"
               "--write, at once) sends it to the keyboard. EFFECT is a name, English or Chinese,\n"
               "or a code: static 全亮 (0x01), breathing 呼吸 (0x02), wave 波浪 (0x03),\n"
               "reactive 随按渐灭 (0x04), marquee 跑马 (0x05), ripple 涟漪 (0x06),\n"
               "record-pattern 录制图片 (0x32), pattern-1 to pattern-5 录制图片显示1-5\n"
               "(0x33-0x37). Speed is used by breathing to ripple only and direction by wave\n"
               "only; both are kept for the others. DIRECTION is left (1), right (2), top (3) or\n"
               "bottom (4).\n",
               Light, true},
    CliCommand{"game-mode", "show or switch game mode",
               "Usage: solvane-cli [OPTIONS] game-mode [on|off] [--write]\n"
               "Shows or switches game mode in keymap.bin; `write` (or --write, at once) sends\n"
               "it to the keyboard.\n",
               GameMode},
    CliCommand{"win-lock", "show or switch the Windows-key lock",
               "Usage: solvane-cli [OPTIONS] win-lock [on|off] [--write]\n"
               "Shows or switches the Windows-key lock in keymap.bin; `write` (or --write, at\n"
               "once) sends it to the keyboard, where it switches the left Windows key off or on.\n",
               WinLock},
    CliCommand{"response", "show or set the key response time",
               "Usage: solvane-cli [OPTIONS] response [MS] [--write]\n"
               "Shows or sets the key response time in keymap.bin: MS is one of the panel's\n"
               "steps 2, 4, 6, ... 20 (\"8\" or \"8ms\"); `write` (or --write, at once) sends it\n"
               "to the keyboard.\n",
               Response},
    CliCommand{"report-rate", "show or set the USB report rate",
               "Usage: solvane-cli [OPTIONS] report-rate [HZ|STEP] [--write]\n"
               "Shows or sets the USB report rate in keymap.bin: 125, 250, 500 or 1000 (Hz, \"1000Hz\"\n"
               "too), or the slider's step 0 to 3; `write` (or --write, at once) sends it to the\n"
               "keyboard.\n",
               ReportRate},
};

}  // namespace

std::span<const CliCommand> PanelCommands() { return kCommands; }

}  // namespace solvane
