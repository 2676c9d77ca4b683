#pragma once

#include <algorithm>
#include <filesystem>
#include <functional>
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
        if (whileShowing) {
            whileShowing();
        }
    }
    bool AskOkCancel(std::string_view caption, std::string_view text) override {
        questions.push_back({std::string(caption), std::string(text)});
        asked.push_back(questions.back().caption + ": " + questions.back().text);
        return answerOk;
    }
    std::size_t AskChoice(std::string_view caption, std::string_view text,
                          std::span<const std::string_view> buttons) override {
        questions.push_back({std::string(caption), std::string(text)});
        asked.push_back(questions.back().caption + ": " + questions.back().text);
        std::string offered;
        for (const auto button : buttons) {
            offered += (offered.empty() ? "" : "/") + std::string(button);
        }
        choices.push_back(offered);
        return std::min(choice, buttons.size() - 1);
    }
    std::optional<std::filesystem::path> ChooseFile(const FileDialogRequest& request) override {
        fileDialogs.push_back(request);
        return file;
    }

    std::vector<Message> messages;
    std::vector<Message> questions;
    std::vector<std::string> asked;  // messages and questions in order, as "caption: text"
    std::vector<FileDialogRequest> fileDialogs;
    std::vector<std::string> choices;  // the buttons of each AskChoice, as "a/b/c"
    bool answerOk = true;                     // the answer to every question
    std::size_t choice = 0;                   // the button every AskChoice chooses
    std::optional<std::filesystem::path> file;  // what every file dialog chooses; none: cancelled
    // What the user does while a message is shown (its box runs an event loop of its own).
    std::function<void()> whileShowing;
};

}  // namespace solvane::testing
