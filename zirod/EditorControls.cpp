/*
 * Builds the material editor's tool buttons and fly-offs, keeps their look in step with the active
 * slot, and carries out their commands. ZirodCreateControls makes the image lists and then the
 * controls, and stores their window; the button helpers look controls up there by id and do
 * nothing once the window is forgotten. MtlEditorCommand acts on a control's command, while
 * MtlEditorDispatchCommand takes bare command ids, flips check buttons itself and passes many ids
 * on to the former. Edits go either to the material at the top of the slot or to the one being
 * edited below it, and ZirodUpdateButtons reads the result back into the buttons.
 */
#include <zirod/EditorControls.h>

#include <zirod/DefaultNames.h>
#include <zirod/MapDisplay.h>
#include <zirod/MtlBrowser.h>
#include <zirod/MtlEditor.h>
#include <zirod/MtlEditorOptions.h>
#include <zirod/MtlEditorWindow.h>
#include <zirod/MtlPickMode.h>
#include <zirod/MtlUsage.h>
#include <zirod/Navigation.h>
#include <zirod/ReplaceMtl.h>
#include <zirod/SceneOps.h>
#include <zirod/SlotMenu.h>
#include <zirod/SlotPreview.h>
#include <zirod/SlotRender.h>
#include <zirod/intern/EditorParts.h>

#include <services/AppShellServices.h>
#include <services/MtlEditorServices.h>

#include <orvane/controls/ControlIds.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/controls/IconLoad.h>
#include <orvane/Notify.h>
#include <orvane/controls/UIServices.h>
#include <orvane/services/SceneState.h>
#include <quenta/MacroRecorder.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// Creation acts on Check alone, by setting the button type. Fly-offs get their choices by id in
// ZirodCreateControls, so a new one needs a branch there as well as its table entry.
enum class Kind { Push, Check, FlyOff };

// One tool button: its command id, kind, window text and tooltip. The text is empty for fly-offs,
// which show an image.
struct ControlDef {
    int id;
    Kind kind;
    const char* text;
    const char* tip;
};

// In the window's order; the fly-offs' images are drawn (below).
constexpr ControlDef kControls[] = {
    {kZirodPickButton, Kind::Check, "Pick", "Get Material"},
    {kZirodPutToSceneButton, Kind::Push, "Put", "Put Material to Scene"},
    {kZirodAssignButton, Kind::Push, "Assign", "Assign Material to Selection"},
    {kZirodResetButton, Kind::Push, "Reset", "Reset Map/Mtl to Default Settings"},
    {kZirodMakeCopyButton, Kind::Push, "Copy", "Make Material Copy"},
    {kZirodMakeUniqueButton, Kind::Push, "Unique", "Make Unique"},
    {kZirodPutToLibraryButton, Kind::Push, "Library", "Put to Library"},
    {kZirodEffectsChannelFlyOff, Kind::FlyOff, "", "Material Effects Channel"},
    {kZirodShowMapButton, Kind::Check, "Map", "Show Map in Viewport"},
    {kZirodShowEndResultButton, Kind::Check, "End", "Show End Result"},
    {kZirodGoToParentButton, Kind::Push, "Up", "Go to Parent"},
    {kZirodGoToSiblingButton, Kind::Push, "Next", "Go Forward to Sibling"},
    {kZirodSampleObjectFlyOff, Kind::FlyOff, "", "Sample Type"},
    {kZirodBacklightButton, Kind::Check, "Back", "Backlight"},
    {kZirodBackgroundButton, Kind::Check, "BG", "Background"},
    {kZirodUvTilingFlyOff, Kind::FlyOff, "", "Sample UV Tiling"},
    {kZirodOptionAButton, Kind::Check, "Video", "Video Color Check"},
    {kZirodUpdateNowButton, Kind::Push, "Update", "Update Active Slot"},
    {kZirodPreviewButton, Kind::FlyOff, "", "Make Preview, View Preview, Rename Preview"},
    {kZirodOptionsButton, Kind::Push, "Options", "Options"},
    {kZirodSelectByMtlButton, Kind::Push, "Select", "Select by Material"},
};
// The table has 21 entries, which fill three rows of seven.
constexpr int kControlCount = static_cast<int>(sizeof kControls / sizeof kControls[0]);
constexpr int kControlsPerRow = 7;
constexpr int kControlHeight = 22;

// The tool images: the fly-offs' choices, in this order.
constexpr int kImageWidth = 16;
constexpr int kImageHeight = 15;
constexpr int kToolImages = 41;
constexpr int kStatusImages = 5;
constexpr int kSampleImageFirst = 0; // sphere, cylinder, box, file
constexpr int kSampleChoices = 4;
constexpr int kTilingImageFirst = 4; // 1x1 .. 4x4
constexpr int kTilingChoices = 4;
constexpr int kChannelImageFirst = 8; // channels 0 .. 15
// The largest choice count, so it also sizes the array in SetUpFlyOff; a fly-off with more choices
// needs a larger array there.
constexpr int kChannelChoices = 16;
constexpr int kPreviewImageFirst = 24; // make, view, rename
constexpr int kPreviewChoices = 3;
// The preview fly-off's choices.
constexpr int kPreviewMake = 0;
constexpr int kPreviewView = 1;

