#pragma once

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include "common/UserPrompts.h"

namespace solvane {

// The program's questions as the desktop asks them: message boxes and file dialogs, modal over
// the window that asks (the modal dialog running, else `owner`). The texts are shown as given
// (a window puts TranslatedPrompts in front); the standard buttons and the reasons of failures
// are in the interface's language.
class QtUserPrompts final : public UserPrompts {
public:
    explicit QtUserPrompts(QWidget* owner = nullptr) : m_owner(owner) {}
    void setOwner(QWidget* owner) { m_owner = owner; }

    void ShowMessage(std::string_view caption, std::string_view text) override;
    bool AskOkCancel(std::string_view caption, std::string_view text) override;
    std::size_t AskChoice(std::string_view caption, std::string_view text,
                          std::span<const std::string_view> buttons) override;
    std::optional<std::filesystem::path> ChooseFile(const FileDialogRequest& request) override;
    void ShowFailure(std::string_view caption, std::string_view headline, const Status& failure) override;

private:
    QWidget* Parent() const;

    QPointer<QWidget> m_owner;
};

}  // namespace solvane
