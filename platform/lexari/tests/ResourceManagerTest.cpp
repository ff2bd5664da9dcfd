// The resource manager on the built resource modules: ids resolve in the
// module named, repeated ids keep per-module texts, ini-name strings equal
// their literals and format strings take the arguments their callers pass.
#include <gtest/gtest.h>

#include <lexari/ResourceManager.h>

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The conversions of a printf format, one letter each ("%s: %d" -> "sd").
std::string Conversions(const char* format)
{
    std::string kinds;
    for (const char* p = format; *p; p++) {
        if (*p != '%')
            continue;
        p++;
        if (*p == '%')
            continue;
        while (*p && std::string("-+ #0123456789.lh").find(*p) != std::string::npos)
            p++;
        if (*p)
            kinds += (*p == 'i' || *p == 'u' || *p == 'x') ? 'd' : *p;
    }
    return kinds;
}

TEST(LexariResources, FirstFieldIsTheDefaultModule)
{
    ResourceManager* mgr = getResMgr();
    EXPECT_EQ(mgr, getResMgr());
    HINSTANCE first = *reinterpret_cast<HINSTANCE*>(mgr);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, mgr->getHInst(0));
    EXPECT_EQ(GetModuleHandleA("LumoRes.dll"), first);
    EXPECT_EQ(nullptr, mgr->getAppHWnd());
}

TEST(LexariResources, ModulesByIndexWithDefaultFallback)
{
    ResourceManager* mgr = getResMgr();
    const int shipped[] = {1, 2, 3, 5, 6, 8};
    for (int index : shipped) {
        HINSTANCE module = mgr->getHInst(index);
        EXPECT_EQ(GetModuleHandleA(ResourceManager::ModuleFileName(index)), module) << index;
        EXPECT_NE(mgr->getHInst(0), module) << index;
    }
    const int missing[] = {4, 7, 9, 99, -1};
    for (int index : missing)
        EXPECT_EQ(mgr->getHInst(0), mgr->getHInst(index)) << index;
}

TEST(LexariResources, RepeatedIdsKeepTheirModulesText)
{
    ResourceManager* mgr = getResMgr();
    EXPECT_STREQ("Paste Controller", mgr->getString(63119, 3));
    EXPECT_STRNE(mgr->getString(63119, 3), mgr->getString(63119));
    EXPECT_STRNE(mgr->getString(60009, 3), mgr->getString(60009, 0));
    EXPECT_STRNE("", mgr->getString(50201, 5));
    EXPECT_STREQ("", mgr->getString(50201));
    // A default-module fallback index reads the default module's table.
    EXPECT_STREQ(mgr->getString(20168), mgr->getString(20168, 7));

    // Pointers stay valid and stable while others are looked up.
    const char* held = mgr->getString(20166);
    const char* caption = mgr->getString(20167);
    for (int id = 20000; id < 20400; id++)
        mgr->getString(id);
    EXPECT_EQ(held, mgr->getString(20166));
    EXPECT_STREQ("WindowState", held);
    EXPECT_STREQ("Performance", caption);
    EXPECT_STREQ("", mgr->getString(1234));

    HCURSOR defaultPick = mgr->getCursor(121);
    HCURSOR modulePick = mgr->getCursor(121, mgr->getHInst(1));
    ASSERT_NE(nullptr, defaultPick);
    ASSERT_NE(nullptr, modulePick);
    EXPECT_NE(defaultPick, modulePick);
    EXPECT_EQ(defaultPick, mgr->getCursor(121));
}