constexpr int kBrowserButton = 1069;
constexpr int kBrowserButtonToo = 1100;
constexpr int kBrowserButtonThird = 29633;
// Added to an id sent on to the main window. It puts 1 in the high word of WM_COMMAND's wParam,
// which marks an accelerator, and leaves the id in the low word.
constexpr int kAccelNotify = 0x10000;
constexpr int kShortcutManualUpdate = 1156;
constexpr int kShortcutCustomBackground = 1192;
constexpr int kShortcutBackSibling = 1401;
constexpr int kShortcutPreview = 1402;
constexpr int kShortcutViewPreview = 1403;
constexpr int kShortcutRenamePreview = 1404;
constexpr int kShortcutNameField = 1405;
constexpr int kShortcutDragMode = 40270;
constexpr int kShortcutResetRotation = 40272;
constexpr int kShortcutRenderMap = 40274;
constexpr int kShortcutCycleZoom = 40293;
constexpr int kShortcutMagnify = 40296;
// This and the next command already carry the accelerator mark: 105706 is 0x10000 + 40170.
constexpr int kViewPreviewCommand = 105706;
constexpr int kRenamePreviewCommand = 105707;
constexpr int kMaxName = 256;
// How many levels LeadsToMaterial climbs before it gives up and answers no.
constexpr int kSharedUserDepth = 32;

bool s_commandGate = false;
// Both lists are created once and then refilled in place, so the handle given to the fly-offs
// stays valid when the icons change.
HIMAGELIST s_toolImages = nullptr;
HIMAGELIST s_statusImages = nullptr;
// The window that holds the buttons; null before the controls are created and after the command
// gate is closed.
HWND s_controlsWindow = nullptr;

MtlEditor* ControlsEditor()
{
    return GetTheMtlEditor();
}

