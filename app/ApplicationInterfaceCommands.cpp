// The application interface's multi-purpose command position: maps shown
// in the viewports, the Modify task's refresh, the save callback lists,
// scene users of a material and one held pointer.
#include <app/ApplicationInterface.h>
#include <app/InterfaceSaveCallbacks.h>

#include <cmdpanel/CommandPanelTask.h>
#include <services/CmdPanelServices.h>
#include <services/MtlEditorServices.h>

#include <algorithm>
#include <vector>

namespace {

enum InterfaceCommandCode : int {
    kShowMapInViewport = 1,
    kHideMapInViewport = 2,
    kRefreshModifyTask = 86,
    kAddPostSaveCallback = 1001,
    kRemovePostSaveCallback = 1002,
    kAddPreSaveCallback = 1003,
    kRemovePreSaveCallback = 1004,
    kCountMtlSceneUsers = 8193,
    kSetHeldPointer = 0x11001,
    kGetHeldPointer = 0x11002,
};

constexpr int kModifyTaskId = 60001;

// The object a plug-in registers: only its first operation is called.
class InterfaceSaveCallback {
  public:
    virtual void Run() = 0;

  protected:
    ~InterfaceSaveCallback() = default;
};

std::vector<void*>& SaveCallbacks(bool beforeSave)
{
    static std::vector<void*> s_preSave;
    static std::vector<void*> s_postSave;
    return beforeSave ? s_preSave : s_postSave;
}

void RemoveFirstSaveCallback(bool beforeSave, void* callback)
{
    std::vector<void*>& list = SaveCallbacks(beforeSave);
    auto found = std::find(list.begin(), list.end(), callback);
    if (found != list.end())
        list.erase(found);
}

void* s_interfaceHeldPointer = nullptr;

} // namespace

void CallInterfaceSaveCallbacks(bool beforeSave)
{
    // A callback may change the list: call a copy.
    const std::vector<void*> list = SaveCallbacks(beforeSave);
    for (void* callback : list) {
        if (callback)
            static_cast<InterfaceSaveCallback*>(callback)->Run();
    }
}

void ClearInterfaceSaveCallbacks()
{
    SaveCallbacks(true).clear();
    SaveCallbacks(false).clear();
}

// Unknown codes do nothing and answer 0.
int ApplicationInterface::ExecuteInterfaceCommand(int code, void* p1, void* p2, void* p3, int, int, int)
{
    switch (code) {
    case kShowMapInViewport:
        GetMtlEditorServices().ZirodShowMapInViewport(static_cast<MtlBase*>(p1), static_cast<MtlBase*>(p2),
                                                      static_cast<INode*>(p3));
        return 0;
    case kHideMapInViewport:
        GetMtlEditorServices().ZirodHideMapInViewport(static_cast<MtlBase*>(p1), static_cast<MtlBase*>(p2),
                                                      static_cast<INode*>(p3));
        return 0;
    case kRefreshModifyTask:
        if (CommandPanelTask* task = GetPanelTask(kModifyTaskId))
            task->TaskRefresh();
        return 0;
    case kAddPostSaveCallback:
    case kAddPreSaveCallback:
        SaveCallbacks(code == kAddPreSaveCallback).push_back(p1);
        return 0;
    case kRemovePostSaveCallback:
    case kRemovePreSaveCallback:
        RemoveFirstSaveCallback(code == kRemovePreSaveCallback, p1);
        return 0;
    case kCountMtlSceneUsers:
        return GetMtlEditorServices().CountMtlSceneUsers(static_cast<MtlBase*>(p1));
    case kSetHeldPointer:
        s_interfaceHeldPointer = p1;
        return 0;
    case kGetHeldPointer:
        // No word to store into: nothing.
        if (p1)
            *static_cast<void**>(p1) = s_interfaceHeldPointer;
        return 0;
    default:
        return 0;
    }
}
