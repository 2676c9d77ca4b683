#include "cli/CliPrompts.h"

namespace solvane {

void CliPrompts::ShowMessage(std::string_view, std::string_view text) {
    Print(text);
    ++m_messages;
}

bool CliPrompts::AskOkCancel(std::string_view, std::string_view text) {
    Print(text);
    m_declined = !m_confirm;
    return m_confirm;
}

std::optional<std::filesystem::path> CliPrompts::ChooseFile(const FileDialogRequest&) { return m_file; }

void CliPrompts::Print(std::string_view text) {
    if (m_out == nullptr) {
        return;
    }
    *m_out << text;
    if (!text.ends_with('\n')) {
        *m_out << '\n';
    }
}

}  // namespace solvane
