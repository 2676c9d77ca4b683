// The profile manager for screen readers and the keyboard: its painted close, New and Delete as
// accessible objects a screen reader can press, the list named, and the profile menu opened
// from the keyboard (the menu key or Shift+F10) at the selected profile.

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QTimer>

#include "controls/FocusFrame.h"

#include "profiles/CConfigureDlg.h"
#include "profiles/ProfileMessages.h"
#include "qt/Translation.h"

namespace solvane {
namespace {

using namespace configure_layout;

constexpr std::string_view kCloseName = SOLVANE_TR_NOOP("solvane::CConfigureDlg", "关闭");
constexpr std::string_view kListName = SOLVANE_TR_NOOP("solvane::CConfigureDlg", "配置");

QString Tr(std::string_view text) { return Translated(profile_text::kTextContext, text); }

QRect ToQRect(const Rect& rect) { return QRect(QPoint(rect.left, rect.top), QPoint(rect.right, rect.bottom)); }

constexpr std::array<Rect, 3> kAreas{kCloseArea, kNewArea, kDeleteArea};

}  // namespace

CConfigureDlg::~CConfigureDlg() { ForgetAccessibleParts(this); }

std::vector<AccessiblePart> CConfigureDlg::Parts() const {
    const std::array<QString, 3> names{Tr(kCloseName), Tr(kProfileMenu[0].text), Tr(kProfileMenu[4].text)};
    std::vector<AccessiblePart> parts;
    for (std::size_t area = 0; area < kAreas.size(); ++area) {
        AccessiblePart& part = parts.emplace_back();
        part.id = static_cast<int>(area);
        part.role = QAccessible::Button;
        part.rect = ToQRect(kAreas[area]);
        part.name = names[area];
        part.state.focusable = true;
    }
    return parts;
}

void CConfigureDlg::PressPart(int id) {
    // Later, not inside the screen reader's call: the part may end the dialog or ask a question.
    QTimer::singleShot(0, this, [this, id] {
        if (id < 0 || static_cast<std::size_t>(id) >= kAreas.size() || !isVisible()) {
            return;
        }
        const Rect area = kAreas[static_cast<std::size_t>(id)];
        FinishEdit();
        Carry(m_model.LeftButtonUp((area.left + area.right) / 2, (area.top + area.bottom) / 2, Selection()));
    });
}

void CConfigureDlg::FocusPart(int id) {
    if (id >= 0 && static_cast<std::size_t>(id) < kAreas.size()) {
        m_focus.FocusPart(*this, id);
    }
}

bool CConfigureDlg::focusNextPrevChild(bool next) {
    // The list, then New and Delete under it, then the close button.
    m_focus.Move(*this, {{m_list}, {nullptr, 1}, {nullptr, 2}, {nullptr, 0}}, next);
    return true;
}

void CConfigureDlg::keyPressEvent(QKeyEvent* event) {
    const auto focused = FocusedPart();
    const int key = event->key();
    if (focused && event->modifiers() == Qt::NoModifier &&
        (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        const Rect area = kAreas[static_cast<std::size_t>(*focused)];
        FinishEdit();
        Carry(m_model.LeftButtonUp((area.left + area.right) / 2, (area.top + area.bottom) / 2, Selection()));
        return;
    }
    SkinnedDialog::keyPressEvent(event);
}

void CConfigureDlg::PaintFocus(Canvas& canvas) const {
    if (const auto focused = FocusedPart()) {
        DrawFocusFrame(canvas, kAreas[static_cast<std::size_t>(*focused)]);
    }
}

void CConfigureDlg::NameControls() { m_list->setAccessibleName(Tr(kListName)); }

bool CConfigureDlg::OpenMenuFromKeyboard(QEvent* event) {
    if (event->type() != QEvent::ContextMenu ||
        static_cast<QContextMenuEvent*>(event)->reason() != QContextMenuEvent::Keyboard) {
        return false;
    }
    // At the selected profile, else at the list's corner.
    QRect at = m_list->visualItemRect(m_list->currentItem());
    if (m_list->currentItem() == nullptr) {
        at = QRect(0, 0, 1, 1);
    }
    ShowProfileMenu(m_list->viewport()->mapToGlobal(at.bottomLeft()));
    return true;
}

}  // namespace solvane
