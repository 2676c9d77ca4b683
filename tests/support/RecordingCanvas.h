#pragma once

#include <QtCore/QString>

#include <string>
#include <vector>

#include "controls/Canvas.h"

namespace solvane {

// One call made on a canvas.
struct CanvasCall {
    enum class Kind { Image, ImagePart, Bitmap, Label, Fill };
    Kind kind = Kind::Image;
    std::string name{};  // Image, ImagePart
    int bitmapId = 0;    // Bitmap
    Rect rect{};         // the source (ImagePart, Bitmap) or the filled rectangle (Fill)
    Point at{};          // where it lands (all but Fill)
    QString text{};      // Label
    LabelStyle style{};  // Label
    ColorRef color = 0;  // Fill
};

// Keeps every call, in order, so tests can check what a window paints and where.
class RecordingCanvas final : public Canvas {
public:
    void DrawSkinImage(std::string_view name, int x, int y) override {
        m_calls.push_back({.kind = CanvasCall::Kind::Image, .name = std::string(name), .at = {x, y}});
    }
    void DrawSkinImagePart(std::string_view name, const Rect& source, int x, int y) override {
        m_calls.push_back(
            {.kind = CanvasCall::Kind::ImagePart, .name = std::string(name), .rect = source, .at = {x, y}});
    }
    void DrawBitmap(int bitmapId, const Rect& source, int x, int y) override {
        m_calls.push_back({.kind = CanvasCall::Kind::Bitmap, .bitmapId = bitmapId, .rect = source, .at = {x, y}});
    }
    void DrawLabel(const QString& text, int x, int y, const LabelStyle& style) override {
        m_calls.push_back({.kind = CanvasCall::Kind::Label, .at = {x, y}, .text = text, .style = style});
    }
    void FillRect(const Rect& rect, ColorRef color) override {
        m_calls.push_back({.kind = CanvasCall::Kind::Fill, .rect = rect, .color = color});
    }

    const std::vector<CanvasCall>& Calls() const { return m_calls; }
    void Clear() { m_calls.clear(); }

private:
    std::vector<CanvasCall> m_calls;
};

}  // namespace solvane
