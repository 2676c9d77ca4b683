/*
 * Exposes the painted parts of a skinned window to screen readers through Qt's accessibility
 * framework. The installed factory gives a SkinnedAccessible to any widget that implements
 * AccessibleParts. Its children are the visible child widgets first, then one PartAccessible per
 * listed part, then an announcement part when text has been announced. The list is cached and read
 * again from the source once after each Sync. Sync compares it with the previous list and sends
 * created, destroyed, changed, reorder and focus events. A PartAccessible holds only its owner and
 * id and looks its part up on every call, so a part that leaves the list reads as invalid. After
 * Forget the list stays empty and Sync does nothing.
 */
#include "controls/SkinnedAccessible.h"

#include <QtCore/QPointer>
#include <QtGui/QKeySequence>
#include <QtWidgets/QAccessibleWidget>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <map>

#include "controls/CBitSlider.h"

namespace solvane {
namespace {

// The window's last message to screen readers: a child of its own, never a painted part.
constexpr int kAnnouncementId = -1;

class SkinnedAccessible;

// One painted part. Its object is null: it lives only in the window's accessible tree.
class PartAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // The owner deletes every registered PartAccessible in its destructor, so the reference never
    // outlives the owner.
    PartAccessible(SkinnedAccessible& owner, int id) : m_owner(owner), m_id(id) {}

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override {
        // Only the action interface is offered; any other cast gives null.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    const AccessiblePart* Part() const;

    SkinnedAccessible& m_owner;
    int m_id;
};

class SkinnedAccessible final : public QAccessibleWidget {
public:
    SkinnedAccessible(QWidget* widget, AccessibleParts& parts)
        : QAccessibleWidget(widget, QAccessible::Dialog), m_partsSource(parts) {}

    ~SkinnedAccessible() override {
        // Each part interface was registered with QAccessible, so it is deleted through its id
        // rather than directly.
        for (const auto& [id, unique] : m_children) {
            QAccessible::deleteAccessibleInterface(unique);
        }
    }

    // With 2 visible child widgets and 3 parts there are 5 children, and index 3 is parts[1].
    int childCount() const override { return WidgetChildCount() + static_cast<int>(Current().size()); }

    QAccessibleInterface* child(int index) const override {
        const auto widgets = WidgetChildren();
        if (index >= 0 && index < static_cast<int>(widgets.size())) {
            return widgets[static_cast<std::size_t>(index)];
        }
        const auto& parts = Current();
        // A negative index wraps to a very large size_t here, fails the bound and gives null.
        const auto at = static_cast<std::size_t>(index - static_cast<int>(widgets.size()));
        return at < parts.size() ? Child(parts[at].id) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        // Part interfaces have no object and widget interfaces do, which tells which list to
        // search.
        if (child != nullptr && child->object() == nullptr) {
            const auto& parts = Current();
            for (std::size_t i = 0; i < parts.size(); ++i) {
                if (Child(parts[i].id) == child) {
                    return WidgetChildCount() + static_cast<int>(i);
                }
            }
            return -1;
        }
        const auto widgets = WidgetChildren();
        const auto found = std::ranges::find(widgets, child);
        return found == widgets.end() ? -1 : static_cast<int>(found - widgets.begin());
    }

    QAccessibleInterface* childAt(int x, int y) const override {
        // Real child widgets take precedence over parts. Part rects are in window coordinates, so
        // the global point is mapped first. The announcement has no place on screen and is
        // skipped.
        if (QAccessibleInterface* real = QAccessibleWidget::childAt(x, y)) {
            return real;
        }
        const QPoint local = widget()->mapFromGlobal(QPoint(x, y));
        for (const AccessiblePart& part : Current()) {
            if (part.id != kAnnouncementId && part.rect.contains(local)) {
                return Child(part.id);
            }
        }
        return nullptr;
    }

    QAccessibleInterface* focusChild() const override {
        // Once forgotten, or while the window lacks focus, the widget's own answer is used.
        if (!m_forgotten && widget()->hasFocus()) {
            if (const auto focused = m_partsSource.FocusedPart()) {
                return Child(*focused);
            }
        }
        return QAccessibleWidget::focusChild();
    }

