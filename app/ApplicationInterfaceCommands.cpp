// The application interface's multi-purpose command position: maps shown
// in the viewports, a material's stamp image, a map rendered into a bitmap,
// the Modify task's refresh, the save callback lists, scene users of a
// material and one held pointer; and the map render of position 452.
#include <app/ApplicationInterface.h>
#include <app/InterfaceSaveCallbacks.h>

#include <cmdpanel/CommandPanelTask.h>
#include <render/RenderCommands.h>
#include <services/CmdPanelServices.h>
#include <services/ModeServices.h>
#include <services/MtlEditorServices.h>

#include <orvane/services/Render.h>
#include <pixmor/Bitmap.h>
#include <pixmor/BitmapInfo.h>
#include <pixmor/BitmapManager.h>

#include <algorithm>
#include <vector>

namespace {

enum InterfaceCommandCode : int {
    kShowMapInViewport = 1,
    kHideMapInViewport = 2,
    kStampMtlImage = 3,
    kRenderMapIntoBitmap = 4,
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

// The temporary bitmap a map is rendered into before it is copied into the
// caller's, and the scale of that render.
constexpr const char* kMapRenderBitmapName = "x47645df4";
constexpr float kMapRenderScale = 100.0f;

// The stamp image reports its progress to nobody.
class SilentProgress final : public RendProgressCallback {};

// The map p1 rendered at the size asked (the target's own where 0) and
// copied into the target bitmap; the copy's answer, 0 without a map or a
// target.
int RenderMapIntoBitmap(Texmap* map, BOOL filter, Bitmap* target, float w, int width, int height)
{
    if (!map || !target || !TheManager)
        return 0;
    BitmapInfo info;
    info.SetName(kMapRenderBitmapName);
    info.SetType(kBitmapTypeRGBA32);
    info.SetFlags(kBitmapFlagAlpha);
    info.SetWidth(width ? width : target->Width());
    info.SetHeight(height ? height : target->Height());
    Bitmap* rendered = TheManager->Create(&info);
    if (!rendered)
        return 0;
    GetMtlEditorServices().RenderTexmapToBitmap(nullptr, map, rendered, kMapRenderScale, filter, FALSE, CmdGetTime(),
                                                nullptr, w, FALSE);
    const bool copied = target->CopyImage(rendered, kCopyResizeLowQuality);
    rendered->DeleteThis();
    return copied ? 1 : 0;
}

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
int ApplicationInterface::ExecuteInterfaceCommand(int code, void* p1, void* p2, void* p3, int i1, int i2, int i3)
{
    switch (code) {
    // p3 carries the sub-material index as a pointer-sized integer.
    case kShowMapInViewport:
        GetMtlEditorServices().ZirodShowMapInViewport(static_cast<MtlBase*>(p1), static_cast<MtlBase*>(p2),
                                                      static_cast<int>(reinterpret_cast<INT_PTR>(p3)));
        return 0;
    case kHideMapInViewport:
        GetMtlEditorServices().ZirodHideMapInViewport(static_cast<MtlBase*>(p1), static_cast<MtlBase*>(p2),
                                                      static_cast<int>(reinterpret_cast<INT_PTR>(p3)));
        return 0;
    case kStampMtlImage: {
        if (IsRenderBusy() || !p3)
            return 0;
        SilentProgress progress;
        return GetMtlEditorServices().MtlEditorStampImage(static_cast<MtlBase*>(p1), CmdGetTime(), p2, p3, &progress);
    }
    case kRenderMapIntoBitmap:
        return RenderMapIntoBitmap(static_cast<Texmap*>(p1), p2 ? TRUE : FALSE, static_cast<Bitmap*>(p3),
                                   static_cast<float>(i1), i2, i3);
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

// ---- 452: a map rendered flat into a bitmap ----

int ApplicationInterface::RenderTexmap(Texmap* map, Bitmap* bitmap, int scale, int filter, int display, int w)
{
    return GetMtlEditorServices().RenderTexmapToBitmap(nullptr, map, bitmap, static_cast<float>(scale), filter, display,
                                                       CmdGetTime(), nullptr, static_cast<float>(w), FALSE);
}
