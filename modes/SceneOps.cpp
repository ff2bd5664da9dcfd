/*
 * Carries out scene-wide requests through the scene, selection, undo and viewport services, adding
 * the steps that must surround each call. The finders and the undo and redraw helpers work on the
 * current scene or redraw pass, so callers name neither. Flashing alone keeps state here: a
 * replaceable wait, called between the redraw that shows the flash look and the restoring of the
 * display bits.
 */
#include <modes/SceneOps.h>

#include <services/ModeServices.h>
#include <services/SelectServices.h>
#include <services/ViewportServices.h>

#include <scene/BaseNode.h>
#include <scene/Redraw.h>
#include <scene/Scene.h>
#include <scene/SceneServices.h>
#include <scene/SceneWalks.h>

#include <orvane/INode.h>
#include <orvane/Notify.h>
#include <orvane/services/SceneState.h>

#include <revoka/UndoManager.h>

#include <cstring>

namespace {

constexpr int kNotifyActiveViewportChanged = 3;
constexpr DWORD kFlashLookBit = NODE_SEL_INVERT;
constexpr int kAllViewportsMask = 255;

// The signed difference survives the wrap of the tick counter: with the count at 0xFFFFFFF0 and
// `until` at 0x10 it is -32, so the wait goes on.
void BusyWaitUntil(DWORD until)
{
    while (static_cast<LONG>(GetTickCount() - until) < 0) {
    }
}

FlashWait s_flashWait = BusyWaitUntil;

} // namespace

void DeleteSceneNode(INode* node, BOOL notify)
{
    if (!node)
        return;
    const BOOL selected = node->Selected();
    if (selected)
        DeselectNode(node, 0, 0, 0);
    node->Delete(CmdGetTime(), TRUE);
    if (selected && notify)
        NotifySelectionChanged();
}

INode* FindSceneNodeByName(const char* name)
{
    return FindSceneNodeNamed(GetScene(), name);
}

INode* FindSceneNodeByHandle(ULONG handle)
{
    return FindSceneNodeWithHandle(GetScene(), handle);
}

void ResetUndoKeepingSaveFlag()
{
    // Read before the reset and written back after it, so nothing the reset does to the flag
    // lasts.
    const BOOL required = IsSaveRequired();
    if (UndoManager* undo = getUndoMgr())
        undo->reset(1, 0);
    SetSaveRequiredFlag(required);
}

void InvalidateEveryViewport()
{
    StartRedrawTimer(0);
    while (Viewport* vp = NextViewportToRedraw())
        InvalidateViewport(vp, 0);
    EndRedrawTimer(0);
}

void NotifyViewportChangeAndRedraw()
{
    BroadcastNotification(kNotifyActiveViewportChanged);
    if (!ModeStackGetTop())
        return;
    RefreshViewDependentAxes();
    RedrawViews(CmdGetTime(), kRedrawKindInteractive);
}

void SetFlashWait(FlashWait wait)
{
    s_flashWait = wait ? wait : BusyWaitUntil;
}

void FlashNodes(TimeValue t, Tab<INode*>& nodes)
{
    struct Kept {
        BaseNode* node;
        DWORD bits;
    };
    std::vector<Kept> kept;
    for (int i = 0; i < nodes.Count(); ++i) {
        BaseNode* node = static_cast<BaseNode*>(nodes[i]);
        if (!node)
            continue;
        kept.push_back({node, node->m_flags & (NODE_FOREGROUND | NODE_IN_BACKGROUND)});
        node->m_flags |= kFlashLookBit | NODE_FOREGROUND;
        node->m_flags &= ~NODE_IN_BACKGROUND;
        node->MarkNodeForRedraw(kAllViewportsMask);
    }
    // Taken before the redraw, so drawing time counts towards the flash: a 120 ms redraw leaves a
    // wait of 380 ms.
    const DWORD start = GetTickCount();
    RedrawViews(t, kRedrawKindInteractive);
    s_flashWait(start + kFlashMs);
    // Front to back matters for a node listed twice: its first entry restores the original bits,
    // and its second, kept with foreground set and background clear, changes neither.
    for (const Kept& k : kept) {
        k.node->m_flags &= ~kFlashLookBit;
        if (!(k.bits & NODE_FOREGROUND))
            k.node->m_flags &= ~NODE_FOREGROUND;
        if (k.bits & NODE_IN_BACKGROUND)
            k.node->m_flags |= NODE_IN_BACKGROUND;
        k.node->InvalidateNodeRect(t, FALSE, kAllViewportsMask);
    }
}