TEST(LexariResources, IniNameStringsEqualTheirLiterals)
{
    const struct {
        int id;
        const char* text;
    } cases[] = {{20166, "WindowState"},
                 {20167, "Performance"},
                 {20168, "UndoLevels"},
                 {20139, "Filelist"},
                 {20367, "Dir1"},
                 {20423, "Backup"},
                 {20436, "AutoIncrement"},
                 {20438, "GridNudge"},
                 {20470, "ConeConstraint"},
                 {20479, "ZoomAboutMouse"},
                 {20495, "ABNFiles"},
                 {20496, "ABInterval"},
                 {20346, "RandomObjColors"},
                 {20347, "ActiveColorIndex"},
                 {20348, "CustomColor0"},
                 {20363, "CustomColor15"}};
    for (const auto& c : cases)
        EXPECT_STREQ(c.text, getResMgr()->getString(c.id)) << c.id;

    // The other ini names only need to be present and distinct.
    std::vector<int> ids = {20155, 20160, 20161, 20163, 20164, 20334, 20366, 20419, 20494, 20559, 20789,
                            20803, 20894, 20982, 20983, 21086, 21090, 31128, 30773, 40391, 40392, 8574,
                            8577,  10074, 20607, 20949, 20952, 20958, 20070, 20071, 20156, 20157};
    for (int id = 20140; id <= 20149; id++)
        ids.push_back(id);
    for (int id = 20292; id <= 20302; id++)
        ids.push_back(id);
    for (int id = 30299; id <= 30311; id++)
        ids.push_back(id);
    for (int id = 30272; id <= 30275; id++)
        ids.push_back(id);
    for (int id = 50144; id <= 50148; id++)
        ids.push_back(id);
    for (int id = 10124; id <= 10128; id++)
        ids.push_back(id);
    std::vector<std::string> seen;
    for (int id : ids) {
        const std::string text = getResMgr()->getString(id);
        EXPECT_FALSE(text.empty()) << id;
        for (const std::string& other : seen)
            EXPECT_NE(other, text) << id;
        seen.push_back(text);
    }
}

TEST(LexariResources, RenderStringsArePresentAndFormatNamesDistinct)
{
    // The output formats' display names fill one list, so each must differ.
    const int formatNames[] = {10243, 10294, 10244, 10245, 10316, 10246, 10281, 10323, 10247, 10249,
                               10282, 10250, 10251, 10252, 10253, 10512, 10513, 10254, 10255};
    std::vector<std::string> seen;
    for (int id : formatNames) {
        const std::string text = getResMgr()->getString(id);
        EXPECT_FALSE(text.empty()) << id;
        EXPECT_EQ(seen.end(), std::find(seen.begin(), seen.end(), text)) << id;
        seen.push_back(text);
    }
    for (int id : {10181, 10182, 10401, 10404, 10405, 10417, 10420, 10409, 30288, 30289, 30332,
                   30767, 30768, 30769, 10133, 10134, 10310, 10317, 30360, 30365, 50154, 50155,
                   50176, 63114, 63115, 10212, 10213, 10346, 10347, 30355, 30356})
        EXPECT_STRNE("", getResMgr()->getString(id)) << id;
    // The render environment's track names are shown side by side; its
    // gamma texts go to the log or a question.
    const int environmentNames[] = {30366, 30367, 30292, 10241, 10242, 65001, 65002};
    seen.clear();
    for (int id : environmentNames) {
        const std::string text = getResMgr()->getString(id);
        EXPECT_FALSE(text.empty()) << id;
        EXPECT_EQ(seen.end(), std::find(seen.begin(), seen.end(), text)) << id;
        seen.push_back(text);
    }
    for (int id : {10286, 10288, 10289, 10290}) {
        const std::string text = getResMgr()->getString(id);
        EXPECT_FALSE(text.empty()) << id;
        EXPECT_EQ(std::string::npos, text.find('%')) << id << ": shown as it stands";
    }
}

// The undo names of the navigation steps and the region edit's prompt are
// there and tell the steps apart.
TEST(LexariResources, NavigationUndoNamesArePresentAndDistinct)
{
    std::vector<std::string> seen;
    for (int id : {20015, 20016, 20017, 20018, 20042, 20043, 20044, 20045, 20046, 20063, 20307, 20308, 20309, 20310,
                   20311, 20312, 20468}) {
        const std::string text = getResMgr()->getString(id);
        EXPECT_FALSE(text.empty()) << id;
        EXPECT_EQ(seen.end(), std::find(seen.begin(), seen.end(), text)) << id;
        seen.push_back(text);
    }
    // The caption of the region edit's button.
    EXPECT_STREQ("OK", getResMgr()->getString(7));
}

TEST(LexariResources, MaterialEditorTexts)
{
    EXPECT_STREQ("Map", getResMgr()->getString(10104));
    EXPECT_STREQ("Material Editor", getResMgr()->getString(10313));
    const char* warning = getResMgr()->getString(10142);
    EXPECT_STRNE("", warning);
    EXPECT_EQ("", Conversions(warning)) << warning;
}

