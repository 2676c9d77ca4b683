#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace solvane {

// The small window a person sees who starts the program without the keyboard: what to check
// (the cable; access to the device, with the command that grants it) and a way to try the
// program on its built-in virtual keyboard. It closes itself once the keyboard is read.
class CNoKeyboardDlg : public QDialog {
    Q_OBJECT

public:
    explicit CNoKeyboardDlg(QWidget* parent = nullptr);

    // `accessCommand` empty: the keyboard is not seen at all; else it is seen but cannot be
    // opened, and this is the command that installs the rule granting access.
    void SetAccessCommand(const QString& accessCommand);
    QString bodyText() const;
    QString commandText() const;

signals:
    void tryVirtualKeyboard();

private:
    QLabel* m_body = nullptr;
    QLabel* m_command = nullptr;
    QPushButton* m_copy = nullptr;
};

}  // namespace solvane
