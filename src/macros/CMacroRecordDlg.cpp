/*
 * The macro manager dialog: a skinned window with painted hot areas for buttons and tick boxes,
 * and two list boxes and a loop-count edit laid over it. A model holds the macro state. Clicks,
 * hook keys, list edits and menu commands go to the model, and SyncAll then refills the lists and
 * the edit and repaints from it. m_syncing makes the selection signals raised by that refill leave
 * the model alone. exec opens the model on the store and starts the name timer. done stops the
 * timer and cancels the model, and only the OK button passes the model's result back to the store.
 */
#include "macros/CMacroRecordDlg.h"

#include <QtCore/QLoggingCategory>
#include <QtCore/QRegularExpression>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>

#include "controls/CTransparentListBox.h"
#include "controls/FocusFrame.h"
#include "controls/LabelStyle.h"
#include "controls/SkinPalette.h"
#include "platform/KeyHook.h"
#include "macros/MacroRecordText.h"
#include "qt/Translation.h"
#include "qt/WindowMessages.h"

namespace solvane {

using namespace macro_layout;

namespace {

Q_LOGGING_CATEGORY(lcMacroDialog, "solvane.macros.dialog", QtInfoMsg)

constexpr int kNameTimerMs = 100;

// The length is passed explicitly, so the view needs no terminator.
QString Text(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

QString Utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void Place(QWidget& widget, const Placement& place) {
    widget.setGeometry(place.x, place.y, place.width, place.height);
}

// A label of the dialog showing `shown`, the interface's translation of `source`, at the
// label's place.
void DrawText(Canvas& canvas, const QString& source, const QString& shown, const Label& label) {
    DrawAnchoredLabel(canvas, source, shown, label.x, label.y, LabelStyle::MacroManager(label.height), label.anchor);
}

// Draws the label's untranslated text as the source and its translation as the shown text.
void DrawText(Canvas& canvas, const Label& label) {
    DrawText(canvas, Text(label.text), Translated(macro_text::kTextContext, label.text), label);
}

void DrawArea(Canvas& canvas, const HotArea& area, std::string_view image) {
    canvas.DrawSkinImage(image, area.rect.left, area.rect.top);
}

std::string_view TickImage(bool ticked) {
    return ticked ? kTickedImage : kUntickedImage;
}

// The texts of a list, to tell whether it must be filled again.
bool ShowsTexts(const CTransparentListBox& list, const std::vector<QString>& texts) {
    if (list.count() != static_cast<int>(texts.size())) {
        return false;
    }
    for (int i = 0; i < list.count(); ++i) {
        if (list.ItemText(i) != texts[static_cast<std::size_t>(i)]) {
            return false;
        }
    }
    return true;
}

// A list that already shows these texts is left alone, so its selection and scroll position
// survive a sync that changed nothing. Otherwise it is cleared and refilled.
void Fill(CTransparentListBox& list, const std::vector<QString>& texts) {
    if (ShowsTexts(list, texts)) {
        return;
    }
    list.clear();
    for (const QString& text : texts) {
        list.InsertItem(list.count(), text, 0);
    }
}

// An empty row becomes -1, which clears the selection. The selection is set only when it differs,
// so an unchanged row raises no selection signal. A selected row is scrolled into view every time.
void Select(CTransparentListBox& list, std::optional<std::size_t> row) {
    const int index = row ? static_cast<int>(*row) : -1;
    if (list.CurSel() != index) {
        list.SetCurSel(index);
    }
    if (index >= 0) {
        list.scrollToItem(list.item(index));
    }
}

// A negative current-selection row means nothing is selected.
std::optional<std::size_t> SelectionOf(const CTransparentListBox& list) {
    const int row = list.CurSel();
    return row < 0 ? std::nullopt : std::optional<std::size_t>(row);
}

// The loop count edit in the skin's colours: light text on the dark field, dimmed while the
// loop is off.
void ColourLoopEdit(QLineEdit& edit) {
    QPalette colours = edit.palette();
    colours.setColor(QPalette::Base, QColor::fromRgb(palette::kField));
    colours.setColor(QPalette::Text, QColor::fromRgb(palette::kText));
    colours.setColor(QPalette::Disabled, QPalette::Base, QColor::fromRgb(palette::kListInterior));
    colours.setColor(QPalette::Disabled, QPalette::Text, QColor::fromRgb(palette::kTextDim));
    edit.setPalette(colours);
}

// The list is parented to the dialog, so Qt deletes it together with the dialog.
CTransparentListBox* MakeList(SkinnedDialog* parent, const char* name, ListMode mode, const Placement& place) {
    auto* list = new CTransparentListBox(parent->Images(), parent);
    list->setObjectName(QString::fromLatin1(name));
    list->SetTextStyle(kListTextHeight, Utf8(kListFace), kListText, kListSelectedText, true, kListShadow,
                       kListShadowOffset);
    list->SetMode(mode);
    Place(*list, place);
    return list;
}

}  // namespace

// An empty clock is replaced by std::chrono::steady_clock. The menu runner opens the menu modally
// at the given point and returns the chosen action, or null when none was chosen.
CMacroRecordDlg::CMacroRecordDlg(MacroStore& store, KeyHook& keyHook, UserPrompts& prompts, SkinImageCache& images,
                                 const SkinFolder& skin, QWidget* parent, MacroClock clock)
    : SkinnedDialog(skin.Sub(kSkinFolder), std::string(kBackground), images, parent),
      m_store(store),
      m_keyHook(keyHook),
      m_prompts(prompts, macro_text::kTextContext),
      m_model(m_prompts, *this, clock ? std::move(clock) : MacroClock([] { return std::chrono::steady_clock::now(); })),
      m_menuRunner([](QMenu& menu, const QPoint& at) { return menu.exec(at); }) {
    setMouseTracking(true);
    setWindowTitle(Translated(macro_text::kTextContext, kTitle.text));
    m_model.SetDefaultNamePrefix(Translated(macro_text::kTextContext, kDefaultMacroNamePrefix).toStdU16String());

    m_eventList = MakeList(this, "IDC_EVENT_LIST", ListMode::MacroEvents, kEventListPlace);
    // The menu opens on the right button's press, for the item selected before it.
    m_eventList->setContextMenuPolicy(Qt::PreventContextMenu);
    // Right presses on the event list are caught here and go to eventFilter.
    m_eventList->viewport()->installEventFilter(this);
    // The selection, not the current row: a list that takes the focus makes its first row
    // current without selecting it.
    connect(m_eventList, &QListWidget::itemSelectionChanged, this, [this] {
        // Ignored while a sync refills the list or while an item is being edited in place.
        if (m_syncing || m_eventList->ItemBeingEdited() != -1) {
            return;
        }
        m_model.SelectEventItem(SelectionOf(*m_eventList));
    });

    m_macroList = MakeList(this, "IDC_MACRO_LIST", ListMode::Plain, kMacroListPlace);
    m_macroList->SetNotify(true);  // renames arrive as WM_LIST_ITEM_CHANGED
    m_macroList->SetEditMaxLength(kMacroNameMaxLength);
    connect(m_macroList, &QListWidget::itemSelectionChanged, this, [this] {
        if (m_syncing || m_macroList->ItemBeingEdited() != -1) {
            return;
        }
        m_model.SelectMacro(SelectionOf(*m_macroList));
        qCDebug(lcMacroDialog, "%s", m_model.delayBoxTicked() ? "Has  delay time" : "Has No delay time");
        // Selecting a macro changes the event list, the loop edit and the painted boxes, so
        // everything is synced.
        SyncAll();
    });

    m_loopEdit = new QLineEdit(this);
    m_loopEdit->setObjectName(QStringLiteral("IDC_LOOP_COUNT"));
    m_loopEdit->setMaxLength(kLoopEditMaxLength);
    // Only digits, or nothing, get through the validator.
    m_loopEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_loopEdit));
    ColourLoopEdit(*m_loopEdit);
    Place(*m_loopEdit, kLoopEditPlace);
    // textEdited fires only for user edits, so setText in SyncLoopEdit does not come back here.
    connect(m_loopEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
        // The validator lets only digits through; anything else keeps the model's value.
        if (!m_model.SetLoopText(text.toStdString())) {
            SyncLoopEdit();
        }
    });

    // While the dialog is open, SyncMacroNames runs every 100 ms; Open starts the timer and done
    // stops it.
    m_nameTimer.setInterval(kNameTimerMs);
    connect(&m_nameTimer, &QTimer::timeout, this, [this] { m_model.SyncMacroNames(); });
    NameControls();
}

