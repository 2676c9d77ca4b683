/*
 * Implements the program's user prompts with Qt message boxes and file dialogs. Texts arrive as
 * UTF-8 views and paths as std::filesystem paths, converted at the edges by the helpers in the
 * anonymous namespace. Each box is parented to the active modal widget, else to the owner, and
 * Parent() repaints that window first. The standard Ok and Cancel buttons are relabelled through
 * the translation lookup; choice buttons keep the texts passed in.
 */
#include "controls/QtUserPrompts.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include <algorithm>
#include <vector>

#include "common/SourceText.h"
#include "qt/FailureText.h"
#include "qt/Translation.h"

namespace solvane {
namespace {

QString FromUtf8(std::string_view text) {
    // The size is passed explicitly because a string_view need not end in a null character.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString FromPath(const std::filesystem::path& path) {
    return QString::fromStdU16String(path.u16string());
}

std::optional<std::filesystem::path> ToPath(const QString& chosen) {
    if (chosen.isEmpty()) {
        return std::nullopt;
    }
    // An empty result means the dialog was cancelled; make_preferred turns the separators Qt
    // returns into the platform's own.
    return std::filesystem::path(chosen.toStdU16String()).make_preferred();
}

constexpr char kTextContext[] = "solvane::QtUserPrompts";
// These texts share the context kTextContext, which TranslateButtons passes to Translated.
constexpr std::string_view kOk = SOLVANE_TR_NOOP("solvane::QtUserPrompts", "确定");
constexpr std::string_view kCancel = SOLVANE_TR_NOOP("solvane::QtUserPrompts", "取消");

// The standard buttons in the interface's language, as the rest of the box.
void TranslateButtons(QMessageBox& box) {
    if (QAbstractButton* ok = box.button(QMessageBox::Ok)) {
        ok->setText(Translated(kTextContext, kOk));
    }
    if (QAbstractButton* cancel = box.button(QMessageBox::Cancel)) {
        cancel->setText(Translated(kTextContext, kCancel));
    }
}

}  // namespace

QWidget* QtUserPrompts::Parent() const {
    QWidget* modal = QApplication::activeModalWidget();
    // The active modal widget comes first so the box stacks above an open dialog; with neither,
    // the box has no parent.
    QWidget* parent = modal != nullptr ? modal : m_owner.data();
    if (parent != nullptr) {
        // The asking window shows its state as it stands behind the box.
        parent->update();
    }
    return parent;
}

void QtUserPrompts::ShowMessage(std::string_view caption, std::string_view text) {
    QMessageBox box(QMessageBox::NoIcon, FromUtf8(caption), FromUtf8(text), QMessageBox::Ok, Parent());
    TranslateButtons(box);
    box.exec();
}

void QtUserPrompts::ShowFailure(std::string_view caption, std::string_view headline, const Status& failure) {
    QMessageBox box(QMessageBox::NoIcon, FromUtf8(caption), FromUtf8(headline) + FailureText(failure),
                    QMessageBox::Ok, Parent());
    TranslateButtons(box);
    box.exec();
}

bool QtUserPrompts::AskOkCancel(std::string_view caption, std::string_view text) {
    QMessageBox box(QMessageBox::NoIcon, FromUtf8(caption), FromUtf8(text),
                    QMessageBox::Ok | QMessageBox::Cancel, Parent());
    TranslateButtons(box);
    box.setDefaultButton(QMessageBox::Ok);
    // Escape or closing the box returns Cancel, so only a press of Ok gives true.
    return box.exec() == QMessageBox::Ok;
}

std::size_t QtUserPrompts::AskChoice(std::string_view caption, std::string_view text,
                                     std::span<const std::string_view> buttons) {
    QMessageBox box(QMessageBox::NoIcon, FromUtf8(caption), FromUtf8(text), QMessageBox::NoButton, Parent());
    std::vector<QAbstractButton*> added;
    for (const std::string_view button : buttons) {
        added.push_back(box.addButton(FromUtf8(button), QMessageBox::ActionRole));
    }
    if (added.empty()) {
        // With no buttons the box is never shown, and 0 is returned as for the first button.
        return 0;
    }
    box.setDefaultButton(static_cast<QPushButton*>(added.front()));
    // The first button answers Enter and the last answers Escape.
    box.setEscapeButton(added.back());
    box.exec();
    const auto chosen = std::find(added.begin(), added.end(), box.clickedButton());
    // Any close that matches no added button counts as the last one: with buttons {Save, Discard,
    // Back}, closing the window returns 2.
    return chosen == added.end() ? added.size() - 1 : static_cast<std::size_t>(chosen - added.begin());
}

std::optional<std::filesystem::path> QtUserPrompts::ChooseFile(const FileDialogRequest& request) {
    const QString title = FromUtf8(request.title);
    const QString start = FromPath(request.startFolder);
    if (request.mode == FileDialogMode::Folder) {
        // A cancelled folder choice returns an empty string, which ToPath turns into nullopt.
        return ToPath(QFileDialog::getExistingDirectory(Parent(), title, start));
    }
    QFileDialog dialog(Parent(), title, start);
    const bool save = request.mode == FileDialogMode::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving accepts a name that does not exist yet; opening requires an existing file.
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
#ifndef Q_OS_WIN
    // Programs here carry no suffix; any file the user may run is offered.
    if (request.programsOnly) {
        // This filter replaces the name filter and default suffix, listing folders and executable
        // files; on Windows the branch is compiled out and the name filter always applies.
        dialog.setFilter(QDir::AllDirs | QDir::Files | QDir::Executable | QDir::NoDotAndDotDot);
    } else
#endif
    {
        if (!request.filterLabel.empty()) {
            dialog.setNameFilter(FromUtf8(request.filterLabel));
        }
        if (!request.defaultSuffix.empty()) {
            dialog.setDefaultSuffix(FromUtf8(request.defaultSuffix));
        }
    }
    if (!request.fileName.empty()) {
        dialog.selectFile(FromUtf8(request.fileName));
    }
    // A rejected dialog or an empty selection yields nullopt; otherwise the first selected file is
    // returned.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return ToPath(dialog.selectedFiles().constFirst());
}

}  // namespace solvane
