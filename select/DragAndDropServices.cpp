// The drag-and-drop block of select/'s services.
#include <select/SelectServicesImpl.h>

#include <select/DragAndDrop.h>

namespace {

// OLE drags onto the program are refused until the main window has
// registered: its first registration switches them on.
bool s_firstRegistration = true;

} // namespace

// Registers the caller's own handler and leaves the program-wide switch alone; EnableDragAndDrop
// below is the one that may turn it on.
BOOL SelectServicesImpl::enableDragAndDrop(HWND window, BOOL on, DragAndDropHandler* handler)
{
    return DragDrop::Manager().enableDragAndDrop(window, on, handler);
}

void SelectServicesImpl::EnableDragAndDrop(HWND window, BOOL on)
{
    // The null handler stands for the default one.
    const BOOL registered = DragDrop::Manager().enableDragAndDrop(window, on, nullptr);
    // Switching off also returns TRUE, so `on` is tested as well. A failed registration keeps the
    // flag for the next try. Once it is cleared, later registrations no longer touch the switch,
    // so a globalEnableDragAndDrop(FALSE) in between stays in force.
    if (on && registered && s_firstRegistration) {
        s_firstRegistration = false;
        DragDrop::Manager().globalEnableDragAndDrop(TRUE);
    }
}

void SelectServicesImpl::HandleDroppedFiles(HWND window, HDROP drop)
{
    DragDrop::HandleDroppedFiles(window, drop);
}

void SelectServicesImpl::BeginDropPlacement(MouseCallBack* callback, BYTE singleNode)
{
    DragDrop::BeginDropPlacement(callback, singleNode);
}

void SelectServicesImpl::EndDropPlacement(MouseCallBack* callback)
{
    DragDrop::EndDropPlacement(callback);
}

int SelectServicesImpl::DropPlaceMouseProc(MouseCallBack* callback, HWND hwnd, int msg, int point, int flags, IPoint2 m)
{
    return DragDrop::DropPlaceMouseProc(callback, hwnd, msg, point, flags, m);
}

INode* SelectServicesImpl::ImportContextNode()
{
    return DragDrop::Manager().ImportContextNode();
}
