// What the headers of the Display, Hierarchy and Motion tasks share: the
// name field that follows the selection and renames it, and the colour
// swatch of the selection.
#pragma once

#include <baskel/Tab.h>

#include <windows.h>

class ICustEdit;
class INode;

namespace TaskHeader {

// The selected nodes, in selection order.
Tab<INode*> SelectedNodes();
// The name of the one selected node or closed group, enabled, with the
// group marker for a whole group; else empty (none selected) or the
// "multiple selected" text (two or more), disabled.
void ShowSelectionName(ICustEdit* field);
// Renames the one selected node or closed group to the field's text
// (notification 30 first); not undoable.  Nothing for other selections.
void RenameSelection(ICustEdit* field);
// The wire colour of the first selected node whose object takes one, at the
// first node's validity start when it has one.
bool FirstWireColor(const Tab<INode*>& nodes, COLORREF& colour);
// A one-pixel frame: left and top in UI colour 20 and right and bottom in
// UI colour 16 when the colour is known, the other way round when not.
void DrawSwatchFrame(HDC dc, const RECT& rect, bool known);
// The swatch of the selection: the first wire colour, grey when no node
// takes one (then the frame says so), the active object colour without a
// selection.
void DrawSelectionSwatch(const DRAWITEMSTRUCT& item);
// The swatch's click: the selection's wire colour dialog over `header`,
// unless the selection refuses a colour change; then the swatch repaints.
void ClickSwatch(HWND header, int swatchId);
// The tooltip of a header control: the program's string of its id.
void AnswerTooltip(LPARAM notice);

} // namespace TaskHeader