// Releasing the hook also cancels the model, as in done.
CMacroRecordDlg::~CMacroRecordDlg() {
    ForgetAccessibleParts(this);
    ReleaseHook();
}

int CMacroRecordDlg::exec() {
    // Open runs before the base event loop, so the lists are already filled when the dialog first
    // shows.
    Open();
    return SkinnedDialog::exec();
}

void CMacroRecordDlg::Open() {
    StartSkin();
    m_areas.Reset();
    // The hover and press state is reset before the model loads the store. SyncAll then shows what
    // was loaded.
    m_model.Open(m_store);
    SyncAll();
    m_nameTimer.start();
}

bool CMacroRecordDlg::InstallKeyHook() {
    // Installs the hook with this dialog as its holder; the result says whether it was installed.
    return m_keyHook.installhook(this, true);
}

void CMacroRecordDlg::RemoveKeyHook() {
    // Removes the hook only while this dialog holds it, so a hook held by another window is left
    // alone.
    if (m_keyHook.Holder() == this) {
        m_keyHook.removehook();
    }
}

void CMacroRecordDlg::ReleaseHook() {
    m_model.Cancel();
    RemoveKeyHook();
}

void CMacroRecordDlg::SyncAll() {
    // Refills both lists and the loop edit from the model, then repaints and refreshes the
    // accessible parts.
    SyncMacroList();
    SyncEventList();
    SyncLoopEdit();
    update();
    UpdateAccessibleParts(this);
}

