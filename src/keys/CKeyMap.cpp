/*
 * The key assignment dialog's widget side: it lays the function tree, two read-only capture edits
 * and the macro list over a painted skin, and hands clicks, moves and hooked keys to a KeyMapModel
 * that holds the draft and decides what follows. Model calls return a KeyMapAction, and Carry
 * performs it: a redraw, a file chooser, a message, or the end of the dialog. SyncControls shows
 * only the controls of the model's current category, and SyncEdits copies the model's texts into
 * the edits. Arming an edit takes the key hook, and each WM_HOOK_KEY message then reaches HookKey
 * until KeyCapture reports the capture finished and Disarm gives the hook back. Open must run
 * before each modal loop, and exec does this.
 */
#include "keys/CKeyMap.h"

#include <QtCore/QDir>
#include <QtGui/QFocusEvent>
#include <QtGui/QFontMetrics>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QScrollBar>

#include <filesystem>

#include "common/Utf16.h"
#include "controls/DarkScrollBar.h"
#include "controls/FocusFrame.h"
#include "controls/LabelStyle.h"
#include "controls/VividTree.h"
#include "platform/InputKeyCodes.h"
#include "platform/KeyHook.h"
#include "platform/QtKeyCodes.h"
#include "qt/Translation.h"
#include "qt/WindowMessages.h"

namespace solvane {

using namespace keymap;

namespace {

// The text as it stands, untranslated. The tree stores this form, and functions are chosen by it.
QString Text(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// One of the dialog's texts in the interface's language.
QString Tr(std::u16string_view text) { return Translated(kTextContext, text); }

// A label of the dialog in the interface's language, keeping `anchor` at the place of its own.
void DrawText(Canvas& canvas, std::u16string_view text, Point at, const LabelStyle& style,
              TextAnchor anchor = TextAnchor::Left) {
    DrawAnchoredLabel(canvas, Text(text), Tr(text), at.x, at.y, style, anchor);
}

// Where the tree keeps the function's own name beside the text it shows.
constexpr int kFunctionNameRole = Qt::UserRole;

// Object names built from a control's id, so id 5 gives "IDC_5".
QString Name(int id) {
    return QStringLiteral("IDC_%1").arg(id);
}

void Place(QWidget& widget, const Placement& place) {
    widget.setGeometry(place.x, place.y, place.width, place.height);
}

// White text on the controls' grey, as the dialog colours its edits and its macro list.
void Colour(QWidget& control) {
    // Starts from the control's own palette, so any role not set here keeps its value. The
    // Disabled group is left untouched.
    QPalette palette = control.palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Base, ToQColor(kControlBackground));
        palette.setColor(group, QPalette::Window, ToQColor(kControlBackground));
        palette.setColor(group, QPalette::Text, ToQColor(kWhite));
        palette.setColor(group, QPalette::Highlight, ToQColor(VividTree::kSelectionBar));
        palette.setColor(group, QPalette::HighlightedText, ToQColor(kWhite));
    }
    control.setPalette(palette);
    control.setFont(LabelStyle::KeyAssignment().Font());
}

// The model is given this test. A virtual key counts only when it maps to an input code.
bool LauncherSeesKey(std::uint8_t virtualKey) {
    return InputCodeFromVirtualKey(virtualKey).has_value();
}

}  // namespace