    const AccessiblePart* Find(int id) const {
        for (const AccessiblePart& part : Current()) {
            if (part.id == id) {
                return &part;
            }
        }
        return nullptr;
    }

    QWidget* Window() const { return widget(); }
    AccessibleParts& Source() { return m_partsSource; }

    void Announce(const QString& text) {
        // A new announcement replaces the last one. Sync publishes it as a part, created or
        // renamed, and then ObjectShow and Alert ask screen readers to speak it.
        m_announcement = text;
        Sync();
        if (QAccessibleInterface* status = Child(kAnnouncementId)) {
            QAccessibleEvent shown(status, QAccessible::ObjectShow);
            QAccessible::updateAccessibility(&shown);
            QAccessibleEvent alert(status, QAccessible::Alert);
            QAccessible::updateAccessibility(&alert);
        }
    }

    void Forget() {
        // The empty list is marked fresh, so Current never reloads it; every PartAccessible then
        // reports invalid.
        m_forgotten = true;
        m_parts.clear();
        m_fresh = true;
    }

    // Compares what the window shows now with what screen readers were last told.
    void Sync() {
        if (m_forgotten) {
            return;
        }
        // Moving the list out and clearing m_fresh makes Current() reload from the source.
        // `before` keeps the old parts alive, so the pointers stored in `old` stay valid.
        std::vector<AccessiblePart> before = std::move(m_parts);
        m_fresh = false;
        const auto& now = Current();
        std::map<int, const AccessiblePart*> old;
        for (const AccessiblePart& part : before) {
            old[part.id] = &part;
        }
        // For example, going from ids [1, 2, 3] to [1, 3] counts as reordered. A reorder event is
        // sent only when there was an earlier list, so the first Sync sends none.
        bool reordered = before.size() != now.size();
        for (std::size_t i = 0; !reordered && i < now.size(); ++i) {
            reordered = before[i].id != now[i].id;
        }
        for (std::size_t i = 0; i < now.size(); ++i) {
            const AccessiblePart& part = now[i];
            const auto found = old.find(part.id);
            if (found == old.end()) {
                QAccessibleEvent created(Child(part.id), QAccessible::ObjectCreated);
                QAccessible::updateAccessibility(&created);
                continue;
            }
            const AccessiblePart& was = *found->second;
            // Erasing each matched id leaves in `old` only the parts that vanished, which are
            // reported as destroyed below.
            old.erase(found);
            if (was.name != part.name) {
                QAccessibleEvent changed(Child(part.id), QAccessible::NameChanged);
                QAccessible::updateAccessibility(&changed);
            }
            if (was.description != part.description) {
                QAccessibleEvent changed(Child(part.id), QAccessible::DescriptionChanged);
                QAccessible::updateAccessibility(&changed);
            }
            if (was.value != part.value) {
                QAccessibleEvent changed(Child(part.id), QAccessible::NameChanged);
                QAccessible::updateAccessibility(&changed);
            }
            if (!(was.state == part.state)) {
                // Only these six flags are compared, and a flag is set here only when it changed;
                // the event tells screen readers which flags differ.
                QAccessible::State differs;
                differs.checked = was.state.checked != part.state.checked;
                differs.expanded = was.state.expanded != part.state.expanded;
                differs.collapsed = was.state.collapsed != part.state.collapsed;
                differs.selected = was.state.selected != part.state.selected;
                differs.disabled = was.state.disabled != part.state.disabled;
                differs.focusable = was.state.focusable != part.state.focusable;
                QAccessibleStateChangeEvent changed(Child(part.id), differs);
                QAccessible::updateAccessibility(&changed);
            }
        }
        for (const auto& [id, part] : old) {
            QAccessibleEvent gone(Child(id), QAccessible::ObjectDestroyed);
            QAccessible::updateAccessibility(&gone);
        }
        if (reordered && !before.empty()) {
            QAccessibleEvent reorder(this, QAccessible::ObjectReorder);
            QAccessible::updateAccessibility(&reorder);
        }
        const std::optional<int> focused = widget()->hasFocus() ? m_partsSource.FocusedPart() : std::nullopt;
        // Focus is told only when it moved to a part that is in the current list. m_toldFocus is
        // updated even while the window lacks focus, so regaining focus on the same part is told
        // again.
        if (focused && focused != m_toldFocus && Find(*focused) != nullptr) {
            QAccessibleEvent focus(Child(*focused), QAccessible::Focus);
            QAccessible::updateAccessibility(&focus);
        }
        m_toldFocus = focused;
    }

private:
    // The child widgets the window shows: a hidden slider is no part of what a person meets.
    std::vector<QAccessibleInterface*> WidgetChildren() const {
        // Indices of parts shift whenever a child widget is shown or hidden, because only visible
        // widgets are counted.
        std::vector<QAccessibleInterface*> shown;
        for (int i = 0; i < QAccessibleWidget::childCount(); ++i) {
            QAccessibleInterface* child = QAccessibleWidget::child(i);
            if (child != nullptr && !child->state().invisible) {
                shown.push_back(child);
            }
        }
        return shown;
    }
    int WidgetChildCount() const { return static_cast<int>(WidgetChildren().size()); }

