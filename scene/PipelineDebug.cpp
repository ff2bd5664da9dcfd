// The Debug menu's scene-model entries: the live listing of the selected
// nodes' pipelines (dialog 181), the pipeline timer window (dialog 434) and
// the switch of the selection's links.
//
// Each dialog is open once at most: asking for an open one brings it to the
// front (two open copies would share one handle, font and refresh).
#include <scene/PipelineDebug.h>

#include <modal/CallbackBoundary.h>
#include <scene/BaseNode.h>
#include <scene/Redraw.h>
#include <scene/SceneServices.h>
#include <services/AppShellServices.h>
#include <services/ModeServices.h>
#include <services/SelectServices.h>

#include <orvane/AppServices.h>
#include <orvane/Object.h>
#include <orvane/PipeList.h>
#include <orvane/controls/UIServices.h>

#include <string>

namespace {

constexpr int kRedrawNormal = 2;

// Dialog 181 and its controls.
constexpr int kDebugPipelineDialog = 181;
// The two boxes pick what the listing shows, and PipeListLister reads them; kRefillCommand only
// asks for a new listing and holds no state.
constexpr int kPipeList = 1168;
constexpr int kChannelsUsedBox = 1674;
constexpr int kChannelsChangedBox = 1002;
constexpr int kRefillCommand = 1167;
// Dialog 434 and its controls.
constexpr int kPipelineTimerDialog = 434;
constexpr int kTimerList = 1104;
constexpr int kTimerClear = 1683;

constexpr int kWorldStateTextSize = 200;
// Tab stops in a list box are measured in dialog template units, not pixels. The count of 3 is
// passed separately with LB_SETTABSTOPS, so a change of the array's size must be made there too.
constexpr int kTabStops[3] = {56, 56, 56};
constexpr int kListFontHeight = 10;
// The layout of dialog 181 in client pixels (see LayOutPipelineDialog).
constexpr int kListTop = 1;
constexpr int kListWidthTrim = 2;
// Leaves a strip under the list for the button and the boxes: in a client area 300 high the list
// spans 1 to 267, the button starts at 274 and the boxes at 277.
constexpr int kListHeightTrim = 34;
constexpr int kCloseLeft = 14;
constexpr int kCloseUp = 26;
constexpr int kUsedLeft = 89;
constexpr int kChangedLeft = 198;
constexpr int kBoxesUp = 23;

HWND g_pipelineDialog = nullptr;
// Owned here: made in WM_INITDIALOG and deleted in ClosePipelineDialog. The list box only borrows
// it.
HFONT g_listFont = nullptr;
HWND g_timerDialog = nullptr;

// Passes listing lines on to the dialog's list box. The boxes are read once, on construction, so
// one listing uses the same choices from its first node to its last; a new lister is needed to see
// a changed box.
class PipeListLister : public PipeListProc {
  public:
    explicit PipeListLister(HWND dialog)
        : m_dialog(dialog), m_used(IsDlgButtonChecked(dialog, kChannelsUsedBox) == BST_CHECKED),
          m_changed(IsDlgButtonChecked(dialog, kChannelsChangedBox) == BST_CHECKED)
    {
    }
    void proc(const char* line) override
    {
        SendDlgItemMessageA(m_dialog, kPipeList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line ? line : ""));
    }
    int ShowChannelsUsed() override { return m_used ? 1 : 0; }
    int ShowChannelsChanged() override { return m_changed ? 1 : 0; }

  private:
    HWND m_dialog;
    bool m_used;
    bool m_changed;
};