CKeyMap::CKeyMap(AssignmentDraft& draft, const Configuration& configuration,
                 const MacroStore& macros, KeyHook& keyHook, UserPrompts& prompts,
                 SkinImageCache& images, const SkinFolder& skin, QWidget* parent)
    : SkinnedDialog(skin.Sub(kSkinFolder), std::string(kBackground), images,
                    parent),
      m_model(draft, LauncherSeesKey),
      m_configuration(configuration),
      m_macros(macros),
      m_keyHook(keyHook),
      m_prompts(prompts, kTextContext) {
    // Without tracking, mouseMoveEvent would come only while a button is held, and hover images
    // would not follow the pointer.
    setMouseTracking(true);
    setWindowTitle(Tr(kTitlePrefix));

    m_tree = new VividTree(this);
    m_tree->setObjectName(Name(IDC_FUNCTION_TREE));
    m_tree->SetShowSelAlways(true);
    m_tree->setFont(LabelStyle::KeyAssignment().Font());
    UseDarkScrollBar(*m_tree->verticalScrollBar());
    Place(*m_tree, kFunctionTreePlace);
    connect(m_tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) {
                // When no item is current, an empty name clears the model's function.
                m_model.SetSelectedFunction(current != nullptr
                                                ? current->data(0, kFunctionNameRole).toString().toStdU16String()
                                                : std::u16string());
            });

    const auto makeEdit = [this](int id, const Placement& place) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(Name(id));
        // The edits show captured keys; typing never changes them.
        edit->setReadOnly(true);
        edit->setFrame(false);
        edit->setContextMenuPolicy(Qt::NoContextMenu);
        Colour(*edit);
        Place(*edit, place);
        // Clicks, Enter and Space presses, and focus changes on the edits reach eventFilter, which
        // arms and disarms captures.
        edit->installEventFilter(this);
        return edit;
    };
    m_singleKeyEdit = makeEdit(IDC_SINGLE_KEY_EDIT, kSingleKeyEditPlace);
    m_combinationEdit = makeEdit(IDC_COMBINATION_EDIT, kCombinationEditPlace);

    m_macroList = new QListWidget(this);
    m_macroList->setObjectName(Name(IDC_ASSIGN_MACRO_LIST));
    m_macroList->setFrameShape(QFrame::NoFrame);
    m_macroList->setSelectionMode(QAbstractItemView::SingleSelection);
    Colour(*m_macroList);
    UseDarkScrollBar(*m_macroList->verticalScrollBar());
    Place(*m_macroList, kMacroListPlace);
    // The dialog draws the focus around its controls too.
    m_macroList->installEventFilter(this);
    m_tree->installEventFilter(this);
    // The row is -1 when no row is current, for example while the list is being cleared. The model
    // receives it as it is.
    connect(m_macroList, &QListWidget::currentRowChanged, this,
            [this](int row) { m_model.SetSelectedMacro(row); });

    // This runs before Open so that no control the model hides flashes into view. NameControls
    // also connects the list's selection signal.
    SyncControls();
    NameControls();
}

CKeyMap::~CKeyMap() {
    // The hook is given back only if this dialog still holds it.
    ForgetAccessibleParts(this);
    ReleaseHook();
}

int CKeyMap::exec() {
    // Every run opens afresh from the draft, so one dialog can be exec()'d again for another key.
    Open();
    return SkinnedDialog::exec();
}

void CKeyMap::Open() {
    StartSkin();
    m_tree->LoadBitmaps();
    m_tree->SetBackMode(VividTree::Solid);
    // The title, the tree and the list all read what the model loads here, so they must come after
    // it.
    m_model.Open(m_configuration, m_macros);
    setWindowTitle(TitleText());
    BuildFunctionTree();
    FillMacroList();
    // Drops any capture left armed by an earlier run and releases the hook.
    Disarm();
    SyncControls();
    if (m_model.FocusMacroList()) {
        m_macroList->setFocus(Qt::OtherFocusReason);
    } else {
        // No edit is given the focus: arming one is the user's choice of single key or
        // combination. The focus starts on the tab of what the key does now.
        m_focus.FocusPart(*this, kTabKeys + m_model.category());
    }
    update();
    UpdateAccessibleParts(this);
}