void CMacroRecordDlg::SyncMacroList() {
    // Raised around the fill and select so the list's selection signals do not go back into the
    // model.
    m_syncing = true;
    std::vector<QString> names;
    for (const std::u16string& name : m_model.macroNames()) {
        names.push_back(Text(name));
    }
    Fill(*m_macroList, names);
    Select(*m_macroList, m_model.selectedMacro());
    m_syncing = false;
}

void CMacroRecordDlg::SyncEventList() {
    m_syncing = true;
    std::vector<QString> items;
    for (const EventItem& item : m_model.eventItems()) {
        items.push_back(Text(item.text));
    }
    Fill(*m_eventList, items);
    Select(*m_eventList, m_model.selectedEventItem());
    m_syncing = false;
}

void CMacroRecordDlg::SyncLoopEdit() {
    const QString text = QString::fromStdString(m_model.loopText());
    // The text is set only when it differs, so an unchanged value keeps the edit's cursor where it
    // is.
    if (m_loopEdit->text() != text) {
        m_loopEdit->setText(text);
    }
    m_loopEdit->setEnabled(m_model.loopEditEnabled());
}

// Later drawing lies over earlier drawing, so the focus frame, drawn last, sits on top of its
// part.
void CMacroRecordDlg::PaintSkin(Canvas& canvas) {
    qCDebug(lcMacroDialog, "%s", m_model.delayBoxTicked() ? "has delay time" : "No delay time");
    const auto& areas = m_areas.areas();
    DrawText(canvas, kTitle);
    for (const Label& heading : kHeadings) {
        DrawText(canvas, heading);
    }
    DrawArea(canvas, areas[kRecordButton], areas[kRecordButton].ImageForState());
    const std::string_view recordCaption = m_model.recordCaption();
    DrawText(canvas, Utf8(recordCaption), Translated(macro_text::kTextContext, recordCaption), kRecordCaption);
    for (const Label& label : kDelayLabels) {
        DrawText(canvas, label);
    }
    DrawArea(canvas, areas[kLoopBox], TickImage(m_model.loopBoxTicked()));
    DrawText(canvas, kLoopLabel);
    for (std::size_t i = 0; i < kButtonCaptions.size(); ++i) {
        const HotArea& button = areas[kNewButton + i];
        DrawArea(canvas, button, button.ImageForState());
        DrawText(canvas, kButtonCaptions[i]);
    }
    DrawArea(canvas, areas[kDelayBox], TickImage(m_model.delayBoxTicked()));
    if (const auto focused = FocusedPart()) {
        DrawFocusFrame(canvas, kHotAreas[static_cast<std::size_t>(*focused)].rect);
    }
}

