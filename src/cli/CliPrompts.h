#pragma once

#include <filesystem>
#include <optional>

#include "common/UserPrompts.h"

namespace solvane {

// The command line's answers to what a dialog would ask: questions and file dialogs are answered
// from the command's arguments. Messages are not printed: the command says once, on standard
// error, what failed.
class CliPrompts final : public UserPrompts {
public:
    CliPrompts(std::optional<std::filesystem::path> file, bool confirm)
        : m_file(std::move(file)), m_confirm(confirm) {}

    void ShowMessage(std::string_view caption, std::string_view text) override;
    bool AskOkCancel(std::string_view caption, std::string_view text) override;
    // The first choice when the command was confirmed, else the last.
    std::size_t AskChoice(std::string_view caption, std::string_view text,
                          std::span<const std::string_view> buttons) override;
    std::optional<std::filesystem::path> ChooseFile(const FileDialogRequest& request) override;

    // Whether a question was answered with Cancel.
    bool declined() const { return m_declined; }

private:
    std::optional<std::filesystem::path> m_file;
    bool m_confirm;
    bool m_declined = false;
};

}  // namespace solvane
