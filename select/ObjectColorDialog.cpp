// The Object Color dialog: its swatches, pages, current colour and
// commands.
#include <select/ObjectColorDialog.h>
#include <select/ObjectColorDialogState.h>

#include <modal/ModalQuestion.h>

#include <orvane/INode.h>
#include <orvane/controls/ColorMan.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/controls/GPort.h>
#include <orvane/controls/UIServices.h>

#include <lexari/ResourceManager.h>

#include <commctrl.h>

#include <cstdio>

namespace ObjectColors {

namespace {

using namespace ColorDialog;

// Builds and runs the modal dialog on a ColorDialogState that RunObjectColorDialog keeps on its
// stack. A swatch is an owner-drawn child button whose control id is its colour index, so clicks,
// painting and repainting share one number. WM_INITDIALOG makes the swatches of both palettes, and
// ShowPalettePage shows one set. Later messages go to HandleDragMessage first, then to the command
// and drawing handlers. OK hands the current index back, while Cancel restores the custom colours
// saved at the start.
constexpr int IDS_SELECT_BY_COLOR_TIP = 20597;
constexpr int kSelectImages = 294;
constexpr int kSelectImageMask = 295;
constexpr int kImageWidth = 16;
constexpr int kImageHeight = 15;
constexpr int kMargin = 10;
constexpr int kPaletteColumns = 16;
constexpr int kPaletteRows = 4;
constexpr int kXciColumns = 24;
constexpr int kXciShades = 10;
constexpr int kXciTop = 35;
// The first five shade rows stand this much higher, leaving a gap.
constexpr int kXciHalfGap = 5;
// Even shades climb from row 4 to row 0, and odd shades go down from row 5 to row 9.
constexpr int kXciShadeRow[kXciShades] = {4, 5, 3, 6, 2, 7, 1, 8, 0, 9}; // row of shade t
constexpr int kXciFirstShade = 10;
constexpr int kXciLastShade = 249;
constexpr int kXciLastStandard = 9;
constexpr int kXciFirstGray = 250;
constexpr int kXciLastGray = 255;
constexpr int kLabelAbove = 16;
// The system colours of a swatch's sunken frame.
constexpr int kFrameLight = 20;
constexpr int kFrameShadow = 16;
constexpr int kCurrentFrame = 2;
constexpr const char* kSwatchClass = "BUTTON";

HIMAGELIST g_selectImages = nullptr;

bool IsPaletteSwatch(int id)
{
    return id >= ColorIndex::kPaletteFirst && id < ColorIndex::kCustomFirst + ColorIndex::kCustomCount;
}

// Entry 0 is left out: XciRect has no place for it and MakeSwatches makes no button for it.
bool IsXciSwatch(int id)
{
    return id > ColorIndex::kXciFirst && id < ColorIndex::kXciFirst + ColorIndex::kXciCount;
}

bool IsCustomSwatch(int id)
{
    return id >= ColorIndex::kCustomFirst && id < ColorIndex::kCustomFirst + ColorIndex::kCustomCount;
}

RECT RectAt(int x, int y, int width, int height)
{
    return RECT{x, y, x + width, y + height};
}

// `e` is the column pitch, and a swatch one pixel smaller leaves a gap. With e = 20, entry 37 is
// shade 7 of column 2: the table gives row 8, so the swatch is at x = 50, y = 35 + 8 * 15 = 155
// and measures 19 by 14.
RECT XciRect(int entry, int e)
{
    if (entry >= 1 && entry <= kXciLastStandard)
        return RectAt(kMargin + (entry - 1) * e, 10 * e + 30, e - 1, e - 1);
    // The greys start at column 10 of the same row; the standard colours fill columns 0 to 8, so
    // column 9 stays blank.
    if (entry >= kXciFirstGray && entry <= kXciLastGray)
        return RectAt(10 * e + kMargin + (entry - kXciFirstGray) * e, 10 * e + 30, e - 1, e - 1);
    if (entry < kXciFirstShade || entry > kXciLastShade)
        return RECT{0, 0, 0, 0};
    const int column = (entry - kXciFirstShade) / kXciShades;
    const int row = kXciShadeRow[(entry - kXciFirstShade) % kXciShades];
    const int height = 3 * e / 4;
    const int y = kXciTop + row * height - (row < kXciShades / 2 ? kXciHalfGap : 0);
    return RectAt(kMargin + column * e, y, e - 1, height - 1);
}

// The distance between a palette entry and its colour index: RefreshCurrentColor adds it and OnOk
// takes it off. It follows the mode in force at the call.
int EntryBaseOfMode()
{
    return GetPaletteMode() == kPaletteXci ? ColorIndex::kXciFirst : ColorIndex::kPaletteFirst;
}

// Null before WM_INITDIALOG and again after WM_DESTROY, so the dialog procedure tests it.
ColorDialogState* StateOf(HWND dialog)
{
    return reinterpret_cast<ColorDialogState*>(GetWindowLongPtrA(dialog, DWLP_USER));
}

void MoveControl(HWND dialog, int id, int x, int y)
{
    SetWindowPos(GetDlgItem(dialog, id), nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Makes the buttons of both pages hidden (no WS_VISIBLE), since the pages share one area. The
// labels follow the swatches' pitches: with b = 25 the custom row runs from y = 160 to 184, its
// label is at 139 and the button below at 190.
void MakeSwatches(HWND dialog)
{
    RECT client = {};
    GetClientRect(dialog, &client);
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(dialog, GWLP_HINSTANCE));
    auto make = [&](int index) {
        const RECT r = SwatchRect(index, client.right);
        CreateWindowExA(0, kSwatchClass, "", WS_CHILD | BS_OWNERDRAW, r.left, r.top, r.right - r.left, r.bottom - r.top,
                        dialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(index)), instance, nullptr);
    };
    for (int i = ColorIndex::kPaletteFirst; i < ColorIndex::kCustomFirst + ColorIndex::kCustomCount; ++i)
        make(i);
    for (int i = ColorIndex::kXciFirst + 1; i < ColorIndex::kXciFirst + ColorIndex::kXciCount; ++i)
        make(i);
    const int b = (client.right - 2 * kMargin) / kPaletteColumns;
    const int e = (client.right - 2 * kMargin) / kXciColumns;
    MoveControl(dialog, kCustomLabel, kMargin, 5 * b + 14);
    MoveControl(dialog, kAddCustom, kMargin, 6 * b + 40);
    MoveControl(dialog, kStandardLabel, kMargin, 10 * e + 30 - kLabelAbove);
    MoveControl(dialog, kGrayLabel, 10 * e + kMargin, 10 * e + 30 - kLabelAbove);
}

void SetUpSelectButton(HWND dialog)
{
    if (!g_selectImages) {
        HINSTANCE instance = GetModuleHandleA(nullptr);
        HBITMAP images = LoadBitmapA(instance, MAKEINTRESOURCEA(kSelectImages));
        HBITMAP mask = LoadBitmapA(instance, MAKEINTRESOURCEA(kSelectImageMask));
        g_selectImages = ImageList_Create(kImageWidth, kImageHeight, ILC_COLOR24 | ILC_MASK, 2, 0);
        // ImageList_Add copies the bitmaps, so both can be deleted right after it.
        if (g_selectImages && images)
            ImageList_Add(g_selectImages, images, mask);
        if (images)
            DeleteObject(images);
        if (mask)
            DeleteObject(mask);
    }
    if (ICustButton* button = GetICustButton(GetDlgItem(dialog, kSelectByColor))) {
        button->SetImage(g_selectImages, 0, 0, 1, 1, kImageWidth, kImageHeight);
        button->SetTooltip(TRUE, getResMgr()->getString(IDS_SELECT_BY_COLOR_TIP));
        ReleaseICustButton(button);
    }
}

void ShowControl(HWND dialog, int id, bool shown)
{
    ShowWindow(GetDlgItem(dialog, id), shown ? SW_SHOWNA : SW_HIDE);
}

// Hides one page and shows the other in the same place. The mode must already be set, because the
// final RefreshCurrentColor takes its index base from GetPaletteMode and not from `mode`.
void ShowPalettePage(ColorDialogState& state, int mode)
{
    const bool xci = mode == kPaletteXci;
    for (int i = ColorIndex::kPaletteFirst; i < ColorIndex::kCustomFirst + ColorIndex::kCustomCount; ++i)
        ShowControl(state.dialog, i, !xci);
    for (int i = ColorIndex::kXciFirst + 1; i < ColorIndex::kXciFirst + ColorIndex::kXciCount; ++i)
        ShowControl(state.dialog, i, xci);
    for (int id : {kBasicLabel, kCustomLabel, kAddCustom})
        ShowControl(state.dialog, id, !xci);
    for (int id : {kStandardLabel, kGrayLabel, kXciLabel, kXciNumber})
        ShowControl(state.dialog, id, xci);
    RefreshCurrentColor(state);
}

void ShowXciNumber(const ColorDialogState& state)
{
    char text[16] = "";
    if (state.current >= ColorIndex::kXciFirst)
        std::snprintf(text, sizeof text, "%d", state.current - ColorIndex::kXciFirst);
    SetDlgItemTextA(state.dialog, kXciNumber, text);
}

void EnableSelectByColor(const ColorDialogState& state)
{
    EnableWindow(GetDlgItem(state.dialog, kSelectByColor), SceneHasColor(state.current) ? TRUE : FALSE);
    InvalidateRect(GetDlgItem(state.dialog, kSelectByColor), nullptr, TRUE);
}

// The "Color" button shows the current colour, a swatch its own. The current swatch gets a black
// frame two pixels wide, the rest a sunken one.
void DrawSwatch(ColorDialogState& state, const DRAWITEMSTRUCT& item)
{
    GPort* port = GetGPort();
    if (!state.portReady) {
        port->PrepDC(item.hDC);
        state.portReady = true;
    }
    const int id = static_cast<int>(item.CtlID);
    const int index = id == kColorButton ? state.current : id;
    RECT r = item.rcItem;
    port->FillRectColor(item.hDC, r, GetPaletteColor(index));
    if (id != kColorButton && id == state.current) {
        HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        for (int i = 0; i < kCurrentFrame; ++i) {
            FrameRect(item.hDC, &r, black);
            InflateRect(&r, -1, -1);
        }
        return;
    }
    HGDIOBJ old = SelectObject(item.hDC, state.shadowPen);
    // LineTo leaves out its end pixel, so each line starts on the corner where the last one
    // stopped, and the top right corner goes to the light pen.
    MoveToEx(item.hDC, r.left, r.bottom - 1, nullptr);
    LineTo(item.hDC, r.left, r.top);
    LineTo(item.hDC, r.right - 1, r.top);
    SelectObject(item.hDC, state.lightPen);
    LineTo(item.hDC, r.right - 1, r.bottom - 1);
    LineTo(item.hDC, r.left, r.bottom - 1);
    SelectObject(item.hDC, old);
}

// Makes a swatch current and gives its colour to the free colour and to an open picker. The old
// swatch is repainted to lose the black frame, the new one to gain it.
void OnSwatch(ColorDialogState& state, int id)
{
    const int previous = state.current;
    state.current = id;
    SetFreeColor(GetPaletteColor(id));
    ShowXciNumber(state);
    if (state.picker)
        state.picker->ModifyColor(GetFreeColor());
    // AddPickedColor then fills this slot first.
    if (IsCustomSwatch(id))
        state.nextCustom = id;
    RepaintSwatch(state.dialog, previous);
    RepaintSwatch(state.dialog, id);
    RepaintSwatch(state.dialog, kColorButton);
    EnableSelectByColor(state);
}

// With random colours on and nodes given, the active colour index stays as it was; otherwise the
// current index is turned into an entry of the palette in force.
void OnOk(ColorDialogState& state)
{
    const BOOL random = IsDlgButtonChecked(state.dialog, kRandomCheck) == BST_CHECKED;
    SetRandomObjectColors(random);
    if (!(random && state.nodes.Count() > 0))
        SetActiveColorIndex(state.current - EntryBaseOfMode());
    EndDialog(state.dialog, IDOK);
}

// Puts back just the custom colours. The state is read anew first, so the rest of it is written
// back as it now stands. WM_CLOSE ends here too.
void OnCancel(ColorDialogState& state)
{
    State kept = GetState();
    for (int i = 0; i < ColorIndex::kCustomCount; ++i)
        kept.custom[i] = state.keptCustom[i];
    SetState(kept);
    EndDialog(state.dialog, IDCANCEL);
}

void OnPaletteRadio(ColorDialogState& state, int mode)
{
    SetUseXCIPalette(mode);
    ShowPalettePage(state, mode);
    WriteXciPaletteKey(mode);
}

void OnSelectByColor(ColorDialogState& state)
{
    SelectByColorDialog(state.dialog, GetPaletteColor(state.current));
    SetActiveWindow(state.dialog);
    RefreshCurrentColor(state);
}

bool OnCommand(ColorDialogState& state, int id)
{
    if ((IsPaletteSwatch(id) && GetPaletteMode() == kPalette64) ||
        (IsXciSwatch(id) && GetPaletteMode() == kPaletteXci)) {
        OnSwatch(state, id);
        return true;
    }
    switch (id) {
    case kColorButton:
        if (!state.picker)
            OpenColorPicker(state, false);
        return true;
    case kAddCustom:
        // No test for an open picker is needed: OpenColorPicker disables this button and
        // BeingDestroyed enables it again.
        OpenColorPicker(state, true);
        return true;
    case kSelectByColor:
        OnSelectByColor(state);
        return true;
    case kPaletteRadio:
    case kXciRadio:
        OnPaletteRadio(state, id == kXciRadio ? kPaletteXci : kPalette64);
        return true;
    case IDOK:
        OnOk(state);
        return true;
    case IDCANCEL:
        OnCancel(state);
        return true;
    default:
        return false;
    }
}

// The order matters: the state is attached before any child is made, the swatches exist before
// ShowPalettePage looks them up by id, and the custom colours are saved before the user can change
// them.
void OnInit(HWND dialog, ColorDialogState& state)
{
    state.dialog = dialog;
    SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(&state));
    HWND owner = GetWindow(dialog, GW_OWNER);
    CenterWindow(dialog, owner ? owner : GetDesktopWindow());
    CheckRadioButton(dialog, kPaletteRadio, kXciRadio, GetPaletteMode() == kPaletteXci ? kXciRadio : kPaletteRadio);
    state.pickerStart = GetCPInitPos();
    MakeSwatches(dialog);
    CreateCaptureWindow(state);
    CheckDlgButton(dialog, kRandomCheck, GetRandomObjectColors() ? BST_CHECKED : BST_UNCHECKED);
    state.lightPen = CreatePen(PS_SOLID, 1, GetColorManager()->GetSysColor(kFrameLight));
    state.shadowPen = CreatePen(PS_SOLID, 1, GetColorManager()->GetSysColor(kFrameShadow));
    for (int i = 0; i < ColorIndex::kCustomCount; ++i)
        state.keptCustom[i] = GetCustomColor(i);
    SetUpSelectButton(dialog);
    ShowPalettePage(state, GetPaletteMode());
}

// The picker goes first, because it was given the state as its callback, and the state ends with
// RunObjectColorDialog.
void OnDestroy(ColorDialogState& state)
{
    if (state.picker)
        state.picker->Destroy();
    SetCPInitPos(state.pickerStart);
    DeleteObject(state.lightPen);
    DeleteObject(state.shadowPen);
    DestroyCaptureWindow(state);
}

INT_PTR CALLBACK ObjectColorDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        OnInit(dialog, *reinterpret_cast<ColorDialogState*>(lParam));
        return TRUE;
    }
    ColorDialogState* state = StateOf(dialog);
    if (!state)
        return FALSE;
    if (HandleDragMessage(*state, message, lParam))
        return TRUE;
    switch (message) {
    case WM_DRAWITEM:
        DrawSwatch(*state, *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_COMMAND:
        return OnCommand(*state, LOWORD(wParam)) ? TRUE : FALSE;
    case kAddColorMessage:
        AddPickedColor(*state, static_cast<COLORREF>(wParam));
        return TRUE;
    case WM_CLOSE:
        OnCancel(*state);
        return TRUE;
    case WM_DESTROY:
        OnDestroy(*state);
        SetWindowLongPtrA(dialog, DWLP_USER, 0);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

// The basic colours run down columns of four. In a client area 420 wide b = (420 - 20) / 16 = 25,
// so basic entry 6 is in column 1, row 2, at x = 35, y = 80, and is 24 pixels square.
RECT SwatchRect(int index, int clientWidth)
{
    const int b = (clientWidth - 2 * kMargin) / kPaletteColumns;
    if (index >= ColorIndex::kPaletteFirst && index < ColorIndex::kCustomFirst) {
        const int i = index - ColorIndex::kPaletteFirst;
        return RectAt(kMargin + (i / kPaletteRows) * b, 30 + (i % kPaletteRows) * b, b - 1, b - 1);
    }
    if (IsCustomSwatch(index))
        return RectAt(kMargin + (index - ColorIndex::kCustomFirst) * b, 4 * b + 60, b - 1, b - 1);
    if (IsXciSwatch(index))
        return XciRect(index - ColorIndex::kXciFirst, (clientWidth - 2 * kMargin) / kXciColumns);
    return RECT{0, 0, 0, 0};
}

// An index without a button is skipped. The background is not erased, since DrawSwatch fills the
// whole rectangle.
void RepaintSwatch(HWND dialog, int index)
{
    if (HWND swatch = GetDlgItem(dialog, index))
        InvalidateRect(swatch, nullptr, FALSE);
}

// The current colour: the first node's when the palette holds it, else
// the active colour's entry, else the free colour.
void RefreshCurrentColor(ColorDialogState& state)
{
    const bool empty = state.nodes.Count() == 0;
    ShowControl(state.dialog, kActiveLabel, empty);
    ShowControl(state.dialog, kCurrentLabel, !empty);
    // With no nodes, -1 takes the same way as a colour the palette does not hold: on to the active
    // colour.
    int entry = empty ? -1 : FindPaletteIndex(state.nodes[0]->GetWireColour());
    if (entry < 0)
        entry = FindPaletteIndex(GetActiveObjectColor());
    state.current = entry < 0 ? ColorIndex::kFree : entry + EntryBaseOfMode();
    EnableSelectByColor(state);
    ShowXciNumber(state);
    RepaintSwatch(state.dialog, kColorButton);
}

// `chosen` gets a colour index, not a palette entry, and is left untouched unless the result is
// IDOK. The dialog procedure receives the state through the init parameter.
bool RunObjectColorDialog(HWND owner, const Tab<INode*>& nodes, int& chosen)
{
    ColorDialogState state(nodes);
    // The template's select-by-colour button is a custom control.
    InitCustomControls(GetModuleHandleA(nullptr));
    const INT_PTR result = ModalDialogBoxA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kTemplate), owner,
                                           ObjectColorDialogProc, reinterpret_cast<LPARAM>(&state));
    if (result != IDOK)
        return false;
    chosen = state.current;
    return true;
}

} // namespace ObjectColors
