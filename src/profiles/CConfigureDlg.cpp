/*
 * Runs the profile manager window, with painted decorations on the skin picture over a list of
 * profiles. m_profiles holds the profiles, and m_model turns left clicks, menu commands and
 * finished renames into ConfigureAction values that Carry performs. Before an action, any open
 * in-place edit is ended, and the model receives the list's current row. Row numbers must
 * therefore match the store's order, which ShowProfiles keeps. The profile menu opens on
 * right-button releases over the list and from the keyboard, and it can hold an extra item that
 * calls m_openAutoSwitch.
 */
#include "profiles/CConfigureDlg.h"

#include <QtGui/QMouseEvent>
#include <QtWidgets/QMenu>

#include <string>

#include "controls/LabelStyle.h"
#include "profiles/ProfileMessages.h"
#include "qt/Translation.h"
#include "qt/WindowMessages.h"

namespace solvane {
namespace {

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// One of the window's texts in the interface's language.
QString Tr(std::string_view text) { return Translated(profile_text::kTextContext, text); }

// The profile list's rows: "黑体" 15 bold, white, the selected one cyan (0xFFFF00 is
// blue 255, green 255), with a black shadow two pixels down and right.
constexpr int kListFontHeight = 15;
constexpr ColorRef kListText = 0xFFFFFF;
constexpr ColorRef kListSelectedText = 0xFFFF00;
constexpr ColorRef kListShadow = 0x000000;
constexpr int kListShadowOffset = 2;
// The profile menu's item that is no profile command.
constexpr int kOpenAutoSwitch = -1;

}  // namespace

// m_profiles is built with m_prompts, and m_model with m_profiles, so the three rely on their
// declaration order in the class.
CConfigureDlg::CConfigureDlg(const std::filesystem::path& dataFolder, DeviceImage& image,
                             RecordTable& records, UserPrompts& prompts, SkinImageCache& images,
                             const SkinFolder& skin, const QRect& mainWindow, QWidget* parent)
    : SkinnedDialog(skin.Sub(configure_layout::kSkinSubFolder),
                    std::string(configure_layout::kBackground), images, parent),
      m_prompts(prompts, profile_text::kTextContext),
      m_profiles(dataFolder, image, records, m_prompts),
      m_model(m_profiles),
      m_list(new CTransparentListBox(Images(), this)) {
    setWindowTitle(Tr(profile_text::kCaption));
    // Set before Open, in the interface's language, for the names of copied profiles.
    m_profiles.setCopyPrefix(Tr(profile_text::kCopyPrefix).toStdString());
    StartSkin();
    const Point at = ConfigureDialogPosition(
        {mainWindow.left(), mainWindow.top(), mainWindow.right(), mainWindow.bottom()});
    move(at.x, at.y);

    const Rect& list = configure_layout::kList;
    m_list->setGeometry(list.left, list.top, list.Width(), list.Height());
    m_list->SetTextStyle(kListFontHeight, QStringLiteral(u"黑体"), kListText, kListSelectedText,
                         true, kListShadow, kListShadowOffset);
    m_list->SetMode(ListMode::Profiles);
    m_list->SetSorted(true);
    m_list->SetNotify(true);
    // Right-button releases over the list open the profile menu; so does the menu key.
    m_list->viewport()->installEventFilter(this);
    m_list->installEventFilter(this);
    NameControls();

    // ShowProfiles reads the list and selection that Open fills.
    m_profiles.Open();
    ShowProfiles();
    m_list->setFocus(Qt::OtherFocusReason);
}

void CConfigureDlg::PaintSkin(Canvas& canvas) {
    using Kind = configure_layout::Decoration::Kind;
    for (const auto& decoration : configure_layout::kDecorations) {
        if (decoration.kind == Kind::Image) {
            canvas.DrawSkinImage(decoration.text, decoration.at.x, decoration.at.y);
        } else {
            DrawAnchoredLabel(canvas, FromUtf8(decoration.text), Tr(decoration.text), decoration.at.x,
                              decoration.at.y, LabelStyle::ProfileManager(), decoration.anchor);
        }
    }
    // Drawn after the decorations so the focus frame lies on top.
    PaintFocus(canvas);
}

bool CConfigureDlg::event(QEvent* event) {
    if (const WindowMessage* message = WindowMessage::From(event);
        message != nullptr && message->Message() == WM_LIST_END_EDIT) {
        // By now the list holds the new name, selected; wParam is the row it had before.
        const int selected = m_list->CurSel();
        // With a negative old row or no selection, the rename is ignored, but the message is still
        // consumed.
        if (message->WParam() >= 0 && selected >= 0) {
            Carry(m_model.Renamed(static_cast<std::size_t>(message->WParam()),
                                  m_list->ItemText(selected).toStdString()));
        }
        return true;
    }
    return SkinnedDialog::event(event);
}

bool CConfigureDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list && OpenMenuFromKeyboard(event)) {
        return true;
    }
    // The release is handed on below as well, so the list still sees it.
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Over the open in-place edit the edit's own menu serves, not the profile menu.
        if (mouse->button() == Qt::RightButton &&
            m_list->viewport()->childAt(mouse->position().toPoint()) == nullptr) {
            ShowProfileMenu(mouse->globalPosition().toPoint());
        }
    }
    return SkinnedDialog::eventFilter(watched, event);
}

