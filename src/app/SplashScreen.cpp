/*
 * Shows a frameless splash picture centred on its screen and closes it with accept() once the tick
 * count has passed kLastTick; paintEvent only draws the picture at the origin.
 */
#include "app/SplashScreen.h"

#include <QPainter>
#include <QScreen>

#include "controls/SkinImage.h"

namespace solvane {

CSplashScreen::CSplashScreen(const std::filesystem::path& image, QWidget* parent)
    : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    // A picture drawn twice as dense ("@2x") covers the place of the plain one.
    m_image = LoadSkinBitmap(image);
    // Device-independent size, so a dense picture keeps the window at the plain picture's size.
    setFixedSize(m_image.deviceIndependentSize().toSize());
    if (const QScreen* screen = this->screen()) {
        move(screen->geometry().center() - rect().center());
    }
    m_timer.setInterval(kTickMs);
    connect(&m_timer, &QTimer::timeout, this, &CSplashScreen::Tick);
    m_timer.start();
}

void CSplashScreen::Tick() {
    if (m_ticks > kLastTick) {
        m_timer.stop();
        accept();
    }
    ++m_ticks;
}

void CSplashScreen::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, m_image);
}

}  // namespace solvane
