// The pick-by-name callbacks: static objects the select-by-name dialog calls
// by slot.  Each picks one node unless a plug-in's pick mode accepts
// several; the chosen nodes flash before the action, as a viewport pick
// shows them.
#include <app/PickByNameCallbacks.h>

#include <app/ApplicationInterface.h>
#include <app/commands/intern/AppCommandHandlers.h>

#include <services/CmdPanelServices.h>
#include <services/ModeServices.h>
#include <services/SelectServices.h>
#include <services/StatusServices.h>
#include <services/ViewExpAdapter.h>
#include <services/ViewportServices.h>

#include <lexari/ResourceManager.h>
#include <orvane/HitByNameDlg.h>
#include <orvane/Hold.h>
#include <orvane/INode.h>
#include <orvane/Object.h>
#include <orvane/ids.h>
#include <orvane/interact/CommandMode.h>
#include <orvane/interact/PickMode.h>

namespace {

constexpr int kLinkPickTitle = 20503;
constexpr int kLinkPickButton = 20504;
constexpr int kBindPickTitle = 20499;
constexpr int kBindPickButton = 20500;
constexpr int kFollowPickTitle = 20501;
constexpr int kFollowPickButton = 20502;
constexpr int kObjectPickTitle = 20505;
constexpr int kObjectPickButton = 20506;
constexpr int kLinkUndoText = 10001;
constexpr int kBindUndoText = 10013;
// The standard mode a finished plug-in pick returns to: selection.
constexpr int kSelectStdModeAfterPick = 1;

const char* PickString(int id)
{
    return getResMgr()->getString(id);
}

// The single-node pick the four built-in callbacks share: their texts, and
// an action that runs only when a node was chosen.
class SinglePickByName : public HitByNameDlgCallback {
  public:
    // Only the string ids are stored. The texts are looked up when the dialog asks for them, so
    // building the static objects does not need the resource manager.
    SinglePickByName(int title, int button) : m_title(title), m_button(button) {}
    virtual ~SinglePickByName() = default;

    const char* Title() override { return PickString(m_title); }
    const char* ButtonText() override { return PickString(m_button); }
    BOOL SingleSelection() override { return TRUE; }
    BOOL UseProcedure() override { return TRUE; }
    void Procedure(Tab<INode*>& nodes) override
    {
        // This check lets every Act use nodes[0] without testing for an empty list or a null first
        // node.
        if (nodes.Count() > 0 && nodes[0])
            Act(nodes);
    }

  protected:
    virtual void Act(Tab<INode*>& nodes) = 0;

  private:
    int m_title;
    int m_button;
};

// Links the current selection to the picked node as its parent.
class LinkPickByName final : public SinglePickByName {
  public:
    LinkPickByName() : SinglePickByName(kLinkPickTitle, kLinkPickButton) {}
    BOOL UseFilter() override { return TRUE; }
    BOOL Filter(INode* node) override
    {
        // A selected node cannot become its own parent, and a node below a selected one would
        // close a loop in the hierarchy, so both are left out of the list.
        return !IsNodeInSelection(node) && !IsAncestorSelected(GetSelectionSet(), node);
    }

  protected:
    void Act(Tab<INode*>& nodes) override
    {
        // Begin and Accept must enclose the link, so that its changes form one undo step under the
        // given name.
        theHold.Begin();
        CmdFlashNodes(CmdGetTime(), nodes);
        LinkSelectionToParent(nodes[0]);
        theHold.Accept(kLinkUndoText);
    }
};

// Binds the current selection to the picked space warp. The mode is not ended here, and the same
// holds for the link callback.
class BindPickByName final : public SinglePickByName {
  public:
    BindPickByName() : SinglePickByName(kBindPickTitle, kBindPickButton) {}
    BOOL UseFilter() override { return TRUE; }
    BOOL Filter(INode* node) override
    {
        // The test looks at the evaluated object at the current time, which is the result of the
        // node's pipeline and may differ from its base object. A null node or one without an
        // object is refused.
        Object* object = node ? node->EvalWorldState(CmdGetTime()).obj : nullptr;
        return object && object->SuperClassID() == WSM_OBJECT_CLASS_ID;
    }

  protected:
    void Act(Tab<INode*>& nodes) override
    {
        theHold.Begin();
        CmdFlashNodes(CmdGetTime(), nodes);
        BindSelectionToSpaceWarp(nodes[0]);
        theHold.Accept(kBindUndoText);
    }
};

// Adds the picked node as a reference coordinate system. It shares its title and button texts with
// the plug-in pick and sets no filter of its own.
class RefCoordPickByName final : public SinglePickByName {
  public:
    RefCoordPickByName() : SinglePickByName(kObjectPickTitle, kObjectPickButton) {}

