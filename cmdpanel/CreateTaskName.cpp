// The Create task's name-and-colour page and its notices from the node
// selection.
#include <cmdpanel/intern/CreateTask.h>

#include <services/ModeServices.h>
#include <services/SelectServices.h>

#include <scene/BaseNode.h>

#include <lexari/ResourceManager.h>
#include <orvane/INode.h>
#include <orvane/Notify.h>
#include <orvane/Object.h>
#include <orvane/controls/ColorMan.h>
#include <orvane/controls/CustCtrl.h>

#include <baskel/Tab.h>

#include <string>

using namespace create_ids;

namespace {

// The longest name read from the edit field, without the terminating zero.
constexpr int kMaxNameLength = 256;
// Shown when nodes are selected but none of them takes a wire colour.
constexpr COLORREF kUnknownColor = 0x808080;
// Frame colours of the swatch when its colour is known (a sunken frame);
// swapped when it is not.
constexpr int kSwatchTopLeftEdge = COLOR_BTNSHADOW;
constexpr int kSwatchBottomRightEdge = COLOR_BTNHIGHLIGHT;

// What notification 30 carries: the old and the new name.
struct NodeRenameNotice {
    const char* oldName;
    const char* newName;
};

// Copies the selection into a table of its own, empty when there is no selection set, so callers
// can hand it to the group functions.
Tab<INode*> SelectedNodes()
{
    Tab<INode*> nodes;
    NodeSelection* selection = GetSelectionSet();
    const int count = selection ? NodeSelGetCount(selection) : 0;
    for (int i = 0; i < count; ++i) {
        INode* node = NodeSelGetNode(selection, i);
        nodes.Append(1, &node);
    }
    return nodes;
}

// The node the name field stands for: the one FindSingleGroupHead finds for the selection, or
// null. The empty table is sorted out first.
INode* SingleSelectedNode()
{
    Tab<INode*> nodes = SelectedNodes();
    return nodes.Count() > 0 ? FindSingleGroupHead(nodes) : nullptr;
}

// The wire colour of the first selected node whose object takes one.
bool SelectionWireColor(COLORREF& colour)
{
    Tab<INode*> nodes = SelectedNodes();
    const TimeValue now = CmdGetTime();
    for (int i = 0; i < nodes.Count(); ++i) {
        // The object is the evaluated one at the current time, so the answer is that of the end
        // result of the node's modifiers.
        Object* object = nodes[i] ? nodes[i]->EvalWorldState(now).obj : nullptr;
        if (object && object->AcceptsWireColorChange()) {
            colour = nodes[i]->GetWireColour();
            return true;
        }
    }
    return false;
}

// Draws a one-pixel frame in two strokes. LineTo leaves out its end point: in a rectangle from 0,0
// to 20,10 the first pen runs from 0,9 over 0,0 to 18,0, and the second starts at 19,0 and stops
// at 1,9, so the corners are not drawn twice.
void DrawSwatchEdges(HDC dc, const RECT& rect, bool known)
{
    IColorManager* colours = GetColorManager();
    const COLORREF topLeft = colours->GetSysColor(known ? kSwatchTopLeftEdge : kSwatchBottomRightEdge);
    const COLORREF bottomRight = colours->GetSysColor(known ? kSwatchBottomRightEdge : kSwatchTopLeftEdge);
    HPEN topLeftPen = CreatePen(PS_SOLID, 1, topLeft);
    HPEN bottomRightPen = CreatePen(PS_SOLID, 1, bottomRight);
    HGDIOBJ old = SelectObject(dc, topLeftPen);
    MoveToEx(dc, rect.left, rect.bottom - 1, nullptr);
    LineTo(dc, rect.left, rect.top);
    LineTo(dc, rect.right - 1, rect.top);
    SelectObject(dc, bottomRightPen);
    LineTo(dc, rect.right - 1, rect.bottom - 1);
    LineTo(dc, rect.left, rect.bottom - 1);
    // A pen must not be deleted while it is selected into a device context, so the old one goes
    // back first.
    SelectObject(dc, old);
    DeleteObject(topLeftPen);
    DeleteObject(bottomRightPen);
}

} // namespace

