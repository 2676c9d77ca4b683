// A plain Wayland window of a given app id, shown until the program is ended: an application
// for the compositor to bring to the front (run with QT_QPA_PLATFORM=wayland). It prints
// "active" when it gets the focus and "inactive" when it loses it, so a test sees the move.
#include <QGuiApplication>
#include <QPainter>
#include <QRasterWindow>

#include <cstdio>
#include <iostream>

namespace {

class PlainWindow : public QRasterWindow {
protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(QRect(QPoint(), size()), Qt::darkCyan); }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: wayland-client-window APP_ID\n");
        return 2;
    }
    QGuiApplication application(argc, argv);
    // Qt's Wayland platform hands the compositor the desktop file name as the app id.
    QGuiApplication::setDesktopFileName(QString::fromLocal8Bit(argv[1]));
    PlainWindow window;
    window.setTitle(QString::fromLocal8Bit(argv[1]));
    window.resize(320, 200);
    QObject::connect(&application, &QGuiApplication::focusWindowChanged, [&window](QWindow* focused) {
        std::cout << (focused == &window ? "active" : "inactive") << std::endl;
    });
    window.show();
    return application.exec();
}
