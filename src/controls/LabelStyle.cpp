/*
 * Turns the skin's font descriptions (face, cell height, weight) into Qt fonts and draws one-line
 * labels with them. LogicalFont maps the skin's CJK face to kCjkFace and keeps kCjkFace as the
 * fallback for any other face. It then rescales the pixel size so the font's measured height
 * matches the requested cell height. The LabelStyle presets feed Font(), which both DrawLabel and
 * AnchoredLeft use, so drawing and measuring agree.
 */
#include "controls/LabelStyle.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>

namespace solvane {

QColor ToQColor(ColorRef color) {
    return QColor(static_cast<int>(RedOf(color)), static_cast<int>(GreenOf(color)),
                  static_cast<int>(BlueOf(color)));
}

QFont LogicalFont(const QString& face, int height, int weight) {
    const QString cjk = QString::fromUtf8(kCjkFace);
    QFont font;
    // The CJK face is matched by its Chinese name or by "SimHei" in any case and resolves to
    // kCjkFace alone; any other face lists kCjkFace second so glyphs it lacks still render.
    if (face == u"黑体" || face.compare(u"SimHei", Qt::CaseInsensitive) == 0) {
        font.setFamilies({cjk});
    } else {
        font.setFamilies({face, cjk});
    }
    // Weights outside Qt's 100 to 900 range are clamped, so 300 and 700 map straight to Light and
    // Bold.
    font.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 100, 900)));
    font.setStyleStrategy(QFont::PreferAntialias);
    // The tables give cell heights; Qt sizes fonts by their em, so scale by the face's ratio.
    const int cell = std::max(1, height);
    font.setPixelSize(cell);
    const int measured = QFontMetrics(font).height();
    if (measured > 0 && measured != cell) {
        // One correction pass: a cell of 16 measuring 19 gives round(16 * 16 / 19) = round(13.47)
        // = 13 pixels.
        const double scaled = std::round(static_cast<double>(cell) * cell / measured);
        font.setPixelSize(std::max(1, static_cast<int>(scaled)));
    }
    return font;
}

LabelStyle LabelStyle::ProfileManager() {
    return {QStringLiteral("Arial"), 16, 300, 0xFFFFFF};
}

LabelStyle LabelStyle::KeyAssignment(ColorRef color) {
    return {QStringLiteral("Arial"), 14, 300, color};
}

LabelStyle LabelStyle::MacroManager(int height) {
    return {QStringLiteral("Arial"), height, 300, 0xFFFFFF};
}

LabelStyle LabelStyle::MainWindow(int height, ColorRef color) {
    return {QStringLiteral(u"黑体"), height, 300, color};
}

void DrawLabel(QPainter& painter, const QString& text, int x, int y, const LabelStyle& style) {
    painter.save();
    painter.setFont(style.Font());
    painter.setPen(ToQColor(style.color));
    painter.setBackgroundMode(Qt::TransparentMode);
    const QFontMetrics metrics(painter.font());
    // drawText takes the baseline, so the ascent is added to make y the top edge.
    painter.drawText(QPoint(x, y + metrics.ascent()), text);
    painter.restore();
}

int AnchoredLeft(int x, TextAnchor anchor, const QString& source, const QString& shown, const LabelStyle& style) {
    if (anchor == TextAnchor::Left || shown == source) {
        return x;
    }
    const QFontMetrics metrics(style.Font());
    const int difference = metrics.horizontalAdvance(source) - metrics.horizontalAdvance(shown);
    // A narrower translation is shifted right: source 80 px and shown 60 px give +20 for the right
    // anchor and +10 for centre, where integer division truncates.
    return x + (anchor == TextAnchor::Centre ? difference / 2 : difference);
}

}  // namespace solvane
