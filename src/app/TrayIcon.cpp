/*
 * Builds the tray icon and its menu. The open, undo and exit items only emit signals, while the
 * start-at-login item reads and writes the autostart entry here. Each time the menu opens, the
 * undo item's look and the check mark are refreshed; UpdateTip rebuilds the tooltip from
 * TrayTipFacts.
 */
#include "app/TrayIcon.h"

#include <QCoreApplication>
#include <QMenu>

#include <utility>

#include "app/MainWindowText.h"
#include "common/Autostart.h"
#include "qt/Translation.h"

namespace solvane {
namespace {

namespace text = mainwindow_text;

QString Tr(std::string_view text) { return Translated(text::kTextContext, text); }

}  // namespace

TrayIcon::TrayIcon(const QIcon& icon, std::optional<std::filesystem::path> autostartEntry, QObject* parent)
    : QObject(parent), m_autostartEntry(std::move(autostartEntry)) {
    m_icon = new QSystemTrayIcon(icon, this);
    m_icon->setToolTip(QString::fromUtf8(text::kTitle.data(), static_cast<qsizetype>(text::kTitle.size())));
    // The menu has no parent, so the unique_ptr owns it; the tray icon is a child of this object.
    m_menu = std::make_unique<QMenu>();
    m_menu->addAction(Tr(text::kOpenWindow), this, &TrayIcon::openRequested);
    m_menu->addSeparator();
    // Its text is left empty here; the look set through setUndoLook fills it in.
    m_undo = m_menu->addAction(QString(), this, &TrayIcon::undoRequested);
    connect(m_menu.get(), &QMenu::aboutToShow, this, [this] {
        if (m_undoLook) {
            m_undoLook(*m_undo);
        }
    });
    m_autostart = m_menu->addAction(Tr(text::kStartAtLogin));
    m_autostart->setCheckable(true);
    connect(m_menu.get(), &QMenu::aboutToShow, this, &TrayIcon::ShowAutostart);
    // The check mark follows what the entry is once the change was tried, done or not.
    connect(m_autostart, &QAction::triggered, this, [this](bool on) {
        SetAutostart(on);
        ShowAutostart();
    });
    m_exit = m_menu->addAction(Tr(text::kExit), this, &TrayIcon::exitRequested);
    m_icon->setContextMenu(m_menu.get());
    connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::DoubleClick) {
            emit doubleClicked();
        }
    });
}

void TrayIcon::Show() { m_icon->show(); }

// m_icon is a QPointer, so a tray icon already destroyed along with its parent is not touched.
TrayIcon::~TrayIcon() {
    if (m_icon) {
        m_icon->hide();
    }
}

void TrayIcon::setUndoLook(std::function<void(QAction&)> look) {
    m_undoLook = std::move(look);
    // The look is called at once, so it must not be empty.
    m_undoLook(*m_undo);
}

void TrayIcon::AddItems(const std::function<void(QMenu&)>& add) {
    // Taken out and appended again, so the exit item stays last whatever is added.
    m_menu->removeAction(m_exit);
    add(*m_menu);
    m_menu->addAction(m_exit);
}

void TrayIcon::UpdateTip(const TrayTipFacts& facts) {
    QString tip = QString::fromUtf8(text::kTitle.data(), static_cast<qsizetype>(text::kTitle.size()));
    const auto add = [&tip](const QString& line) { tip += QStringLiteral("\n") + line; };
    // Denied outranks no keyboard, and a pending quit outranks the in-use note: each pair adds at
    // most one line.
    if (facts.keyboardDenied) {
        add(Tr(text::kKeyboardDenied));
    } else if (facts.noKeyboard) {
        add(Tr(text::kNoKeyboardTip));
    }
    if (facts.launchKeysUnseen) {
        add(Tr(text::kLaunchKeysUnseenTip));
    }
    if (facts.unsavedChanges) {
        add(Tr(text::kUnsavedChangesTip));
    }
    if (!facts.moreLines.isEmpty()) {
        add(facts.moreLines);
    }
    if (facts.quitAfterTransfer) {
        add(Tr(text::kQuitAfterTransfer));
    } else if (facts.keyboardInUse) {
        add(Tr(text::kKeyboardInUse));
    }
    if (tip != m_icon->toolTip()) {
        m_icon->setToolTip(tip);
    }
}

void TrayIcon::ShowNoKeyboardBalloon() {
    m_icon->showMessage(Tr(text::kBalloonTitle), Tr(text::kNoKeyboard), QSystemTrayIcon::Information);
}

Result<std::filesystem::path> TrayIcon::AutostartEntry() const {
    if (m_autostartEntry) {
        return *m_autostartEntry;
    }
    // Without an override the entry comes from the environment, which can fail with a status.
    return AutostartEntryPath(AutostartSourcesFromEnvironment());
}

void TrayIcon::ShowAutostart() {
    const auto entry = AutostartEntry();
    // An entry that cannot be found shows unchecked.
    m_autostart->setChecked(entry && AutostartEnabled(entry.value()));
}

void TrayIcon::SetAutostart(bool on) {
    const auto entry = AutostartEntry();
    Status done = entry.status();
    if (entry) {
        // Enabling records this program's own file path in the entry.
        done = on ? EnableAutostart(entry.value(), QCoreApplication::applicationFilePath().toStdString())
                  : DisableAutostart(entry.value());
    }
    // Only a failure is reported, whether it came from finding the entry or from changing it.
    if (!done) {
        emit autostartNotChanged(done);
    }
}

}  // namespace solvane
