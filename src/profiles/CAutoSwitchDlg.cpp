/*
 * Shows and edits the automatic-switching rules through an AutoSwitchModel. The check boxes,
 * buttons and two text lines are painted on the skin picture, while the rule list, the name edit
 * and the notice label are real widgets. Mouse releases, keys, the event filters and screen-reader
 * presses all lead to Press, which asks the model for an AutoSwitchAction. Carry then performs
 * that action, opening menus through Choose and writing back through the model, and ShowRules
 * rebuilds the rows and notice from the model. Show must run before use, because it hands the
 * model the applications and calls its Open.
 */
#include "profiles/CAutoSwitchDlg.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtCore/QTimer>

#include "controls/FocusFrame.h"
#include "controls/LabelStyle.h"
#include "controls/SkinPalette.h"
#include "profiles/AutoSwitchDialogText.h"
#include "qt/Translation.h"

namespace solvane {
namespace {

namespace text = autoswitch_dialog_text;
using namespace autoswitch_layout;

// Passes the length explicitly, so the view need not end in a null character.
QString FromUtf8(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

QString Tr(std::string_view source) { return Translated(text::kTextContext, source); }

// A QRect built from two corners includes both of them, so left 10 and right 20 gives 11 pixels;
// widget geometries below take one pixel off with adjusted(0, 0, -1, -1).
QRect ToQRect(const Rect& rect) { return QRect(QPoint(rect.left, rect.top), QPoint(rect.right, rect.bottom)); }

// The rows as the profile manager writes its profiles, a size smaller for the longer lines.
constexpr int kListFontHeight = 14;
constexpr ColorRef kListText = 0xFFFFFF;
constexpr ColorRef kListSelectedText = 0xFFFF00;
constexpr ColorRef kListShadow = 0x000000;
constexpr int kListShadowOffset = 2;
// The lines that say something is wrong are written in the accent colour.
constexpr ColorRef kWarning = 0x3F34E5;  // 0xE5343F as blue, green, red

LabelStyle CaptionStyle() { return LabelStyle::ProfileManager(); }
LabelStyle PartStyle() { return LabelStyle::KeyAssignment(); }

// Only ids 0 to kPartCount - 1 name a Part. The ids kPartCount and kPartCount + 1 that Parts gives
// the painted text lines fail this test, so pressing or focusing them does nothing.
bool IsPart(int id) { return id >= 0 && static_cast<std::size_t>(id) < kPartCount; }

}  // namespace

// m_model is built with m_prompts, so m_prompts must stay declared before m_model in the class,
// because members are built in declaration order. The widgets are given this as their parent.
CAutoSwitchDlg::CAutoSwitchDlg(const std::filesystem::path& dataFolder, UserPrompts& prompts, SkinImageCache& images,
                               const SkinFolder& skin, const QRect& over, QWidget* parent)
    : SkinnedDialog(skin.Sub(kSkinSubFolder), std::string(kBackground), images, parent),
      m_prompts(prompts, text::kTextContext),
      m_model(dataFolder, m_prompts),
      m_list(new CTransparentListBox(Images(), this)),
      m_nameEdit(new QLineEdit(this)),
      m_notice(new QLabel(this)) {
    setWindowTitle(Tr(text::kCaption));
    StartSkin();
    // An empty `over` centres the dialog on the primary screen; if there is no primary screen, the
    // dialog stays where it is.
    if (over.isEmpty()) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            // rect().center() is in the widget's own coordinates, so this moves the top-left
            // corner; an area centre of (960, 520) and a dialog centre of (200, 150) put the
            // corner at (760, 370).
            move(area.center() - rect().center());
        }
    } else {
        // One pixel up and left of the corner of `over`.
        move(over.topLeft() - QPoint(1, 1));
    }

    m_list->setGeometry(ToQRect(kList).adjusted(0, 0, -1, -1));
    m_list->SetTextStyle(kListFontHeight, QStringLiteral(u"黑体"), kListText, kListSelectedText, true, kListShadow,
                         kListShadowOffset);
    m_list->SetMode(ListMode::Profiles);
    m_list->setAccessibleName(Tr(text::kRules));