void CKeyMap::BuildFunctionTree() {
    // The tree is rebuilt at each Open so that the selection follows the draft.
    m_tree->clear();
    const QString selected = Text(m_model.FunctionToSelect());
    // Each item shows its function's name in the interface's language and keeps the name itself,
    // which is what the function is chosen by.
    const auto add = [](QTreeWidgetItem* item, std::u16string_view name) {
        item->setText(0, Tr(name));
        item->setData(0, kFunctionNameRole, Text(name));
        return item;
    };
    // A match may be a top-level entry or a child, and a matching child expands its parent. If the
    // name matches more than one item, the last one stays current.
    for (const FunctionTreeItem& entry : kFunctionTree) {
        auto* item = add(new QTreeWidgetItem(m_tree), entry.text);
        if (Text(entry.text) == selected) {
            m_tree->setCurrentItem(item);
            item->setExpanded(true);
        }
        for (const std::u16string_view child : entry.children) {
            auto* leaf = add(new QTreeWidgetItem(item), child);
            if (Text(child) == selected) {
                m_tree->setCurrentItem(leaf);
                item->setExpanded(true);
            }
        }
    }
}

void CKeyMap::FillMacroList() {
    m_macroList->clear();
    for (const std::u16string& name : m_model.MacroNames()) {
        m_macroList->addItem(Text(name));
    }
    m_macroList->setCurrentRow(m_model.MacroToSelect());
}

// Visibility follows the model's category. The edits are then refreshed so that they show the
// model's texts.
void CKeyMap::SyncControls() {
    const KeyMapControls shown = m_model.ShownControls();
    const std::pair<QWidget*, bool> controls[] = {
        {m_tree, shown.functionTree},
        {m_singleKeyEdit, shown.singleKeyEdit},
        {m_combinationEdit, shown.combinationEdit},
        {m_macroList, shown.macroList},
    };
    // Hiding a focused control would hand the focus to the next one, and a hidden edit captures
    // nothing more: the dialog keeps the focus instead.
    for (const auto& [control, visible] : controls) {
        if (!visible && control == m_armedEdit) {
            Disarm();
        }
        if (!visible && control->hasFocus()) {
            setFocus(Qt::OtherFocusReason);
        }
    }
    // Visibility changes only after the focus has been moved away.
    for (const auto& [control, visible] : controls) {
        control->setVisible(visible);
    }
    SyncEdits();
}

void CKeyMap::SyncEdits() {
    const QString single = Text(m_model.SingleKeyEditText());
    // The comparison skips setText when nothing changed, so an unchanged edit keeps its caret.
    if (m_singleKeyEdit->text() != single) {
        m_singleKeyEdit->setText(single);  // the caret goes to the end
    }
    const QString combination = Text(m_model.CombinationEditText());
    if (m_combinationEdit->text() != combination) {
        m_combinationEdit->setText(combination);
    }
}

void CKeyMap::Carry(KeyMapAction action) {
    switch (action) {
    case KeyMapAction::None:
        break;
    case KeyMapAction::RedrawCategory:
        SyncControls();
        update();
        break;
    case KeyMapAction::Repaint:
        update();
        break;
    // The chooser starts in the user's home folder. A cancelled chooser hands the model nullopt,
    // and the action the model returns is carried in turn, for example a message or a repaint.
    case KeyMapAction::Choose: {
        // The program's own folder is no place for the user's files: the choosers start at home.
        const FileDialogRequest request =
            ChooserRequest(m_model.ChooserRow(), std::filesystem::path(QDir::homePath().toStdU16String()));
        std::optional<std::u16string> path;
        if (const auto chosen = m_prompts.ChooseFile(request)) {
            path = chosen->u16string();
        }
        Carry(m_model.ChooserFinished(std::move(path)));
        break;
    }
    case KeyMapAction::ShowMessage:
        // The prompts take UTF-8, so the caption and the model's message are converted.
        m_prompts.ShowMessage(Utf16ToUtf8(kMessageCaption), Utf16ToUtf8(m_model.Message()));
        break;
    case KeyMapAction::Accept:
        accept();
        break;
    case KeyMapAction::Reject:
        reject();
        break;
    }
    // Every action may change a tab's selection, the toggle or a row, so the accessible parts are
    // refreshed after each one.
    UpdateAccessibleParts(this);
}

QString CKeyMap::TitleText() const { return Tr(kTitlePrefix) + Text(m_model.KeyTitle()); }

