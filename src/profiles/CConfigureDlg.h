#pragma once

// How the main window opens the profile manager (its profile button; AppDialogs does this):
//
//     CConfigureDlg dialog(folders.data, configuration.image, configuration.records, prompts,
//                          skinImages, folders.skin(), mainWindow->frameGeometry(), mainWindow);
//     dialog.exec();
//
// then, however it closed (close area, Escape, the window manager), when a profile was loaded
// (Profiles().setAfterLoad tells) and so is in the image and the records now:
//
//     QTimer::singleShot(50, mainWindow, [=] { SendWindowMessage(mainWindow, WM_READBACK_DONE, 0, 1); });
//
// whose handler takes the state over (sliders, key marks, keymap.bin). Without a load nothing
// is taken over, so keymap.bin keeps what other programs saved meanwhile. Make a new dialog at
// every opening: it reads the profile folder as it starts.

#include <QtCore/QRect>

#include <filesystem>
#include <functional>

#include "controls/CTransparentListBox.h"
#include "controls/PaintedFocus.h"
#include "controls/SkinnedAccessible.h"
#include "controls/SkinnedDialog.h"
#include "keys/KeyAssignment.h"
#include "link/DeviceImage.h"
#include "profiles/ConfigureModel.h"
#include "profiles/ProfileManager.h"
#include "qt/TranslatedPrompts.h"

class QMenu;

namespace solvane {

// The profile manager: the profile list with its in-place rename, the New and Delete buttons
// drawn on the picture, and every profile command in the list's context menu. Load replaces
// `image` and `records`; the owner takes them over after the dialog has closed.
class CConfigureDlg final : public SkinnedDialog, public AccessibleParts {
    Q_OBJECT

public:
    // `mainWindow` is the main window's frame on the screen; the dialog covers its corner.
    // Messages, questions and the export and import dialogs go through `prompts`.
    CConfigureDlg(const std::filesystem::path& dataFolder, DeviceImage& image, RecordTable& records,
                  UserPrompts& prompts, SkinImageCache& images, const SkinFolder& skin, const QRect& mainWindow,
                  QWidget* parent = nullptr);
    ~CConfigureDlg() override;

    CTransparentListBox& List() { return *m_list; }
    ProfileManager& Profiles() { return m_profiles; }
    // The profile menu then also opens the dialog of automatic switching, through `open`.
    void setOpenAutoSwitch(std::function<void()> open) { m_openAutoSwitch = std::move(open); }

    // The painted close, New and Delete for screen readers (CConfigureAccessible.cpp).
    std::vector<AccessiblePart> Parts() const override;
    void PressPart(int id) override;
    void FocusPart(int id) override;
    std::optional<int> FocusedPart() const override { return m_focus.Part(*this); }

protected:
    void PaintSkin(Canvas& canvas) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    std::optional<std::size_t> Selection() const;
    // Accepts an open in-place edit, so a command never runs under a half-typed name.
    void FinishEdit();
    void Carry(ConfigureAction action);
    // Shows the profiles as the model holds them, in its order and with its selection.
    void ShowProfiles();
    void ShowProfileMenu(const QPoint& globalPosition);
    void NameControls();
    void PaintFocus(Canvas& canvas) const;
    // The menu key or Shift+F10 in the list: the profile menu. True when it was that.
    bool OpenMenuFromKeyboard(QEvent* event);

    // The prompts the profiles ask through, in the interface's language.
    TranslatedPrompts m_prompts;
    ProfileManager m_profiles;
    ConfigureModel m_model;
    CTransparentListBox* m_list;
    PaintedFocus m_focus;
    std::function<void()> m_openAutoSwitch;
};

}  // namespace solvane
