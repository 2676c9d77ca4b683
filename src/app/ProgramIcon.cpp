/*
 * Builds the program's icon from every size folder under the first icon theme directory that holds
 * a solvane.png, trying the build-tree place before the installed one, and falls back to the
 * desktop theme's icon named solvane.
 */
#include "app/ProgramIcon.h"

#include <array>
#include <system_error>

namespace solvane {

QIcon ProgramIcon(const std::filesystem::path& programFolder) {
    // A build tree keeps icons/hicolor beside the program; an installation keeps share/solvane
    // beside share/icons/hicolor.
    const std::array<std::filesystem::path, 2> themes{programFolder / "icons" / "hicolor",
                                                      programFolder.parent_path() / "icons" / "hicolor"};
    QIcon icon;
    for (const auto& theme : themes) {
        std::error_code error;
        // The error_code overload turns a missing theme folder into an empty loop instead of an
        // exception.
        for (const auto& size : std::filesystem::directory_iterator(theme, error)) {
            const std::filesystem::path file = size.path() / "apps" / "solvane.png";
            if (std::filesystem::is_regular_file(file, error)) {
                icon.addFile(QString::fromStdString(file.string()));
            }
        }
        if (!icon.isNull()) {
            return icon;
        }
    }
    return QIcon::fromTheme(QStringLiteral("solvane"));
}

}  // namespace solvane