TEST(LexariResources, FormatStringsTakeTheCallersArguments)
{
    const struct {
        int id;
        const char* kinds;
    } cases[] = {{20280, "ss"},   {10151, "s"},  {40475, "s"},  {10204, "d"}, {10205, "ssd"},  {10216, "s"},
                 {10236, "s"},    {10217, "s"},  {20666, "ds"}, {20669, "d"}, {20734, "ss"},   {31130, "ssss"},
                 {31132, "s"},    {31134, "ss"}, {31136, "s"},  {31137, "s"}, {50158, "s"},    {50159, "s"},
                 {61028, "dsss"}, {10157, ""},   {30910, "d"},  {30660, "s"}, {30687, "ssss"}, {60203, "s"},
                 {60204, "s"},    {60205, "ss"}, {10311, "s"},  {10312, "s"}, {50156, "s"},    {10170, "s"},
                 {10390, "s"},    {20558, "dd"}, {20912, "f"}};
    for (const auto& c : cases) {
        const char* text = getResMgr()->getString(c.id);
        EXPECT_STRNE("", text) << c.id;
        EXPECT_EQ(c.kinds, Conversions(text)) << c.id << ": " << text;
    }

    // The selection's undo names and the names its summary puts into 20666
    // are plain texts.
    std::vector<int> plain = {10002, 10003, 10004, 10005, 10006, 10017, 10018, 10019, 20667,
                              20668, 20670, 20320, 20453, 20454, 20671, 21041, 50160};
    for (int id = 20315; id <= 20317; id++)
        plain.push_back(id);
    plain.push_back(20326);
    for (int id = 20569; id <= 20570; id++)
        plain.push_back(id);
    for (int id = 20628; id <= 20665; id++)
        plain.push_back(id);
    for (int id : plain) {
        const char* text = getResMgr()->getString(id);
        EXPECT_STRNE("", text) << id;
        EXPECT_EQ("", Conversions(text)) << id << ": " << text;
    }
}

TEST(LexariResources, DefaultModuleAcceleratorsIconsAndCursors)
{
    ResourceManager* mgr = getResMgr();
    HACCEL accel = mgr->getAccel(103);
    ASSERT_NE(nullptr, accel);
    ACCEL entries[128];
    const int count = CopyAcceleratorTableW(accel, entries, 128);
    EXPECT_EQ(98, count);
    bool ctrlZ = false, space = false;
    for (int i = 0; i < count; i++) {
        EXPECT_TRUE(entries[i].fVirt & FVIRTKEY) << i;
        EXPECT_TRUE(entries[i].fVirt & FNOINVERT) << i;
        ctrlZ = ctrlZ || (entries[i].key == 'Z' && entries[i].cmd == 40015 &&
                          (entries[i].fVirt & (FCONTROL | FALT | FSHIFT)) == FCONTROL);
        space = space || (entries[i].key == VK_SPACE && entries[i].cmd == 40075 &&
                          (entries[i].fVirt & (FCONTROL | FALT | FSHIFT)) == 0);
    }
    EXPECT_TRUE(ctrlZ);
    EXPECT_TRUE(space);
    DestroyAcceleratorTable(accel);
    EXPECT_EQ(nullptr, mgr->getAccel(347));

    EXPECT_NE(nullptr, mgr->getIcon(34));
    EXPECT_NE(nullptr, mgr->getIcon(36));
    const int cursors[] = {121, 137, 138, 140, 141,  146,  147,  190,  191,  192,  193,  194,
                           195, 196, 197, 198, 199,  200,  201,  202,  203,  204,  205,  306,
                           307, 308, 309, 388, 1050, 1051, 1052, 1053, 1055, 1056, 1057, 1058};
    for (int id : cursors)
        EXPECT_NE(nullptr, mgr->getCursor(id)) << id;
    EXPECT_NE(nullptr, LoadImageW(mgr->getHInst(0), MAKEINTRESOURCEW(155), IMAGE_BITMAP, 0, 0, 0));
}

INT_PTR CALLBACK EmptyDialogProc(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

// Creates the template invisibly and checks the controls its callers use.
void ExpectDialogControls(int module, int dialog, const std::vector<int>& controls)
{
    // Templates with spinners need the common controls' window classes.
    INITCOMMONCONTROLSEX classes = {sizeof(classes), ICC_UPDOWN_CLASS};
    InitCommonControlsEx(&classes);
    // A hidden parent: child templates (261, 209) need one.
    HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 400, 400, nullptr, nullptr, nullptr, nullptr);
    HWND window =
        CreateDialogParamW(getResMgr()->getHInst(module), MAKEINTRESOURCEW(dialog), parent, EmptyDialogProc, 0);
    EXPECT_NE(nullptr, window) << "module " << module << " dialog " << dialog;
    for (int id : controls)
        EXPECT_NE(nullptr, GetDlgItem(window, id)) << "dialog " << dialog << " control " << id;
    DestroyWindow(window);
    DestroyWindow(parent);
}

