#include "platform/KeyHook.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>

#include "platform/QtKeyCodes.h"
#include "qt/WindowMessages.h"

namespace solvane {

KeyHook::KeyHook(QObject* parent) : QObject(parent) {}

KeyHook::~KeyHook() {
    removehook();
}

bool KeyHook::installhook(QObject* window, bool everyKeyAction) {
    if (window == nullptr || QCoreApplication::instance() == nullptr) {
        return false;
    }
    if (m_installed && m_window != nullptr) {
        return false;
    }
    m_window = window;
    m_everyKeyAction = everyKeyAction;
    if (!m_installed) {
        QCoreApplication::instance()->installEventFilter(this);
        m_installed = true;
    }
    return true;
}

void KeyHook::removehook() {
    if (m_installed && QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeEventFilter(this);
    }
    m_installed = false;
    m_window = nullptr;
}

bool KeyHook::PassesToModalWindow() const {
    if (QGuiApplication::modalWindow() == nullptr) {
        return false;
    }
    // A modal window opened over the holder is the active one while it is up. The holder's
    // state is read through its meta-object (a widget's "isActiveWindow", a window's "active"),
    // so the hook needs no widget library.
    const char* active = m_window->isWidgetType() ? "isActiveWindow" : "active";
    return !m_window->property(active).toBool();
}

bool KeyHook::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride) {
        return QObject::eventFilter(watched, event);
    }
    if (m_window == nullptr) {
        // The holder went away without removing the hook.
        removehook();
        return false;
    }
    if (PassesToModalWindow()) {
        return false;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    if (type == QEvent::ShortcutOverride) {
        // Accepting the override keeps shortcuts from firing; the press itself is taken below.
        key->accept();
        return true;
    }
    const bool release = type == QEvent::KeyRelease;
    const bool report = m_everyKeyAction || (!release && !key->isAutoRepeat());
    if (report) {
        if (const auto code = VirtualKeyOf(*key)) {
            SendWindowMessage(m_window, WM_HOOK_KEY, *code, release ? kHookKeyReleaseBit : 0);
        }
    }
    return true;
}

}  // namespace solvane
