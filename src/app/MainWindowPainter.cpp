/*
 * Paints the main window from the model and the extras. A private Painter turns the layout's spots
 * and areas into positions that are shifted by the open sections' heights. PaintMainWindow
 * computes that layout once from the model's flags and draws the frame, the help panel, the
 * keyboard and the bottom buttons. It then hands over to PaintPanel, which draws the lighting
 * section through PaintLighting, then the sections below it, and the open drop lists last. The
 * status line and the progress bar come at the end. Only the canvas is drawn on; the model is
 * read, never changed.
 */
#include "app/MainWindowPainter.h"

#include <QtGui/QFontMetrics>

#include "app/MainWindowText.h"
#include "controls/LabelStyle.h"
#include "controls/ResourceBitmaps.h"
#include "keys/KeySlotTable.h"
#include "link/PanelValues.h"
#include "qt/Translation.h"

namespace solvane {
namespace {

using namespace mainwindow;

// Builds the QString from the view's pointer and length, so the text needs no terminating null.
QString Text(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// The effect names in the interface's language; the response rows are numbers and stay as they are.
QString Tr(std::string_view text) { return Translated(mainwindow_text::kTextContext, text); }

// Draws on the canvas at the positions the panel's sections give.
class Painter {
public:
    // Keeps references only: the canvas and the layout must outlive the painter, as they do in
    // PaintMainWindow, where all three live for one call.
    Painter(Canvas& canvas, const PanelLayout& layout) : m_canvas(canvas), m_layout(layout) {}

    void Draw(std::string_view image, const Spot& at) const {
        // At applies the spot's shift, so a spot below an open section moves down by that
        // section's height.
        const Point p = m_layout.At(at);
        m_canvas.DrawSkinImage(image, p.x, p.y);
    }
    void Draw(const Image& image) const { Draw(image.name, image.at); }
    // An image at the top-left corner of an area.
    void Draw(std::string_view image, const Area& area) const {
        Draw(image, Spot{area.shift, {area.rect.left, area.rect.top}});
    }
    void Write(const QString& text, const Spot& at, int height, ColorRef colour = kWhite) const {
        const Point p = m_layout.At(at);
        m_canvas.DrawLabel(text, p.x, p.y, LabelStyle::MainWindow(height, colour));
    }
    // In the interface's language, kept at its place by its anchor.
    void Write(const Label& label, ColorRef colour = kWhite) const {
        const Point p = m_layout.At(label.at);
        DrawAnchoredLabel(m_canvas, Text(label.text), Translated(mainwindow_text::kTextContext, label.text), p.x, p.y,
                          LabelStyle::MainWindow(label.height, colour), label.anchor);
    }
    void Section(const mainwindow::Section& section, bool collapsed) const {
        Draw(collapsed ? section.closedImage : section.openImage, section.header);
        Write(section.title);
    }
    void RadioPair(const mainwindow::RadioPair& pair, bool on) const {
        // Exactly one of the two buttons shows as on: when `on` is false the images swap and the
        // off position is lit.
        Draw(on ? kRadioOn : kRadioOff, pair.on);
        Draw(on ? kRadioOff : kRadioOn, pair.off);
        Write(pair.onCaption);
        Write(pair.offCaption);
    }
    // The slider's track filled up to the thumb, the rest empty, and the thumb.
    void Slider(const SliderLook& slider) const {
        const Rect& r = slider.rect;
        const Point thumb = slider.thumb;
        // The fill bitmap's source runs from 0 to thumb.x. With a track 100 wide and thumb.x at
        // 30, columns 0 to 30 are filled and the empty bitmap covers 30 to 100, drawn from r.left
        // + 30. The rect is taken as window pixels, not passed through the layout.
        m_canvas.DrawBitmap(IDB_TRACK_FILL, {0, 0, thumb.x, r.Height()}, r.left, r.top);
        m_canvas.DrawBitmap(IDB_TRACK_EMPTY, {thumb.x, 0, r.Width(), r.Height()}, r.left + thumb.x, r.top);
        m_canvas.DrawSkinImage(kThumbImage, r.left + thumb.x, r.top + thumb.y + 1);
    }
    template <class Texts>
    void List(const DropList& list, const Texts& texts, std::uint8_t hoverRow) const {
        const Point at = m_layout.At(list.at);
        for (std::size_t k = 0; k < list.rows; ++k) {
            const int top = at.y + kListRowHeight * static_cast<int>(k);
            m_canvas.FillRect({at.x, top, at.x + kListRowWidth, top + kListRowHeight},
                              k == hoverRow ? kListRowHover : kListRow);
            Write(Tr(texts[k]), Spot{Shift::None, {at.x + list.textLeft, top}}, list.textHeight);
        }
    }

private:
    Canvas& m_canvas;
    const PanelLayout& m_layout;
};

void PaintKeyboard(Canvas& canvas, const Painter& painter, const MainWindowModel& model) {
    // The unlit picture goes first. Each changed key is then covered by its part of the lit
    // picture, cut from the same rectangle.
    painter.Draw(kKeyboardImage);
    const Point origin = kKeyboardPictureOrigin;
    auto light = [&](std::size_t slot) {
        if (const auto rect = KeyRectangle(slot)) {
            canvas.DrawSkinImagePart(kLitKeyboardImage, *rect, origin.x + rect->left, origin.y + rect->top);
        }
    };
    const ReassignedMarks& marks = model.configuration().marks;
    for (std::size_t slot = 0; slot < kKeySlotCount; ++slot) {
        // The left Windows key's slot is never shown as changed.
        if (marks[slot] != 0 && slot != kLeftWindowsSlot) {
            light(slot);
        }
    }
    // The key under the pointer is outlined, so it stays told apart from a changed key, which is lit.
    if (const auto rect = model.currentSlot() != kNoSlot ? KeyRectangle(model.currentSlot()) : std::nullopt) {
        const Rect key{origin.x + rect->left, origin.y + rect->top, origin.x + rect->right, origin.y + rect->bottom};
        const int w = kSelectedOutlineWidth;
        // Four strips of width w: top and bottom span the whole key, and the sides only the height
        // between them, so no corner is filled twice. With w at 2 and a key from y 10 to 50, the
        // sides run from 12 to 48.
        canvas.FillRect({key.left, key.top, key.right, key.top + w}, kSelectedOutline);
        canvas.FillRect({key.left, key.bottom - w, key.right, key.bottom}, kSelectedOutline);
        canvas.FillRect({key.left, key.top + w, key.left + w, key.bottom - w}, kSelectedOutline);
        canvas.FillRect({key.right - w, key.top + w, key.right, key.bottom - w}, kSelectedOutline);
    }
}

void PaintLighting(const Painter& painter, const MainWindowModel& model, const MainWindowExtras& extras,
                   const SliderVisibility& sliders) {
    // The header is drawn in both states; everything below it only while the section is open.
    painter.Section(kLightingSection, model.flags().lightingCollapsed);
    if (model.flags().lightingCollapsed) {
        return;
    }
    const LightingValues lighting = model.configuration().image.lighting();
    painter.Draw(kLightingOpen);
    painter.Write(kEffectTitle);
    painter.Draw(kBarImage, kEffectBar);
    if (sliders.speed) {
        painter.Slider(extras.speed);
        painter.Write(kSpeedTitle);
        painter.Write(kSpeedSlow);
        painter.Write(kSpeedFast);
    }
    // The brightness captions are written whether or not its slider shows; the speed captions go
    // only with the speed slider.
    painter.Write(kBrightnessTitle);
    painter.Write(kBrightnessDark);
    painter.Write(kBrightnessBright);
    if (sliders.brightness) {
        painter.Slider(extras.brightness);
    }
    if (EffectHasDirection(lighting.effect)) {
        painter.Write(kDirectionTitle);
        // All arrows are drawn first in their off image. Then the one matching the current
        // direction is drawn over with its on image, so only that arrow shows as on.
        for (const DirectionArrow& arrow : kDirectionArrows) {
            painter.Draw(arrow.offImage, arrow.area);
        }
        for (const DirectionArrow& arrow : kDirectionArrows) {
            if (arrow.direction == lighting.direction) {
                painter.Draw(arrow.onImage, arrow.area);
            }
        }
    }
    // An effect without a name leaves the bar without a caption; the name sits at the bar's
    // top-left, shifted as the bar is.
    if (const auto name = EffectName(lighting.effect)) {
        painter.Write(Tr(*name), Spot{kEffectBar.shift, {kEffectBar.rect.left, kEffectBar.rect.top}},
                      kEffectNameHeight);
    }
}

void PaintPanel(const Painter& painter, const MainWindowModel& model, const MainWindowExtras& extras) {
    const PanelFlags& flags = model.flags();
    const DeviceImage& image = model.configuration().image;
    const SliderVisibility sliders = model.Sliders();

    PaintLighting(painter, model, extras, sliders);

    painter.Draw(kMacroRowBack);
    painter.Draw(kMacroButton.image);
    painter.Write(kMacroButton.caption);

    painter.Section(kGameModeSection, flags.gameModeCollapsed);
    if (!flags.gameModeCollapsed) {
        painter.RadioPair(kGameModeRadios, image.gameMode() != 0);
        painter.RadioPair(kWinLockRadios, image.winLockOn() != 0);
    }

    painter.Section(kResponseSection, flags.responseCollapsed);
    if (!flags.responseCollapsed) {
        painter.Draw(kBarImage, kResponseBar);
        painter.Write(QString::fromStdString(ResponseText(image.keyResponse())), kResponseValueAt,
                      kResponseValueHeight);
    }

    painter.Section(kReportRateSection, flags.reportRateCollapsed);
    if (sliders.reportRate) {
        // A copy, so the extras stay as passed; at value 0 the thumb is moved by
        // kReportRateThumbAtZero before drawing.
        SliderLook rate = extras.reportRate;
        if (rate.value == 0) {
            rate.thumb.x += kReportRateThumbAtZero;
        }
        painter.Slider(rate);
    }

    // The lists are drawn after every section, so an open list covers whatever lies below it.
    if (flags.effectListOpen) {
        // The effects' names are gathered into an array so List can index them the same way as the
        // response rows.
        std::array<std::string_view, kLightingEffects.size()> names;
        for (std::size_t k = 0; k < names.size(); ++k) {
            names[k] = kLightingEffects[k].name;
        }
        painter.List(kEffectList, names, model.effectHoverRow());
    }
    if (flags.responseListOpen) {
        painter.List(kResponseList, kResponseRows, model.responseHoverRow());
    }
}

}  // namespace

void PaintMainWindow(Canvas& canvas, const MainWindowModel& model, const MainWindowExtras& extras) {
    const PanelLayout layout = model.layout();
    const Painter painter(canvas, layout);

    painter.Draw(kHelpButton.image);
    if (model.flags().helpPanelOpen) {
        painter.Draw(kHelpPanelImage);
        // An address longer than the panel ends in an ellipsis at its edge.
        const QFontMetrics metrics(LabelStyle::MainWindow(kHelpTextHeight).Font());
        // The room runs from the address's x to the panel's right edge, less the margin. With the
        // right edge at 400, the address at 150 and a margin of 10, an address wider than 240
        // pixels is cut.
        const int room = kHelpPanel.rect.right - kHelpWebAddressAt.at.x - kHelpTextMargin;
        painter.Write(metrics.elidedText(extras.supportUrl, Qt::ElideRight, room), kHelpWebAddressAt, kHelpTextHeight,
                      kBlack);
        painter.Write(kHelpUpdater, kBlack);
        painter.Write(kHelpVersion, kBlack);
    }
    painter.Draw(kMinimiseButton.image);
    painter.Draw(kCloseButton.image);
    painter.Draw(kLogo);
    PaintKeyboard(canvas, painter, model);

    // Button images first, then the hint and the profiles button, then the captions, so no image
    // covers a caption.
    for (const Button* button : {&kRestoreButton, &kCancelButton, &kSaveButton}) {
        painter.Draw(button->image);
    }
    painter.Draw(kHint);
    painter.Draw(kProfilesButton.image);
    for (const Button* button : {&kRestoreButton, &kCancelButton, &kSaveButton}) {
        painter.Write(button->caption);
    }
    if (extras.unsavedChanges) {
        canvas.FillRect(kUnsavedMark, kUnsavedMarkColour);
    }
    PaintPanel(painter, model, extras);

    // Above the progress bar: why a transfer is held up while it is, else what ran and how it
    // ended, cut with an ellipsis at the bar's end.
    const bool heldUp = !extras.transferNote.isEmpty();
    // A note on a held-up transfer wins over the status text and is never drawn in the failure
    // colour.
    if (heldUp || !extras.status.text.isEmpty()) {
        const LabelStyle style =
            LabelStyle::MainWindow(kStatusTextHeight, !heldUp && extras.status.failed ? kStatusFailed : kWhite);
        const QString shown = QFontMetrics(style.Font()).elidedText(heldUp ? extras.transferNote : extras.status.text,
                                                                   Qt::ElideRight, kProgressTrack.Width());
        canvas.DrawLabel(shown, kStatusTextAt.x, kStatusTextAt.y, style);
    }
    if (extras.progress) {
        const Rect& track = kProgressTrack;
        canvas.FillRect(track, kProgressEmpty);
        // The done part's width is the track's width times the fraction, truncated: a 200-pixel
        // track at 0.25 fills 50 pixels from its left.
        canvas.FillRect({track.left, track.top, track.left + static_cast<int>(track.Width() * *extras.progress),
                         track.bottom},
                        kProgressDone);
    }
}

}  // namespace solvane
