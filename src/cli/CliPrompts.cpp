#include "cli/CliPrompts.h"

namespace solvane {

void CliPrompts::ShowMessage(std::string_view, std::string_view) {}

bool CliPrompts::AskOkCancel(std::string_view, std::string_view) {
    m_declined = !m_confirm;
    return m_confirm;
}

std::optional<std::filesystem::path> CliPrompts::ChooseFile(const FileDialogRequest&) { return m_file; }

}  // namespace solvane
