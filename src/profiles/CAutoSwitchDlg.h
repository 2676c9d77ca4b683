#pragma once

// How the window opens the dialog of automatic switching (from the profile manager's menu and
// from the tray):
//
//     CAutoSwitchDlg dialog(folders.data, prompts, skinImages, folders.skin(), parentFrame, parent);
//     dialog.Model().setFolderLock(session.dataFolderWaiting());
//     dialog.Show(switcher.Observed(), RunningApplications());
//     dialog.exec();
//
// Each change is saved at once; closing keeps them.

#include <QtCore/QRect>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "controls/CTransparentListBox.h"
#include "controls/PaintedFocus.h"
#include "controls/SkinnedAccessible.h"
#include "controls/SkinnedDialog.h"
#include "profiles/AutoSwitchModel.h"
#include "qt/TranslatedPrompts.h"

class QLabel;
class QLineEdit;

namespace solvane {

// The rules of automatic switching: which profile follows which application, the profile of
// every other one, on and off, notifications, and what is in front now. Painted like the profile
// manager, its check boxes and buttons drawn on the picture.
class CAutoSwitchDlg final : public SkinnedDialog, public AccessibleParts {
    Q_OBJECT

public:
    // The dialog opens over the top-left corner of `over` (a window's frame on the screen), or in
    // the middle of the screen when it is empty. Messages go through `prompts`.
    CAutoSwitchDlg(const std::filesystem::path& dataFolder, UserPrompts& prompts, SkinImageCache& images,
                   const SkinFolder& skin, const QRect& over, QWidget* parent = nullptr);
    ~CAutoSwitchDlg() override;

    AutoSwitchModel& Model() { return m_model; }
    CTransparentListBox& List() { return *m_list; }
    QLineEdit& NameEdit() { return *m_nameEdit; }
    // The line under the check boxes that says why nothing follows (a damaged file, GNOME's
    // extension), empty when all is well.
    QString Notice() const;

    // Reads the rules and profiles and shows them with what the window knows of the
    // applications; `desktop` and `session` are XDG_CURRENT_DESKTOP and XDG_SESSION_TYPE.
    void Show(InFrontNow now, std::vector<std::string> running, const std::string& desktop = {},
              const std::string& session = {});

    // The texts the picture shows now beside the parts, for tests and screen readers.
    QString InFrontText() const;
    QString DefaultText() const;

    std::vector<AccessiblePart> Parts() const override;
    void PressPart(int id) override;
    void FocusPart(int id) override;
    std::optional<int> FocusedPart() const override { return m_focus.Part(*this); }

protected:
    void PaintSkin(Canvas& canvas) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Press(autoswitch_layout::Part part);
    void Carry(AutoSwitchAction action);
    void ShowRules();
    std::optional<std::size_t> Selection() const;
    // A menu of `items` under the part; the index chosen.
    std::optional<std::size_t> Choose(autoswitch_layout::Part part, const QString& title, const QStringList& items);
    std::optional<std::string> ChooseProfile(autoswitch_layout::Part part);
    void PaintPart(Canvas& canvas, const autoswitch_layout::PartPlace& place) const;

    TranslatedPrompts m_prompts;
    AutoSwitchModel m_model;
    CTransparentListBox* m_list;
    QLineEdit* m_nameEdit;
    QLabel* m_notice;
    PaintedFocus m_focus;
    bool m_needsGnomeExtension = false;
};

}  // namespace solvane
