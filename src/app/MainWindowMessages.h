#pragma once

#include <QString>

#include <string_view>

#include "common/Result.h"
#include "common/UserPrompts.h"
#include "keys/SendableImage.h"
#include "profiles/KeyboardSave.h"
#include "qt/TranslatedPrompts.h"

namespace solvane {

// How the main window and its transfers speak to the user: messages with an OK button and
// questions, in the interface's language, failures with their reason.
class MainWindowMessages {
public:
    explicit MainWindowMessages(UserPrompts& prompts);

    // The prompts, with the window's own texts translated on the way.
    UserPrompts& prompts() { return m_translated; }
    // The prompts for texts already in the interface's language.
    UserPrompts& desktop() { return m_prompts; }

    // A message with an OK button: the window's own texts.
    void Tell(std::string_view caption, std::string_view text);
    // The same for a message already in the interface's language; `caption` is the window's.
    void TellTranslated(std::string_view caption, const QString& message);
    // A failure: `headline` (what did not happen), then why.
    void TellFailure(std::string_view caption, std::string_view headline, const Status& failure);
    // A save or an undo that failed: `headline`, then what the keyboard holds otherwise, or why.
    void TellWriteFailure(std::string_view caption, std::string_view headline, const SaveOutcome& outcome);
    // Says that a read of the keyboard was not believed, when `read` failed for that reason.
    void TellIfAnswerRefused(const Status& read);

    // Why an image is not sent.
    static std::string_view ImageProblemText(ImageProblem problem);

private:
    UserPrompts& m_prompts;
    TranslatedPrompts m_translated;
};

}  // namespace solvane