void CreateTask::UpdateNameAndColor()
{
    if (m_nameEdit) {
        Tab<INode*> nodes = SelectedNodes();
        INode* node = nodes.Count() > 0 ? FindSingleGroupHead(nodes) : nullptr;
        // One node, or one group, can be renamed, so the field is enabled with its name. Otherwise
        // it is disabled: empty for fewer than two nodes, with the multiple-selection text from
        // two on.
        if (node) {
            m_nameEdit->SetText(node->GetNodeName());
            m_nameEdit->SetOption(FindTopGroupHead(nodes) ? 1 : 0);
            m_nameEdit->Enable();
        } else {
            m_nameEdit->SetOption(0);
            m_nameEdit->SetText(nodes.Count() < 2 ? "" : getResMgr()->getString(kMultipleSelected));
            m_nameEdit->Disable();
        }
    }
    if (HWND swatch = m_namePage ? GetDlgItem(m_namePage, kSwatch) : nullptr)
        InvalidateRect(swatch, nullptr, TRUE);
}

// Each keystroke renames the node; the change is not undoable.
void CreateTask::OnNameChanged()
{
    INode* node = SingleSelectedNode();
    if (!node || !m_nameEdit)
        return;
    // One longer than the limit and filled with zeros, so a name of 256 characters still ends in a
    // zero.
    char text[kMaxNameLength + 1] = {};
    m_nameEdit->GetText(text, kMaxNameLength);
    // Setting the field's text to the node's own name may arrive here as a change too; equal text
    // ends it without a notice or a rename.
    if (std::string(text) == node->GetNodeName())
        return;
    const std::string oldName = node->GetNodeName();
    // The notice points into local strings, so its receivers may use the names during the
    // broadcast and must copy what they want to keep. It goes out while the node still has its old
    // name.
    NodeRenameNotice notice = {oldName.c_str(), text};
    BroadcastNotification(NOTIFY_NODE_RENAMED, &notice);
    if (auto* baseNode = dynamic_cast<BaseNode*>(node))
        baseNode->SetNodeName(text);
    else
        node->SetNodeNameRaw(text);
}

void CreateTask::OnSwatchClick()
{
    Tab<INode*> nodes = SelectedNodes();
    // An empty selection passes on, and the swatch then stands for the colour of new objects, as
    // DrawSwatch shows it.
    if (nodes.Count() > 0 && !SelectionAllowsColorChange(nodes))
        return;
    SetSelectionWireColor(m_namePage);
    if (HWND swatch = GetDlgItem(m_namePage, kSwatch))
        InvalidateRect(swatch, nullptr, TRUE);
}

void CreateTask::DrawSwatch(const DRAWITEMSTRUCT& item)
{
    // With nothing selected the swatch shows the active object colour, which is always known.
    COLORREF colour = GetActiveObjectColor();
    bool known = true;
    if (NodeSelGetCount(GetSelectionSet()) > 0) {
        colour = kUnknownColor;
        // The colour is written on success alone, so without a suitable node the grey set above
        // remains and the frame is drawn with its edges swapped.
        known = SelectionWireColor(colour);
    }
    // Keeps the three colour bytes and clears the top byte, which CreateSolidBrush would read as a
    // kind of colour reference.
    HBRUSH brush = CreateSolidBrush(colour & 0xFFFFFF);
    FillRect(item.hDC, &item.rcItem, brush);
    DeleteObject(brush);
    DrawSwatchEdges(item.hDC, item.rcItem, known);
}

RefResult CreateTask::NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage message)
{
    // A change of the selection may alter both the name page and which classes can be created; a
    // refresh of name and colour leaves the buttons alone.
    if (message == REFMSG_CHANGE) {
        UpdateNameAndColor();
        if (m_category >= 0 && m_group >= 0)
            UpdateCreateTypeButtons();
    } else if (message == REFMSG_NAME_COLOR_REFRESH) {
        UpdateNameAndColor();
    }
    return REF_SUCCEED;
}