bool CMacroRecordDlg::event(QEvent* event) {
    WindowMessage* message = WindowMessage::From(event);
    if (message == nullptr) {
        return SkinnedDialog::event(event);
    }
    switch (message->Message()) {
        case WM_HOOK_KEY:
            // The key code must fit in one byte, and the release flag comes from the LParam bit.
            // DrivesRecording gets the key first, and only keys it does not take reach the model.
            if (message->WParam() >= 0 && message->WParam() <= 0xFF &&
                !DrivesRecording(static_cast<std::uint8_t>(message->WParam()),
                                 (message->LParam() & kHookKeyReleaseBit) != 0)) {
                const HookKeyOutcome outcome = m_model.OnHookKey(static_cast<std::uint8_t>(message->WParam()),
                                                                 (message->LParam() & kHookKeyReleaseBit) != 0);
                // The lists are synced before TellRecorded, so the new item is already in the
                // event list when it is read out.
                SyncAll();
                TellRecorded(outcome);
            }
            break;
        case WM_LIST_BEGIN_EDIT:
            m_model.BeginListEdit();
            update();
            break;
        case WM_LIST_END_EDIT:
            // A delay item of the event list was edited. The list replaces the item's text when
            // this returns, so it is filled again from the model afterwards.
            if (message->WParam() >= 0 && message->LParam() >= 0) {
                // Ignored: the list filled again shows what the model kept.
                static_cast<void>(m_model.EditDelay(static_cast<std::size_t>(message->WParam()),
                                                    static_cast<std::uint32_t>(message->LParam())));
            }
            // Queued, so SyncAll runs after the list has put its own text into the item.
            QMetaObject::invokeMethod(this, [this] { SyncAll(); }, Qt::QueuedConnection);
            break;
        case WM_LIST_ITEM_CHANGED:
            // A macro was renamed in place; the list keeps it at its row until the model sorts it.
            if (message->WParam() >= 0 && message->WParam() < m_macroList->count()) {
                const auto row = static_cast<int>(message->WParam());
                // Ignored: a refused name shows as the old one when the list is filled again.
                static_cast<void>(
                    m_model.RenameMacro(static_cast<std::size_t>(row), m_macroList->ItemText(row).toStdU16String()));
            }
            SyncAll();
            break;
        default:
            return SkinnedDialog::event(event);
    }
    message->SetResult(0);
    return true;
}

bool CMacroRecordDlg::eventFilter(QObject* watched, QEvent* event) {
    // The right press is consumed, so the list does not change its selection; the menu acts on the
    // item already selected.
    if (watched == m_eventList->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            OpenContextMenu(mouse->globalPosition().toPoint());
            return true;
        }
    }
    return SkinnedDialog::eventFilter(watched, event);
}

void CMacroRecordDlg::BuildContextMenu(QMenu& menu) {
    using namespace macro_menu;
    menu.setTitle(QStringLiteral("MacroDefine"));
    // Each command carries its id as data. Submenu entries carry none, so OpenContextMenu ignores
    // them.
    const auto add = [](QMenu& into, const QString& text, int id) { into.addAction(text)->setData(id); };
    add(menu, tr("在之前开始录入"), ID_MACRO_RECORD_BEFORE);
    add(menu, tr("在之后开始录入"), ID_MACRO_RECORD_AFTER);
    QMenu* mouse = menu.addMenu(tr("插入鼠标按键"));
    struct Button {
        const char* text;
        int press;
        int release;
        int click;
    };
    constexpr Button kButtons[] = {
        {QT_TR_NOOP("左键"), ID_MACRO_LEFT_DOWN, ID_MACRO_LEFT_UP, ID_MACRO_LEFT_CLICK},
        {QT_TR_NOOP("右键"), ID_MACRO_RIGHT_DOWN, ID_MACRO_RIGHT_UP, ID_MACRO_RIGHT_CLICK},
        {QT_TR_NOOP("中键"), ID_MACRO_MIDDLE_DOWN, ID_MACRO_MIDDLE_UP, ID_MACRO_MIDDLE_CLICK},
    };
    for (const Button& button : kButtons) {
        QMenu* sub = mouse->addMenu(tr(button.text));
        add(*sub, tr("压下"), button.press);
        add(*sub, tr("释放"), button.release);
        add(*sub, tr("单击"), button.click);
    }
    add(menu, tr("插入延迟"), ID_MACRO_INSERT_DELAY);
    add(menu, tr("删除"), ID_MACRO_DELETE_ITEM);
}

