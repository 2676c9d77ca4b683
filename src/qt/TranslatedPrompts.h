#pragma once

#include "common/UserPrompts.h"

namespace solvane {

// Asks through another UserPrompts in the interface's language: the rules hand over the
// system's own texts, and a window puts this between them and the desktop with its own
// translation context. Captions, messages (TranslatedMessage), buttons, the headlines of
// failures and the file dialogs' titles and filters are translated; preselected names, suffixes
// and folders are the rules' own, and a failure's reason is worded by the prompts behind.
class TranslatedPrompts final : public UserPrompts {
public:
    // `context` must outlive the prompts: a string literal, the window's class name.
    TranslatedPrompts(UserPrompts& prompts, const char* context) : m_prompts(prompts), m_context(context) {}

    void ShowMessage(std::string_view caption, std::string_view text) override;
    bool AskOkCancel(std::string_view caption, std::string_view text) override;
    std::size_t AskChoice(std::string_view caption, std::string_view text,
                          std::span<const std::string_view> buttons) override;
    void ShowFailure(std::string_view caption, std::string_view headline, const Status& failure) override;
    std::optional<std::filesystem::path> ChooseFile(const FileDialogRequest& request) override;

private:
    UserPrompts& m_prompts;
    const char* m_context;
};

}  // namespace solvane
