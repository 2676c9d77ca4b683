#include "Painting.h"
#include "SkinFiles.h"
#include "controls/SkinPalette.h"

namespace skingen {
namespace {

using namespace solvane::palette;

constexpr int kWidth = 263;
constexpr int kHeight = 632;
constexpr int kTitleHeight = 32;
// The profile list lies at (1, 34), 260 x 540, and shows what is behind it.
constexpr QRect kListArea(1, 34, 260, 540);

QString Folder(const char* name) {
    return SkinPath("Config", name);
}

QImage Background(int scale) {
    QImage image = Filled(kWidth, kHeight, kWindow, scale);
    QPainter painter(&image);
    Smooth(painter);
    DrawTitleBand(painter, kWidth, kTitleHeight);
    painter.fillRect(kListArea, Colour(0x161616));
    painter.fillRect(QRect(kListArea.left(), kListArea.bottom(), kListArea.width(), 1),
                     Colour(0x2C2C2C));
    // A quiet mark and a hint at the foot of the list, under where the profiles appear.
    painter.setOpacity(0.10);
    DrawEmblem(painter, QRectF(96, 440, 70, 70));
    painter.setOpacity(1.0);
    DrawSkinText(painter, QRectF(10, 520, 242, 40), Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap,
                 QT_TRANSLATE_NOOP("skingen", "右键单击列表管理配置\n双击配置名称可重命名"), 11, Colour(0x5E5E5E));
    DrawWindowFrame(painter, LogicalSize(image));
    return image;
}

enum class Action { New, Delete };

// A tall button: its caption is written at the top, a pictogram sits below it.
QImage ActionButton(const QImage& background, QPoint at, Action action) {
    QImage image = Crop(background, at.x(), at.y(), 68, 51);
    QPainter painter(&image);
    Smooth(painter);
    DrawButtonFace(painter, QRectF(1, 1, 66, 49), ButtonLook::Neutral, 5);
    const QPointF centre(34, 35);
    if (action == Action::New) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Colour(kAccent));
        painter.drawEllipse(centre, 8, 8);
        painter.setPen(QPen(Colour(0xFFFFFF), 2.0, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(centre + QPointF(-4, 0), centre + QPointF(4, 0));
        painter.drawLine(centre + QPointF(0, -4), centre + QPointF(0, 4));
    } else {
        // A bin.
        const QColor ink = Colour(0xC8C8C8);
        painter.setPen(QPen(ink, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawLine(centre + QPointF(-7, -6), centre + QPointF(7, -6));
        painter.drawLine(centre + QPointF(-2, -8), centre + QPointF(2, -8));
        painter.drawPolyline(QPolygonF{centre + QPointF(-5.5, -4), centre + QPointF(-4.5, 8),
                                       centre + QPointF(4.5, 8), centre + QPointF(5.5, -4)});
        painter.drawLine(centre + QPointF(-1.5, -2), centre + QPointF(-1.5, 5.5));
        painter.drawLine(centre + QPointF(1.5, -2), centre + QPointF(1.5, 5.5));
    }
    return image;
}

// The dialog of automatic switching, in the profile manager's folder and look: two check boxes
// under the title, the application in front, the rule list, and buttons on the plain base.
constexpr int kSwitchWidth = 561;
constexpr int kSwitchHeight = 508;
constexpr QRect kRuleList(1, 138, 558, 236);

QImage AutoSwitchBackground(int scale) {
    QImage image = Filled(kSwitchWidth, kSwitchHeight, kWindow, scale);
    QPainter painter(&image);
    Smooth(painter);
    DrawTitleBand(painter, kSwitchWidth, kTitleHeight);
    painter.fillRect(kRuleList, Colour(kField));
    painter.fillRect(QRect(kRuleList.left(), kRuleList.top() - 1, kRuleList.width(), 1), Colour(0x2C2C2C));
    painter.fillRect(QRect(kRuleList.left(), kRuleList.bottom() + 1, kRuleList.width(), 1), Colour(0x2C2C2C));
    DrawWindowFrame(painter, LogicalSize(image));
    return image;
}

// The one button face every command of the dialog shows; its caption is written over it.
QImage WideButton(const QImage& background) {
    QImage image = Crop(background, 14, 386, 150, 28);
    QPainter painter(&image);
    Smooth(painter);
    DrawButtonFace(painter, QRectF(0.5, 0.5, 149, 27), ButtonLook::Neutral, 4);
    return image;
}

QImage Check(int scale, bool on) {
    QImage image = Filled(16, 16, kWindow, scale);
    QPainter painter(&image);
    Smooth(painter);
    DrawIndicator(painter, QRect(0, 0, 16, 16), on);
    return image;
}

}  // namespace

void AddAutoSwitch(SkinFiles& files, int scale) {
    const QImage background = AutoSwitchBackground(scale);
    files.push_back({Folder("AutoSwitch.png"), background});
    files.push_back({Folder("Button.png"), WideButton(background)});
    files.push_back({Folder("Check-on.png"), Check(scale, true)});
    files.push_back({Folder("Check-off.png"), Check(scale, false)});
}

void AddProfileManager(SkinFiles& files, int scale) {
    const QImage background = Background(scale);
    files.push_back({Folder("Config.png"), background});
    files.push_back({Folder("button-close-normal.png"), CloseButton(Crop(background, 247, 10, 16, 16), false)});
    files.push_back({Folder("New.png"), ActionButton(background, {13, 575}, Action::New)});
    files.push_back({Folder("Delete.png"), ActionButton(background, {183, 575}, Action::Delete)});
}

}  // namespace skingen
