// The UI-layout file.  It is an ini-style text file shared with other
// writers (the program keeps its UI colours in section "Colors"); the frame
// manager owns only the sections below and keeps every other one as it is.
//
//   [CUILayout]            Version=1, ImageSize, TextButtonWidth,
//                          HorizTextButtons, FixedWidthTextButtons,
//                          LockLayout, FrameCount
//   [CUIFrame<i>]          Name, PosType, Position, Rank, Hidden,
//                          SystemWindow, FixedSize, Locked, Value ("a b"),
//                          Rect ("x y w h" in the parent's client area),
//                          Tabbed, CurrentTab, ToolbarCount
//   [CUIFrame<i>.Toolbar<j>]  Name (the tab's), Vertical, ItemCount,
//                          Item<k> (18 integers: kind id type four images
//                          imageW imageH w h layout helpId style yOffset
//                          fixed actionTable actionId), Item<k>Class,
//                          Item<k>Label, Item<k>Tip
//
// A file is outside input: counts are capped, numbers clamped, unknown
// window classes refused, and a damaged file only answers FALSE.
#include <orvane/controls/CUIFrame.h>
#include <orvane/controls/CustCtrl.h>

#include "intern/CUIFrameMgrIntern.h"
#include "intern/ControlWindow.h"
#include "intern/IniText.h"
#include "intern/ToolbarIntern.h"

#include <cstdlib>
#include <sstream>