  protected:
    void Act(Tab<INode*>& nodes) override
    {
        AddRefCoordSysNode(nodes[0]);
        // The pick mode is left only after the node has been added, and the mode beneath it on the
        // stack takes over.
        ModeStackPop();
    }
};

// The IK bind records its own undo, so no hold brackets it.
class FollowPickByName final : public SinglePickByName {
  public:
    FollowPickByName() : SinglePickByName(kFollowPickTitle, kFollowPickButton) {}
    BOOL UseFilter() override { return TRUE; }
    // Only the node's own selection state counts. Unlike the link filter, this one still offers an
    // unselected child of a selected node.
    BOOL Filter(INode* node) override { return node && !node->Selected(); }

  protected:
    void Act(Tab<INode*>& nodes) override
    {
        CmdFlashNodes(CmdGetTime(), nodes);
        HierarchyBindToNode(nodes[0]);
    }
};

// A plug-in's pick mode served by name: each chosen node is handed to the
// mode's Pick as the only hit of the viewport that was active when the
// dialog opened.
class PluginPickByName final : public HitByNameDlgCallback {
  public:
    virtual ~PluginPickByName() = default;

    // Stores borrowed pointers, which must stay valid while the dialog is using this callback.
    // They are kept until the next call replaces them.
    void Remember(Interface* ip, PickModeCallback* pick, Viewport* viewport)
    {
        m_ip = ip;
        m_pick = pick;
        m_viewport = viewport;
    }

    const char* Title() override { return PickString(kObjectPickTitle); }
    const char* ButtonText() override { return PickString(kObjectPickButton); }
    // Without a remembered pick mode this falls back to a single selection.
    BOOL SingleSelection() override { return !(m_pick && m_pick->AllowMultiSelect()); }
    BOOL UseFilter() override { return m_pick && m_pick->GetFilter(); }
    BOOL Filter(INode* node) override
    {
        PickNodeCallback* filter = m_pick ? m_pick->GetFilter() : nullptr;
        // A pick mode without a filter accepts every node.
        return filter ? filter->Filter(node) : TRUE;
    }
    BOOL UseProcedure() override { return TRUE; }
    void Procedure(Tab<INode*>& nodes) override
    {
        if (!m_pick || !m_ip)
            return;
        // If the mode takes a single node, a list of three is cut to one. An empty list gives
        // zero, so Pick is not called and the mode stays as it is.
        const int count = m_pick->AllowMultiSelect() ? nodes.Count() : (nodes.Count() > 0 ? 1 : 0);
        ViewExpAdapter view(m_viewport);
        BOOL done = FALSE;
        for (int i = 0; i < count; ++i) {
            // The adapter is reused for all nodes, so the previous hit must be cleared first;
            // otherwise the second Pick would also find the first node.
            view.ClearNodeHits();
            view.AddNodeHit(nodes[i], 0);
            done = m_pick->Pick(m_ip, &view);
        }
        // The answer to the last Pick decides: TRUE returns to the selection mode, FALSE leaves
        // the pick mode in place for another pick.
        if (done)
            ModeStackSetStd(kSelectStdModeAfterPick);
    }

  private:
    Interface* m_ip = nullptr;
    PickModeCallback* m_pick = nullptr;
    Viewport* m_viewport = nullptr;
};

// One shared object serves each mode for the life of the program, so callers must not delete what
// they receive. Only the plug-in callback carries state that changes between requests.
LinkPickByName s_linkPickByName;
BindPickByName s_bindPickByName;
RefCoordPickByName s_refCoordPickByName;
PluginPickByName s_pluginPickByName;
FollowPickByName s_followPickByName;

} // namespace

HitByNameDlgCallback* PickByNameCallbackForMode(int modeId)
{
    switch (modeId) {
    case kModeIdLink:
        return &s_linkPickByName;
    case kModeIdBindSpaceWarp:
        return &s_bindPickByName;
    case kModeIdRefCoordPick:
        return &s_refCoordPickByName;
    case kModeIdInterfacePick: {
        // The callback must be refreshed before it is handed out, since the pick mode or active
        // viewport may have changed since the last request. Because the object is shared, a
        // pointer from an earlier request sees the new values too.
        s_pluginPickByName.Remember(GetPickModeInterface(), GetApplicationInterface().GetCurPickCallback(),
                                    GetActiveViewport());
        return &s_pluginPickByName;
    }
    case kModeIdHierarchyPick:
        return &s_followPickByName;
    default:
        return nullptr;
    }
}