// The hot areas are drawn by index range, from kClose to kTabAdvanced and from kRestoreDefault to
// kSave, so those indices must stay consecutive. The focus frame comes last, which keeps it on top
// of everything else.
void CKeyMap::PaintSkin(Canvas& canvas) {
    const LabelStyle white = LabelStyle::KeyAssignment(kWhite);
    const auto& areas = m_model.hotAreas();
    canvas.DrawLabel(TitleText(), kTitleAt.x, kTitleAt.y, white);
    for (std::uint8_t i = kClose; i <= kTabAdvanced; ++i) {
        canvas.DrawSkinImage(areas[i].ImageForState(), areas[i].rect.left, areas[i].rect.top);
    }
    PaintCategoryArea(canvas);

    const HotArea& toggle = areas[kDisableToggle];
    canvas.DrawSkinImage(toggle.ImageForState(), toggle.rect.left, toggle.rect.top);
    DrawText(canvas, kToggleLabel,
             {toggle.rect.left + kToggleLabelOffset.x, toggle.rect.top + kToggleLabelOffset.y}, white);
    for (std::uint8_t i = kRestoreDefault; i <= kSave; ++i) {
        canvas.DrawSkinImage(areas[i].ImageForState(), areas[i].rect.left, areas[i].rect.top);
    }
    for (const Caption& caption : kButtonCaptions) {
        DrawText(canvas, caption.text, caption.at, white, TextAnchor::Centre);
    }
    if (const auto frame = FocusRect()) {
        // The listening frame appears only while a capture is armed and its own edit still has the
        // focus. Otherwise the ordinary focus frame is drawn.
        if (m_capture.armed() && m_armedEdit != nullptr && m_armedEdit->hasFocus()) {
            DrawListeningFrame(canvas, *frame);
        } else {
            DrawFocusFrame(canvas, *frame);
        }
    }
}

// Draws the tab strip, the cursor under the active tab and the tab captions, with white for the
// active tab and grey for the others. It then adds the labels of the Keys category or the grid of
// the Advanced category. Any other category draws nothing more.
void CKeyMap::PaintCategoryArea(Canvas& canvas) {
    const int category = m_model.category();
    canvas.DrawSkinImage(m_model.hotAreas()[kTabStrip].ImageForState(), kStripAt.x, kStripAt.y);
    const Tab& active = kTabs[static_cast<std::size_t>(category)];
    canvas.DrawSkinImage(kCursorImage, active.cursorAt.x, active.cursorAt.y);
    for (std::size_t i = 0; i < kTabs.size(); ++i) {
        const ColorRef colour = static_cast<int>(i) == category ? kWhite : kLightGrey;
        DrawText(canvas, kTabs[i].caption, kTabs[i].captionAt, LabelStyle::KeyAssignment(colour),
                 TextAnchor::Centre);
    }
    if (category == CATEGORY_KEYS) {
        const LabelStyle grey = LabelStyle::KeyAssignment(kLightGrey);
        DrawText(canvas, kSingleKeyLabel, kSingleKeyLabelAt, grey);
        DrawText(canvas, kCombinationLabel, kCombinationLabelAt, grey);
        return;
    }
    if (category != CATEGORY_ADVANCED) {
        return;
    }
    const LabelStyle white = LabelStyle::KeyAssignment(kWhite);
    canvas.DrawSkinImage(kGridBackground, kGridBackgroundAt.x, kGridBackgroundAt.y);
    // Grid cells are numbered row by row. Row 2, column 1 is cell 2·kGridColumns+1.
    const auto cellAt = [](std::size_t row, std::size_t column) {
        return GridCell(kGridColumns * row + column);
    };
    for (std::size_t row = 0; row < kAdvancedRows; ++row) {
        const Rect marker = cellAt(row, kMarkerColumn);
        const Rect label = cellAt(row, 1);
        const Rect box = cellAt(row, 2);
        const Rect browse = cellAt(row, kBrowseColumn);
        canvas.DrawSkinImage(kMarkerOff, marker.left, marker.top);
        DrawText(canvas, kRowLabels[row], {label.left, label.top}, white);
        canvas.DrawSkinImage(kPathBoxImage, box.left, box.top);
        canvas.DrawSkinImage(row == m_model.browseHover() ? kBrowseHoverImage : kBrowseImage,
                             browse.left, browse.top);
    }
    const std::uint8_t marked = m_model.markedRow();
    // markedRow is a cell index, and it is drawn only when it lies in the first column of an
    // existing row. The value 2·kGridColumns turns row 2's marker on, while 2·kGridColumns+1 draws
    // no marker.
    if (marked != kNone && marked % kGridColumns == 0 && marked / kGridColumns < kAdvancedRows) {
        for (std::size_t row = 0; row < kAdvancedRows; ++row) {
            const Rect marker = cellAt(row, kMarkerColumn);
            canvas.DrawSkinImage(row == marked / kGridColumns ? kMarkerOn : kMarkerOff,
                                 marker.left, marker.top);
        }
    }
    const std::uint8_t shown = m_model.advancedRow();
    // Only the row the model shows gets the draft's path, drawn kGridPitch lower for each row. Its
    // width runs from the text's start to the right edge of that row's box.
    if (shown < kAdvancedRows) {
        const auto separator = static_cast<char16_t>(std::filesystem::path::preferred_separator);
        // A long file name would run over the browse button: it ends in an ellipsis instead.
        const Rect box = cellAt(shown, 2);
        const QString path = QFontMetrics(white.Font()).elidedText(
            Text(ShownPath(m_model.Draft().TargetPath, separator)), Qt::ElideRight,
            box.right - kPathTextAt.x);
        canvas.DrawLabel(path, kPathTextAt.x, kPathTextAt.y + kGridPitch * shown, white);
        const Rect marker = cellAt(shown, kMarkerColumn);
        canvas.DrawSkinImage(kMarkerOn, marker.left, marker.top);
    }
}

