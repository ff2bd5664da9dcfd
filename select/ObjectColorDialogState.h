// What one open Object Color dialog keeps, shared by its files: the
// procedure and pages (ObjectColorDialog.cpp), the picker
// (ObjectColorPicker.cpp) and the drag of the current colour
// (ObjectColorDrag.cpp).
#pragma once

#include <select/ObjectColorDialog.h>
#include <select/ObjectColors.h>

#include <orvane/controls/ColorPick.h>

namespace ObjectColors {

struct ColorDialogState : public HSVCallback {
    explicit ColorDialogState(const Tab<INode*>& dialogNodes) : nodes(dialogNodes) {}

    // The picker's callback: a live window follows the picked colour.
    void ColorChanged(DWORD colour, BOOL buttonUp) override;
    void BeingDestroyed(IPoint2 pos) override;

    const Tab<INode*>& nodes;
    HWND dialog = nullptr;
    int current = ColorIndex::kFree;
    int nextCustom = ColorIndex::kCustomFirst;
    COLORREF keptCustom[ColorIndex::kCustomCount] = {};
    ColorPicker* picker = nullptr;
    HWND liveWindow = nullptr;
    IPoint2 pickerStart;
    HWND capture = nullptr;
    HPEN lightPen = nullptr;
    HPEN shadowPen = nullptr;
    bool portReady = false;
    // The drag of the current colour: the press on the capture window (its
    // client point), whether the mouse went far enough, and the outline
    // drawn on the screen (its rectangle, shown or not).
    bool pressed = false;
    bool dragging = false;
    POINT press = {0, 0};
    RECT outline = {0, 0, 0, 0};
    bool outlineShown = false;
};

// Shared by the dialog's files.
void RepaintSwatch(HWND dialog, int index);
void RefreshCurrentColor(ColorDialogState& state);
void OpenColorPicker(ColorDialogState& state, bool addCustom);
void AddPickedColor(ColorDialogState& state, COLORREF colour);
void CreateCaptureWindow(ColorDialogState& state);
void DestroyCaptureWindow(ColorDialogState& state);
// The drag's messages to the dialog; true when handled.
bool HandleDragMessage(ColorDialogState& state, UINT message, LPARAM lParam);

} // namespace ObjectColors