    m_nameEdit->setGeometry(ToQRect(kNameEdit).adjusted(0, 0, -1, -1));
    m_nameEdit->setAccessibleName(Tr(text::kNameEdit));
    m_nameEdit->setPlaceholderText(Tr(text::kNameEdit));
    // maxLength counts QString characters, not bytes, so a non-ASCII name can still be longer than
    // kApplicationNameLimit bytes; CheckApplicationName in Carry judges it by bytes.
    m_nameEdit->setMaxLength(static_cast<int>(kApplicationNameLimit));
    QPalette colours = m_nameEdit->palette();
    colours.setColor(QPalette::Base, QColor::fromRgb(palette::kField));
    colours.setColor(QPalette::Text, QColor::fromRgb(palette::kText));
    colours.setColor(QPalette::PlaceholderText, QColor::fromRgb(palette::kTextDim));
    m_nameEdit->setPalette(colours);
    // Enter in the edit adds the name, and does not end the dialog.
    m_nameEdit->installEventFilter(this);
    // A rule's row is no name to edit in place: a double-click changes its profile, Delete
    // removes it.
    m_list->viewport()->installEventFilter(this);
    m_list->installEventFilter(this);

    // The notice starts at kGnomeHintAt, keeps the same margin on the right and ends 4 pixels
    // above the list; x 20 in a 400-pixel dialog gives a width of 360.
    m_notice->setGeometry(kGnomeHintAt.x, kGnomeHintAt.y, width() - 2 * kGnomeHintAt.x, kList.top - kGnomeHintAt.y - 4);
    m_notice->setWordWrap(true);
    // Selectable so the command line it may show can be copied; NoFocus keeps it out of the focus
    // order.
    m_notice->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_notice->setFocusPolicy(Qt::NoFocus);
    QPalette noticeColours = m_notice->palette();
    noticeColours.setColor(QPalette::WindowText, ToQColor(kWarning));
    m_notice->setPalette(noticeColours);
    m_notice->setFont(PartStyle().Font());
    // Hidden until ShowRules finds something to say.
    m_notice->hide();

    // StrongFocus lets the dialog itself take keys, so keyPressEvent can press the painted part
    // that holds the focus.
    setFocusPolicy(Qt::StrongFocus);
}

// Unregisters the dialog's painted parts from the accessibility layer before the widgets go.
CAutoSwitchDlg::~CAutoSwitchDlg() { ForgetAccessibleParts(this); }

void CAutoSwitchDlg::Show(InFrontNow now, std::vector<std::string> running, const std::string& desktop,
                          const std::string& session) {
    // Must run before `now` is moved into the model on the next line.
    m_needsGnomeExtension = NeedsGnomeExtension(now, desktop, session);
    m_model.setApplications(std::move(now), std::move(running));
    // ShowRules reads the rules, profiles and damage that Open leaves in the model.
    m_model.Open();
    ShowRules();
    m_list->setFocus(Qt::OtherFocusReason);
}

// Reports nothing while the label is hidden, so text left in a hidden label never counts.
QString CAutoSwitchDlg::Notice() const { return m_notice->isHidden() ? QString() : m_notice->text(); }

QString CAutoSwitchDlg::InFrontText() const {
    const InFrontNow& now = m_model.inFront();
    const QString source = FromUtf8(now.source);
    // With no names at all, only the source is shown; otherwise the first name is shown with the
    // source.
    if (now.application.empty()) {
        return Tr(text::kNothingInFront).arg(source);
    }
    return Tr(text::kInFront).arg(FromUtf8(now.application.front()), source);
}

QString CAutoSwitchDlg::DefaultText() const {
    const auto& profile = m_model.rules().defaultProfile;
    // With no default set, the text for keeping the current profile fills in.
    return Tr(text::kDefault).arg(profile ? FromUtf8(*profile) : Tr(text::kKeepProfile));
}

