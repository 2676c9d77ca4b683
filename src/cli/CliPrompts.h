#pragma once

#include <filesystem>
#include <optional>
#include <ostream>

#include "common/UserPrompts.h"

namespace solvane {

// The command line's answers to what a dialog would ask: messages are printed as the dialog
// would show them (or not at all, without `out`); questions and file dialogs are answered
// from the command's arguments.
class CliPrompts final : public UserPrompts {
public:
    CliPrompts(std::ostream* out, std::optional<std::filesystem::path> file, bool confirm)
        : m_out(out), m_file(std::move(file)), m_confirm(confirm) {}

    void ShowMessage(std::string_view caption, std::string_view text) override;
    bool AskOkCancel(std::string_view caption, std::string_view text) override;
    std::optional<std::filesystem::path> ChooseFile(const FileDialogRequest& request) override;

    int messages() const { return m_messages; }
    bool declined() const { return m_declined; }

private:
    void Print(std::string_view text);

    std::ostream* m_out;
    std::optional<std::filesystem::path> m_file;
    bool m_confirm;
    int m_messages = 0;
    bool m_declined = false;
};

}  // namespace solvane
