// An empty Qt window of the main window's size: prints its resident memory in KiB once it is
// painted, then ends. The memory benchmark measures the program against it.
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <iostream>

#include "common/ProcessMemory.h"

namespace {

class EmptyWindow final : public QWidget {
protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            QTimer::singleShot(0, this, [] {
                std::cout << solvane::ResidentMemoryKiB().value_or(0) << std::endl;
                QCoreApplication::exit(0);
            });
        }
        return QWidget::event(event);
    }

private:
    bool m_painted = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    EmptyWindow window;
    window.resize(1000, 645);
    window.show();
    return app.exec();
}
