#pragma once

#include <filesystem>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/Result.h"

namespace solvane {

enum class FileDialogMode {
    Save,
    Open,    // an existing file
    Folder,  // an existing folder
};

// A file or folder dialog as the program asks for it. Texts are UTF-8.
struct FileDialogRequest {
    FileDialogMode mode = FileDialogMode::Open;
    std::string title;              // the dialog's caption; may be empty
    std::string fileName;           // preselected name; empty for none
    std::string filterLabel;        // "bin Files(*.bin)": the label and its pattern; empty: any file
    std::string defaultSuffix;      // added to a name chosen without one
    bool programsOnly = false;      // only files the user may run (on Linux they carry no suffix)
    std::filesystem::path startFolder;
};

// The one way the program asks the user something or tells them something. Models ask through
// it and never show a window; the desktop answers with message boxes and file dialogs
// (QtUserPrompts), the command line from its arguments, tests from a script. Texts are UTF-8.
class UserPrompts {
public:
    virtual ~UserPrompts() = default;

    // A message with an OK button.
    virtual void ShowMessage(std::string_view caption, std::string_view text) = 0;
    // A question with OK and Cancel; true for OK.
    virtual bool AskOkCancel(std::string_view caption, std::string_view text) = 0;
    // A question with the buttons `buttons`, the first the default; the index of the one chosen.
    // Closing the question without a button chooses the last.
    virtual std::size_t AskChoice(std::string_view caption, std::string_view text,
                                  std::span<const std::string_view> buttons) = 0;
    // A file or folder dialog; the chosen path, or nothing when the user cancelled.
    virtual std::optional<std::filesystem::path> ChooseFile(const FileDialogRequest& request) = 0;
    // A failure: `headline` says what did not happen, then why. The desktop words the why in the
    // interface's language; this default shows the failure's own message.
    virtual void ShowFailure(std::string_view caption, std::string_view headline, const Status& failure) {
        ShowMessage(caption, std::string(headline) + failure.message());
    }
};

}  // namespace solvane
