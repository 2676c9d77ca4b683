/*
 * Turns the main window's prompts into messages for the user. Texts from the window's text table
 * are translated in its context. Failures get their reason appended and are also written to
 * standard error. A failed write lists the parts of the keyboard's settings that differ. Tell goes
 * through the translating prompts, while TellTranslated and the failure paths translate the
 * caption themselves and hand finished strings to the plain prompts, so no text is translated
 * twice.
 */
#include "app/MainWindowMessages.h"

#include <QDebug>
#include <QStringList>

#include "app/MainWindowText.h"
#include "qt/FailureText.h"
#include "qt/Translation.h"

namespace solvane {
namespace {

namespace text = mainwindow_text;

// Looks `text` up in the window's translation context; every other function here translates
// through it.
QString Tr(std::string_view text) { return Translated(text::kTextContext, text); }

// A part of the keyboard's settings, as a failed save names it.
QString SectionText(const ImageDifference& difference) {
    switch (difference.section) {
        case ImageSection::Lighting: return Tr(text::kSectionLighting);
        case ImageSection::GameMode: return Tr(text::kSectionGameMode);
        case ImageSection::ReportRate: return Tr(text::kSectionReportRate);
        case ImageSection::KeyResponse: return Tr(text::kSectionKeyResponse);
        case ImageSection::KeyMap: return Tr(text::kSectionKeyMap);
        case ImageSection::KeyEnable: return Tr(text::kSectionKeyEnable);
        case ImageSection::MacroBlock: break;
    }
    // MacroBlock breaks out of the switch to here, where the text's placeholder receives the
    // block's number.
    return Tr(text::kSectionMacroBlock).arg(difference.block);
}

}  // namespace

MainWindowMessages::MainWindowMessages(UserPrompts& prompts)
    : m_prompts(prompts), m_translated(prompts, text::kTextContext) {}

void MainWindowMessages::Tell(std::string_view caption, std::string_view message) {
    m_translated.ShowMessage(caption, message);
}

void MainWindowMessages::TellTranslated(std::string_view caption, const QString& message) {
    m_prompts.ShowMessage(Tr(caption).toStdString(), message.toStdString());
}

void MainWindowMessages::TellFailure(std::string_view caption, std::string_view headline, const Status& failure) {
    // The headline comes first and the reason built from the status follows it directly.
    const QString said = Tr(headline) + FailureText(failure);
    // Also on standard error, for a terminal or the session's journal.
    qWarning().noquote() << said.trimmed();
    TellTranslated(caption, said);
}

void MainWindowMessages::TellWriteFailure(std::string_view caption, std::string_view headline,
                                          const SaveOutcome& outcome) {
    // With no differences listed there is nothing to name, so the status's own reason is told
    // instead.
    if (outcome.differences.empty()) {
        TellFailure(caption, headline, outcome.status);
        return;
    }
    QStringList sections;
    for (const ImageDifference& difference : outcome.differences) {
        sections << SectionText(difference);
    }
    // Example: if lighting and the key map differ, their two section names are joined by the
    // separator text and put into the sentence's placeholder.
    const QString held = Tr(text::kKeyboardHoldsOtherwise).arg(sections.join(Tr(text::kSectionSeparator)));
    TellTranslated(caption, Tr(headline) + held);
}

void MainWindowMessages::TellIfAnswerRefused(const Status& read) {
    // Only a BadReply failure is told; success and every other failure stay silent.
    if (read.code() == ErrorCode::BadReply) {
        TellFailure(text::kTitle, text::kKeyboardAnswerRefused, read);
    }
}

std::string_view MainWindowMessages::ImageProblemText(ImageProblem problem) {
    switch (problem) {
        case ImageProblem::NoKeyMap:
            return text::kNoKeyMap;
        case ImageProblem::KeyMapDamaged:
            return text::kKeyMapDamaged;
        case ImageProblem::EveryKeyDisabled:
            return text::kEveryKeyDisabled;
        case ImageProblem::None:
            break;
    }
    // None has no text and gives an empty view, which a caller can test for.
    return {};
}

}  // namespace solvane