void CMacroRecordDlg::OpenContextMenu(const QPoint& globalPos) {
    QMenu menu(this);
    BuildContextMenu(menu);
    const QAction* chosen = m_menuRunner(menu, globalPos);
    // Null when the menu was dismissed without a choice.
    if (chosen == nullptr || !chosen->data().isValid()) {
        return;
    }
    // Ignored: commands that need a selection do nothing without one, and the lists show it.
    static_cast<void>(m_model.RunMenuCommand(chosen->data().toInt()));
    SyncAll();
}

// Ok and Cancel return without SyncAll because the dialog is ending. An unknown area does nothing.
void CMacroRecordDlg::ClickArea(std::size_t area) {
    switch (area) {
        case kRecordButton:
            m_model.ToggleRecording();
            break;
        case kDelayBox:
            m_model.ToggleRecordDelays();
            break;
        case kLoopBox:
            m_model.ToggleLoop();
            break;
        case kNewButton:
            static_cast<void>(m_model.NewMacro());  // ignored: a full store adds nothing, as the list shows
            break;
        case kDeleteButton:
            static_cast<void>(m_model.DeleteMacro());  // ignored: without a selection nothing goes
            break;
        case kOkButton:
            // The model writes to the store before accept. done then stops the timer and releases
            // the hook.
            m_model.Ok(m_store);
            accept();
            return;
        case kCancelButton:
            reject();
            return;
        default:
            return;
    }
    SyncAll();
}

void CMacroRecordDlg::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    const MacroRecordHotAreas::Hover hover = m_areas.MouseMove(point.x(), point.y());
    if (hover.repaint) {
        update();
    }
    // A drag starts only when the left button went down on the background and is still held. The
    // flag is cleared so a press starts at most one drag.
    if (hover.drag && m_pressedOnBackground && (event->buttons() & Qt::LeftButton)) {
        m_pressedOnBackground = false;
        StartWindowDrag(event->globalPosition().toPoint());
    }
    SkinnedDialog::mouseMoveEvent(event);
}

void CMacroRecordDlg::mousePressEvent(QMouseEvent* event) {
    // A click elsewhere accepts an open in-place edit, as taking its focus away would.
    m_macroList->EndEdit(true);
    m_eventList->EndEdit(true);
    const QPoint point = event->position().toPoint();
    // The background means a left press outside every hot area.
    m_pressedOnBackground =
        event->button() == Qt::LeftButton && !HitTest(m_areas.areas(), point.x(), point.y());
    SkinnedDialog::mousePressEvent(event);
}

void CMacroRecordDlg::mouseReleaseEvent(QMouseEvent* event) {
    m_pressedOnBackground = false;
    if (event->button() != Qt::LeftButton) {
        SkinnedDialog::mouseReleaseEvent(event);
        return;
    }
    const QPoint point = event->position().toPoint();
    // A click is decided on release, by m_areas. Left releases never reach the base class.
    if (const auto area = m_areas.Click(point.x(), point.y())) {
        ClickArea(*area);
    }
}

void CMacroRecordDlg::leaveEvent(QEvent* event) {
    // The buttons go dark when the pointer leaves the window over one of them.
    if (m_areas.MouseMove(-1, -1).repaint) {
        update();
    }
    SkinnedDialog::leaveEvent(event);
}

void CMacroRecordDlg::keyPressEvent(QKeyEvent* event) {
    // Parts with the focus take their keys first. Other keys fall through to the dialog-key filter
    // and then to the base class.
    if (PressFocusedPart(event)) {
        return;
    }
    // Enter confirms nothing: only the dialog's buttons end it.
    if (!SwallowDialogKeys(event)) {
        SkinnedDialog::keyPressEvent(event);
    }
}

void CMacroRecordDlg::done(int result) {
    // Cancel, and closing by any other means, leave the store as it was.
    m_nameTimer.stop();
    ReleaseHook();
    SkinnedDialog::done(result);
}

}  // namespace solvane
