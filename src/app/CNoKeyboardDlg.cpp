/*
 * Builds the dialog shown when no keyboard is read, styled from the skin palette. SetAccessCommand
 * chooses between the cable text and the access text, and shows the command label and copy button
 * only when a command is given. The constructor calls it with an empty command, so a new dialog
 * starts with the cable text. The virtual-keyboard button accepts the dialog, then emits
 * tryVirtualKeyboard.
 */
#include "app/CNoKeyboardDlg.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/SkinPalette.h"

namespace solvane {
namespace {

// Pads to six hex digits with leading zeros, so 0xFF becomes "#0000ff".
QString Hex(std::uint32_t colour) { return QStringLiteral("#%1").arg(colour, 6, 16, QLatin1Char('0')); }

// The skin's dark base, white text and red buttons.
QString StyleSheet() {
    using namespace palette;
    // The nine arg values fill %1 to %9 in order; %2 and %3 recur, and %7 and %8 both get kAccent.
    return QStringLiteral(
               "QDialog#noKeyboard { background: %1; border: 1px solid %2; }"
               "QLabel { color: %3; font-size: 13px; }"
               "QLabel#title { font-size: 16px; font-weight: bold; }"
               "QLabel#hint { color: %4; font-size: 12px; }"
               "QLabel#command { background: %5; border: 1px solid %2; padding: 6px;"
               " font-family: monospace; font-size: 12px; }"
               "QPushButton { color: %3; background: %6; border: 1px solid %7; border-radius: 3px;"
               " padding: 5px 14px; font-size: 13px; }"
               "QPushButton:hover { background: %8; }"
               "QPushButton:focus { border: 1px solid %3; }"
               "QPushButton#secondary { background: %9; border: 1px solid %2; }")
        .arg(Hex(kWindow), Hex(kBorderLight), Hex(kText), Hex(kTextDim), Hex(kField), Hex(kAccentDark), Hex(kAccent),
             Hex(kAccent), Hex(kHeaderBottom));
}

}  // namespace

CNoKeyboardDlg::CNoKeyboardDlg(QWidget* parent) : QDialog(parent) {
    // Matches the QDialog#noKeyboard selector, so the background and border apply to this dialog
    // and not to dialogs it opens.
    setObjectName(QStringLiteral("noKeyboard"));
    setWindowTitle(QStringLiteral("Solvane"));
    setStyleSheet(StyleSheet());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(22, 18, 22, 18);
    layout->setSpacing(10);
    // The dialog's size follows the layout's size hint, which is why SetAccessCommand ends with
    // adjustSize.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    auto* title = new QLabel(tr("没有找到游戏键盘"), this);
    title->setObjectName(QStringLiteral("title"));
    layout->addWidget(title);

    m_body = new QLabel(this);
    m_body->setWordWrap(true);
    m_body->setMinimumWidth(420);
    layout->addWidget(m_body);

    m_command = new QLabel(this);
    m_command->setObjectName(QStringLiteral("command"));
    // Lets the user select the command by hand as well as copy it with the button.
    m_command->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_command->hide();
    layout->addWidget(m_command);
    m_copy = new QPushButton(tr("复制命令"), this);
    m_copy->setObjectName(QStringLiteral("secondary"));
    m_copy->hide();
    // Copies whatever the label holds at the time of the click, so a later SetAccessCommand is
    // reflected.
    connect(m_copy, &QPushButton::clicked, this, [this] { QApplication::clipboard()->setText(m_command->text()); });
    layout->addWidget(m_copy, 0, Qt::AlignLeft);

    auto* hint = new QLabel(tr("没有键盘也可以：在内置的虚拟键盘上试用全部功能，它会记住你的设置。"), this);
    hint->setObjectName(QStringLiteral("hint"));
    hint->setWordWrap(true);
    layout->addSpacing(6);
    layout->addWidget(hint);

    auto* buttons = new QHBoxLayout;
    auto* tryIt = new QPushButton(tr("试用虚拟键盘"), this);
    auto* close = new QPushButton(tr("关闭"), this);
    close->setObjectName(QStringLiteral("secondary"));
    buttons->addWidget(tryIt);
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(tryIt, &QPushButton::clicked, this, [this] {
        accept();
        emit tryVirtualKeyboard();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    tryIt->setDefault(true);
    SetAccessCommand({});
}

void CNoKeyboardDlg::SetAccessCommand(const QString& accessCommand) {
    // An empty command means the keyboard is not seen; any other text means it is seen but cannot
    // be opened.
    if (accessCommand.isEmpty()) {
        m_body->setText(tr("请检查键盘的 USB 线是否插好，也可以换一个 USB 接口。\n"
                           "键盘插好后，Solvane 会自动读取它。"));
    } else {
        m_body->setText(tr("键盘已连接，但当前用户没有权限打开它。\n"
                           "请在终端中运行下面的命令，然后重新插拔键盘："));
    }
    m_command->setText(accessCommand);
    // The label and its copy button are shown and hidden together, from the same test.
    m_command->setVisible(!accessCommand.isEmpty());
    m_copy->setVisible(!accessCommand.isEmpty());
    adjustSize();
}

QString CNoKeyboardDlg::bodyText() const { return m_body->text(); }

// Empty while the label is hidden, which SetAccessCommand arranges exactly when the command is
// empty.
QString CNoKeyboardDlg::commandText() const { return m_command->isHidden() ? QString() : m_command->text(); }

}  // namespace solvane