bool CKeyMap::event(QEvent* event) {
    // Each hook message is handled here and answered with 0, even when its code is ignored.
    if (WindowMessage* message = WindowMessage::From(event);
        message != nullptr && message->Message() == WM_HOOK_KEY) {
        const qint64 code = message->WParam();
        // WParam carries the virtual key, and only 1 to 255 fit the byte that HookKey takes. A set
        // release bit in LParam marks the key's release.
        if (code > 0 && code <= 0xFF) {
            HookKey(static_cast<std::uint8_t>(code), (message->LParam() & kHookKeyReleaseBit) != 0);
        }
        message->SetResult(0);
        return true;
    }
    return SkinnedDialog::event(event);
}

void CKeyMap::HookKey(std::uint8_t virtualKey, bool release) {
    // KeyCapture decides whether this key is taken and whether the capture ends. The model may
    // still refuse the key, and then neither the edits nor the announcement change.
    const KeyCapture::Step step = m_capture.Key(virtualKey, release);
    if (step.capture && m_model.HookKey(virtualKey)) {
        SyncEdits();
        TellCapture();
    }
    // A finished capture disarms even when the model refused the last key.
    if (step.finished) {
        Disarm();
    }
}

void CKeyMap::Arm(QLineEdit* edit, std::optional<std::uint8_t> armingKey) {
    // The hook is installed only for the first arming. Arming again while armed switches the edit
    // without installing the hook a second time. If the install fails, nothing is armed.
    if (!m_capture.armed() && !m_keyHook.installhook(this, true)) {
        return;  // another window captures keys: the keys stay the dialog's
    }
    m_model.SetHookActive(true);
    m_armedEdit = edit;
    // Any edit other than the single key edit captures a combination.
    const bool single = edit == m_singleKeyEdit;
    m_model.ArmCapture(single ? KIND_SINGLE_KEY : KIND_COMBINATION);
    m_capture.Arm(single, armingKey);
    edit->setPlaceholderText(Tr(kListening));  // shown while the edit is empty
    SyncEdits();
    update();
    AnnounceToScreenReaders(this, Tr(kListening));
}