// Rebuilds the whole listing from the current selection at the current time. With nothing selected
// the list is left empty.
void FillPipelineList(HWND dialog)
{
    PipeListLister lister(dialog);
    SendDlgItemMessageA(dialog, kPipeList, LB_RESETCONTENT, 0, 0);
    const TimeValue t = CmdGetTime();
    NodeSelection* selection = GetSelectionSet();
    const int count = NodeSelGetCount(selection);
    for (int i = 0; i < count; ++i) {
        // The cast yields null for a null entry or a node of another class, and such entries are
        // skipped.
        if (auto* node = dynamic_cast<BaseNode*>(NodeSelGetNode(selection, i)))
            ListNodePipeline(node, &lister, t);
    }
}

// Refills the open listing after every complete redraw.
class PipelineRefresh : public RedrawViewsCallback {
  public:
    void proc(Interface*) override
    {
        if (g_pipelineDialog)
            FillPipelineList(g_pipelineDialog);
    }
};

// Lives as long as the program, so the registered pointer stays valid while the dialog is open,
// and the same address serves to unregister it.
PipelineRefresh g_refresh;

// Moves a control to a client position; a negative width or height keeps the present one. An id
// the dialog lacks is ignored.
void PlaceControl(HWND dialog, int id, int left, int top, int width = -1, int height = -1)
{
    HWND control = GetDlgItem(dialog, id);
    if (!control)
        return;
    RECT own;
    // These are screen coordinates, but only their differences are used, so they need no
    // conversion to client ones.
    GetWindowRect(control, &own);
    if (width < 0)
        width = own.right - own.left;
    if (height < 0)
        height = own.bottom - own.top;
    MoveWindow(control, left, top, width, height, TRUE);
}

// The list grows with the dialog, while the button and the boxes keep their size and follow the
// bottom edge. For a 400 by 300 client area the list becomes 398 by 266. A client area under 34
// high gives a negative list height, which PlaceControl takes as keeping the present one.
void LayOutPipelineDialog(HWND dialog)
{
    RECT client;
    GetClientRect(dialog, &client);
    PlaceControl(dialog, kPipeList, client.left, client.top + kListTop, client.right - client.left - kListWidthTrim,
                 client.bottom - client.top - kListHeightTrim);
    PlaceControl(dialog, IDOK, client.left + kCloseLeft, client.bottom - kCloseUp);
    PlaceControl(dialog, kChannelsUsedBox, client.left + kUsedLeft, client.bottom - kBoxesUp);
    PlaceControl(dialog, kChannelsChangedBox, client.left + kChangedLeft, client.bottom - kBoxesUp);
}

void ClosePipelineDialog(HWND dialog)
{
    // Cleared before the window goes, so that a redraw during the destruction finds no dialog to
    // refill.
    g_pipelineDialog = nullptr;
    DestroyWindow(dialog);
    RemoveRedrawViewsCallback(&g_refresh);
    // The font goes only after the window, since the list box uses it until then.
    if (g_listFont) {
        DeleteObject(g_listFont);
        g_listFont = nullptr;
    }
}

INT_PTR CALLBACK PipelineDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG: {
        CenterWindow(dialog, GetParent(dialog));
        g_listFont =
            CreateFontA(kListFontHeight, 0, 0, 0, FW_MEDIUM, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, PROOF_QUALITY, FIXED_PITCH | FF_MODERN, "Fixedsys");
        // The font and tab stops are set before the first fill, so the lines are laid out with
        // them from the start.
        SendDlgItemMessageA(dialog, kPipeList, WM_SETFONT, reinterpret_cast<WPARAM>(g_listFont), FALSE);
        SendDlgItemMessageA(dialog, kPipeList, LB_SETTABSTOPS, 3,
                            reinterpret_cast<LPARAM>(const_cast<int*>(kTabStops)));
        LayOutPipelineDialog(dialog);
        FillPipelineList(dialog);
        return TRUE;
    }
    case WM_SIZE:
        LayOutPipelineDialog(dialog);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        // Both boxes and the refill command lead to a full rebuild, as the box states are read
        // afresh by each new lister.
        case kChannelsChangedBox:
        case kRefillCommand:
        case kChannelsUsedBox:
            FillPipelineList(dialog);
            return TRUE;
        case IDOK:
        // Escape and the title bar's close button arrive as IDCANCEL too. A modeless dialog must
        // end with DestroyWindow, not EndDialog.
        case IDCANCEL:
            ClosePipelineDialog(dialog);
            return TRUE;
        default:
            return FALSE;
        }
    default:
        return FALSE;
    }
}

