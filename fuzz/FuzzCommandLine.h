#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "cli/Cli.h"

namespace solvane::fuzz {

struct CommandLineRun {
    int status = -1;
    std::string out;
    std::string err;
};

// solvane-cli on the scratch folder as data folder, with the virtual keyboard keeping its flash
// in `stateFile` and no pause slept.
inline CommandLineRun RunCommandLine(const std::filesystem::path& stateFile, std::vector<std::string> words) {
    CliEnvironment environment;
    environment.pause = nullptr;
    environment.readTimeoutWait = nullptr;
    words.insert(words.begin(), {"--data-dir", Scratch().path().string(), "--simulate=" + stateFile.string()});
    std::ostringstream out;
    std::ostringstream err;
    CommandLineRun run;
    run.status = RunCli(words, out, err, environment);
    run.out = out.str();
    run.err = err.str();
    return run;
}

// Whether `text` could drive a terminal or break a line: a C0 control other than the line feeds
// between lines, DEL, or a C1 control (U+0080..U+009F in UTF-8).
inline bool HasRawControl(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const bool c1 = byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(text[i + 1]) <= 0x9F;
        if ((byte < 0x20 && byte != '\n') || byte == 0x7F || c1) {
            return true;
        }
    }
    return false;
}

}  // namespace solvane::fuzz