// Rebuilds the rows and the notice from the model, so it can follow any change.
void CAutoSwitchDlg::ShowRules() {
    // Remembered before clear() so the same row can be selected again.
    const int selected = m_list->CurSel();
    m_list->clear();
    const auto& rules = m_model.rules().rules;
    for (std::size_t i = 0; i < rules.size(); ++i) {
        QString row = Tr(text::kRuleRow).arg(FromUtf8(rules[i].application), FromUtf8(rules[i].profile));
        if (!m_model.ProfileExists(rules[i].profile)) {
            row = Tr(text::kMissingProfile).arg(row);
        }
        // Each row's data is its rule index, and rows are inserted in the model's order.
        m_list->InsertItem(static_cast<int>(i), row, static_cast<qint64>(i));
    }
    if (!rules.empty()) {
        // Clamps the old selection into the new range: row 4 with 3 rules selects row 2, and no
        // selection (-1) selects row 0.
        m_list->SetCurSel(std::min(std::max(selected, 0), static_cast<int>(rules.size()) - 1));
    }
    m_list->viewport()->update();

    QString notice;
    // A damaged file takes precedence over the GNOME hint; at most one message shows.
    if (const auto& damage = m_model.damage()) {
        notice = Tr(text::kDamaged) + FromUtf8(damage->message());
    } else if (m_needsGnomeExtension) {
        notice = Tr(text::kGnomeExtension) + QLatin1Char('\n') + QStringLiteral("gnome-extensions enable ") +
                 FromUtf8(text::kGnomeExtensionUuid);
    }
    m_notice->setText(notice.trimmed());
    m_notice->setVisible(!notice.isEmpty());
    update();
    // Refreshes the accessible parts so screen readers hear the new texts.
    UpdateAccessibleParts(this);
}

std::optional<std::size_t> CAutoSwitchDlg::Selection() const {
    const int selected = m_list->CurSel();
    // The list's -1 for no selection becomes an empty result.
    return selected < 0 ? std::nullopt : std::optional<std::size_t>(selected);
}

void CAutoSwitchDlg::PaintSkin(Canvas& canvas) {
    DrawAnchoredLabel(canvas, FromUtf8(text::kCaption), Tr(text::kCaption), kCaptionAt.x, kCaptionAt.y,
                      CaptionStyle(), TextAnchor::Left);
    // The focus frame is drawn last so it lies over the part it marks.
    for (const PartPlace& place : kParts) {
        PaintPart(canvas, place);
    }
    const LabelStyle lines = PartStyle();
    canvas.DrawLabel(InFrontText(), kInFrontAt.x, kInFrontAt.y, lines);
    canvas.DrawLabel(DefaultText(), kDefaultAt.x, kDefaultAt.y, lines);
    if (const auto focused = FocusedPart()) {
        // Uses the focused id directly as an index into kParts.
        DrawFocusFrame(canvas, kParts[static_cast<std::size_t>(*focused)].area);
    }
}

void CAutoSwitchDlg::PaintPart(Canvas& canvas, const PartPlace& place) const {
    const Rect& area = place.area;
    const LabelStyle style = PartStyle();
    switch (place.kind) {
    case PartKind::Close:
        // The close image sits one pixel up and left of its area.
        canvas.DrawSkinImage(kCloseImage, area.left - 1, area.top - 1);
        break;
    case PartKind::Check: {
        // The Enabled part shows `enabled`; every other check box shows `notify`.
        const bool on = place.part == Part::Enabled ? m_model.rules().enabled : m_model.rules().notify;
        // Centres the box vertically: a height of 24 and a kCheckSize of 16 put it 4 pixels below
        // the top.
        const int boxTop = area.top + (area.Height() - kCheckSize) / 2;
        canvas.DrawSkinImage(on ? kCheckOnImage : kCheckOffImage, area.left, boxTop);
        canvas.DrawLabel(Tr(place.caption), area.left + kCheckSize + kCheckLabelGap, area.top + 2, style);
        break;
    }
    case PartKind::Button: {
        canvas.DrawSkinImage(kButtonImage, area.left, area.top);
        const QString caption = Tr(place.caption);
        const QFontMetrics metrics(style.Font());
        // Centres the caption in the button image: kButtonWidth 80 and text 50 wide give x = left
        // + 15.
        const int x = area.left + (kButtonWidth - metrics.horizontalAdvance(caption)) / 2;
        const int y = area.top + (kButtonHeight - metrics.height()) / 2;
        canvas.DrawLabel(caption, x, y, style);
        break;
    }
    }
}

void CAutoSwitchDlg::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const QPoint at = event->position().toPoint();
        // Only left releases over a part press it; the base class still receives every release.
        if (const auto part = HitTestAutoSwitch(at.x(), at.y())) {
            Press(*part);
        }
    }
    SkinnedDialog::mouseReleaseEvent(event);
}