// Adds no lines to the list itself; it only empties it on request.
INT_PTR CALLBACK TimerDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        CenterWindow(dialog, GetParent(dialog));
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case kTimerClear:
            SendDlgItemMessageA(dialog, kTimerList, LB_RESETCONTENT, 0, 0);
            return TRUE;
        case IDOK:
        case IDCANCEL:
            g_timerDialog = nullptr;
            DestroyWindow(dialog);
            return TRUE;
        default:
            return FALSE;
        }
    default:
        return FALSE;
    }
}

// Brings an open dialog to the front; answers whether there was one.
bool RaiseOpen(HWND dialog)
{
    if (!dialog)
        return false;
    // Also restores a minimized dialog, which SetForegroundWindow alone would not do.
    ShowWindow(dialog, SW_SHOWNORMAL);
    SetForegroundWindow(dialog);
    return true;
}

} // namespace

void ListNodePipeline(BaseNode* node, PipeListProc* lister, TimeValue t)
{
    if (!node || !lister)
        return;
    // A nearly blank line sets each node's block apart from the one before.
    lister->proc(" ");
    lister->proc((std::string("Node: ------------- ") + node->NodeName()).c_str());
    char state[kWorldStateTextSize] = {};
    prOState(node->m_worldState, state, kWorldStateTextSize, t);
    lister->proc((std::string(" wsCache:  \t") + state).c_str());
    Object* obj = node->m_object;
    // The super class ID is what makes the static_cast valid, so the test must stay ahead of it. A
    // node with no object, or with a plain one, ends at its world state line.
    if (obj && obj->SuperClassID() == GEN_DERIVOB_CLASS_ID)
        DispPipeList(static_cast<DerivedObject*>(obj), lister, t);
}

void ShowDebugPipelineDialog()
{
    if (RaiseOpen(g_pipelineDialog))
        return;
    g_pipelineDialog = ModelessDialogA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kDebugPipelineDialog),
                                       GetAppMainWindow(), PipelineDialogProc, 0);
    if (!g_pipelineDialog)
        return;
    // Registered only once the dialog exists, and removed in ClosePipelineDialog; the early return
    // for an open dialog keeps it from being added twice.
    AddRedrawViewsCallback(&g_refresh);
    ShowWindow(g_pipelineDialog, SW_SHOW);
}

void ShowPipelineTimerDialog()
{
    if (RaiseOpen(g_timerDialog))
        return;
    g_timerDialog = ModelessDialogA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kPipelineTimerDialog),
                                    GetAppMainWindow(), TimerDialogProc, 0);
    if (g_timerDialog)
        ShowWindow(g_timerDialog, SW_SHOW);
}

HWND GetDebugPipelineDialog()
{
    return g_pipelineDialog;
}

HWND GetPipelineTimerDialog()
{
    return g_timerDialog;
}

void SetSelectionDisplayFlag(int on)
{
    const TimeValue t = CmdGetTime();
    NodeSelection* selection = GetSelectionSet();
    const int count = NodeSelGetCount(selection);
    for (int i = 0; i < count; ++i) {
        auto* node = dynamic_cast<BaseNode*>(NodeSelGetNode(selection, i));
        if (!node)
            continue;
        node->SetDisplayLinks(on);
        node->InvalidateNodeRect(t, TRUE, kAllViewports);
        node->MarkNodeForRedraw(kAllViewports);
    }
    // One redraw after the loop covers all the marked nodes, however many are selected.
    RedrawViews(t, kRedrawNormal);
}
