// Select by Name (40112, 50029): the select-by-name dialog, serving the pick
// of the current command mode when that mode picks a node, else a plain
// selection.  It works on an unlocked selection and locks it again after.
#include <app/PickByNameCallbacks.h>
#include <app/commands/intern/AppCommandHandlers.h>

#include <scene/Scene.h>
#include <scene/SceneServices.h>
#include <services/AppShellServices.h>
#include <services/ModeServices.h>
#include <services/SelectServices.h>
#include <services/ViewportServices.h>

#include <lexari/ResourceManager.h>
#include <orvane/AppServices.h>

namespace {

// The command modes that hand the redraw a marker (1 or 2) in place of a
// handler object.
constexpr UINT_PTR kLastRedrawHandlerMarker = 2;

HitByNameDlgCallback* CallbackForMode(int modeId)
{
    switch (modeId) {
    case kModeIdGroupAttach:
        return GetGroupAttachPickMode();
    case kModeIdLink:
    case kModeIdBindSpaceWarp:
    case kModeIdRefCoordPick:
    case kModeIdInterfacePick:
    case kModeIdHierarchyPick:
        return PickByNameCallbackForMode(modeId);
    default:
        return nullptr;
    }
}

// What the views need after the dialog changed the selection.
void RedrawAfterChoice()
{
    ResetNodeDisplayCaches();
    const int count = GetNumViewports();
    for (int i = 0; i < count; ++i) {
        if (Viewport* viewport = GetLayoutViewport(i))
            InvalidateViewport(viewport, 0);
    }
    if (Scene* scene = GetScene()) {
        SceneRedrawHandler* handler = scene->redrawHandler;
        if (reinterpret_cast<UINT_PTR>(handler) > kLastRedrawHandlerMarker)
            handler->HandlerInvalidate();
    }
    RedrawViews(CmdGetTime(), kRedrawNormal);
}

// Unlocks the selection for its lifetime when it was locked.
class SelectionUnlock {
  public:
    SelectionUnlock() : m_wasLocked(NodeSelIsLocked() != FALSE)
    {
        if (m_wasLocked)
            NodeSelUnlock();
    }
    ~SelectionUnlock()
    {
        if (m_wasLocked)
            NodeSelLock();
    }
    SelectionUnlock(const SelectionUnlock&) = delete;
    SelectionUnlock& operator=(const SelectionUnlock&) = delete;

  private:
    bool m_wasLocked;
};

} // namespace

LRESULT OnSelectByName(const CommandMessage& message)
{
    SelectionUnlock unlock;
    HitByNameDlgCallback* callback = CallbackForMode(ModeStackGetTopID());
    if (RunSelectObjectsDialog(message.window, getResMgr()->getHInst(), callback))
        RedrawAfterChoice();
    return 0;
}