void CAutoSwitchDlg::Press(Part part) {
    // Recorded before the press, so a damage the model finds during this press shows up in the
    // comparison below.
    const bool damaged = m_model.damage().has_value();
    Carry(m_model.Press(part, Selection()));
    // A file damaged meanwhile refused the change: the window says so from now on.
    if (m_model.damage().has_value() != damaged) {
        ShowRules();
    }
}

void CAutoSwitchDlg::Carry(AutoSwitchAction action) {
    switch (action) {
    case AutoSwitchAction::None:
        break;
    case AutoSwitchAction::ShowRules:
        ShowRules();
        break;
    // The menu items are built in the order of `candidates`, so the chosen index picks the same
    // name. Cancelling either menu adds nothing.
    case AutoSwitchAction::ChooseApplication: {
        const auto candidates = m_model.AddCandidates();
        QStringList items;
        for (const std::string& name : candidates) {
            items << FromUtf8(name);
        }
        const auto chosen = Choose(Part::AddRunning, Tr(text::kChooseApplication), items);
        if (!chosen) {
            break;
        }
        if (const auto profile = ChooseProfile(Part::AddRunning)) {
            m_model.Add(candidates[*chosen], *profile);
            ShowRules();
            m_list->SetCurSel(m_list->count() - 1);
        }
        break;
    }
    case AutoSwitchAction::AddTypedName: {
        const std::string name = m_nameEdit->text().trimmed().toStdString();
        // An invalid name skips the profile menu.
        if (!CheckApplicationName(name)) {
            m_model.Add(name, {});  // says why
            break;
        }
        if (const auto profile = ChooseProfile(Part::AddByName)) {
            // The edit is cleared only when Add succeeds, so a refused name stays to be corrected.
            if (m_model.Add(name, *profile)) {
                m_nameEdit->clear();
            }
            ShowRules();
        }
        break;
    }
    case AutoSwitchAction::ChooseRuleProfile: {
        const auto rule = Selection();
        // The profile menu opens even with no row selected, but nothing changes unless there is
        // both a profile and a row.
        if (const auto profile = ChooseProfile(Part::ChangeProfile); profile && rule) {
            m_model.SetProfile(*rule, *profile);
            ShowRules();
        }
        break;
    }
    case AutoSwitchAction::ChooseDefault: {
        // The first item keeps what the keyboard holds.
        const auto& profiles = m_model.profiles();
        QStringList items{Tr(text::kKeepProfile)};
        for (const std::string& profile : profiles) {
            items << FromUtf8(profile);
        }
        if (const auto chosen = Choose(Part::ChangeDefault, Tr(text::kChooseProfile), items)) {
            // Index 0 clears the default, and index i picks profiles[i - 1]; choosing the third
            // item (index 2) sets profiles[1].
            m_model.SetDefault(*chosen == 0 ? std::nullopt : std::optional<std::string>(profiles[*chosen - 1]));
            ShowRules();
        }
        break;
    }
    case AutoSwitchAction::Close:
        accept();
        break;
    }
}

// The items follow the order of `profiles`, so the chosen index maps straight back to a name.
std::optional<std::string> CAutoSwitchDlg::ChooseProfile(Part part) {
    const auto& profiles = m_model.profiles();
    QStringList items;
    for (const std::string& profile : profiles) {
        items << FromUtf8(profile);
    }
    const auto chosen = Choose(part, Tr(text::kChooseProfile), items);
    return chosen ? std::optional<std::string>(profiles[*chosen]) : std::nullopt;
}

std::optional<std::size_t> CAutoSwitchDlg::Choose(Part part, const QString& title, const QStringList& items) {
    QMenu menu(title, this);
    menu.setAccessibleName(title);
    for (qsizetype i = 0; i < items.size(); ++i) {
        // Each action carries its own index as data, which is what a choice returns.
        menu.addAction(items[i])->setData(static_cast<int>(i));
    }
    if (!menu.actions().isEmpty()) {
        // The keyboard starts on the first item, and a screen reader says it.
        menu.setActiveAction(menu.actions().front());
    }
    const Rect& area = PlaceOf(part).area;
    // Opens just below the part's bottom edge in screen coordinates; closing the menu without a
    // choice gives null.
    const QAction* chosen = menu.exec(mapToGlobal(QPoint(area.left, area.bottom + 1)));
    if (chosen == nullptr) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(chosen->data().toInt());
}

