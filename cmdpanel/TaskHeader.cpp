// The name field and the colour swatch the task headers share.
#include <cmdpanel/intern/TaskHeader.h>

#include <cmdpanel/RollupContainer.h>

#include <services/ModeServices.h>
#include <services/SelectServices.h>

#include <scene/BaseNode.h>
#include <scene/SceneServices.h>

#include <baskel/DebugPrint.h>
#include <lexari/ResourceManager.h>
#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>
#include <orvane/INode.h>
#include <orvane/Notify.h>
#include <orvane/Object.h>
#include <orvane/controls/ColorMan.h>
#include <orvane/controls/ControlIds.h>
#include <orvane/controls/CustCtrl.h>

#include <commctrl.h>

#include <string>

namespace {

constexpr int kHeaderNameLength = 256;
constexpr int kMultipleSelectedText = 30022;
constexpr COLORREF kHeaderUnknownWireColor = 0x808080;
// The swatch's frame: sunken (shadow left and top, highlight right and
// bottom) when the colour is known, raised when it is not.
constexpr int kFrameShadow = 16;
constexpr int kFrameHighlight = 20;
// The tooltip control's request for a text, as the headers' tips send it.
constexpr int kHeaderTooltipNotice = -520;
constexpr int kTaskPageCategory = 2000;

// What notification 30 carries: the old and the new name.
struct HeaderRenameNotice {
    const char* oldName;
    const char* newName;
};

} // namespace