    const std::vector<AccessiblePart>& Current() const {
        // The source is read at most once between Syncs; the members are mutable so const queries
        // can refresh them.
        if (!m_fresh && !m_forgotten) {
            m_parts = m_partsSource.Parts();
            if (!m_announcement.isEmpty()) {
                AccessiblePart status;
                status.id = kAnnouncementId;
                status.role = QAccessible::Notification;
                status.name = m_announcement;
                status.pressable = false;
                status.state.readOnly = true;
                m_parts.push_back(status);
            }
            m_fresh = true;
        }
        return m_parts;
    }

    QAccessibleInterface* Child(int id) const {
        // Interfaces are made on first request and registered once per id. They stay in the map
        // after their part vanishes, so a later part with the same id gets the same interface
        // back.
        auto found = m_children.find(id);
        if (found == m_children.end()) {
            auto* made = new PartAccessible(*const_cast<SkinnedAccessible*>(this), id);
            found = m_children.emplace(id, QAccessible::registerAccessibleInterface(made)).first;
        }
        return QAccessible::accessibleInterface(found->second);
    }

    AccessibleParts& m_partsSource;
    // What the parts looked like when screen readers were last told; read again after Sync().
    mutable std::vector<AccessiblePart> m_parts;
    mutable bool m_fresh = false;
    mutable std::map<int, QAccessible::Id> m_children;
    std::optional<int> m_toldFocus;
    QString m_announcement;
    bool m_forgotten = false;
};

// A part is valid while the window's widget exists and its id is still in the current list.
bool PartAccessible::isValid() const { return m_owner.Window() != nullptr && Part() != nullptr; }

QWindow* PartAccessible::window() const { return m_owner.window(); }

QAccessibleInterface* PartAccessible::parent() const { return &m_owner; }

const AccessiblePart* PartAccessible::Part() const { return m_owner.Find(m_id); }

QString PartAccessible::text(QAccessible::Text t) const {
    const AccessiblePart* part = Part();
    if (part == nullptr) {
        return {};
    }
    switch (t) {
        case QAccessible::Name:
            return part->name;
        case QAccessible::Description:
            return part->description;
        case QAccessible::Value:
            return part->value;
        case QAccessible::Accelerator:
            return QKeySequence(part->shortcut).toString(QKeySequence::NativeText);
        default:
            return {};
    }
}

QRect PartAccessible::rect() const {
    const AccessiblePart* part = Part();
    if (part == nullptr) {
        return {};
    }
    // The part's rect is window-local: only its top-left corner is mapped to the screen, and the
    // size is kept.
    return QRect(m_owner.Window()->mapToGlobal(part->rect.topLeft()), part->rect.size());
}

QAccessible::Role PartAccessible::role() const {
    const AccessiblePart* part = Part();
    return part != nullptr ? part->role : QAccessible::NoRole;
}

QAccessible::State PartAccessible::state() const {
    const AccessiblePart* part = Part();
    if (part == nullptr) {
        QAccessible::State gone;
        gone.invalid = true;
        return gone;
    }
    QAccessible::State state = part->state;
    const std::optional<int> focused = m_owner.Source().FocusedPart();
    // Focus is computed live, not taken from the stored state; a hidden window marks each part
    // invisible as well.
    state.focused = m_owner.Window()->hasFocus() && focused == m_id;
    if (!m_owner.Window()->isVisible()) {
        state.invisible = true;
    }
    return state;
}

QStringList PartAccessible::actionNames() const {
    const AccessiblePart* part = Part();
    if (part == nullptr) {
        return {};
    }
    QStringList names;
    // A part may offer press, focus, both or neither: press needs it to be pressable and enabled,
    // focus needs it to be focusable.
    if (part->pressable && !part->state.disabled) {
        names << pressAction();
    }
    if (part->state.focusable) {
        names << setFocusAction();
    }
    return names;
}

void PartAccessible::doAction(const QString& actionName) {
    const AccessiblePart* part = Part();
    if (part == nullptr) {
        return;
    }
    // `part` points into the cached list, so the id is copied and the checks below are made before
    // any call that could change that list.
    const int id = m_id;
    // The part list is read again afterwards: the action may change it.
    AccessibleParts& source = m_owner.Source();
    // The conditions of actionNames are checked again, so an action that is not offered does
    // nothing.
    if (actionName == setFocusAction() && part->state.focusable) {
        source.FocusPart(id);
    } else if (actionName == pressAction() && part->pressable && !part->state.disabled) {
        source.PressPart(id);
    }
}

QStringList PartAccessible::keyBindingsForAction(const QString& actionName) const {
    const AccessiblePart* part = Part();
    // Only the press action has a key binding, given in the platform's own notation.
    if (part == nullptr || actionName != pressAction() || part->shortcut.isEmpty()) {
        return {};
    }
    return {QKeySequence(part->shortcut).toString(QKeySequence::NativeText)};
}

QAccessibleInterface* SkinnedFactory(const QString& /*key*/, QObject* object) {
    if (object == nullptr || !object->isWidgetType()) {
        return nullptr;
    }
    // Widgets that list painted parts get the skinned interface; any other widget goes to
    // BitSliderAccessible.
    if (auto* parts = dynamic_cast<AccessibleParts*>(object)) {
        return new SkinnedAccessible(static_cast<QWidget*>(object), *parts);
    }
    return BitSliderAccessible(object);
}

SkinnedAccessible* AccessibleOf(QWidget* window) {
    // While accessibility is inactive no interface is queried or created, so the functions below
    // do nothing.
    if (window == nullptr || !QAccessible::isActive()) {
        return nullptr;
    }
    // Null when the window's interface did not come from this factory.
    return dynamic_cast<SkinnedAccessible*>(QAccessible::queryAccessibleInterface(window));
}

}  // namespace

void InstallSkinnedAccessibility() {
    // C++ runs a static local's initialiser once, so the factory is installed once however often
    // this is called.
    static const bool installed = [] {
        QAccessible::installFactory(&SkinnedFactory);
        return true;
    }();
    static_cast<void>(installed);
}

void UpdateAccessibleParts(QWidget* window) {
    // Called after the window's parts change, so screen readers hear of them.
    if (SkinnedAccessible* accessible = AccessibleOf(window)) {
        accessible->Sync();
    }
}

void ForgetAccessibleParts(QWidget* window) {
    // Used when the window no longer shows its parts; its interface then lists none.
    if (SkinnedAccessible* accessible = AccessibleOf(window)) {
        accessible->Forget();
    }
}

void AnnounceToScreenReaders(QWidget* window, const QString& text) {
    // Does nothing for a window without a skinned interface.
    if (SkinnedAccessible* accessible = AccessibleOf(window)) {
        accessible->Announce(text);
    }
}

}  // namespace solvane