void CConfigureDlg::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const QPoint at = event->position().toPoint();
        // The edit is ended only for releases on a painted part; the model sees every left
        // release, along with the selected row.
        if (HitTestConfigure(at.x(), at.y()) != ConfigureClick::None) {
            FinishEdit();
        }
        Carry(m_model.LeftButtonUp(at.x(), at.y(), Selection()));
    }
    SkinnedDialog::mouseReleaseEvent(event);
}

std::optional<std::size_t> CConfigureDlg::Selection() const {
    const int selected = m_list->CurSel();
    return selected < 0 ? std::nullopt : std::optional<std::size_t>(selected);
}

void CConfigureDlg::FinishEdit() {
    // Called before each action that may change the list, so no in-place edit stays open across
    // it.
    m_list->EndEdit(true);
}

void CConfigureDlg::Carry(ConfigureAction action) {
    switch (action) {
    case ConfigureAction::None:
        break;
    case ConfigureAction::ShowList:
        ShowProfiles();
        break;
    case ConfigureAction::Close:
        accept();
        break;
    }
}

void CConfigureDlg::ShowProfiles() {
    // Rebuilt from scratch; the model's selection, or -1 when it has none, becomes the current
    // row.
    m_list->clear();
    const auto& names = m_profiles.list().items();
    for (std::size_t i = 0; i < names.size(); ++i) {
        // In the model's order, so row i is profile i even where the list would sort otherwise.
        m_list->InsertItem(static_cast<int>(i), QString::fromStdString(names[i]), 0);
    }
    const auto selected = m_profiles.list().selection();
    m_list->SetCurSel(selected ? static_cast<int>(*selected) : -1);
    m_list->viewport()->update();
}

void CConfigureDlg::ShowProfileMenu(const QPoint& globalPosition) {
    QMenu menu(FromUtf8(kProfileMenuTitle), this);
    for (const ProfileMenuItem& item : kProfileMenu) {
        // Each item carries its profile command as data for m_model.Command.
        menu.addAction(Tr(item.text))->setData(item.command);
    }
    // The item that opens automatic switching appears only when a callback is set.
    if (m_openAutoSwitch) {
        menu.addSeparator();
        menu.addAction(Tr(profile_text::kAutoSwitchItem))->setData(kOpenAutoSwitch);
    }
    // The auto-switch value is tested first; any other choice is passed to the model as a command,
    // with the current row.
    if (const QAction* chosen = menu.exec(globalPosition); chosen && chosen->data().toInt() == kOpenAutoSwitch) {
        FinishEdit();
        m_openAutoSwitch();
    } else if (chosen) {
        FinishEdit();
        Carry(m_model.Command(chosen->data().toInt(), Selection()));
    }
}

}  // namespace solvane
