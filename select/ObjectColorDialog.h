// The modal Object Color dialog: the swatches of the current palette, the
// custom colours with their picker, the random-colours switch and the
// current colour, which the user may drag onto a custom swatch.  It edits
// the module state of ObjectColors.h; its caller colours the nodes.
#pragma once

#include <baskel/Tab.h>

#include <windows.h>

class INode;

namespace ObjectColors {

// Resource ids of the dialog and its controls.
namespace ColorDialog {
constexpr int kTemplate = 455;
constexpr int kPaletteRadio = 1000;
constexpr int kXciRadio = 1001;
constexpr int kRandomCheck = 1015;
constexpr int kAddCustom = 1277;
constexpr int kColorButton = 1278;
constexpr int kBasicLabel = 1279;
constexpr int kCustomLabel = 1280;
constexpr int kActiveLabel = 1281;
constexpr int kCurrentLabel = 1282;
constexpr int kSelectByColor = 1323;
constexpr int kStandardLabel = 1345;
constexpr int kGrayLabel = 1346;
constexpr int kXciLabel = 1347;
constexpr int kXciNumber = 1348;
// A colour the picker adds (wParam), sent to the picker's parent.
constexpr UINT kAddColorMessage = 3345;
// The class of the window over the "Color" button that starts a drag.
constexpr const char* kCaptureClass = "CaptureWindow";
} // namespace ColorDialog

// Runs the dialog over `owner` on the nodes (the first one's colour is the
// current one when a palette holds it).  True on OK with the chosen colour
// index in `chosen`.
bool RunObjectColorDialog(HWND owner, const Tab<INode*>& nodes, int& chosen);

// Where the swatch of a colour index stands in a client area `clientWidth`
// wide: its rectangle in client pixels, empty for an index no page shows.
RECT SwatchRect(int index, int clientWidth);

// The select-by-name dialog listing the nodes of the colour (button 1323).
void SelectByColorDialog(HWND owner, COLORREF colour);

// The dialog on the selection, over the main window; true on OK with the
// chosen colour.
bool ShowObjectColorDialog(HWND owner, COLORREF& colour);
// The dialog on the nodes (null: the selection); OK colours them and
// records the assignment for the macro recorder.  The views are redrawn
// either way.
void SetSelectionWireColor(HWND owner, const Tab<INode*>* nodes);

} // namespace ObjectColors
