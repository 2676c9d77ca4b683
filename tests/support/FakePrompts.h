#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/UserPrompts.h"

namespace solvane::testing {

// Answers every question as the test set it beforehand, and keeps what the program asked.
class FakePrompts final : public UserPrompts {
public:
    struct Message {
        std::string caption;
        std::string text;
        friend bool operator==(const Message&, const Message&) = default;
    };

    void ShowMessage(std::string_view caption, std::string_view text) override {
        messages.push_back({std::string(caption), std::string(text)});
        asked.push_back(messages.back().caption + ": " + messages.back().text);
    }
    bool AskOkCancel(std::string_view caption, std::string_view text) override {
        questions.push_back({std::string(caption), std::string(text)});
        asked.push_back(questions.back().caption + ": " + questions.back().text);
        return answerOk;
    }
    std::optional<std::filesystem::path> ChooseFile(const FileDialogRequest& request) override {
        fileDialogs.push_back(request);
        return file;
    }

    std::vector<Message> messages;
    std::vector<Message> questions;
    std::vector<std::string> asked;  // messages and questions in order, as "caption: text"
    std::vector<FileDialogRequest> fileDialogs;
    bool answerOk = true;                     // the answer to every question
    std::optional<std::filesystem::path> file;  // what every file dialog chooses; none: cancelled
};

}  // namespace solvane::testing
