#pragma once

#include <QtCore/QString>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Result.h"

class QTranslator;

namespace solvane {

// A text of the program in the interface's language: `source`, the system's own text (UTF-8 or
// UTF-16), looked up in `context`, the window's class; `source` itself where there is no
// translation. Texts defined away from their window carry the marks of common/SourceText.h.
QString Translated(const char* context, std::string_view source);
QString Translated(const char* context, std::u16string_view source);

// A message in the interface's language. A message may carry, after the program's own text, a
// reason from elsewhere (the system's error text, a file name) on lines of its own: one that
// has no translation as a whole is translated line by line (a line with its line feed, else
// without it), and lines without one stay as they are.
QString TranslatedMessage(const char* context, std::string_view message);

// The program's translations: translations/solvane_<code>.qm in its folder (in a build tree,
// beside the executable).
std::filesystem::path TranslationFolder(const std::filesystem::path& programFolder);
// The codes of the translations there, sorted.
std::vector<std::string> AvailableTranslations(const std::filesystem::path& programFolder);

// The desktop's languages, most wanted first, as Qt reads them from LANGUAGE, LC_ALL,
// LC_MESSAGES and LANG. None under the C or POSIX locale, where LANGUAGE does not count.
std::vector<std::string> DesktopLanguages();

// The interface's language among `translations`: `asked` (the --lang option) when it is given,
// else the desktop's (ChooseLanguage). "" for the program's own texts; nothing when `asked`
// names a language the program has no translation for.
std::optional<std::string> ChooseInterfaceLanguage(const std::optional<std::string>& asked,
                                                   const std::vector<std::string>& translations);

// The interface's translation, installed in the running application for as long as it lives.
class InterfaceTranslation {
public:
    InterfaceTranslation();
    ~InterfaceTranslation();
    InterfaceTranslation(const InterfaceTranslation&) = delete;
    InterfaceTranslation& operator=(const InterfaceTranslation&) = delete;

    // Installs translations/solvane_<code>.qm of the program folder, and Qt's own translation
    // of its dialogs into that language where the system has one; "" keeps the source texts.
    // Whatever was installed before is removed first.
    Status Install(const std::filesystem::path& programFolder, const std::string& code);

    // The installed translation's code; "" for the source texts.
    const std::string& code() const { return m_code; }

private:
    void Remove();

    std::string m_code;
    std::unique_ptr<QTranslator> m_own;
    std::unique_ptr<QTranslator> m_qt;
};

}  // namespace solvane
