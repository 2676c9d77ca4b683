#pragma once

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QSystemTrayIcon>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "common/Result.h"

class QAction;
class QMenu;

namespace solvane {

// What the tray's tooltip says under the title, in this order.
struct TrayTipFacts {
    bool keyboardDenied = false;  // the keyboard is there, but this user may not open it
    bool noKeyboard = false;
    bool launchKeysUnseen = false;
    bool unsavedChanges = false;
    QString moreLines;  // automatic switching's state
    bool quitAfterTransfer = false;
    bool keyboardInUse = false;  // the running transfer waits for another program
};

// The program's icon in the system tray: its tooltip, the double-click, the balloon without a
// keyboard and the menu ("打开 Solvane", undo, "开机启动", "退出"). The start-at-login item
// writes or removes the autostart entry itself; the other items are the window's to carry out.
class TrayIcon : public QObject {
    Q_OBJECT

public:
    // `autostartEntry` unset: the desktop's, by the environment.
    TrayIcon(const QIcon& icon, std::optional<std::filesystem::path> autostartEntry, QObject* parent = nullptr);
    ~TrayIcon() override;
    // Into the tray (made hidden, so its tooltip is set first).
    void Show();

    // How the undo item reads and whether it can run now; asked whenever the menu opens.
    void setUndoLook(std::function<void(QAction&)> look);
    void UpdateTip(const TrayTipFacts& facts);
    // Items other parts of the program add to the menu, above "退出".
    void AddItems(const std::function<void(QMenu&)>& add);
    void ShowNoKeyboardBalloon();

signals:
    void openRequested();
    void undoRequested();
    void exitRequested();
    void doubleClicked();
    // The start-at-login item could not change the entry.
    void autostartNotChanged(solvane::Status failure);

private:
    Result<std::filesystem::path> AutostartEntry() const;
    void SetAutostart(bool on);
    void ShowAutostart();

    std::optional<std::filesystem::path> m_autostartEntry;
    QPointer<QSystemTrayIcon> m_icon;
    std::unique_ptr<QMenu> m_menu;
    QAction* m_undo = nullptr;
    QAction* m_autostart = nullptr;
    QAction* m_exit = nullptr;
    std::function<void(QAction&)> m_undoLook;
};

}  // namespace solvane