// Both placeholders are cleared, because the armed edit may already have been forgotten.
void CKeyMap::Disarm() {
    m_capture.Disarm();
    m_singleKeyEdit->setPlaceholderText(QString());
    m_combinationEdit->setPlaceholderText(QString());
    m_armedEdit = nullptr;
    ReleaseHook();
    update();
}

bool CKeyMap::eventFilter(QObject* watched, QEvent* event) {
    // Only the two edits arm. For the tree and the list, the filter just repaints on focus
    // changes.
    auto* edit = watched == m_singleKeyEdit || watched == m_combinationEdit ? static_cast<QLineEdit*>(watched) : nullptr;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (edit != nullptr && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            Arm(edit, std::nullopt);
        }
        break;
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool plain = key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier;
        const bool arms = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space;
        // Auto-repeat is excluded, so holding Enter does not re-arm the edit. The press is
        // consumed, and the arming key is handed to the capture.
        if (edit != nullptr && plain && arms && !key->isAutoRepeat()) {
            Arm(edit, VirtualKeyOf(*key));
            return true;
        }
        break;
    }
    case QEvent::FocusOut:
        // Only the armed edit disarms when it loses the focus.
        if (edit != nullptr && edit == m_armedEdit) {
            Disarm();
        }
        update();
        break;
    case QEvent::FocusIn:
        update();
        break;
    default:
        break;
    }
    return SkinnedDialog::eventFilter(watched, event);
}

void CKeyMap::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    const KeyMapMove move = m_model.MouseMove(point.x(), point.y());
    if (move.repaint) {
        update();
    }
    // A drag starts only when the press landed on the background and the left button is still
    // down. Clearing the flag allows one drag for each press.
    if (move.startDrag && m_pressedOnBackground && (event->buttons() & Qt::LeftButton)) {
        m_pressedOnBackground = false;
        StartWindowDrag(event->globalPosition().toPoint());
    }
    SkinnedDialog::mouseMoveEvent(event);
}

void CKeyMap::mousePressEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    // The background is any point outside the hot areas. In the Advanced category it must also lie
    // outside the grid cells.
    m_pressedOnBackground =
        event->button() == Qt::LeftButton && m_model.HitTestArea(point.x(), point.y()) == kNone &&
        (m_model.category() != CATEGORY_ADVANCED ||
         KeyMapModel::HitTestGrid(point.x(), point.y()) == kNone);
    SkinnedDialog::mousePressEvent(event);
}

void CKeyMap::mouseReleaseEvent(QMouseEvent* event) {
    m_pressedOnBackground = false;
    // A left release is a click for the model. The action it returns is carried, and the base
    // class never sees the release.
    if (event->button() == Qt::LeftButton) {
        const QPoint point = event->position().toPoint();
        Carry(m_model.LeftButtonUp(point.x(), point.y()));
        return;
    }
    SkinnedDialog::mouseReleaseEvent(event);
}

void CKeyMap::keyPressEvent(QKeyEvent* event) {
    // Escape, and Enter or Space on a focused painted part, are handled before the dialog's own
    // keys.
    if (PressFocusedPart(*event)) {
        event->accept();
        return;
    }
    // Enter on no part confirms nothing: only the dialog's buttons end it.
    if (!SwallowDialogKeys(event)) {
        SkinnedDialog::keyPressEvent(event);
    }
}

void CKeyMap::done(int result) {
    // Accepting, rejecting and Escape all end the dialog through done, so the capture and the hook
    // are always released here.
    Disarm();
    SkinnedDialog::done(result);
}

void CKeyMap::ReleaseHook() {
    // A hook held by another window stays in place. The model is told the hook is inactive either
    // way.
    if (m_keyHook.Holder() == this) {
        m_keyHook.removehook();
    }
    m_model.SetHookActive(false);
}

}  // namespace solvane
