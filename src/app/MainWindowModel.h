#pragma once

#include <cstdint>

#include "app/KeyRectangles.h"
#include "app/MainWindowLayout.h"
#include "common/Geometry.h"
#include "keys/Configuration.h"

namespace solvane {

inline constexpr std::uint8_t kNoRow = 255;

struct PanelFlags {
    bool lightingCollapsed = true;
    bool gameModeCollapsed = true;
    bool responseCollapsed = true;
    bool reportRateCollapsed = true;
    bool effectListOpen = false;
    bool responseListOpen = false;
    bool helpPanelOpen = false;
};

// How far the panel's sections reach as the collapse flags make them: the heights A, B and C
// by which the layout's positions shift.
struct PanelLayout {
    int a = 0;  // lighting
    int b = 0;  // game mode
    int c = 0;  // response time

    Point At(const mainwindow::Spot& spot) const;
    Rect At(const mainwindow::Area& area) const;
    // A drop list's rows together, as a click sees them.
    Rect ListArea(const mainwindow::DropList& list) const;
};

PanelLayout ComputePanelLayout(const PanelFlags& flags);

// What the view must do after a click; everything else the click did is in the model.
enum class MainWindowAction {
    None,
    Hide,              // minimise or "取消": hide in the tray
    Close,             // the program ends
    OpenMacroManager,
    OpenProfiles,
    FactoryReset,
    Save,
    OpenKeyDialog,     // for currentSlot()
    OpenWebPage,       // help panel row 0
    LaunchUpdater,     // help panel row 1
};

struct MouseMoveResult {
    bool repaint = false;
    bool startDrag = false;  // move the window with the mouse
};

struct SliderVisibility {
    bool speed = false;
    bool brightness = false;
    bool reportRate = false;
};

enum class PanelSlider { Speed, Brightness, ReportRate };

// The main window without its window: the panel's flags, the key under the pointer and the
// lists' hover rows, the hit tests, and what a click or a move does to them and to the
// configuration. A click that needs more than that returns the action the view carries out.
class MainWindowModel {
public:
    explicit MainWindowModel(Configuration& configuration) : m_configuration(configuration) {}

    const Configuration& configuration() const { return m_configuration; }
    const PanelFlags& flags() const { return m_flags; }
    PanelLayout layout() const { return ComputePanelLayout(m_flags); }
    std::uint8_t currentSlot() const { return m_currentSlot; }
    void setCurrentSlot(std::uint8_t slot) { m_currentSlot = slot; }
    std::uint8_t effectHoverRow() const { return m_effectHoverRow; }
    std::uint8_t responseHoverRow() const { return m_responseHoverRow; }

    int HitTestPanel(int x, int y) const;

    void LeftButtonDown() { m_leftButtonDown = true; }
    MainWindowAction LeftButtonUp(int x, int y);
    MouseMoveResult MouseMove(int x, int y, bool leftButtonHeld);

    // The user moved a slider: its value goes into the image.
    void SliderMoved(PanelSlider slider, int value);

    // Collapses every section (start-up and factory reset).
    void CollapseAll();
    // Which sliders the panel shows now.
    SliderVisibility Sliders() const;

private:
    MainWindowAction RunRegion(int code);

    Configuration& m_configuration;
    PanelFlags m_flags;
    bool m_leftButtonDown = false;
    std::uint8_t m_currentSlot = kNoSlot;
    std::uint8_t m_previousHoverSlot = kNoSlot;
    std::uint8_t m_effectHoverRow = kNoRow;
    std::uint8_t m_responseHoverRow = kNoRow;
};

}  // namespace solvane