TEST(LexariResources, DialogTemplatesHoldTheirControls)
{
    ExpectDialogControls(1, 206, {1416, 1417, 1418, 1419, IDOK});
    ExpectDialogControls(1, 0x419, {1179, IDOK, 3});
    ExpectDialogControls(1, 0x41B, {1446, IDOK});
    ExpectDialogControls(1, 0x104, {1284, 1259, 1260, 1261, 1262, 1263, IDOK, IDCANCEL});
    ExpectDialogControls(1, 224, {IDOK, IDCANCEL});
    ExpectDialogControls(1, 225, {1104, 1259});
    ExpectDialogControls(1, 226, {1260, 1259, 1261, 1262});
    ExpectDialogControls(1, 317, {1121, 1088, 1286, 1004, 1352});
    ExpectDialogControls(1, 1048, {1431, 1432, 1433, 1434, 1435, 1436, 1437, IDOK, IDCANCEL});
    ExpectDialogControls(3, 195, {1531, IDOK});
    ExpectDialogControls(3, 194, {1529, 1530, IDOK, IDCANCEL});
    ExpectDialogControls(2, 216, {1027, 1028, 1029, 1030, 1031, 1032, 1033, 1102, 1141, 1144, 1145, 1146, 1234, 1235});
    ExpectDialogControls(3, 224, {1725, IDOK, IDCANCEL, 1726});
    ExpectDialogControls(0, 261, {1095});
    ExpectDialogControls(0, 318, {0x480, IDOK, IDCANCEL, 1088});
    ExpectDialogControls(0, 304, {1104, IDOK, IDCANCEL});
    ExpectDialogControls(0, 457, {1800, 1801, 1802, 1803, 1820, 1821, 1822, 1830, 1831, IDOK, IDCANCEL});

    // The rollup page template sets the rollup column width.
    HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 400, 400, nullptr, nullptr, nullptr, nullptr);
    HWND page = CreateDialogParamW(getResMgr()->getHInst(3), MAKEINTRESOURCEW(209), parent, EmptyDialogProc, 0);
    ASSERT_NE(nullptr, page);
    RECT client;
    GetClientRect(page, &client);
    EXPECT_GT(client.right, 100);
    DestroyWindow(page);
    DestroyWindow(parent);
    EXPECT_EQ(nullptr, FindResourceW(getResMgr()->getHInst(0), MAKEINTRESOURCEW(209), MAKEINTRESOURCEW(5)));
}

} // namespace

// The viewports find their menus by position in menu 152.
TEST(LexariResources, ViewportMenusKeepTheirBlocksAtTheirPositions)
{
    HMENU menus = LoadMenuW(getResMgr()->getHInst(0), MAKEINTRESOURCEW(152));
    ASSERT_NE(nullptr, menus);
    HMENU label = GetSubMenu(menus, 0);
    ASSERT_NE(nullptr, label);
    EXPECT_EQ(22, GetMenuItemCount(label));
    EXPECT_NE(nullptr, GetSubMenu(label, 13)) << "the Views popup";
    EXPECT_EQ(40127u, GetMenuItemID(label, 21));
    EXPECT_EQ(40196u, GetMenuItemID(GetSubMenu(menus, 9), 0));
    EXPECT_EQ(40135u, GetMenuItemID(GetSubMenu(menus, 11), 0));
    EXPECT_EQ(40404u, GetMenuItemID(GetSubMenu(menus, 14), 0));
    DestroyMenu(menus);
}

// The main window finds its UI frames by these names, so each must be there
// and none may stand for another.
TEST(LexariResources, MainWindowFrameNamesArePresentAndDistinct)
{
    const std::string toolbar = getResMgr()->getString(20949);
    const std::string tabs = getResMgr()->getString(20952);
    const std::string panel = getResMgr()->getString(20959);
    EXPECT_FALSE(toolbar.empty());
    EXPECT_FALSE(tabs.empty());
    EXPECT_FALSE(panel.empty());
    EXPECT_NE(toolbar, tabs);
    EXPECT_NE(toolbar, panel);
    EXPECT_NE(tabs, panel);
}