namespace orvane_controls {

namespace {

// ReadConfig compares this for equality, so a file with a lower number, a higher one or none at
// all is refused whole rather than read in part.
const int kLayoutVersion = 1;
const int kMaxFrames = 64;
const int kMaxToolbars = 16;
const int kMaxItems = 256;
// Tied to the list in WriteItem and the indexes in ReadItem: all three must change together,
// because an item line with one number more or fewer is refused.
const int kItemFields = 18;
const int kMaxCoordinate = 32767;
const int kMaxSize = 16384;
const int kMaxImageIndex = 65535;
// Styles a tool keeps from a file: its class's own bits and scroll bars,
// never a pop-up or another window kind.
const DWORD kAllowedStyles = 0x0000FFFFUL | WS_VSCROLL | WS_HSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP;
const char* const kLayoutSection = "CUILayout";
const char* const kFramePrefix = "CUIFrame";

// Window classes a layout file may ask for inside a toolbar.
const char* const kAllowedClasses[] = {
    CUSTEDITWINDOWCLASS,    CUSTSTATUSEDITWINDOWCLASS, SPINNERWINDOWCLASS, CUSTBUTTONWINDOWCLASS,
    COLORSWATCHWINDOWCLASS, SLIDERWINDOWCLASS,         "static",           "combobox"};

// ReadItem asks this for TI_OTHER tools only, the kind whose window class comes from the file; a
// name that is not in the table drops the tool.
bool AllowedClass(const std::string& name)
{
    for (const char* allowed : kAllowedClasses) {
        if (SameName(name, allowed))
            return true;
    }
    return false;
}

// FrameSection(3) gives "CUIFrame3". The toolbar sections are built on this name, so they share
// the prefix and WriteConfig clears both kinds with one call.
std::string FrameSection(int i)
{
    return kFramePrefix + std::to_string(i);
}

std::string ToolbarSection(int i, int j)
{
    return FrameSection(i) + ".Toolbar" + std::to_string(j);
}

// Puts one blank between numbers and none at either end: {10, -5, 300} becomes "10 -5 300", the
// form CUIConfigParseInts reads back.
std::string Ints(std::initializer_list<long long> values)
{
    std::string text;
    for (long long v : values) {
        if (!text.empty())
            text += ' ';
        text += std::to_string(v);
    }
    return text;
}

// Exactly `count` integers separated by blanks, each clamped to
// [lo, hi]; false for anything else.
bool CUIConfigParseInts(const std::string& text, int count, long lo, long hi, long* out)
{
    const char* p = text.c_str();
    for (int i = 0; i < count; ++i) {
        char* end = nullptr;
        // strtol skips leading blanks and leaves `end` at `p` when it finds no digits, which is
        // how a list that is too short shows up. A number too large for a long comes back as the
        // largest long and is then clamped like the rest.
        long v = strtol(p, &end, 10);
        if (end == p)
            return false;
        out[i] = v < lo ? lo : (v > hi ? hi : v);
        p = end;
    }
    // Only trailing blanks may remain. With a count of 2, "1 2 3" stops at the "3" and is refused.
    while (*p == ' ' || *p == '\t')
        ++p;
    return *p == '\0';
}

// Keeps at most 127 characters, which leaves room for the terminator in the kCUINameMax buffers
// that names are copied into.
std::string Cut(const std::string& text)
{
    return text.substr(0, kCUINameMax - 1);
}

void WriteItem(IniSection& section, int k, const SavedTool& tool)
{
    const ToolItem& t = tool.item;
    std::string key = "Item" + std::to_string(k);
    // The order here is the file format, since ReadItem finds each field by its position. The
    // masked style stays within a positive 32-bit long, so the upper clamp on reading does not
    // alter it.
    section.Set(key, Ints({t.kind, t.id, t.type, t.images[0], t.images[1], t.images[2], t.images[3], t.imageW, t.imageH,
                           t.width, t.height, t.layout, t.helpId, static_cast<long long>(t.style & kAllowedStyles),
                           t.yOffset, t.fixed, t.actionTable, t.actionId}));
    // Texts get keys of their own because they may contain blanks, which would break the integer
    // list; an empty text writes no key.
    if (!tool.className.empty())
        section.Set(key + "Class", tool.className);
    if (!tool.label.empty())
        section.Set(key + "Label", tool.label);
    if (!tool.tooltip.empty())
        section.Set(key + "Tip", tool.tooltip);
}

// On false the tool may be half filled, so the caller has to throw it away; ReadToolbar starts
// each item with a fresh one.
bool ReadItem(const IniSection& section, int k, SavedTool& tool)
{
    std::string key = "Item" + std::to_string(k);
    long v[kItemFields] = {};
    // One pair of limits serves all 18 fields, so it is wide: a style with WS_BORDER alone is
    // 8388608. Tighter limits for single fields follow below.
    if (!CUIConfigParseInts(IniString(section, key.c_str()), kItemFields, -kMaxCoordinate, 0x7fffffffL, v))
        return false;
    ToolItem& t = tool.item;
    t.kind = static_cast<int>(v[0]);
    if (t.kind < TI_BUTTON || t.kind > TI_MACRO)
        return false;
    t.id = static_cast<int>(v[1]);
    // A number other than CBT_CHECK is taken as a push button instead of refusing the item.
    t.type = v[2] == CBT_CHECK ? CBT_CHECK : CBT_PUSH;
    // An index above the limit becomes -1, so 70000 turns into -1 while 12 stays 12.
    for (int i = 0; i < 4; ++i)
        t.images[i] = static_cast<int>(v[3 + i] > kMaxImageIndex ? -1 : v[3 + i]);
    t.imageW = static_cast<int>(std::min(v[7], static_cast<long>(kMaxSize)));
    t.imageH = static_cast<int>(std::min(v[8], static_cast<long>(kMaxSize)));
    // Sizes are held between 0 and kMaxSize: -20 becomes 0 and 20000 becomes 16384.
    t.width = static_cast<int>(std::max(0L, std::min(v[9], static_cast<long>(kMaxSize))));
    t.height = static_cast<int>(std::max(0L, std::min(v[10], static_cast<long>(kMaxSize))));
    t.layout = static_cast<int>(v[11]);
    t.helpId = static_cast<int>(v[12]);
    // Masked here as well as in WriteItem, because the file may have been written or edited by
    // something else.
    t.style = static_cast<DWORD>(v[13]) & kAllowedStyles;
    t.yOffset = static_cast<int>(std::min(v[14], static_cast<long>(kMaxCoordinate)));
    t.fixed = v[15] ? TRUE : FALSE;
    t.actionTable = static_cast<int>(v[16]);
    t.actionId = static_cast<int>(v[17]);
    tool.className = IniString(section, (key + "Class").c_str());
    tool.label = IniString(section, (key + "Label").c_str());
    tool.tooltip = IniString(section, (key + "Tip").c_str());
    if (t.kind == TI_OTHER && !AllowedClass(tool.className))
        return false;
    return true;
}

// The toolbar's window class is stored only as the Vertical flag, which ReadToolbar turns back
// into one of the two toolbar classes.
void WriteToolbar(IniText& ini, int i, int j, HWND toolbar, const std::string& tabName)
{
    std::vector<SavedTool> tools;
    ToolbarTools(toolbar, tools);
    IniSection& section = ini.Section(ToolbarSection(i, j));
    section.Set("Name", tabName);
    section.Set("Vertical", IsWindowOfClass(toolbar, VERTTOOLBARWINDOWCLASS) ? "1" : "0");
    section.Set("ItemCount", std::to_string(tools.size()));
    for (size_t k = 0; k < tools.size(); ++k)
        WriteItem(section, static_cast<int>(k), tools[k]);
}

// `i` is just the frame's place in this save. ReadFrame matches frames by Name, so a frame may get
// another number in the next save.
void WriteFrame(IniText& ini, int i, CUIFrame* frame)
{
    HWND hwnd = frame->GetHwnd();
    IniSection& section = ini.Section(FrameSection(i));
    char name[kCUINameMax] = {};
    frame->GetName(name, sizeof(name));
    RECT rc;
    GetWindowRect(hwnd, &rc);
    // Treats the rectangle as two points and moves both from screen to parent coordinates. With
    // the parent's client area at 400,250 on the screen, a frame at 500,300 is saved at 100,50
    // with its width and height unchanged.
    MapWindowPoints(nullptr, GetParent(hwnd), reinterpret_cast<POINT*>(&rc), 2);
    int first = 0, second = 0;
    frame->GetValuePair(first, second);
    section.Set("Name", name);
    section.Set("PosType", std::to_string(frame->GetPosType()));
    section.Set("Position", std::to_string(frame->GetCurPosition()));
    section.Set("Rank", std::to_string(frame->GetPosRank()));
    section.Set("Hidden", frame->IsHidden() ? "1" : "0");
    section.Set("SystemWindow", frame->GetSystemWindow() ? "1" : "0");
    section.Set("FixedSize", frame->IsFixedSize() ? "1" : "0");
    section.Set("Locked", frame->IsLocked() ? "1" : "0");
    section.Set("Value", Ints({first, second}));
    section.Set("Rect", Ints({rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top}));
    section.Set("Tabbed", frame->IsTabbed() ? "1" : "0");
    section.Set("CurrentTab", std::to_string(frame->GetCurrentTab()));
    int toolbars = 0;
    if (frame->IsTabbed()) {
        for (int j = 0; j < frame->GetToolbarCount(); ++j) {
            char tab[kCUINameMax] = {};
            frame->GetTabName(j, tab, sizeof(tab));
            WriteToolbar(ini, i, toolbars++, frame->GetToolbarHWnd(j), tab);
        }
    } else if (IsToolbarWindow(frame->GetContentHandle())) {
        WriteToolbar(ini, i, toolbars++, frame->GetContentHandle(), "");
    }
    // The section is looked up again because WriteToolbar adds sections to `ini` in between; the
    // reference taken at the top is not used after that. The count comes last since it is known
    // only now.
    ini.Section(FrameSection(i)).Set("ToolbarCount", std::to_string(toolbars));
}

// Builds the toolbar as a child of the frame with no size; the caller must still hand it to the
// frame as its content or as a tab.
HWND ReadToolbar(const IniSection& section, HWND frame, CUIFrameMgr& mgr)
{
    bool vertical = IniInt(section, "Vertical", 0, 0, 1) != 0;
    HWND toolbar = CreateWindowExA(0, vertical ? VERTTOOLBARWINDOWCLASS : CUSTTOOLBARWINDOWCLASS, "",
                                   WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, frame, nullptr, CoreModule(), nullptr);
    if (!toolbar)
        return nullptr;
    ICustToolbar* bar = vertical ? GetIVertToolbar(toolbar) : GetICustToolbar(toolbar);
    ToolbarSetImages(toolbar, mgr.GetDefaultImageList(mgr.GetImageSize()));
    bar->SetTopBorder(FALSE);
    bar->SetBottomBorder(FALSE);
    bar->LinkToCUIFrame(frame, mgr.GetDefaultHandler());
    int count = IniInt(section, "ItemCount", 0, 0, kMaxItems);
    for (int k = 0; k < count; ++k) {
        SavedTool tool;
        // A refused item is passed over and the ones after it are still added, so one bad line
        // does not cost the whole toolbar.
        if (ReadItem(section, k, tool))
            ToolbarAddSaved(toolbar, tool);
    }
    return toolbar;
}

void ReadToolbars(const IniText& ini, int i, const IniSection& section, CUIFrame* frame, CUIFrameMgr& mgr)
{
    // A frame that already holds something keeps it (its owner made it).
    if (frame->GetContentHandle() || frame->GetToolbarCount() > 0)
        return;
    // Must come before the loop: AddToolbarTab answers -1 on a frame that is not tabbed.
    frame->SetTabbed(IniInt(section, "Tabbed", 0, 0, 1));
    int count = IniInt(section, "ToolbarCount", 0, 0, kMaxToolbars);
    for (int j = 0; j < count; ++j) {
        const IniSection* barSection = ini.Find(ToolbarSection(i, j));
        if (!barSection)
            continue;
        HWND toolbar = ReadToolbar(*barSection, frame->GetHwnd(), mgr);
        if (!toolbar)
            continue;
        if (frame->IsTabbed()) {
            frame->AddToolbarTab(toolbar, nullptr, Cut(IniString(*barSection, "Name")).c_str(), -1);
        } else {
            frame->SetContentHandle(toolbar);
            // A plain frame holds one window, so the first toolbar that could be created ends the
            // loop.
            break;
        }
    }
    // Chosen after the tabs are added, because SetCurrentTab ignores an index that has no tab yet.
    frame->SetCurrentTab(IniInt(section, "CurrentTab", 0, 0, kMaxToolbars));
}

// Restores one frame, either by creating it or by updating the frame that already has the name. A
// missing section or an empty name skips this frame only, and ReadConfig goes on with the next.
void ReadFrame(const IniText& ini, int i, CUIFrameMgr& mgr)
{
    const IniSection* section = ini.Find(FrameSection(i));
    if (!section)
        return;
    std::string name = Cut(IniString(*section, "Name"));
    if (name.empty())
        return;
    long rect[4] = {0, 0, 0, 0};
    // The answer is not checked: a damaged Rect keeps the numbers read before the damage and 0 for
    // the others, so "10 20 x" places the frame at 10,20 with no size.
    CUIConfigParseInts(IniString(*section, "Rect"), 4, -kMaxCoordinate, kMaxCoordinate, rect);
    // Looking up by name first means that a second ReadConfig, or two sections with one name,
    // reuse the frame instead of making a twin.
    ICUIFrame* existing = mgr.GetICUIFrame(name.c_str());
    HWND hwnd = existing ? existing->GetHwnd()
                         : mgr.CreateCUIFrameWindow(mgr.GetAppHWnd(), name.c_str(), rect[0], rect[1],
                                                    std::max(0L, rect[2]), std::max(0L, rect[3]));
    CUIFrame* frame = FrameOf(hwnd);
    if (!frame)
        return;
    if (existing)
        SetWindowPos(hwnd, nullptr, rect[0], rect[1], std::max(0L, rect[2]), std::max(0L, rect[3]),
                     SWP_NOZORDER | SWP_NOACTIVATE);
    const DWORD allPositions = CUI_DOCK_MASK | CUI_FLOATING;
    // The allowed positions go in before the current one, since SetCurPosition refuses a position
    // that is not allowed. Without a PosType key, all four edges and floating are allowed.
    frame->SetPosType(static_cast<DWORD>(IniInt(*section, "PosType", allPositions, 0, 0xFFFF)));
    frame->SetCurPosition(static_cast<DWORD>(IniInt(*section, "Position", CUI_FLOATING, 0, 0xFFFF)));
    frame->SetPosRank(IniInt(*section, "Rank", 0, -kMaxCoordinate, kMaxCoordinate));
    frame->SetSystemWindow(IniInt(*section, "SystemWindow", 0, 0, 1));
    frame->SetFixedSize(IniInt(*section, "FixedSize", 0, 0, 1));
    frame->SetLocked(IniInt(*section, "Locked", 0, 0, 1));
    long value[2] = {0, 0};
    if (CUIConfigParseInts(IniString(*section, "Value"), 2, -0x7fffffffL, 0x7fffffffL, value))
        frame->SetValuePair(static_cast<int>(value[0]), static_cast<int>(value[1]));
    // A handler installed by the frame's owner stays; only a frame without one gets the manager's
    // default.
    if (!frame->GetMsgHandler())
        frame->InstallMsgHandler(mgr.GetDefaultHandler());
    ReadToolbars(ini, i, *section, frame, mgr);
    // Applied last, after the contents are in place.
    frame->Hide(IniInt(*section, "Hidden", 0, 0, 1));
}

} // namespace

// The tests up to the main window check change nothing, so FALSE leaves frames and preferences as
// they were. After them the preferences are set, then the frames are restored one by one, then the
// layout is computed.
BOOL CUIFrameMgr::ReadConfig()
{
    IniText ini;
    if (!ini.Load(m_configFile.c_str()))
        return FALSE;
    const IniSection* layout = ini.Find(kLayoutSection);
    if (!layout || IniInt(*layout, "Version", 0, 0, 0x7fff) != kLayoutVersion)
        return FALSE;
    if (!IsWindow(m_app))
        return FALSE;
    // Comes before the frames because ReadToolbar picks its image list by this size. The present
    // values serve as defaults, so a missing key changes nothing; a number such as 20 is in range
    // here but SetImageSize ignores it.
    SetImageSize(IniInt(*layout, "ImageSize", m_imageSize, 16, 24));
    SetTextButtonWidth(IniInt(*layout, "TextButtonWidth", m_textButtonWidth, 1, kMaxSize));
    HorizTextButtons(IniInt(*layout, "HorizTextButtons", m_horizText, 0, 1));
    FixedWidthTextButtons(IniInt(*layout, "FixedWidthTextButtons", m_fixedText, 0, 1));
    SetLockLayout(static_cast<DWORD>(IniInt(*layout, "LockLayout", 0, 0, 0x7fffffff)));
    int frames = IniInt(*layout, "FrameCount", 0, 0, kMaxFrames);
    for (int i = 0; i < frames; ++i)
        ReadFrame(ini, i, *this);
    // Docks everything in one pass at the end, when all ranks, positions and hidden states are
    // known.
    RecalcLayout(TRUE);
    return TRUE;
}

// Loads the file, replaces the manager's own sections in memory and saves the result, so the
// sections of other writers go through the same IniText and come out again.
BOOL CUIFrameMgr::WriteConfig()
{
    if (m_configFile.empty())
        return FALSE;
    IniText ini;
    // An existing file that cannot be read is left alone rather than
    // replaced without the sections other writers keep in it.
    bool exists = GetFileAttributesA(m_configFile.c_str()) != INVALID_FILE_ATTRIBUTES;
    // A failed load is accepted only when there is no file yet; the save then starts from an empty
    // text.
    if (!ini.Load(m_configFile.c_str()) && exists)
        return FALSE;
    // Old sections go first, otherwise a layout that shrank from five frames to three would leave
    // CUIFrame3 and CUIFrame4 behind.
    ini.RemoveWithPrefix(kFramePrefix);
    ini.RemoveWithPrefix(kLayoutSection);
    IniSection& layout = ini.Section(kLayoutSection);
    // One list supplies both FrameCount and the numbered sections, so the two agree.
    std::vector<HWND> frames = LiveFrames();
    layout.Set("Version", std::to_string(kLayoutVersion));
    layout.Set("ImageSize", std::to_string(m_imageSize));
    layout.Set("TextButtonWidth", std::to_string(m_textButtonWidth));
    layout.Set("HorizTextButtons", std::to_string(m_horizText));
    layout.Set("FixedWidthTextButtons", std::to_string(m_fixedText));
    layout.Set("LockLayout", std::to_string(m_lock));
    layout.Set("FrameCount", std::to_string(frames.size()));
    for (size_t i = 0; i < frames.size(); ++i)
        WriteFrame(ini, static_cast<int>(i), FrameOf(frames[i]));
    return ini.Save(m_configFile.c_str()) ? TRUE : FALSE;
}

} // namespace orvane_controls
