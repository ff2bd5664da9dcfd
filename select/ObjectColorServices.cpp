// The select set's object colour operations.
#include <select/ObjectColorDialog.h>
#include <select/ObjectColors.h>
#include <select/SelectServicesImpl.h>

// Passes the select set's colour calls on to the functions of the ObjectColors namespace, changing
// just the argument and result types where the two sides differ.
COLORREF SelectServicesImpl::GetActiveObjectColor()
{
    return ObjectColors::GetActiveObjectColor();
}

COLORREF SelectServicesImpl::GetNewObjectColor()
{
    return ObjectColors::GetNewObjectColor();
}

void SelectServicesImpl::SetRandomObjectColors(BOOL on)
{
    ObjectColors::SetRandomObjectColors(on);
}

void SelectServicesImpl::SetActiveColorIndex(int entry)
{
    ObjectColors::SetActiveColorIndex(entry);
}

void SelectServicesImpl::LoadCustomColors()
{
    ObjectColors::LoadCustomColors();
}

// Any nonzero value chooses the XCI palette, and zero chooses kPalette64.
void SelectServicesImpl::SetUseXCIPalette(BOOL on)
{
    ObjectColors::SetUseXCIPalette(on ? ObjectColors::kPaletteXci : ObjectColors::kPalette64);
}

BOOL SelectServicesImpl::ShowObjectColorDialog(HWND owner, COLORREF& colour)
{
    return ObjectColors::ShowObjectColorDialog(owner, colour) ? TRUE : FALSE;
}

// The null node list stands for the current selection.
void SelectServicesImpl::SetSelectionWireColor(HWND owner)
{
    ObjectColors::SetSelectionWireColor(owner, nullptr);
}