// The prompts the command modes push on the status panel: the working
// modes, the view and camera navigation modes (with their light forms) and
// the play mode.  Each is there, and none stands for another.
TEST(LexariResources, CommandModePromptsArePresentAndDistinct)
{
    std::vector<int> ids = {20555, 20556, 20571, 20572};
    for (int id = 20107; id <= 20128; id++)
        ids.push_back(id);
    std::vector<std::string> seen;
    for (int id : ids) {
        const std::string text = getResMgr()->getString(id);
        EXPECT_FALSE(text.empty()) << id;
        for (const std::string& other : seen)
            EXPECT_NE(other, text) << id;
        seen.push_back(text);
    }
}

// The construction grids' texts: the nudge's undo name and the two
// messages of the grid display switch, each there and distinct.
TEST(LexariResources, ConstructionGridTextsArePresentAndDistinct)
{
    const std::string nudge = getResMgr()->getString(20433);
    const std::string off = getResMgr()->getString(40331);
    const std::string on = getResMgr()->getString(40332);
    EXPECT_FALSE(nudge.empty());
    EXPECT_FALSE(off.empty());
    EXPECT_FALSE(on.empty());
    EXPECT_NE(off, on);
}

// Object creation's prompt and its two undo names.
TEST(LexariResources, CreationTextsArePresentAndDistinct)
{
    const std::string prompt = getResMgr()->getString(20129);
    const std::string create = getResMgr()->getString(10008);
    const std::string attach = getResMgr()->getString(40313);
    EXPECT_FALSE(prompt.empty());
    EXPECT_FALSE(create.empty());
    EXPECT_FALSE(attach.empty());
    EXPECT_NE(create, attach);
}

// The Grid and Snap Settings floater: its frame and four page templates in
// the default module, and its page titles, swatch title and tooltip, each
// there and distinct.
TEST(LexariResources, GridAndSnapFloaterResourcesArePresent)
{
    for (int id : {328, 333, 332, 363, 399})
        EXPECT_NE(nullptr, FindResourceW(getResMgr()->getHInst(0), MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(5))) << id;
    std::vector<std::string> seen;
    for (int id : {50057, 50058, 50059, 50060, 50074, 60004}) {
        const std::string text = getResMgr()->getString(id);
        EXPECT_FALSE(text.empty()) << id;
        for (const std::string& other : seen)
            EXPECT_NE(other, text) << id;
        seen.push_back(text);
    }
}

// The object colour dialog's picker titles, select-by-colour list and
// tooltip, and the named selection sets' question before unhiding.
TEST(LexariResources, ObjectColourTextsArePresent)
{
    for (int id : {20529, 20530, 20531, 20532, 20597, 20754})
        EXPECT_STRNE("", getResMgr()->getString(id)) << id;
    EXPECT_STRNE(getResMgr()->getString(20531), getResMgr()->getString(20532));
}

// The selection floater's caption and close button, and the group
// commands' names, undo labels, prompt and warning.
TEST(LexariResources, SelectionAndGroupTextsArePresent)
{
    for (int id : {10177, 20805, 10020, 10021, 10022, 10023, 10024, 10025, 10026, 10179, 10186, 10187, 10309, 10330})
        EXPECT_STRNE("", getResMgr()->getString(id)) << id;
}

// The transform tools: the type-in's, align to view's, normal align's,
// align's, mirror's and snapshot's templates in module 3 (the modes' tests
// open them with every control), the align family's cursors in modules 3 and 2, and the tools' titles,
// warning, prompts and undo names, each there and distinct.
TEST(LexariResources, TransformToolTemplatesAndTextsArePresent)
{
    for (int id : {148, 1049, 162, 161, 160, 166})
        EXPECT_NE(nullptr, FindResourceW(getResMgr()->getHInst(3), MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(5))) << id;
    for (int id : {122, 123, 124, 204, 207, 208})
        EXPECT_NE(nullptr, FindResourceW(getResMgr()->getHInst(3), MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(12))) << id;
    for (int id : {124, 125})
        EXPECT_NE(nullptr, FindResourceW(getResMgr()->getHInst(2), MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(12))) << id;
    std::vector<std::string> seen;
    for (int id : {30199, 30200, 30201, 30202, 30203, 30204, 20586, 31145, 31220, 31221, 30252, 30255, 30256, 31147,
                   30253, 30257, 30771, 31148, 31150, 30266, 20862, 30251, 30327, 30328, 30665, 30666, 31146}) {
        const std::string text = getResMgr()->getString(id);
        EXPECT_FALSE(text.empty()) << id;
        for (const std::string& other : seen)
            EXPECT_NE(other, text) << id;
        seen.push_back(text);
    }
}
