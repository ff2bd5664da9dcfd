// What the Object Color dialog is run for: the wire colour of the selected
// nodes, a colour for a caller, and the list of the nodes of one colour.
#include <select/ObjectColorDialog.h>
#include <select/ObjectColors.h>

#include <select/NodeSelection.h>

#include <scene/BaseNode.h>
#include <scene/SceneServices.h>

#include <services/ModeServices.h>
#include <services/SelectServices.h>

#include <orvane/CoreInterface.h>
#include <orvane/HitByNameDlg.h>
#include <orvane/Interface.h>

#include <quenta/MacroRecorder.h>

#include <lexari/ResourceManager.h>

namespace ObjectColors {

namespace {

constexpr int IDS_SELECT_BY_COLOR_TITLE = 20529;
constexpr int IDS_SELECT_BY_COLOR_BUTTON = 20530;
// InvalidateNodeRect's stored-rectangle switch and its all-viewports mask.
constexpr BOOL kUseStoredRect = TRUE;
constexpr int kAllViewports = 255;
// RedrawViews' kind after a wire colour change.
constexpr int kWireColorRedraw = 8;
constexpr const char* kWireColorProperty = "wireColor";

HWND MainWindow()
{
    Interface* ip = GetCOREInterface();
    return ip ? ip->GetMainWindow() : nullptr;
}

Tab<INode*> SelectedNodes()
{
    Tab<INode*> nodes;
    for (int i = 0; i < Selection::NodeSelGetCount(); ++i) {
        INode* node = Selection::NodeSelGetNode(i);
        nodes.Append(1, &node);
    }
    return nodes;
}

// Lists the nodes of one wire colour, those highlighted, hidden ones left
// out.
class SelectByColorCallback : public HitByNameDlgCallback {
  public:
    explicit SelectByColorCallback(COLORREF colour) : m_colour(colour & 0xffffff) {}
    const char* Title() override { return getResMgr()->getString(IDS_SELECT_BY_COLOR_TITLE); }
    const char* ButtonText() override { return getResMgr()->getString(IDS_SELECT_BY_COLOR_BUTTON); }
    BOOL CustomHighlight() override { return TRUE; }
    BOOL Highlight(INode* node) override { return node && (node->GetWireColour() & 0xffffff) == m_colour; }

  private:
    COLORREF m_colour;
};

} // namespace

void SelectByColorDialog(HWND owner, COLORREF colour)
{
    SelectByColorCallback callback(colour);
    RunSelectObjectsDialog(owner, GetModuleHandleA(nullptr), &callback);
}

bool ShowObjectColorDialog(HWND, COLORREF& colour)
{
    const Tab<INode*> nodes = SelectedNodes();
    int chosen = ColorIndex::kFree;
    if (!RunObjectColorDialog(MainWindow(), nodes, chosen))
        return false;
    colour = GetPaletteColor(chosen);
    return true;
}

void SetSelectionWireColor(HWND, const Tab<INode*>* given)
{
    const Tab<INode*> nodes = given ? *given : SelectedNodes();
    const TimeValue t = CmdGetTime();
    int chosen = ColorIndex::kFree;
    if (RunObjectColorDialog(MainWindow(), nodes, chosen)) {
        const COLORREF colour = GetPaletteColor(chosen);
        for (int i = 0; i < nodes.Count(); ++i) {
            nodes[i]->SetWireColour(colour);
            if (auto* node = dynamic_cast<BaseNode*>(nodes[i]))
                node->InvalidateNodeRect(t, kUseStoredRect, kAllViewports);
        }
        if (nodes.Count() > 0 && macroRecorder)
            macroRecorder->PropertyAssignment(mr_target_selection, nullptr, kWireColorProperty, mr_color, colour);
    }
    RedrawViews(t, kWireColorRedraw);
}

} // namespace ObjectColors
