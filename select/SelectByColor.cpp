// Select by colour.
#include <select/SelectByColor.h>

#include <select/NodeSelection.h>
#include <select/SelectCommands.h>

#include <scene/BaseNode.h>
#include <scene/NodeDisplay.h>
#include <scene/SceneServices.h>

#include <services/ModeServices.h>
#include <services/StatusServices.h>

#include <lexari/ResourceManager.h>
#include <orvane/CoreInterface.h>
#include <orvane/Hold.h>
#include <orvane/INode.h>
#include <orvane/Interface.h>
#include <orvane/interact/PickMode.h>
#include <orvane/interact/ViewExp.h>

namespace {

constexpr int IDS_SELECT_BY_COLOR_PROMPT = 20425;
constexpr int IDS_SELECT_UNDO = 10007;
constexpr int kCursorModule = 2;
constexpr int kNoHitCursor = 114;
constexpr int kHitCursor = 115;

// The nodes of one colour that the toolbar's selection filter lets a pick
// take; emptied after each pick.
class ColourCollector : public SceneNodeCallback {
  public:
    int Proc(INode* node) override
    {
        // The colours are compared whole, without a mask, because m_colour comes from
        // GetWireColour as well.
        if (node->GetWireColour() == m_colour && IsNodePickable(AsBaseNode(node), m_mask))
            m_nodes.Append(1, &node);
        return 0;
    }

    DWORD m_colour = 0;
    DWORD m_mask = 0;
    Tab<INode*> m_nodes;
};

bool ControlHeld()
{
    // The high bit of GetKeyState tells that the key is down; the low bit is only its toggle
    // state.
    return (GetKeyState(VK_CONTROL) & 0x8000) != 0;
}

class SelectByColorPick : public PickModeCallback {
  public:
    BOOL HitTest(Interface* ip, HWND hwnd, ViewExp*, IPoint2 m, int) override
    {
        return ip && ip->PickNode(hwnd, m, nullptr) ? TRUE : FALSE;
    }

    BOOL Pick(Interface*, ViewExp* vpt) override
    {
        INode* hit = vpt ? vpt->GetCurrentNodeHit() : nullptr;
        if (!hit)
            return TRUE;
        m_collector.m_colour = hit->GetWireColour();
        // The filter is read at each pick, so a change on the toolbar applies to the next one.
        m_collector.m_mask = Selection::GetSelectFilterMask(MainToolbarGetSelectFilter());
        m_collector.m_nodes.SetCount(0);
        EnumSceneNodes(&m_collector, 1, 0);
        // The filter can reject every node of the colour, the picked one included. Leaving before
        // theHold.Begin keeps the selection and adds no undo step.
        if (m_collector.m_nodes.Count() == 0)
            return TRUE;
        // The hold opens before the clear, so that one undo covers both the clear and the new
        // selection.
        theHold.Begin();
        if (!ControlHeld())
            Selection::ClearSelection(FALSE, FALSE, TRUE);
        Selection::SelectNodes(m_collector.m_nodes, FALSE, FALSE, TRUE, TRUE);
        theHold.Accept(IDS_SELECT_UNDO);
        // The collector lives in a static object, so node pointers left in it could outlast their
        // nodes.
        m_collector.m_nodes.SetCount(0);
        m_collector.m_nodes.Shrink();
        return TRUE;
    }

    BOOL RightClick(Interface*, ViewExp*) override { return TRUE; }
    // Pushes the prompt that ExitMode pops, so the two must stay paired.
    void EnterMode(Interface*) override { StatusPushPrompt(getResMgr()->getString(IDS_SELECT_BY_COLOR_PROMPT)); }
    void ExitMode(Interface*) override { StatusPopPrompt(); }
    HCURSOR GetDefCursor(Interface*) override { return m_noHit; }
    HCURSOR GetHitCursor(Interface*) override { return m_hit; }

    void LoadCursors()
    {
        // If either cursor is still null, both are loaded again at the next start; otherwise the
        // handles are reused.
        if (m_noHit && m_hit)
            return;
        HINSTANCE module = getResMgr()->getHInst(kCursorModule);
        m_noHit = getResMgr()->getCursor(kNoHitCursor, module);
        m_hit = getResMgr()->getCursor(kHitCursor, module);
    }

  private:
    ColourCollector m_collector;
    HCURSOR m_noHit = nullptr;
    HCURSOR m_hit = nullptr;
};

SelectByColorPick& ThePick()
{
    static SelectByColorPick pick;
    return pick;
}

} // namespace

namespace Selection {

PickModeCallback* GetSelectByColorPick()
{
    return &ThePick();
}

void StartSelectByColor()
{
    // The cursors come first because the callback's cursor getters return null until they are
    // loaded.
    ThePick().LoadCursors();
    if (Interface* ip = GetCOREInterface())
        ip->SetPickMode(&ThePick());
}

} // namespace Selection
