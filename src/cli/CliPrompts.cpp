/*
 * Answers each dialog from the arguments: confirm picks OK or the first choice, else Cancel or the
 * last (0 when there are none), and sets declined; file dialogs get the given path.
 */
#include "cli/CliPrompts.h"

namespace solvane {

void CliPrompts::ShowMessage(std::string_view, std::string_view) {}

bool CliPrompts::AskOkCancel(std::string_view, std::string_view) {
    m_declined = !m_confirm;
    return m_confirm;
}

std::size_t CliPrompts::AskChoice(std::string_view, std::string_view, std::span<const std::string_view> buttons) {
    m_declined = !m_confirm;
    return m_confirm || buttons.empty() ? 0 : buttons.size() - 1;
}

std::optional<std::filesystem::path> CliPrompts::ChooseFile(const FileDialogRequest&) { return m_file; }

}  // namespace solvane