// A short label drawn into a tool image, for schemes without the icon file.
void DrawToolLabel(HDC dc, int index, const char* label)
{
    RECT box = {index * kImageWidth, 0, (index + 1) * kImageWidth, kImageHeight};
    // White is the colour ImageList_AddMasked later turns transparent, so only the black text
    // remains visible.
    FillRect(dc, &box, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    DrawTextA(dc, label, -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// Draws the whole set of images side by side into one strip, then appends to the list those from
// index `have` on.
void DrawToolImages(HIMAGELIST list, int have)
{
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made from the screen DC, because a new memory DC holds a monochrome bitmap and a bitmap
    // compatible with it would be monochrome too.
    HBITMAP strip = CreateCompatibleBitmap(screen, kImageWidth * kToolImages, kImageHeight);
    ReleaseDC(nullptr, screen);
    HGDIOBJ oldBitmap = SelectObject(dc, strip);
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    static const char* const kSampleLabels[kSampleChoices] = {"O", "C", "B", "F"};
    static const char* const kPreviewLabels[kPreviewChoices] = {"M", "V", "R"};
    for (int i = 0; i < kToolImages; ++i) {
        // Stays empty for an index outside the four ranges. Index 5 falls in the tiling range and
        // gives "2x"; index 10 falls in the channel range and gives "2".
        char label[8] = "";
        if (i >= kSampleImageFirst && i < kSampleImageFirst + kSampleChoices)
            std::snprintf(label, sizeof label, "%s", kSampleLabels[i - kSampleImageFirst]);
        else if (i >= kTilingImageFirst && i < kTilingImageFirst + kTilingChoices)
            std::snprintf(label, sizeof label, "%dx", i - kTilingImageFirst + 1);
        else if (i >= kChannelImageFirst && i < kChannelImageFirst + kChannelChoices)
            std::snprintf(label, sizeof label, "%d", i - kChannelImageFirst);
        else if (i >= kPreviewImageFirst && i < kPreviewImageFirst + kPreviewChoices)
            std::snprintf(label, sizeof label, "%s", kPreviewLabels[i - kPreviewImageFirst]);
        DrawToolLabel(dc, i, label);
    }
    SelectObject(dc, oldFont);
    // The strip must be out of the DC before the image list can read it, and before it can be
    // deleted.
    SelectObject(dc, oldBitmap);
    DeleteDC(dc);
    // Only the images the icon file did not give.
    HIMAGELIST drawn = ImageList_Create(kImageWidth, kImageHeight, ILC_COLOR24 | ILC_MASK, kToolImages, 0);
    ImageList_AddMasked(drawn, strip, RGB(255, 255, 255));
    DeleteObject(strip);
    // Appending keeps the indices right as long as the list holds exactly `have` images: with 8
    // loaded, drawn image 8 lands at index 8.
    for (int i = have; i < kToolImages; ++i) {
        HICON icon = ImageList_GetIcon(drawn, i, ILD_NORMAL);
        ImageList_ReplaceIcon(list, -1, icon);
        // ImageList_GetIcon creates a new icon that the caller owns; the list has taken its own
        // copy of the picture by now.
        DestroyIcon(icon);
    }
    ImageList_Destroy(drawn);
}

// Empties both lists and loads them again, so image numbers start at 0 each time. Missing tool
// images are drawn; the status images have no such fallback.
void FillImageLists()
{
    ImageList_RemoveAll(s_toolImages);
    ImageList_RemoveAll(s_statusImages);
    LoadKIVFileIcon("ZirodImages", s_statusImages, 0);
    const int have = LoadKIVFileIcon("ZirodTools", s_toolImages, 0);
    if (have < kToolImages)
        DrawToolImages(s_toolImages, have);
}

// Runs on the notification registered in ZirodCreateButtonImages. The lists keep their handles, so
// repainting the controls is enough to show the new images.
void OnIconsReset(void*, NotifyInfo*)
{
    if (!s_toolImages)
        return;
    FillImageLists();
    if (s_controlsWindow)
        InvalidateRect(s_controlsWindow, nullptr, TRUE);
}

// Returns null without a controls window. A non-null result must be given back with
// ReleaseICustButton, as the helpers below do.
ICustButton* Button(int id)
{
    return s_controlsWindow ? GetICustButton(GetDlgItem(s_controlsWindow, id)) : nullptr;
}

// `checked` matters for check buttons alone; callers pass 0 for push buttons.
void SetButton(int id, bool enabled, int checked)
{
    if (ICustButton* button = Button(id)) {
        button->Enable(enabled ? TRUE : FALSE);
        if (button->GetType() == CBT_CHECK)
            button->SetCheck(checked ? TRUE : FALSE);
        ReleaseICustButton(button);
    }
}

void SetFlyOff(int id, bool enabled, int index)
{
    if (ICustButton* button = Button(id)) {
        button->Enable(enabled ? TRUE : FALSE);
        button->SetCurFlyOff(index, FALSE);
        ReleaseICustButton(button);
    }
}

bool ButtonChecked(int id)
{
    ICustButton* button = Button(id);
    if (!button)
        return false;
    const bool checked = button->IsChecked() != FALSE;
    ReleaseICustButton(button);
    return checked;
}

// Asks the window itself, so no button interface has to be fetched and released. A missing control
// counts as disabled.
bool ButtonEnabled(int id)
{
    HWND control = s_controlsWindow ? GetDlgItem(s_controlsWindow, id) : nullptr;
    return control && IsWindowEnabled(control);
}

// Without a button the answer is 0, the same as the first choice.
int FlyOffIndex(int id)
{
    ICustButton* button = Button(id);
    if (!button)
        return 0;
    const int index = button->GetCurFlyOff();
    ReleaseICustButton(button);
    return index;
}

// Gives a fly-off `count` consecutive images starting at `first`, with one image for all four
// states of a choice. Tiling, with first 4 and count 4, uses images 4 to 7. `count` must not
// exceed kChannelChoices, the size of the array.
void SetUpFlyOff(ICustButton* button, int first, int count)
{
    FlyOffData choices[kChannelChoices] = {};
    for (int i = 0; i < count; ++i)
        choices[i] = {first + i, first + i, first + i, first + i};
    button->SetImage(s_toolImages, first, first, first, first, kImageWidth, kImageHeight);
    button->SetFlyOff(count, choices, 0, 0, FLY_DOWN);
}

// The last choice, the object from a file, is offered only when the options name one: three
// choices without it, four with it.
int SampleChoices()
{
    return ControlsEditor()->Options().sampleObject.empty() ? kSampleChoices - 1 : kSampleChoices;
}

bool IsMap(MtlBase* mtl)
{
    return mtl && mtl->SuperClassID() == TEXMAP_CLASS_ID;
}

// True when the slot shows a map and the options ask for maps to be drawn flat. The UV tiling
// fly-off is disabled in that case.
bool ShowsFlatMap(int slot)
{
    MtlEditor* editor = ControlsEditor();
    return editor->Options().mapDisplay2D && IsMap(editor->ZirodShownMtl(slot));
}

// Counts the filled sub-materials or sub-maps of `parent`. A map has no sub-materials, so asking
// for them gives 0, as does a null parent at the top of a slot.
int NonEmptyChildren(MtlBase* parent, bool materials)
{
    if (!parent)
        return 0;
    int count = 0;
    if (materials) {
        if (parent->SuperClassID() != MATERIAL_CLASS_ID)
            return 0;
        auto* mtl = static_cast<Mtl*>(parent);
        for (int i = 0; i < mtl->NumSubMtls(); ++i)
            count += mtl->GetSubMtl(i) ? 1 : 0;
    } else {
        for (int i = 0; i < NumSubTexmapsCA(parent); ++i)
            count += GetSubTexmapCA(parent, i) ? 1 : 0;
    }
    return count;
}

// The root of the active slot, not the level being edited. The sample's shape, tiling, backlight
// and background flags are kept on it.
MtlBase* SlotTop()
{
    MtlEditor* editor = ControlsEditor();
    return editor->MtlEditorGetSlotMtl(editor->ActiveSlot());
}

void SetTopFlag(ULONG flag, bool on)
{
    MtlEditor* editor = ControlsEditor();
    MtlBase* top = SlotTop();
    if (!top)
        return;
    top->SetMtlFlag(flag, on ? TRUE : FALSE);
    editor->ZirodScheduleSlot(editor->ActiveSlot());
}

// Stores a small number in a bit field of the top material's flags. The field is cleared first,
// since setting bits alone would merge old and new: going from 3 to 1 would leave 3. Masking the
// shifted value keeps it from touching neighbouring flags.
void SetTopField(ULONG mask, ULONG shift, int value)
{
    MtlEditor* editor = ControlsEditor();
    MtlBase* top = SlotTop();
    if (!top)
        return;
    top->SetMtlFlag(mask, FALSE);
    top->SetMtlFlag((static_cast<ULONG>(value) << shift) & mask, TRUE);
    editor->ZirodScheduleSlot(editor->ActiveSlot());
}

void ChooseSampleObject(int index)
{
    MtlEditor* editor = ControlsEditor();
    MtlBase* top = SlotTop();
    if (!top)
        return;
    // The file choice can't be used while no file is named. The material is left alone and the
    // refresh moves the fly-off back to what the material holds.
    if (index == kSampleChoices - 1 && editor->Options().sampleObject.empty()) {
        ZirodUpdateButtons();
        return;
    }
    SetTopField(MTL_SAMPLE_OBJECT_MASK, MTL_SAMPLE_OBJECT_SHIFT, index);
    // The stored thumbnails show the old shape, so they are dropped before the browsers redraw.
    DiscardPStampsInTree(top);
    ZirodRedrawBrowsers();
}

void SetShowEndResult(bool on)
{
    MtlEditor* editor = ControlsEditor();
    const int active = editor->ActiveSlot();
    editor->Slot(active).showEndResult = on ? 1 : 0;
    // Checked after the new setting is stored, since what the slot shows, and so whether tiling
    // applies, is asked for afresh.
    if (HWND tiling = s_controlsWindow ? GetDlgItem(s_controlsWindow, kZirodUvTilingFlyOff) : nullptr)
        EnableWindow(tiling, !ShowsFlatMap(active));
    editor->ZirodScheduleSlot(active);
}

void UpdateNow()
{
    MtlEditor* editor = ControlsEditor();
    const ZirodOptions& options = editor->Options();
    const int active = editor->ActiveSlot();
    // Without manual update or the option that stops animation, the button has nothing to do.
    if (!options.manualUpdate && !options.dontAnimate)
        return;
    // An image that exists and is valid at the current time is kept; an empty one is rendered even
    // if its interval covers the time.
    if (editor->Slot(active).imageValid.InInterval(editor->CurrentTime()) && !editor->Slot(active).image.empty())
        return;
    editor->ZirodScheduleSlot(active);
    ZirodRedrawSlot(active);
}

// Sent to the main window with the editor's preview mode on, so that a
// preview command there previews the material.
void ToMainWindow(int command)
{
    HWND main = GetAppShellServices().GetAppMainWindow();
    if (!main)
        return;
    // The mode is on just while the command runs. SendMessageA returns after the main window has
    // handled it; a posted message would arrive with the mode already off.
    SetMtlPreviewMode(1);
    SendMessageA(main, WM_COMMAND, static_cast<WPARAM>(command), 0);
    SetMtlPreviewMode(0);
}

// The script text of the edited material, which scripts name only at the
// top of its slot; empty below it.
std::string EditedSlotText()
{
    MtlEditor* editor = ControlsEditor();
    // An empty path means the top material is being edited. Callers skip macro recording when they
    // get an empty string.
    if (!editor->Slot(editor->ActiveSlot()).navPath.empty())
        return std::string();
    // Scripts count from 1, so slot 0 becomes "zirodMaterials[1]".
    return "zirodMaterials[" + std::to_string(editor->ActiveSlot() + 1) + "]";
}

// Handles the name combo box, which serves both as the list of levels from the slot's top down to
// the edited material and as the field for its name.
void OnNameField(HWND control, int code)
{
    MtlEditor* editor = ControlsEditor();
    switch (code) {
    case CBN_SELCHANGE: {
        // The path length is the list index of the edited level. At depth 3, choosing entry 1 goes
        // up two levels; CB_ERR is negative and is ignored.
        const int depth = static_cast<int>(editor->Slot(editor->ActiveSlot()).navPath.size());
        const int chosen = static_cast<int>(SendMessageA(control, CB_GETCURSEL, 0, 0));
        if (chosen >= 0 && chosen != depth)
            ZirodGoUpLevels(depth - chosen);
        break;
    }
    case CBN_SETFOCUS:
        // While the field has the focus, typed letters must reach it instead of firing shortcuts.
        // The loss of focus turns them on again.
        DisableAccelerators();
        break;
    case CBN_KILLFOCUS:
        EnableAccelerators();
        break;
    case CBN_EDITCHANGE: {
        MtlBase* edited = editor->EditedMtl();
        if (!edited)
            break;
        // Room for kMaxName characters and the terminating null; longer text is cut off.
        char name[kMaxName + 1] = "";
        GetWindowTextA(control, name, sizeof name);
        edited->SetName(name);
        const std::string slot = EditedSlotText();
        if (macroRecorder && !slot.empty())
            macroRecorder->PropertyAssignment(mr_target_text, slot.c_str(), "name", mr_string, name);
        // Keep the caret where it is: the list is filled again below.
        const DWORD selection = static_cast<DWORD>(SendMessageA(control, CB_GETEDITSEL, 0, 0));
        ZirodRefreshNameDisplay();
        // Refilling the list can disturb the edit text, so what the user typed is put back before
        // the selection is restored.
        SetWindowTextA(control, name);
        SendMessageA(control, CB_SETEDITSEL, 0, MAKELPARAM(LOWORD(selection), HIWORD(selection)));
        // Rebuilt now rather than marked stale, so that the browser keeps
        // its selection while the name is typed.
        MtlBrowserRebuildScene();
        SetSaveRequiredFlag(1);
        break;
    }
    // Brings the list up to date just before it opens.
    case CBN_DROPDOWN:
        ZirodRefreshNameDisplay();
        break;
    default:
        break;
    }
}

void FlipCheck(int id)
{
    if (ICustButton* button = Button(id)) {
        button->SetCheck(!button->IsChecked());
        ReleaseICustButton(button);
    }
}

// Climbs from a dependent through its own dependents until it meets a material or map. Holders
// such as parameter blocks sit between a map and its user, so looking at the direct dependent is
// not enough. The depth limit also ends the climb if references form a loop.
bool LeadsToMaterial(ReferenceMaker* maker, int depth)
{
    if (!maker || depth > kSharedUserDepth)
        return false;
    const SClass_ID sclass = maker->SuperClassID();
    if (sclass == MATERIAL_CLASS_ID || sclass == TEXMAP_CLASS_ID)
        return true;
    // Only reference targets can have dependents, so the climb ends here.
    if (!maker->IsRefTarget())
        return false;
    auto* target = static_cast<ReferenceTarget*>(maker);
    DependentIterator it(target);
    while (ReferenceMaker* dependent = it.Next()) {
        if (dependent->IsRealDependency(target) && LeadsToMaterial(dependent, depth + 1))
            return true;
    }
    return false;
}

} // namespace

// Can be called repeatedly: the first call creates the lists and registers for icon changes, and
// later ones return at once, which keeps the callback from being registered twice.
void ZirodCreateButtonImages()
{
    if (s_toolImages)
        return;
    s_toolImages = ImageList_Create(kImageWidth, kImageHeight, ILC_COLOR24 | ILC_MASK, kToolImages, 0);
    s_statusImages = ImageList_Create(kImageWidth, kImageHeight, ILC_COLOR24 | ILC_MASK, kStatusImages, 0);
    FillImageLists();
    RegisterNotification(OnIconsReset, nullptr, NOTIFY_COLOR_CHANGE);
}

void ZirodCreateControls(HWND window)
{
    ZirodCreateButtonImages();
    // Set before the loop, after the images exist, because the fly-offs below are given the image
    // list.
    s_controlsWindow = window;
    for (const ControlDef& def : kControls) {
        // Position and size are placeholders until ZirodLayoutControls moves the control. The id
        // goes in the menu argument, as Win32 expects for child windows.
        HWND control = CreateWindowExA(0, CUSTBUTTONWINDOWCLASS, def.text, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 10,
                                       10, window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(def.id)),
                                       GetModuleHandleA(nullptr), nullptr);
        SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
        ICustButton* button = GetICustButton(control);
        if (!button)
            continue;
        button->SetTooltip(TRUE, def.tip);
        if (def.kind == Kind::Check)
            button->SetType(CBT_CHECK);
        if (def.id == kZirodSampleObjectFlyOff)
            SetUpFlyOff(button, kSampleImageFirst, SampleChoices());
        else if (def.id == kZirodUvTilingFlyOff)
            SetUpFlyOff(button, kTilingImageFirst, kTilingChoices);
        else if (def.id == kZirodEffectsChannelFlyOff)
            SetUpFlyOff(button, kChannelImageFirst, kChannelChoices);
        else if (def.id == kZirodPreviewButton)
            SetUpFlyOff(button, kPreviewImageFirst, kPreviewChoices);
        // Releases the interface, not the control, which belongs to the parent window.
        ReleaseICustButton(button);
    }
}

// To be called when the sample object file in the options is set or cleared, because the number of
// choices depends on it.
void ZirodSetSampleShapeChoices()
{
    if (ICustButton* button = Button(kZirodSampleObjectFlyOff)) {
        SetUpFlyOff(button, kSampleImageFirst, SampleChoices());
        ReleaseICustButton(button);
    }
}

// Places the controls in table order, seven to a row, and returns the height used so that the
// caller can go on below. With a width of 210 a cell is 30 wide; control 9 goes to row 1, column
// 2, at x + 60 and y + 22. The 21 controls take three rows, or 66 pixels. Pixels left over by the
// division stay unused at the right.
int ZirodLayoutControls(HWND window, int x, int y, int width)
{
    const int cell = width / kControlsPerRow;
    for (int i = 0; i < kControlCount; ++i) {
        const int row = i / kControlsPerRow;
        const int column = i % kControlsPerRow;
        MoveWindow(GetDlgItem(window, kControls[i].id), x + column * cell, y + row * kControlHeight, cell - 2,
                   kControlHeight - 2, TRUE);
    }
    return (kControlCount + kControlsPerRow - 1) / kControlsPerRow * kControlHeight;
}

void ZirodRefreshButtons()
{
    ZirodUpdateButtons();
}

// Sets the buttons from the active slot. It also writes to materials: it marks the edited one as
// being edited and may reset the top one's sample shape.
void ZirodUpdateButtons()
{
    MtlEditor* editor = ControlsEditor();
    if (!editor->MtlEditorIsOpen() || !s_controlsWindow)
        return;
    const int active = editor->ActiveSlot();
    ZirodSlot& slot = editor->Slot(active);
    if (MtlBase* edited = editor->EditedMtl())
        edited->SetMtlFlag(MTL_BEING_EDITED, TRUE);
    // Must come before the scene mark and the name test are read below; `slot` is a reference, so
    // it sees the refreshed values.
    editor->ZirodRefreshSlotState(active);
    MtlBase* top = slot.mtl;
    MtlBase* edited = editor->EditedMtl();
    const bool inPath = !slot.navPath.empty();
    const bool topIsMaterial = top && top->SuperClassID() == MATERIAL_CLASS_ID;
    // Assigning needs a material at the slot's top, even while a map below it is being edited, and
    // at least one selected object that can take it.
    SetButton(kZirodAssignButton, edited && topIsMaterial && CountSelectedMtlTargets() > 0, 0);
    // Offered when the slot's material is not itself in the scene but its name is, so there is
    // something to replace.
    SetButton(kZirodPutToSceneButton, slot.sceneMark == 0 && slot.nameInScene, 0);
    SetButton(kZirodMakeCopyButton, slot.sceneMark != 0, 0);
    SetButton(kZirodSelectByMtlButton, slot.sceneMark != 0, 0);
    SetButton(kZirodShowEndResultButton, inPath, slot.showEndResult);
    SetButton(kZirodGoToParentButton, inPath, 0);
    SetButton(kZirodMakeUniqueButton, ZirodEditedIsShared(), 0);
    const bool editsMaterial = edited && edited->SuperClassID() == MATERIAL_CLASS_ID;
    // One filled child is the edited one itself, so a sibling exists from two on. At the top there
    // is no parent, the count is 0 and the button is off.
    SetButton(kZirodGoToSiblingButton, NonEmptyChildren(editor->ZirodPathParent(), editsMaterial) > 1, 0);

    ULONG flags = top ? top->GetMtlFlags() : 0;
    int sample = static_cast<int>((flags & MTL_SAMPLE_OBJECT_MASK) >> MTL_SAMPLE_OBJECT_SHIFT);
    // The material asks for the file shape but no file is named. The field is cleared in the
    // material too, so that it and the fly-off agree on shape 0.
    if (top && sample == kSampleChoices - 1 && editor->Options().sampleObject.empty()) {
        top->SetMtlFlag(MTL_SAMPLE_OBJECT_MASK, FALSE);
        sample = 0;
    }
    SetFlyOff(kZirodSampleObjectFlyOff, editor->Options().sampleRenderer != 0, std::min(sample, kSampleChoices - 1));
    SetButton(kZirodBacklightButton, true, (flags & MTL_BACKLIGHT) != 0);
    SetButton(kZirodBackgroundButton, true, (flags & MTL_BACKGROUND) != 0);
    SetFlyOff(kZirodUvTilingFlyOff, !ShowsFlatMap(active),
              std::min(static_cast<int>((flags & MTL_UV_TILING_MASK) >> MTL_UV_TILING_SHIFT), kTilingChoices - 1));
    SetButton(kZirodOptionAButton, true, (flags & MTL_OPTION_A) != 0);
    // The channel is limited to the 16 choices for display: an id of 40 shows as 15 and the
    // material keeps 40.
    SetFlyOff(kZirodEffectsChannelFlyOff, edited != nullptr,
              edited ? std::min(std::max(edited->GetGBufID(), 0), kChannelChoices - 1) : 0);
    bool mapEnabled = false;
    bool mapShown = false;
    ZirodShowMapButtonState(mapEnabled, mapShown);
    SetButton(kZirodShowMapButton, mapEnabled, mapShown);
}

void ZirodCheckButton(int id, bool on)
{
    if (ICustButton* button = Button(id)) {
        button->SetCheck(on ? TRUE : FALSE);
        ReleaseICustButton(button);
    }
}

// Closing the gate also forgets the controls window, after which the button helpers find nothing
// and ZirodUpdateButtons returns early. Opening it doesn't bring the window back;
// ZirodCreateControls does that.
void ZirodSetCommandGate(bool open)
{
    s_commandGate = open;
    if (!open)
        s_controlsWindow = nullptr;
}

bool ZirodCommandGate()
{
    return s_commandGate;
}

// Drops both stored thumbnails of `mtl` and of everything below it, since a parent's picture
// depends on its children. Sub-maps are walked for maps and materials alike, sub-materials for
// materials alone; null sub-slots end the recursion.
void DiscardPStampsInTree(MtlBase* mtl)
{
    if (!mtl)
        return;
    mtl->DiscardPStamp(0);
    mtl->DiscardPStamp(1);
    for (int i = 0; i < NumSubTexmapsCA(mtl); ++i)
        DiscardPStampsInTree(GetSubTexmapCA(mtl, i));
    if (mtl->SuperClassID() == MATERIAL_CLASS_ID) {
        auto* material = static_cast<Mtl*>(mtl);
        for (int i = 0; i < material->NumSubMtls(); ++i)
            DiscardPStampsInTree(material->GetSubMtl(i));
    }
}

// Tells whether the edited sub-material or sub-map has a user besides its parent. At the top of a
// slot the answer is no.
bool ZirodEditedIsShared()
{
    MtlEditor* editor = ControlsEditor();
    MtlBase* edited = editor->EditedMtl();
    if (!edited || editor->Slot(editor->ActiveSlot()).navPath.empty())
        return false;
    int users = 0;
    DependentIterator it(edited);
    while (ReferenceMaker* dependent = it.Next()) {
        if (!dependent->IsRealDependency(edited))
            continue;
        // Counts a dependent when the scene uses it or when it leads to a material or map; others,
        // such as user interface holders, don't make the object shared.
        if (SceneUseOfRef(dependent) > kSceneUseNone || LeadsToMaterial(dependent, 0))
            ++users;
    }
    // The parent is itself one user, so two are needed: a map used by its parent and by one other
    // material is shared.
    return users > 1;
}

// Replaces the edited object by a copy in its parent alone; the other users keep the original.
void ZirodMakeSubUnique()
{
    if (!ZirodEditedIsShared())
        return;
    MtlEditor* editor = ControlsEditor();
    MtlBase* copy = ZirodCloneFresh(editor->EditedMtl());
    MtlBase* parent = editor->ZirodPathParent();
    if (!copy || !parent)
        return;
    // The last step of the path tells which of the parent's sub-slots holds the edited object, and
    // the copy goes into that same place.
    const int index = ZirodPathLastSubIndex(editor->Slot(editor->ActiveSlot()).navPath);
    if (copy->SuperClassID() == TEXMAP_CLASS_ID) {
        SetSubTexmapCA(parent, index, static_cast<Texmap*>(copy));
    } else {
        DbgAssert(parent->SuperClassID() == MATERIAL_CLASS_ID);
        static_cast<Mtl*>(parent)->SetSubMtl(index, static_cast<Mtl*>(copy));
    }
    // A copy that comes without a name gets a default one, so it can be told apart in lists.
    if (copy->GetName().Length() == 0)
        ZirodNameDefault(copy);
    // Done last, when the parent already holds the copy, so the path and the edited object agree.
    editor->ZirodSetEditedMtl(copy, 1, 0, 0);
}

// Carries out the command of one control. `control` and `code` are read for the name field alone,
// so callers may pass a null control for other ids. Check buttons and fly-offs are read in their
// new state, which means the button must have changed before this is called.
void MtlEditorCommand(HWND window, int id, HWND control, int code)
{
    MtlEditor* editor = ControlsEditor();
    switch (id) {
    case IDOK:
    case IDCANCEL:
        DestroyWindow(window);
        break;
    case kZirodNameCombo:
        OnNameField(control, code);
        break;
    case kZirodEffectsChannelFlyOff:
        // The channel belongs to the edited level, unlike sample shape and tiling, which go to the
        // slot's top. It is recorded for scripts only when the two are the same.
        if (MtlBase* edited = editor->EditedMtl()) {
            edited->SetGBufID(FlyOffIndex(id));
            const std::string slot = EditedSlotText();
            if (macroRecorder && !slot.empty())
                macroRecorder->PropertyAssignment(mr_target_text, slot.c_str(), "effectsChannel", mr_int,
                                                  FlyOffIndex(id));
        }
        break;
    case kZirodMakeCopyButton:
        editor->ZirodMakeSlotCopy();
        ZirodUpdateButtons();
        break;
    case kZirodPutToSceneButton:
        ZirodPutToScene();
        break;
    case kZirodAssignButton:
        ZirodAssignToSelection();
        break;
    case kZirodResetButton:
        ZirodResetMtl();
        break;
    case kZirodPutToLibraryButton:
        ZirodPutToLibrary();
        break;
    case kZirodSampleObjectFlyOff:
        ChooseSampleObject(FlyOffIndex(id));
        break;
    case kZirodBacklightButton:
        SetTopFlag(MTL_BACKLIGHT, ButtonChecked(id));
        break;
    case kZirodBackgroundButton:
        SetTopFlag(MTL_BACKGROUND, ButtonChecked(id));
        break;
    case kZirodOptionsButton:
        MtlEditorSaveOptions();
        break;
    case kZirodSelectByMtlButton:
        ZirodSelectByMtl(editor->MtlEditorGetSlotMtl(editor->ActiveSlot()));
        break;
    case kZirodUvTilingFlyOff:
        SetTopField(MTL_UV_TILING_MASK, MTL_UV_TILING_SHIFT, FlyOffIndex(id));
        break;
    case kZirodOptionAButton:
        SetTopFlag(MTL_OPTION_A, ButtonChecked(id));
        break;
    case kZirodPickButton:
        ToggleMtlPickMode();
        break;
    case kZirodGoToParentButton:
        ZirodGoUpLevels(1);
        break;
    case kZirodUpdateNowButton:
        UpdateNow();
        break;
    case kZirodGoToSiblingButton:
        // Holding Shift steps backwards; the high bit of the key state makes the value negative.
        ZirodGoToSibling(GetKeyState(VK_SHIFT) < 0);
        break;
    case kZirodShowEndResultButton:
        SetShowEndResult(ButtonChecked(id));
        break;
    case kZirodShowMapButton:
        ToggleShowMapInViewport(ButtonChecked(id) ? TRUE : FALSE);
        break;
    case kZirodMakeUniqueButton:
        ZirodMakeSubUnique();
        break;
    case kZirodPreviewButton: {
        // The choice shown on the button acts, also on a plain click.
        const int choice = FlyOffIndex(id);
        if (choice == kPreviewMake)
            ZirodMakeSlotPreview();
        else
            ToMainWindow(choice == kPreviewView ? kViewPreviewCommand : kRenamePreviewCommand);
        break;
    }
    case kZirodTypeButton:
        // With nothing being edited this takes the material branch.
        if (IsMap(editor->EditedMtl()))
            ZirodPickMapType();
        else
            ZirodChooseNewMtl();
        break;
    case kBrowserButton:
    case kBrowserButtonToo:
    case kBrowserButtonThird:
        OpenMtlBrowserWindow();
        break;
    default:
        break;
    }
}

// Runs a command given by id alone, without a click on its control. It returns 1 when the command
// was taken; for three of the slot menu's commands the answer comes from the menu's own handler.
int MtlEditorDispatchCommand(int id)
{
    MtlEditor* editor = ControlsEditor();
    HWND window = editor->MtlEditorGetWindow();
    switch (id) {
    case kZirodMakeCopyButton:
    case kZirodPutToSceneButton:
    case kZirodAssignButton:
    case kZirodResetButton:
    case kZirodPutToLibraryButton:
    case kZirodOptionsButton:
    case kZirodSelectByMtlButton:
    case kZirodPickButton:
    case kZirodGoToParentButton:
    case kZirodUpdateNowButton:
    case kZirodTypeButton:
    case kBrowserButton:
    case kBrowserButtonToo:
        MtlEditorCommand(window, id, nullptr, BN_CLICKED);
        return 1;
    case kZirodBacklightButton:
    case kZirodBackgroundButton:
    case kZirodOptionAButton:
    case kZirodShowEndResultButton:
    case kZirodShowMapButton:
        // A shortcut gets past the disabled look of a button, so the state is tested here. The
        // command still counts as taken and goes no further.
        if (!ButtonEnabled(id))
            return 1;
        // A click would have changed the button already; here it must be flipped first, because
        // MtlEditorCommand acts on the state it reads from it.
        FlipCheck(id);
        MtlEditorCommand(window, id, nullptr, BN_CLICKED);
        editor->ZirodScheduleSlot(editor->ActiveSlot());
        return 1;
    case kShortcutManualUpdate:
        editor->Options().manualUpdate = !editor->Options().manualUpdate;
        // Slots may have gone stale while updating was manual, so they are all rendered again when
        // it ends.
        if (!editor->Options().manualUpdate) {
            for (int slot = 0; slot < kZirodSlots; ++slot)
                editor->ZirodScheduleSlot(slot);
        }
        return 1;
    case kShortcutCustomBackground:
        editor->Options().useCustomBackground = !editor->Options().useCustomBackground;
        for (int slot = 0; slot < kZirodSlots; ++slot) {
            MtlBase* mtl = editor->MtlEditorGetSlotMtl(slot);
            // The custom background shows only in slots with the background flag, so the others
            // need no new image.
            if (mtl && mtl->TestMtlFlag(MTL_BACKGROUND))
                editor->ZirodScheduleSlot(slot);
        }
        return 1;
    case kZirodGoToSiblingButton:
        // The direction is fixed here, without a look at Shift; going back has an id of its own.
        ZirodGoToSibling(false);
        return 1;
    case kShortcutBackSibling:
        ZirodGoToSibling(true);
        return 1;
    case kShortcutPreview:
        ZirodMakeSlotPreview();
        return 1;
    case kShortcutViewPreview:
        ToMainWindow(kViewPreviewCommand);
        return 1;
    case kShortcutRenamePreview:
        ToMainWindow(kRenamePreviewCommand);
        return 1;
    case kShortcutNameField:
        // Without an open editor window there is no field to focus, but the command is still
        // taken.
        if (window)
            SetFocus(GetDlgItem(window, kZirodNameCombo));
        return 1;
    case kShortcutDragMode:
        // Switches between copying and rotating; from any mode other than copying it goes to
        // copying.
        editor->SetDragMode(editor->DragMode() == kZirodDragCopies ? kZirodDragRotates : kZirodDragCopies);
        return 1;
    case kShortcutResetRotation:
    case kShortcutRenderMap:
    case kShortcutMagnify:
        return ZirodSlotMenuCommand(id) ? 1 : 0;
    case kShortcutCycleZoom:
        // Steps through the three zoom levels 0, 1, 2 and back to 0.
        ZirodChangeZoom((ZirodLayout().zoomLevel + 1) % 3);
        return 1;
    default:
        // An id not handled here is passed to the main window as an accelerator command, with the
        // preview mode on meanwhile. The result is 1 whatever the main window does with it.
        ToMainWindow(id + kAccelNotify);
        return 1;
    }
}