namespace TaskHeader {

// Copies the selection set into a table, so the callers can test and index one list. A null
// selection set counts as 0 nodes and gives an empty table.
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

// The field can be edited when FindSingleGroupHead finds one node to stand for the selection, and
// the name comes from that node. Without one it is disabled: blank for fewer than two nodes, the
// resource text for two or more.
void ShowSelectionName(ICustEdit* field)
{
    if (!field)
        return;
    Tab<INode*> nodes = SelectedNodes();
    INode* node = nodes.Count() > 0 ? FindSingleGroupHead(nodes) : nullptr;
    if (node) {
        field->SetText(node->GetNodeName());
        field->SetOption(FindTopGroupHead(nodes) ? 1 : 0);
        field->Enable();
    } else {
        field->SetOption(0);
        field->SetText(nodes.Count() < 2 ? "" : getResMgr()->getString(kMultipleSelectedText));
        field->Disable();
    }
}

// Runs on each EN_CHANGE of the name field, so the node is renamed while the user types. Text
// equal to the present name returns early and sends no notification.
void RenameSelection(ICustEdit* field)
{
    Tab<INode*> nodes = SelectedNodes();
    INode* node = nodes.Count() > 0 ? FindSingleGroupHead(nodes) : nullptr;
    if (!node || !field)
        return;
    // The buffer is zeroed and one byte longer than the length passed, so a text of 256 characters
    // still ends in a null.
    char text[kHeaderNameLength + 1] = {};
    field->GetText(text, kHeaderNameLength);
    // An emptied field is a name being typed, never a name.
    if (!text[0] || std::string(text) == node->GetNodeName())
        return;
    const std::string oldName = node->GetNodeName();
    HeaderRenameNotice notice = {oldName.c_str(), text};
    // The notification goes out before the name is set, so a listener that asks the node still
    // gets the old name. The notice and its strings belong to this call; their pointers hold just
    // for the broadcast.
    BroadcastNotification(NOTIFY_NODE_RENAMED, &notice);
    if (auto* baseNode = dynamic_cast<BaseNode*>(node))
        baseNode->SetNodeName(text);
    else
        node->SetNodeNameRaw(text);
}

// Takes the first node, in selection order, whose object accepts a wire colour. On false `colour`
// is left as the caller set it.
bool FirstWireColor(const Tab<INode*>& nodes, COLORREF& colour)
{
    TimeValue t = CmdGetTime();
    if (nodes.Count() > 0 && nodes[0]) {
        // The nodes are evaluated at the start of the first node's validity: valid from 0 to 1600
        // with the current time at 800 gives t = 0. With an empty interval the current time
        // stands.
        const Interval valid = nodes[0]->EvalWorldState(t).Validity();
        if (!valid.Empty())
            t = valid.Start();
    }
    for (int i = 0; i < nodes.Count(); ++i) {
        Object* object = nodes[i] ? nodes[i]->EvalWorldState(t).obj : nullptr;
        if (object && object->AcceptsWireColorChange()) {
            colour = nodes[i]->GetWireColour();
            return true;
        }
    }
    return false;
}

void DrawSwatchFrame(HDC dc, const RECT& rect, bool known)
{
    IColorManager* colours = GetColorManager();
    const COLORREF topLeft = colours->GetSysColor(known ? kFrameShadow : kFrameHighlight);
    const COLORREF bottomRight = colours->GetSysColor(known ? kFrameHighlight : kFrameShadow);
    HPEN topLeftPen = CreatePen(PS_SOLID, 1, topLeft);
    HPEN bottomRightPen = CreatePen(PS_SOLID, 1, bottomRight);
    HGDIOBJ old = SelectObject(dc, topLeftPen);
    // Each LineTo goes on from the last point: up the left, along the top, then with the other pen
    // down the right and back along the bottom. A RECT's right and bottom lie outside it, hence
    // the -1: a 20 by 10 swatch at the origin is framed at x 19 and y 9.
    MoveToEx(dc, rect.left, rect.bottom - 1, nullptr);
    LineTo(dc, rect.left, rect.top);
    LineTo(dc, rect.right - 1, rect.top);
    SelectObject(dc, bottomRightPen);
    LineTo(dc, rect.right - 1, rect.bottom - 1);
    LineTo(dc, rect.left, rect.bottom - 1);
    // The old pen goes back first, because a pen must not be deleted while it is selected into a
    // device context.
    SelectObject(dc, old);
    DeleteObject(topLeftPen);
    DeleteObject(bottomRightPen);
}

void DrawSwatch(HDC dc, const RECT& rect, COLORREF colour, bool known)
{
    HBRUSH brush = CreateSolidBrush(colour & 0xFFFFFF);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
    DrawSwatchFrame(dc, rect, known);
}

// With nothing selected the swatch shows the active object colour in the sunken frame. Grey and
// the raised frame mean that nodes are selected but none accepts a wire colour.
void DrawSelectionSwatch(const DRAWITEMSTRUCT& item)
{
    Tab<INode*> nodes = SelectedNodes();
    COLORREF colour = GetActiveObjectColor();
    bool known = true;
    if (nodes.Count() > 0 && !FirstWireColor(nodes, colour)) {
        colour = kHeaderUnknownWireColor;
        known = false;
    }
    DrawSwatch(item.hDC, item.rcItem, colour, known);
}

void ClickSwatch(HWND header, int swatchId)
{
    Tab<INode*> nodes = SelectedNodes();
    if (nodes.Count() > 0 && !SelectionAllowsColorChange(nodes))
        return;
    SetSelectionWireColor(header);
    if (HWND swatch = GetDlgItem(header, swatchId))
        InvalidateRect(swatch, nullptr, TRUE);
}

void AnswerTooltip(LPARAM notice)
{
    auto* tip = reinterpret_cast<NMTTDISPINFOA*>(notice);
    tip->lpszText = const_cast<char*>(getResMgr()->getString(static_cast<int>(tip->hdr.idFrom)));
}

// The return value says whether the message was dealt with here; `result` is what the dialog
// procedure should then return. A WM_DRAWITEM for another control gives true with FALSE in
// `result`, so the caller looks no further.
bool AnswerHeaderMessage(const HeaderIds& ids, UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result)
{
    *result = FALSE;
    switch (message) {
    case WM_NOTIFY: {
        auto* notice = reinterpret_cast<NMHDR*>(lParam);
        if (notice && static_cast<int>(notice->code) == kHeaderTooltipNotice)
            AnswerTooltip(lParam);
        return true;
    }
    case WM_DRAWITEM:
        if (static_cast<int>(wParam) == ids.swatch && lParam) {
            DrawSelectionSwatch(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
            *result = TRUE;
        }
        return true;
    case CC_EDIT_ENTER:
        if (static_cast<int>(wParam) == ids.nameEdit) {
            if (Interface* core = GetCOREInterface())
                SetFocus(core->GetMainWindow());
        }
        *result = TRUE;
        return true;
    default:
        return false;
    }
}

bool IsRollupMouseMessage(UINT message)
{
    return message == WM_LBUTTONDOWN || message == WM_LBUTTONUP || message == WM_LBUTTONDBLCLK ||
           message == WM_RBUTTONDOWN || message == WM_RBUTTONUP;
}

HWND AddTaskPage(RollupContainer* rollups, int dialog, int titleId, DLGPROC proc, void* owner, const char* task)
{
    if (!rollups)
        return nullptr;
    const std::string title = getResMgr()->getString(titleId);
    const int index = rollups->AppendRollup(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(dialog), proc, title.c_str(), 0,
                                            0, kTaskPageCategory);
    HWND page = index >= 0 ? rollups->GetPanelDlg(index) : nullptr;
    if (!page) {
        DebugPrint("%s task: page %d is missing\n", task, dialog);
        return nullptr;
    }
    if (Interface* core = GetCOREInterface())
        core->RegisterDlgWnd(page);
    // The owner is stored once the page exists, so a message that reaches `proc` during
    // AppendRollup finds no owner in the user data.
    SetWindowLongPtrA(page, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
    return page;
}

// The window moves first, because its new client area sets the room for the rollups. The header
// keeps its own size: a client height of 600 and a header of 60 put the rollups at y 60 with
// height 600 - 60 - 1 = 539.
void LayOutTask(HWND window, HWND header, RollupContainer* rollups, int headerLeft, const RECT& place)
{
    MoveWindow(window, place.left, place.top, place.right - place.left, place.bottom - place.top, TRUE);
    int headerHeight = 0;
    if (header) {
        RECT own = {};
        GetClientRect(header, &own);
        headerHeight = own.bottom;
        MoveWindow(header, headerLeft, -1, own.right, headerHeight, TRUE);
    }
    RECT client = {};
    GetClientRect(window, &client);
    if (rollups)
        rollups->MoveColumns(0, headerHeight, client.right, client.bottom - headerHeight - 1, -1, TRUE);
}

void DeleteTaskPage(RollupContainer* rollups, HWND page)
{
    if (!page || !rollups)
        return;
    if (Interface* core = GetCOREInterface())
        core->UnRegisterDlgWnd(page);
    // The owner is cleared before the page is deleted, so messages sent while it is torn down no
    // longer lead to the owner.
    SetWindowLongPtrA(page, GWLP_USERDATA, 0);
    const int index = rollups->GetPanelIndex(page);
    if (index != ROLLUP_NO_PAGE)
        rollups->DeleteRollup(index, 1);
}

} // namespace TaskHeader
