/*
 * Wraps another UserPrompts: each call has its texts translated in m_context, is passed on, and
 * returns whatever the wrapped prompts return. Captions and button labels go through Translated.
 * Message bodies and failure headlines go through TranslatedMessage, so a reason on its own lines
 * survives untranslated.
 */
#include "qt/TranslatedPrompts.h"

#include <string>
#include <vector>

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

std::size_t TranslatedPrompts::AskChoice(std::string_view caption, std::string_view text,
                                         std::span<const std::string_view> buttons) {
    // The translated labels are kept in this vector because the views handed on below point into
    // these strings, so it must outlive the call.
    std::vector<std::string> translated;
    translated.reserve(buttons.size());
    for (const std::string_view button : buttons) {
        translated.push_back(Translated(m_context, button).toStdString());
    }
    // Button order is kept, so the index the wrapped prompts return picks the same button in
    // `buttons`.
    const std::vector<std::string_view> views(translated.begin(), translated.end());
    return m_prompts.AskChoice(Translated(m_context, caption).toStdString(),
                               TranslatedMessage(m_context, text).toStdString(), views);
}

void TranslatedPrompts::ShowFailure(std::string_view caption, std::string_view headline, const Status& failure) {
    m_prompts.ShowFailure(Translated(m_context, caption).toStdString(),
                          TranslatedMessage(m_context, headline).toStdString(), failure);
}

std::optional<std::filesystem::path> TranslatedPrompts::ChooseFile(const FileDialogRequest& request) {
    // A copy, so only the title and filter label change and the caller's request stays as it was.
    FileDialogRequest translated = request;
    translated.title = Translated(m_context, request.title).toStdString();
    translated.filterLabel = Translated(m_context, request.filterLabel).toStdString();
    return m_prompts.ChooseFile(translated);
}

}  // namespace solvane