// ---- screen readers and the keyboard alone ------------------------------------------------

std::vector<AccessiblePart> CAutoSwitchDlg::Parts() const {
    // One part for each kParts entry, in kParts order; check boxes also report the checkable role
    // and their state.
    std::vector<AccessiblePart> parts;
    for (const PartPlace& place : kParts) {
        AccessiblePart& part = parts.emplace_back();
        part.id = static_cast<int>(place.part);
        part.rect = ToQRect(place.area);
        part.name = Tr(place.caption);
        part.state.focusable = true;
        if (place.kind == PartKind::Check) {
            part.role = QAccessible::CheckBox;
            part.state.checkable = true;
            part.state.checked = place.part == Part::Enabled ? m_model.rules().enabled : m_model.rules().notify;
        }
    }
    // The painted lines, read where they stand.
    const auto line = [&](int id, const Point& at, const QString& shown) {
        AccessiblePart part;
        part.id = id;
        part.role = QAccessible::StaticText;
        // As wide as the text now shown, and as high as the part style's line height.
        part.rect = QRect(at.x, at.y, QFontMetrics(PartStyle().Font()).horizontalAdvance(shown), PartStyle().height);
        part.name = shown;
        part.pressable = false;
        return part;
    };
    // The in-front line goes after the first two places, and the default line goes before the
    // last. Both ids lie beyond every Part, so IsPart refuses them.
    parts.insert(parts.begin() + 2, line(static_cast<int>(kPartCount), kInFrontAt, InFrontText()));
    parts.insert(parts.end() - 1, line(static_cast<int>(kPartCount) + 1, kDefaultAt, DefaultText()));
    return parts;
}

void CAutoSwitchDlg::PressPart(int id) {
    // Later, not inside the screen reader's call: the part may open a menu or end the dialog.
    QTimer::singleShot(0, this, [this, id] {
        // Checked again when the timer fires, because the dialog may have closed meanwhile.
        if (IsPart(id) && isVisible()) {
            // The focus moves to the pressed part first, so its frame shows where the press acted.
            m_focus.FocusPart(*this, id);
            update();
            Press(static_cast<Part>(id));
        }
    });
}

void CAutoSwitchDlg::FocusPart(int id) {
    if (IsPart(id)) {
        m_focus.FocusPart(*this, id);
        update();
    }
}

bool CAutoSwitchDlg::focusNextPrevChild(bool next) {
    // Reading order: the check boxes, the rules and their buttons, the name and its button, the
    // default, the close button.
    const auto part = [](Part p) { return FocusStop{nullptr, static_cast<int>(p)}; };
    // Real widgets are stops with a pointer, and painted parts are stops with a null pointer and
    // the part id.
    m_focus.Move(*this,
                 {part(Part::Enabled), part(Part::Notify), {m_list}, part(Part::AddRunning), part(Part::ChangeProfile),
                  part(Part::RemoveRule), {m_nameEdit}, part(Part::AddByName), part(Part::ChangeDefault),
                  part(Part::Close)},
                 next);
    update();
    // Returning true keeps Qt from moving the focus on its own.
    return true;
}

void CAutoSwitchDlg::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool activates = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
    // Only an unmodified Return, Enter or Space on a focused painted part presses it.
    if (const auto focused = FocusedPart(); focused && activates && event->modifiers() == Qt::NoModifier) {
        Press(static_cast<Part>(*focused));
        return;
    }
    // Enter elsewhere never ends the dialog by accident; Escape does, as in every dialog.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        event->accept();
        return;
    }
    SkinnedDialog::keyPressEvent(event);
}

bool CAutoSwitchDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_nameEdit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Consumed, so neither the edit nor the dialog acts on the key as well.
            Press(Part::AddByName);
            return true;
        }
    }
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        // A double-click on empty space is also swallowed; only a double-click over a row changes
        // a profile.
        if (m_list->itemAt(static_cast<QMouseEvent*>(event)->position().toPoint()) != nullptr) {
            Press(Part::ChangeProfile);
        }
        return true;
    }
    if (watched == m_list && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        // Removes the selected rule; Selection passes the row to the model.
        Press(Part::RemoveRule);
        return true;
    }
    return SkinnedDialog::eventFilter(watched, event);
}

}  // namespace solvane
