#include "qt/TranslatedPrompts.h"

#include <string>

#include "qt/Translation.h"

namespace solvane {

void TranslatedPrompts::ShowMessage(std::string_view caption, std::string_view text) {
    m_prompts.ShowMessage(Translated(m_context, caption).toStdString(),
                          TranslatedMessage(m_context, text).toStdString());
}

bool TranslatedPrompts::AskOkCancel(std::string_view caption, std::string_view text) {
    return m_prompts.AskOkCancel(Translated(m_context, caption).toStdString(),
                                 TranslatedMessage(m_context, text).toStdString());
}

std::optional<std::filesystem::path> TranslatedPrompts::ChooseFile(const FileDialogRequest& request) {
    FileDialogRequest translated = request;
    translated.title = Translated(m_context, request.title).toStdString();
    translated.filterLabel = Translated(m_context, request.filterLabel).toStdString();
    return m_prompts.ChooseFile(translated);
}

}  // namespace solvane
