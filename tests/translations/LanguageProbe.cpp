// Prints the interface language the program would choose here: its code, "" (an empty line) for
// the program's own texts, or "refused". solvane-language-probe [--lang CODE] TRANSLATION...
#include <QtCore/QCoreApplication>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "qt/Translation.h"

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    std::optional<std::string> asked;
    std::vector<std::string> translations;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--lang" && i + 1 < argc) {
            asked = argv[++i];
        } else {
            translations.emplace_back(argv[i]);
        }
    }
    const auto chosen = solvane::ChooseInterfaceLanguage(asked, translations);
    std::printf("%s\n", chosen ? chosen->c_str() : "refused");
    return 0;
}
