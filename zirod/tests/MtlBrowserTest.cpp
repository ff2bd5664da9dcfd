// The material/map browser: the list each source builds, its order and
// depths, the users suffix, the type-ahead find, the window's life and
// settings, the modal browse and the reaction to scene changes.
#include "ZirodSceneFixture.h"

#include <zirod/EditorControls.h>
#include <zirod/MtlBrowser.h>
#include <zirod/MtlEditorWindow.h>
#include <zirod/intern/MtlBrowserIds.h>
#include <zirod/SceneMaterials.h>

#include <testsupport/LumoTest.h>

#include <plugins/testrenderer/TestRenderer.h>
#include <services/testing/RecordingFileServices.h>
#include <services/testing/RecordingRenderServices.h>
#include <services/testing/RecordingSelectServices.h>

#include <aidra/HelpSys.h>
#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/builtin/MtlLib.h>
#include <orvane/controls/ColorMan.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/controls/UIServices.h>
#include <pravel/ConfigManager.h>

#include <commctrl.h>

#include <string>
#include <vector>

namespace {

// One listed entry as the tests compare it. The object name is empty unless the list is built by
// object, and the depth is 0 for a root. Comparison covers all three fields, so a wrong indent
// fails a test just as a wrong name does.
struct Row {
    std::string object;
    std::string name;
    int depth;
    bool operator==(const Row& other) const
    {
        return object == other.object && name == other.name && depth == other.depth;
    }
};

// The test framework finds this by argument-dependent lookup, so it has to stay in the same
// namespace as Row. With it a failed comparison prints readable rows such as {Box01|Multi|0}
// instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Row& row)
{
    return out << "{" << row.object << "|" << row.name << "|" << row.depth << "}";
}

// Reads the list from index 0 upwards, so comparing two results checks order and count as well as
// content. The strings are copied into the rows, which lets them outlive the browser they came
// from.
std::vector<Row> Rows(const MtlBrowser& browser)
{
    std::vector<Row> rows;
    for (int i = 0; i < browser.Count(); ++i)
        rows.push_back({browser.ObjectName(i), browser.DisplayName(i), browser.Depth(i)});
    return rows;
}

class MtlBrowserTest : public ZirodSceneTest {
  protected:
    void SetUp() override
    {
        ZirodSceneTest::SetUp();
        // The build folder's ini is every test program's: another one
        // writing it between a write here and its check took the key away.
        getCfgMgr()->setIniFile(lumotest::Narrow(m_iniDir.File(L"browser.ini")).c_str());
        InitCustomControls(GetModuleHandleA(nullptr));
        // Settings() hands out shared state that tests write to directly, such as its source or
        // kind mask. Assigning a fresh set here keeps one test's choice from deciding what the
        // next test's browser opens on.
        MtlBrowser::Settings() = MtlBrowser::Remembered();
        // The material library is global too. A test counts on finding only its own entries in it,
        // so it is emptied before each test as well as after.
        GetTheMaterialLibrary()->DeleteAll();
    }

    void TearDown() override
    {
        // The browsers go first, while the library entries and scene objects they may still list
        // exist. Emptying the library before this would leave an open browser reacting to
        // deletions in the middle of the teardown.
        DestroyTheMtlBrowsers();
        GetTheMaterialLibrary()->DeleteAll();
        // A test that stops early can leave answers queued. Left there, the next test's first
        // modal dialog would take an answer meant for another one.
        Modal::ClearAnswers();
        // The folder member is destroyed only after TearDown, so the manager is taken off the file
        // while its folder still exists.
        getCfgMgr()->setIniFile(nullptr);
        ZirodSceneTest::TearDown();
    }

    // A browser without a window over the fixture.
    std::vector<Row> Build(int source, int hierarchy, int kinds, bool byObject)
    {
        // The source, masks and object box are all set before Build, which reads them. The browser
        // is a local and is gone on return, so only the copied rows reach the caller.
        MtlBrowser browser(kBrowseModeless);
        browser.SetStoredSource(source);
        browser.SetHierarchy(hierarchy);
        browser.SetKindMask(kinds);
        browser.SetByObjectBox(byObject);
        browser.Build();
        return Rows(browser);
    }

    RecordingSelectServices m_select;
    lumotest::TempDir m_iniDir;
};

TEST_F(MtlBrowserTest, EachSourceListsItsEntriesInGroupsAtTheirDepths)
{
    BuildMaterialFixture();
    // The selection begins with the sphere, while the by-object case expects Box01, Box02,
    // Sphere01. The expected order therefore comes from sorting and can't be a leftover of the
    // selection order. Both boxes carry Multi, which is what tests listing it once or once per
    // user.
    m_select.selected = {m_fixture.sphere, m_fixture.box2, m_fixture.box1};
    // The expected rows run parent first, then each child with its whole subtree. Diffuse at 2 and
    // Sub Map at 3 hang below Material #2, and Material #3 returns to depth 1 because it is again
    // a direct child of Multi.
    const std::vector<Row> multiTree = {{"", "Multi", 0},   {"", "Material #1", 1}, {"", "Material #2", 1},
                                        {"", "Diffuse", 2}, {"", "Sub Map", 3},     {"", "Material #3", 1}};
    // Takes the rows by value and fills in the object name on that copy, so multiTree stays
    // unnamed and can be reused for the second box and for the scene case.
    auto under = [](const char* object, std::vector<Row> rows) {
        for (Row& row : rows)
            row.object = object;
        return rows;
    };
    auto join = [](std::vector<std::vector<Row>> parts) {
        std::vector<Row> all;
        for (auto& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    // The kinds column is a bit mask: 1 lists materials, 2 maps, 3 both. Filtering doesn't
    // renumber depths. In the maps-only case Bump stays at 1 and Diffuse at 2, although the
    // materials above them are missing from the list.
    const struct {
        const char* what;
        int source;
        int hierarchy;
        int kinds;
        bool byObject;
        std::vector<Row> expect;
    } cases[] = {
        {"scene: groups in name order wherever they came from", kBrowseScene, 1, 3, false,
         join({{{"", "Env Map", 0}}, multiTree, {{"", "Sphere Mtl", 0}, {"", "Bump", 1}}})},
        {"scene, roots only", kBrowseScene, 0, 3, false, {{"", "Env Map", 0}, {"", "Multi", 0}, {"", "Sphere Mtl", 0}}},
        {"scene, materials only: no map even below a material",
         kBrowseScene,
         1,
         1,
         false,
         {{"", "Multi", 0},
          {"", "Material #1", 1},
          {"", "Material #2", 1},
          {"", "Material #3", 1},
          {"", "Sphere Mtl", 0}}},
        // The material is unlisted; each map right below it starts a group,
        // a sub-map stays in its parent map's group.
        {"scene, maps only",
         kBrowseScene,
         1,
         2,
         false,
         {{"", "Bump", 1}, {"", "Env Map", 0}, {"", "Diffuse", 2}, {"", "Sub Map", 3}}},
        {"scene objects: the environment and the nodes",
         kBrowseSceneObjects,
         0,
         3,
         false,
         {{"", "Env Map", 0}, {"", "Multi", 0}, {"", "Sphere Mtl", 0}}},
        {"selected: once however many users", kBrowseSelected, 0, 3, false, {{"", "Multi", 0}, {"", "Sphere Mtl", 0}}},
        {"selected by object: once under each user, objects by name", kBrowseSelected, 1, 3, true,
         join({under("Box01", multiTree),
               under("Box02", multiTree),
               {{"Sphere01", "Sphere Mtl", 0}, {"Sphere01", "Bump", 1}}})},
        {"hosted view lists nothing", kBrowseHostedView, 1, 3, false, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expect, Build(c.source, c.hierarchy, c.kinds, c.byObject)) << c.what;
}

TEST_F(MtlBrowserTest, TheLibraryIsListedOnceEachInNameOrder)
{
    MtlBaseLib* library = GetTheMaterialLibrary();
    Mtl* b10 = NewDefaultStdMat();
    b10->SetName("box10");
    Mtl* b2 = NewDefaultStdMat();
    b2->SetName("Box2");
    library->Add(b10);
    library->Add(b2);
    // The same pointer is handed over a second time. The expected list has two rows and not three,
    // so a duplicate must not show up as a second entry.
    library->Add(b10);
    // Box2 comes first although a case-blind comparison character by character would put box10
    // ahead, since '1' sorts before '2'.
    const std::vector<Row> expect = {{"", "Box2", 0}, {"", "box10", 0}};
    EXPECT_EQ(expect, Build(kBrowseLibrary, 1, 3, false));
    // The library itself was put in that order.
    EXPECT_EQ(b2, (*library)[0]);
}

TEST_F(MtlBrowserTest, RootEntriesNameTheirUsersUpToTwoThousandCharacters)
{
    BuildMaterialFixture();
    MtlBrowser browser(kBrowseModeless);
    browser.SetStoredSource(kBrowseScene);
    browser.SetHierarchy(1);
    browser.Build();
    // The suffix is asked for by list index, so the entry is looked up first. Depth 0 is given
    // because the same object can also be listed deeper down, where it gets no suffix.
    auto suffixOf = [&](MtlBase* entry) { return browser.UsersSuffix(browser.FindEntryAtDepth(entry, 0)); };
    EXPECT_EQ("  [Box01, Box02]", suffixOf(m_fixture.multi));
    // The environment map is used by no node. Its user is named by a resource string instead, set
    // in the same brackets as node names.
    EXPECT_EQ(std::string("  [") + getResMgr()->getString(10233) + "]", suffixOf(m_fixture.env));
    // An entry at depth 1 gets an empty suffix, even though nodes use the material above it.
    EXPECT_EQ("", browser.UsersSuffix(browser.FindEntryAtDepth(m_fixture.subs[1], 1)));

    // 300 users of 7 characters: 222 of them fit in 2000 (9 each with the
    // separator), the rest is ", ...".
    Mtl* shared = NewDefaultStdMat();
    shared->SetName("Shared");
    // Each name takes 9 characters with its separator, so 222 names take 1998 and a 223rd would
    // reach 2007. Numbering starts at 000, which makes Node221 the 222nd and last name shown.
    for (int i = 0; i < 300; ++i) {
        char name[16];
        wsprintfA(name, "Node%03d", i);
        NewNode(name)->SetNodeMaterial(shared);
    }
    // The list from the first Build doesn't know the shared material, so looking it up would fail.
    // Building again brings it in together with its 300 users.
    browser.Build();
    const std::string suffix = suffixOf(shared);
    ASSERT_GT(suffix.size(), 10u);
    EXPECT_EQ(0u, suffix.find("  [Node000, Node001, "));
    // The tail compared is 13 characters long: 7 for the name, 2 for the separator, 3 dots and the
    // closing bracket. It shows that the cut falls between whole names and that the bracket is
    // still closed.
    EXPECT_EQ("Node221, ...]", suffix.substr(suffix.size() - 13));
}

TEST_F(MtlBrowserTest, TypingSelectsTheNextNameStartingWithTheText)
{
    MtlBaseLib* library = GetTheMaterialLibrary();
    for (const char* name : {"Abc", "aBd", "Xyz"}) {
        Mtl* mtl = NewDefaultStdMat();
        mtl->SetName(name);
        library->Add(mtl);
    }
    MtlBrowser browser(kBrowseModeless);
    browser.SetStoredSource(kBrowseLibrary);
    browser.Build();
    // The steps run on one browser, so each starts from the selection the step before left. Over
    // Abc, aBd, Xyz the selection goes 0, 1, 1, 1, 2. The flag tells a repeat of the same text,
    // which looks past the current entry, from new text, which may match anywhere.
    const struct {
        const char* text;
        bool same;
        int expect;
    } steps[] = {
        {"ab", false, 0}, // either case
        {"AB", true, 1},  // the same text again moves on
        {"ab", true, 1},  // no later match keeps the selection
        {"zz", false, 1}, {"x", false, 2},
    };
    // The later checks index into the list, so the test stops here if the three entries aren't all
    // present.
    ASSERT_EQ(3, browser.Count());
    EXPECT_STREQ("Abc", browser.OwnName(0));
    for (const auto& step : steps) {
        browser.FindByTyping(step.text, step.same);
        EXPECT_EQ(step.expect, browser.Selected()) << step.text;
    }
}

TEST_F(MtlBrowserTest, TheTitleNamesTheLibraryFileOnlyForTheLibrarySource)
{
    RecordingFileServices files;
    files.libraryFile = "C:\\maps\\Stones.mat";
    MtlBrowser browser(kBrowseModeless);
    browser.SetStoredSource(kBrowseLibrary);
    // Only the file name follows the resource string; the folder part of the path is dropped.
    EXPECT_EQ(std::string(getResMgr()->getString(32016)) + "Stones.mat", browser.Title());
    browser.SetStoredSource(kBrowseScene);
    EXPECT_EQ(getResMgr()->getString(32017), browser.Title());
    // With no library file known the library source falls back to the same plain title that the
    // scene source uses, instead of showing a prefix with nothing after it.
    files.libraryFile.clear();
    browser.SetStoredSource(kBrowseLibrary);
    EXPECT_EQ(getResMgr()->getString(32017), browser.Title());
}

TEST_F(MtlBrowserTest, TheKindMaskIsNeverEmpty)
{
    MtlBrowser browser(kBrowseModeless);
    browser.SetKindMask(0);
    // A mask of zero would let nothing into the list, so the setter replaces it with materials.
    EXPECT_EQ(kBrowseKindMtls, browser.KindMask());
}

// ---- the window ----

TEST_F(MtlBrowserTest, TheModelessWindowIsOneAndKeepsASourceSetWhileClosed)
{
    // Opening again returns the window that already exists. The browser object and its window have
    // separate lives: the object can stay behind when the window is destroyed, and the rest of
    // this test relies on that.
    HWND first = OpenMtlBrowserWindow();
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, OpenMtlBrowserWindow());
    SetTheMtlBrowserSource(kBrowseLibrary);
    EXPECT_EQ(kBrowseLibrary, GetModelessMtlBrowser()->Source());
    // The source constants double as the control ids of the radio buttons, so the same value can
    // be compared with Source() and asked of the dialog. Changing one of these constants means
    // changing the dialog resource too.
    EXPECT_TRUE(IsDlgButtonChecked(first, kBrowseLibrary));
    // Choosing a source clears the other radio buttons. This check box must keep its state through
    // that, so it has to stay out of whatever set of buttons is cleared.
    EXPECT_TRUE(IsDlgButtonChecked(first, 40057)) << "the list view box is no source radio";

    // This destroys the window only. The object is still there to take the new source, and the
    // next window opened has to show it in both Source() and its radio button.
    DestroyWindow(first);
    ASSERT_NE(nullptr, GetModelessMtlBrowser());
    SetTheMtlBrowserSource(kBrowseSelected);
    HWND again = OpenMtlBrowserWindow();
    ASSERT_NE(nullptr, again);
    EXPECT_EQ(kBrowseSelected, GetModelessMtlBrowser()->Source());
    EXPECT_TRUE(IsDlgButtonChecked(again, kBrowseSelected));

    // A scene reset frees the object with its window.
    DestroyTheMtlBrowsers();
    EXPECT_EQ(nullptr, GetModelessMtlBrowser());
    EXPECT_FALSE(IsWindow(again));
}

TEST_F(MtlBrowserTest, TheActiveModelessWindowTakesTheKeysAndEscapeClosesIt)
{
    HWND dialog = OpenMtlBrowserWindow();
    ASSERT_NE(nullptr, dialog);
    // Whether the program's keys act is global state, so it is put into a known position first.
    // Otherwise the first check could pass because of an earlier test.
    EnableAccelerators();
    SendMessageA(dialog, WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_FALSE(AcceleratorsEnabled()) << "the program's keys act while the browser is active";
    SendMessageA(dialog, WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_TRUE(AcceleratorsEnabled());
    // The browser is activated once more so that the keys are off when it closes. Without this the
    // final check would already hold before the close and prove nothing.
    SendMessageA(dialog, WM_ACTIVATE, WA_ACTIVE, 0);

    // Escape, which the dialog manager turns into Cancel, closes it.
    SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    MSG msg;
    // The window may be destroyed through a posted message, so the queue is pumped until it is
    // gone. PeekMessageA doesn't wait: if the window never closes, the loop ends on an empty queue
    // and the check below fails instead of the test hanging.
    while (IsWindow(dialog) && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_TRUE(AcceleratorsEnabled()) << "the keys come back with the window gone";
}

TEST_F(MtlBrowserTest, TheHostedViewSourceHidesTheListAndCallsNothing)
{
    // Nothing registers the hosted view's interface: the placeholder stays
    // empty.
    HWND dialog = OpenMtlBrowserWindow();
    ASSERT_NE(nullptr, dialog);
    SetTheMtlBrowserSource(kBrowseHostedView);
    MtlBrowser* browser = GetModelessMtlBrowser();
    EXPECT_EQ(0, browser->Count());
    EXPECT_FALSE(IsWindowVisible(browser->ListWindow()));
    // This control is disabled together with the hidden list and must come back when another
    // source is chosen, which the last lines check. A source change has to set the state both
    // ways, not just switch things off.
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 1219)));
    SetTheMtlBrowserSource(kBrowseScene);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, 1219)));
}

TEST_F(MtlBrowserTest, NotificationsMarkTheListStaleOnlyWhereTheyConcernIt)
{
    BuildMaterialFixture();
    // The browser knows a selection message by who sent it. This holder plays the sender: the
    // recording select services name it as the selection target, and the table passes the same
    // pointer to the notification.
    ZirodTestHolder selectionStandIn;
    m_select.selectionTarget = &selectionStandIn;
    ASSERT_NE(nullptr, OpenMtlBrowserWindow());
    MtlBrowser* browser = GetModelessMtlBrowser();
    const struct {
        const char* what;
        int source;
        ReferenceTarget* target;
        RefMessage message;
        bool suspended;
        bool expectStale;
    } cases[] = {
        {"selection change, selected source", kBrowseSelected, &selectionStandIn, REFMSG_CHANGE, false, true},
        {"other selection message", kBrowseSelected, &selectionStandIn, REFMSG_SEL_SET_CHANGED, false, false},
        {"material change, scene source", kBrowseScene, m_fixture.sphereMtl, REFMSG_CHANGE, false, true},
        {"suspended", kBrowseScene, m_fixture.sphereMtl, REFMSG_CHANGE, true, false},
        {"library source ignores all", kBrowseLibrary, m_fixture.sphereMtl, REFMSG_CHANGE, false, false},
        {"scene list count unchanged", kBrowseScene, m_fixture.sphereMtl, 264, false, false},
        {"name change repaints only", kBrowseScene, m_fixture.sphereMtl, REFMSG_NODE_NAMECHANGE, false, false},
    };
    // The cases share one browser, so each one first sets its source and rebuilds. Without the
    // EnsureValid a list left stale by the case before would pass for a result of this one.
    for (const auto& c : cases) {
        SetTheMtlBrowserSource(c.source);
        browser->EnsureValid();
        ASSERT_TRUE(browser->ListValid()) << c.what;
        // Suspension covers the one notification and is lifted before the check. A suspend without
        // its resume would silence all the cases after it.
        if (c.suspended)
            SuspendBrowserNotifications();
        PartID part = PART_ALL;
        browser->NotifyRefChanged(FOREVER, c.target, part, c.message);
        if (c.suspended)
            ResumeBrowserNotifications();
        EXPECT_EQ(c.expectStale, !browser->ListValid()) << c.what;
    }

    // A new scene material changes the count the last build took.
    SetTheMtlBrowserSource(kBrowseScene);
    browser->EnsureValid();
    GetTheSceneMaterials()->Add(NewDefaultStdMat());
    PartID part = PART_ALL;
    // This is the message that left the list valid in the table, where the scene had as many
    // materials as at the last build. Now there is one more, so the counts differ and the list
    // becomes stale.
    browser->NotifyRefChanged(FOREVER, GetTheSceneMaterials(), part, 264);
    EXPECT_FALSE(browser->ListValid());
    // The holder is a local and is destroyed on return, while the recording services are a member
    // of the fixture and live on, so the pointer is taken out here.
    m_select.selectionTarget = nullptr;
}

TEST_F(MtlBrowserTest, ANodeTakingAMaterialShowsInTheSceneListAtTheNextPaint)
{
    BuildMaterialFixture();
    ASSERT_NE(nullptr, OpenMtlBrowserWindow());
    MtlBrowser* browser = GetModelessMtlBrowser();
    browser->EnsureValid();
    Mtl* fresh = NewDefaultStdMat();
    fresh->SetName("Fresh");
    m_fixture.sphere->SetNodeMaterial(fresh);
    // The assignment only marks the list stale. The rebuild waits for the next paint, so a run of
    // changes costs one rebuild and not one for each change.
    EXPECT_FALSE(browser->ListValid());
    // RDW_UPDATENOW has the window paint before the call returns. The lookup that follows can
    // therefore count on the rebuilt list without pumping messages.
    RedrawWindow(browser->ListWindow(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_GE(browser->FindEntry(fresh), 0);
}

TEST_F(MtlBrowserTest, TheToolbarButtonsShowEachOthersTips)
{
    MtlBrowser::Settings().source = kBrowseLibrary;
    HWND dialog = OpenMtlBrowserWindow();
    ASSERT_NE(nullptr, dialog);
    // The first two rows are crossed on purpose: button 10524 shows string 10525 and button 10525
    // shows string 10524. Matching ids and strings up would change what the user sees and fail
    // here.
    const struct {
        int toolbar;
        int button;
        int text;
    } tips[] = {{1412, 10524, 10525}, {1412, 10525, 10524}, {1414, 1411, 10237}};
    for (const auto& tip : tips) {
        ICustToolbar* toolbar = GetICustToolbar(GetDlgItem(dialog, tip.toolbar));
        ASSERT_NE(nullptr, toolbar) << tip.button;
        NMTTDISPINFOA info = {};
        info.hdr.hwndFrom = nullptr;
        // For a tool that is itself a window, a tooltip request carries the window's handle in
        // idFrom instead of a control id. The dialog has to map the handle back to a button to
        // find the text.
        info.hdr.idFrom = reinterpret_cast<UINT_PTR>(toolbar->GetItemHwnd(tip.button));
        info.hdr.code = TTN_GETDISPINFOA;
        // The interface is released as soon as the button's handle has been read. The button
        // belongs to the toolbar window and remains valid.
        ReleaseICustToolbar(toolbar);
        SendMessageA(dialog, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
        ASSERT_NE(nullptr, info.lpszText) << tip.button;
        EXPECT_STREQ(getResMgr()->getString(tip.text), info.lpszText) << tip.button;
    }
}

// A name typed into the editor's name field shows in the scene list at
// once, and the entry stays selected.
TEST_F(MtlBrowserTest, ANameTypedInTheEditorShowsAtOnceAndKeepsTheSelection)
{
    InitCustomControls(GetModuleHandleA(nullptr));
    OpenPlainEditorWindow();
    ZirodCreateControls(m_window);
    // The gate is set for the command sent further down and reset at the end of the test, as
    // nothing in this file's fixture resets it.
    ZirodSetCommandGate(true);
    Mtl* mtl = NewDefaultStdMat();
    mtl->SetName("Typed");
    // The material in slot 0 and the one in the scene list are the same object. That is how a name
    // typed for the slot can show in the browser at all.
    m_editor->MtlEditorPutMtlToSlot(0, mtl);
    GetTheSceneMaterials()->Add(mtl);
    MtlBrowser::Settings().source = kBrowseScene;
    ASSERT_NE(nullptr, OpenMtlBrowserWindow());
    MtlBrowser* browser = GetModelessMtlBrowser();
    browser->EnsureValid();
    const int index = browser->FindEntry(mtl);
    ASSERT_GE(index, 0);
    browser->Select(index);
    // The plain window has the editor's controls but not its name field.
    HWND field = CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | CBS_DROPDOWN, 0, 0, 100, 100, m_window,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(kZirodNameCombo)), nullptr, nullptr);
    SetWindowTextA(field, "Typed again");
    // The edit notification is passed on by hand, with the text already in the field, because the
    // command reads the new name from there.
    MtlEditorCommand(m_window, kZirodNameCombo, field, CBN_EDITCHANGE);
    // EnsureValid answers whether it had to rebuild. False here means the name change had already
    // brought the list up to date, so the index looked up before is still right and can be
    // compared with the selection.
    EXPECT_FALSE(browser->EnsureValid()) << "rebuilt already";
    EXPECT_EQ(index, browser->Selected());
    // Only the first 11 characters, the length of the typed name, are compared, since a display
    // name may carry more text after the entry's own name.
    EXPECT_EQ("Typed again", browser->DisplayName(index).substr(0, 11));
    ZirodSetCommandGate(false);
}

TEST_F(MtlBrowserTest, ADeletedEntryIsNeverReachedThroughTheList)
{
    BuildMaterialFixture();
    Mtl* doomed = NewDefaultStdMat();
    doomed->SetName("Doomed");
    GetTheSceneMaterials()->Add(doomed);
    HWND dialog = OpenMtlBrowserWindow();
    ASSERT_NE(nullptr, dialog);
    MtlBrowser* browser = GetModelessMtlBrowser();
    browser->EnsureValid();
    const int index = browser->FindEntry(doomed);
    ASSERT_GE(index, 0);
    // Entry rectangles are in list coordinates and don't move with scrolling, while HitTest takes
    // a point in the window. The vertical offset, zero or negative, converts one into the other,
    // and 2 pixels move the point inside the row.
    const RECT r = browser->EntryRect(index);
    const POINT inside = {r.left + 2, r.top + browser->VerticalOffset() + 2};
    EXPECT_EQ(index, browser->HitTest(inside));

    // Deleting tells the scene list, which drops it, and the browser.
    doomed->DeleteMe();
    EXPECT_FALSE(browser->ListValid());
    // The same point found the entry a moment ago. While the list is stale HitTest answers -1
    // without looking, because the entry at that index may be a deleted object.
    EXPECT_EQ(-1, browser->HitTest(inside));
    // The paint rebuilds before it draws.
    RedrawWindow(browser->ListWindow(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_TRUE(browser->ListValid());
    EXPECT_EQ(-1, browser->FindEntry(doomed));
}

TEST_F(MtlBrowserTest, TheLibraryGroupOpensALibraryIntoTheListAndHelpNamesBothTopics)
{
    RecordingFileServices files;
    // The recorder runs this in place of reading a file, so the library gains a material in the
    // middle of the open command, just when a real load would add it.
    files.duringOpen = [](MtlBaseLib* library) {
        Mtl* opened = NewDefaultStdMat();
        opened->SetName("Opened");
        library->Add(opened);
    };
    MtlBrowser::Settings().source = kBrowseLibrary;
    HWND dialog = OpenMtlBrowserWindow();
    ASSERT_NE(nullptr, dialog);
    MtlBrowser* browser = GetModelessMtlBrowser();
    EXPECT_EQ(0, browser->Count());
    SendMessageA(dialog, WM_COMMAND, 40050, 0);
    EXPECT_EQ(std::vector<std::string>{"matlib open 0"}, files.calls);
    EXPECT_EQ(dialog, files.openOwner);
    // The test doesn't call EnsureValid between the command and this read. The opened material has
    // to show up in the list without any help from the caller.
    ASSERT_EQ(1, browser->Count());
    EXPECT_STREQ("Opened", browser->OwnName(0));

    // Calls recorded earlier are dropped so that the count of two belongs to this request alone.
    // The order of the two topics is checked as well.
    getHelpSys()->clearRecordedCalls();
    SendMessageA(dialog, WM_SYSCOMMAND, SC_CONTEXTHELP, 0);
    const std::vector<HelpCall> asked = getHelpSys()->getRecordedCalls();
    ASSERT_EQ(2u, asked.size());
    EXPECT_EQ(11190u, asked[0].data);
    EXPECT_EQ(10004u, asked[1].data);
}

// ---- the modal browse ----

// Selects the entry named `name` (none for nullptr) and ends with `end`.
ModalAnswer PickEntry(const char* name, int end, std::vector<std::string>* seen = nullptr)
{
    ModalAnswer answer;
    // The answer runs later, once the dialog is up, and captures the raw pointers. The name and
    // the vector passed in must therefore still exist when the browse is called; the callers use
    // string literals and locals of the test.
    answer.drive = [name, end, seen](HWND dialog) {
        MtlBrowser* browser = GetModalMtlBrowser();
        if (seen && browser) {
            seen->push_back("source " + std::to_string(browser->Source()));
            seen->push_back(std::string("hosted ") +
                            (IsWindowEnabled(GetDlgItem(dialog, kBrowseHostedView)) ? "on" : "off"));
            seen->push_back(std::string("kinds ") + (IsWindowEnabled(GetDlgItem(dialog, 1217)) ? "on" : "off"));
            seen->push_back("hierarchy " + std::to_string(browser->Hierarchy()));
            // This line is added only if a modeless browser object exists. A caller with one open
            // expects five lines, a caller without expects four.
            if (MtlBrowser* modeless = GetModelessMtlBrowser())
                seen->push_back(std::string("modeless ") + (IsWindowEnabled(modeless->Dialog()) ? "on" : "off"));
        }
        if (browser && !name)
            browser->Select(-1);
        if (browser && name) {
            // Takes the first entry whose own name matches exactly, without the users suffix. If
            // none matches, the selection stays as the dialog had it, so a wrong name shows up in
            // the browse result and not here.
            for (int i = 0; i < browser->Count(); ++i) {
                if (std::string(browser->OwnName(i)) == name) {
                    browser->Select(i);
                    break;
                }
            }
        }
        SendMessageW(dialog, WM_COMMAND, end, 0);
    };
    return answer;
}

TEST_F(MtlBrowserTest, TheModalBrowseAnswersByHowItEnded)
{
    BuildMaterialFixture();
    Mtl* libraryMtl = NewDefaultStdMat();
    libraryMtl->SetName("From Library");
    GetTheMaterialLibrary()->Add(libraryMtl);
    MtlBrowser::Settings().source = kBrowseLibrary;

    // The modeless window is disabled while the modal one runs.
    HWND modeless = OpenMtlBrowserWindow();
    ASSERT_NE(nullptr, modeless);
    std::vector<std::string> seen;
    // Answers are queued before the browse is called, because the call doesn't return until the
    // dialog has ended. Each dialog that opens takes the next answer in line.
    Modal::QueueAnswer(PickEntry(nullptr, IDCANCEL, &seen));
    BrowseResult r = BrowseForMtlModal(nullptr, 0);
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(nullptr, r.entry);
    // A modal browse always starts on the scene, without the hosted view.
    const std::vector<std::string> expectSeen = {"source 40046", "hosted off", "kinds on", "hierarchy 1",
                                                 "modeless off"};
    EXPECT_EQ(expectSeen, seen);
    EXPECT_TRUE(IsWindowEnabled(modeless));
    DestroyTheMtlBrowsers();

    Modal::QueueAnswer(PickEntry(nullptr, IDOK));
    r = BrowseForMtlModal(nullptr, 0);
    // OK without a selection is reported as cancelled, so callers needn't handle a confirmed
    // result that has no entry.
    EXPECT_TRUE(r.cancelled) << "OK with nothing selected";

    Modal::QueueAnswer(PickEntry("Sphere Mtl", IDOK));
    // Only one answer is queued here, for the browser itself, because this flag skips the question
    // about instance or copy.
    r = BrowseForMtlModal(nullptr, kBrowseTakeEntryItself);
    EXPECT_EQ(m_fixture.sphereMtl, r.entry) << "flag 8 takes the entry itself without a question";
    EXPECT_FALSE(r.newMtl);
    EXPECT_FALSE(r.cancelled);

    // Otherwise the instance-or-copy question decides.
    Modal::QueueAnswer(PickEntry("Sphere Mtl", IDOK));
    // The second answer is for the question that follows the browser. Cancelling it cancels the
    // whole browse and discards the entry already picked. The empty queue checked at the end shows
    // that the question really was asked.
    Modal::QueueAnswer(IDCANCEL);
    r = BrowseForMtlModal(nullptr, 0);
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(nullptr, r.entry);
    EXPECT_EQ(0u, Modal::PendingAnswers());
}

TEST_F(MtlBrowserTest, ALibraryPickIsANamedCopyAndMapsOnlyKeepsTheRememberedKinds)
{
    Mtl* libraryMtl = NewDefaultStdMat();
    libraryMtl->SetName("From Library");
    // The map is left without a name on purpose, so that a name found on its copy can only have
    // been given while copying.
    Texmap* unnamed = NewDefaultBitmapTex();
    libraryMtl->SetSubTexmap(STD_MAP_DIFFUSE, unnamed);
    GetTheMaterialLibrary()->Add(libraryMtl);

    // The library radio in the modal browse.
    ModalAnswer answer;
    // The entry is looked up after the radio click, because the browse starts on the scene and the
    // click is what fills the list from the library. Depth 0 picks the material itself.
    answer.drive = [](HWND dialog) {
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(kBrowseLibrary, BN_CLICKED), 0);
        MtlBrowser* browser = GetModalMtlBrowser();
        browser->Select(browser->FindEntryAtDepth(GetTheMaterialLibrary()->operator[](0), 0));
        SendMessageW(dialog, WM_COMMAND, IDOK, 0);
    };
    Modal::QueueAnswer(answer);
    const BrowseResult r = BrowseForMtlModal(nullptr, 0);
    ASSERT_NE(nullptr, r.entry);
    // A library pick must not hand out the library's own object, or editing it in the scene would
    // alter the library. The result is a different object with the same name, flagged both as new
    // and as from the library.
    EXPECT_NE(libraryMtl, r.entry);
    EXPECT_TRUE(r.newMtl);
    EXPECT_TRUE(r.fromLibrary);
    EXPECT_EQ("From Library", std::string(r.entry->GetName().data()));
    Texmap* copiedMap = static_cast<Mtl*>(r.entry)->GetSubTexmap(STD_MAP_DIFFUSE);
    ASSERT_NE(nullptr, copiedMap);
    EXPECT_FALSE(copiedMap->GetName().isNull()) << "the copy's unnamed parts get default names";
    EXPECT_EQ(kBrowseLibrary, MtlBrowser::Settings().source) << "OK writes the settings back";
    // Nothing in the scene took the copy, so the test disposes of it here.
    r.entry->MaybeAutoDelete();

    // Restricted to maps: hierarchy 1, kind boxes off, the kind mask not
    // written back.
    std::vector<std::string> seen;
    Modal::QueueAnswer(PickEntry(nullptr, IDOK, &seen));
    // Both kinds are remembered before a browse that shows maps only. OK saves the other settings,
    // but this restriction comes from the caller and isn't the user's choice, so the remembered
    // mask must still be 3 afterwards.
    MtlBrowser::Settings().kindMask = 3;
    BrowseForMtlModal(nullptr, kBrowseMapsOnly);
    // The source is the scene again, although the OK above had just saved the library as the
    // remembered one: a modal browse doesn't start from that setting.
    const std::vector<std::string> expectSeen = {"source 40046", "hosted off", "kinds off", "hierarchy 1"};
    EXPECT_EQ(expectSeen, seen);
    EXPECT_EQ(3, MtlBrowser::Settings().kindMask);
}

TEST_F(MtlBrowserTest, OnlyTheModelessWindowWritesMaximized)
{
    ConfigManager* ini = getCfgMgr();
    ASSERT_NE(nullptr, ini);
    ini->setSection("MaterialBrowserDialogPosition");
    // The keys are removed first, so that finding one later proves that this browse or window
    // wrote it.
    for (const char* key : {"Dimension", "ModalDimension", "Maximized"})
        ini->deleteKey(key);
    Modal::QueueAnswer(PickEntry(nullptr, IDCANCEL));
    BrowseForMtlModal(nullptr, 0);
    // The section is a current position in the manager, which a browser may move while saving its
    // own settings. It is set again before each round of checks so that they read the right place.
    ini->setSection("MaterialBrowserDialogPosition");
    EXPECT_TRUE(ini->keyExists("ModalDimension"));
    EXPECT_FALSE(ini->keyExists("Maximized"));
    EXPECT_FALSE(ini->keyExists("Dimension"));

    HWND dialog = OpenMtlBrowserWindow();
    ASSERT_NE(nullptr, dialog);
    // Destroying the window is what saves its placement; there is no separate save call in
    // between.
    DestroyWindow(dialog);
    ini->setSection("MaterialBrowserDialogPosition");
    EXPECT_TRUE(ini->keyExists("Dimension"));
    // Starting from -1 separates a stored 0 from a value that was never filled in.
    int maximized = -1;
    EXPECT_TRUE(ini->getInt("Maximized", &maximized));
    EXPECT_EQ(0, maximized);
}

} // namespace

namespace {

// ---- display ----

constexpr int kListViewBox = 40057;

class MtlBrowserViewTest : public MtlBrowserTest {
  protected:
    void SetUp() override
    {
        MtlBrowserTest::SetUp();
        // The tests below start with this renderer option at 0. The one about a stamp's own render
        // sets it to 1 and supplies a default renderer to go with it.
        m_editor->Options().sampleRenderer = 0;
    }

    // The modeless window over `count` library materials "M00".. in a list
    // window of the given client size.
    MtlBrowser* OpenOnLibrary(int count, int width = 300, int height = 200)
    {
        // Two digits keep the name order equal to the order of creation, so entry i in the list is
        // the material numbered i. That holds up to 100 entries; the tests here use 20 at most.
        for (int i = 0; i < count; ++i) {
            Mtl* mtl = NewDefaultStdMat();
            char name[8];
            wsprintfA(name, "M%02d", i);
            mtl->SetName(name);
            GetTheMaterialLibrary()->Add(mtl);
        }
        MtlBrowser::Settings().source = kBrowseLibrary;
        if (!OpenMtlBrowserWindow())
            return nullptr;
        MtlBrowser* browser = GetModelessMtlBrowser();
        SizeList(browser, width, height);
        return browser;
    }

    void SizeList(MtlBrowser* browser, int width, int height)
    {
        // A rebuild lays the dialog out again: build first.
        browser->EnsureValid();
        RECT r = {};
        GetWindowRect(browser->ListWindow(), &r);
        // The window's rectangle comes in screen coordinates, but MoveWindow wants those of the
        // parent's client area. Mapping both corners keeps the list where it is while only its
        // size changes.
        MapWindowPoints(nullptr, browser->Dialog(), reinterpret_cast<POINT*>(&r), 2);
        MoveWindow(browser->ListWindow(), r.left, r.top, width, height, FALSE);
        // The layout comes first because the scroll ranges depend on where the entries end up. The
        // move doesn't repaint, so nothing is drawn between the two steps.
        browser->LayoutEntries();
        browser->UpdateScrollRanges();
    }

    // Paints the list now; whether part of it stays to be painted.
    static bool PaintLeavesWork(MtlBrowser* browser)
    {
        // UpdateWindow paints before it returns, and only if something is invalid, so callers
        // invalidate first. An area that is invalid again afterwards means the paint stopped early
        // and asked for another pass.
        UpdateWindow(browser->ListWindow());
        RECT left = {};
        return GetUpdateRect(browser->ListWindow(), &left, FALSE) != FALSE;
    }
};

// A map that outlives its deletion for the test's eyes: deleted, it keeps
// its memory with every flag set, as freed memory might read, so that a
// flag the browser clears afterwards shows a write into a gone entry.
class TombstoneMap : public ZirodTestMap {
  public:
    // Overrides the step that would free the memory. The test keeps the map as a local variable,
    // so freeing it would be an error in any case; here it only marks itself and stays readable.
    void DeleteThis() override
    {
        dead = true;
        SetAFlag(~0u);
    }
    bool Untouched() const { return dead && GetAFlag() == ~0u; }

    bool dead = false;
};

TEST_F(MtlBrowserViewTest, ASubMapGoneWithoutAWordIsNeitherSizedNorApplied)
{
    BuildMaterialFixture();
    TombstoneMap doomed;
    doomed.SetName("Doomed Map");
    Mtl* holder = NewDefaultStdMat();
    holder->SetName("Holder");
    holder->SetSubTexmap(STD_MAP_DIFFUSE, &doomed);
    m_fixture.box1->SetNodeMaterial(holder);
    // The sphere is selected so that Apply has a node to act on. If it ran with the gone map, the
    // sphere's material or the number of scene materials would change, and both are compared
    // below.
    m_select.selected = {m_fixture.sphere};
    MtlBrowser::Settings().source = kBrowseScene;
    ASSERT_NE(nullptr, OpenMtlBrowserWindow());
    MtlBrowser* browser = GetModelessMtlBrowser();
    browser->EnsureValid();
    const int index = browser->FindEntry(&doomed);
    ASSERT_GE(index, 0);
    browser->Select(index);
    ASSERT_EQ(&doomed, browser->SelectedEntry());

    // The holder drops its last reference, which deletes the map and tells
    // no one; the holder's own change notice comes after.
    holder->SetSubTexmap(STD_MAP_DIFFUSE, nullptr);
    ASSERT_TRUE(doomed.dead);
    holder->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    ASSERT_FALSE(browser->ListValid());

    // Restoring a minimised browser sizes the list before it paints.
    RECT r = {};
    GetClientRect(browser->ListWindow(), &r);
    // The new size is 40 pixels wider, so the handler has a reason to lay the list out. It has to
    // do so without touching the stale entries, since no rebuild has happened yet.
    SendMessageA(browser->ListWindow(), WM_SIZE, SIZE_RESTORED, MAKELPARAM(r.right + 40, r.bottom));
    EXPECT_TRUE(doomed.Untouched()) << "the resize walked the stale list";
    // The selected index was never cleared, yet the entry reads as null while the list is stale.
    // That is what turns the Apply below into a no-op.
    EXPECT_EQ(nullptr, browser->SelectedEntry());
    Mtl* sphereMtl = m_fixture.sphere->GetNodeMaterial();
    const int sceneMtls = GetTheSceneMaterials()->Count();
    browser->RunEntryCommand(kBrowserApplyButton);
    EXPECT_TRUE(doomed.Untouched()) << "Apply used the gone map";
    EXPECT_EQ(sphereMtl, m_fixture.sphere->GetNodeMaterial());
    EXPECT_EQ(sceneMtls, GetTheSceneMaterials()->Count());

    // The paint rebuilds without it.
    RedrawWindow(browser->ListWindow(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_TRUE(browser->ListValid());
    EXPECT_EQ(-1, browser->FindEntry(&doomed));
    EXPECT_TRUE(doomed.Untouched());
}

TEST_F(MtlBrowserViewTest, EntriesLieInRowsOrGridCellsByTheClientWidth)
{
    BuildMaterialFixture();
    m_select.selected = {m_fixture.sphere, m_fixture.box1};
    MtlBrowser::Settings().source = kBrowseSelected;
    ASSERT_NE(nullptr, OpenMtlBrowserWindow());
    MtlBrowser* browser = GetModelessMtlBrowser();
    browser->EnsureValid();
    // List rows: 36 apart from 4, 16 in per level.
    for (int i = 0; i < browser->Count(); ++i) {
        // With the numbers filled in: an entry at depth 1 starts at 29, and the third row has its
        // top at 76 and its bottom at 108. That leaves 4 pixels between rows.
        const RECT r = browser->EntryRect(i);
        EXPECT_EQ(16 * browser->Depth(i) + 13, r.left) << i;
        EXPECT_EQ(4 + 36 * i, r.top) << i;
        EXPECT_EQ(r.top + 32, r.bottom) << i;
    }
    // By object: one more level, and 16 above each object's first entry.
    browser->SetByObjectBox(true);
    browser->EnsureValid();
    ASSERT_TRUE(browser->ByObject());
    // The expected top is carried along instead of computed from the index, because every change
    // of object adds 16. The first entry therefore lies at 20 and a second one under the same
    // object at 56.
    int top = 4;
    for (int i = 0; i < browser->Count(); ++i) {
        if (i == 0 || browser->ObjectName(i) != browser->ObjectName(i - 1))
            top += 16;
        EXPECT_EQ(16 * browser->Depth(i) + 29, browser->EntryRect(i).left) << i;
        EXPECT_EQ(top, browser->EntryRect(i).top) << i;
        top += 36;
    }

    // Grid columns for the client width.
    DestroyTheMtlBrowsers();
    MtlBrowser* grid = OpenOnLibrary(6);
    ASSERT_NE(nullptr, grid);
    SendMessageA(grid->Dialog(), WM_COMMAND, kListViewBox, 0);
    ASSERT_EQ(kBrowseGridView, grid->DisplayMode());
    // Columns are 37 apart, and a column counts only if it fits whole: two need 81 pixels and
    // three need 118, or 37 times the columns plus 7. Each limit is tested with the width one
    // pixel short of it.
    const struct {
        int width;
        int columns;
    } widths[] = {{80, 1}, {81, 2}, {117, 2}, {118, 3}};
    for (const auto& w : widths) {
        SizeList(grid, w.width, 200);
        int columns = 0;
        // Entries still at the top margin are in the first grid row, so counting them gives the
        // number of columns. The entry after them opens the second row, at 57.
        while (columns < grid->Count() && grid->EntryRect(columns).top == 4)
            ++columns;
        EXPECT_EQ(w.columns, columns) << w.width;
        EXPECT_EQ(37 * (w.columns - 1) + 12, grid->EntryRect(w.columns - 1).left) << w.width;
        EXPECT_EQ(53 + 4, grid->EntryRect(w.columns).top) << w.width;
    }
}

TEST_F(MtlBrowserViewTest, ScrollingKeepsWithinTheListAndKeysWrapAround)
{
    MtlBrowser* two = OpenOnLibrary(2, 300, 40);
    ASSERT_NE(nullptr, two);
    EXPECT_EQ(0, two->VerticalMax()) << "two entries never scroll";
    DestroyTheMtlBrowsers();
    GetTheMaterialLibrary()->DeleteAll();

    MtlBrowser* browser = OpenOnLibrary(20, 300, 160);
    ASSERT_NE(nullptr, browser);
    // The last entry's bottom ends 7/8 of the client height below the
    // first entry's top.
    EXPECT_EQ(browser->EntryRect(19).bottom - 160 * 7 / 8 - 4, browser->VerticalMax());
    // The offset is zero at the top and grows negative downwards. One notch of 120 moves 30; two
    // notches back would lead to +30 and are held at 0.
    browser->WheelScroll(-120);
    EXPECT_EQ(-30, browser->VerticalOffset());
    browser->WheelScroll(+240);
    EXPECT_EQ(0, browser->VerticalOffset());

    // Dragging in the empty margin scrolls, five times as far with Ctrl,
    // and only as far as remains at the end.
    HWND list = browser->ListWindow();
    // The point at x 2 lies left of the first column of entries, which starts at 13, so the press
    // begins a scroll and not a selection or a drag of an entry.
    SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 100));
    SendMessageA(list, WM_MOUSEMOVE, MK_LBUTTON | MK_CONTROL, MAKELPARAM(2, 90));
    EXPECT_EQ(-50, browser->VerticalOffset());
    // Leaves 20 pixels to the end. The next move asks for 10 times 5, but only the remaining 20
    // may be used, so the offset stops exactly at the limit.
    browser->ScrollVerticalTo(-browser->VerticalMax() + 20);
    SendMessageA(list, WM_MOUSEMOVE, MK_LBUTTON | MK_CONTROL, MAKELPARAM(2, 80));
    EXPECT_EQ(-browser->VerticalMax(), browser->VerticalOffset());
    SendMessageA(list, WM_LBUTTONUP, 0, MAKELPARAM(2, 80));

    browser->Select(19);
    browser->KeyDown(VK_DOWN);
    EXPECT_EQ(0, browser->Selected());
    // With nothing selected, Up goes to the last entry, as if it had stepped back from the first.
    browser->Select(-1);
    browser->KeyDown(VK_UP);
    EXPECT_EQ(19, browser->Selected());
}

TEST_F(MtlBrowserViewTest, AKeyStopsAStampWhichComesAtALaterPaint)
{
    MtlBrowser* browser = OpenOnLibrary(1);
    ASSERT_NE(nullptr, browser);
    MtlBase* entry = browser->Entry(0);
    HWND list = browser->ListWindow();
    InvalidateRect(list, nullptr, FALSE);
    // The key is posted and not sent, so it waits in the queue while the list paints. The paint
    // notices waiting input and gives up before the slow stamp, leaving an area invalid for later.
    PostMessageA(list, WM_KEYDOWN, 'A', 0);
    EXPECT_TRUE(PaintLeavesWork(browser));
    EXPECT_EQ(nullptr, entry->GetPStamp(PSTAMP_SMALL));
    MSG msg;
    // Finding the key still in the queue shows that the paint didn't swallow it. Removing it here
    // is also what lets the next paint finish the stamp.
    EXPECT_TRUE(PeekMessageA(&msg, list, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE)) << "the check only peeks";
    EXPECT_FALSE(PaintLeavesWork(browser));
    EXPECT_NE(nullptr, entry->GetPStamp(PSTAMP_SMALL));
}

TEST_F(MtlBrowserViewTest, NoStampIsStoredWhileAnotherRenderRuns)
{
    RecordingRenderServices render;
    render.busy = TRUE;
    MtlBrowser* browser = OpenOnLibrary(1);
    ASSERT_NE(nullptr, browser);
    MtlBase* entry = browser->Entry(0);
    InvalidateRect(browser->ListWindow(), nullptr, FALSE);
    // The missing stamp must not make the paint invalidate the list again. As long as the other
    // render ran, such a list would ask for paint after paint without getting anywhere.
    EXPECT_FALSE(PaintLeavesWork(browser)) << "no spin on paint messages";
    EXPECT_EQ(nullptr, entry->GetPStamp(PSTAMP_SMALL));
    MakeMtlStamp(entry, PSTAMP_SMALL);
    EXPECT_EQ(nullptr, entry->GetPStamp(PSTAMP_SMALL)) << "nothing to save into a library either";

    render.busy = FALSE;
    MakeMtlStamp(entry, PSTAMP_SMALL);
    EXPECT_NE(nullptr, entry->GetPStamp(PSTAMP_SMALL));
}

// Rendering a stamp through the default renderer sets the sample sphere's
// parameters (the test library's primitive), which the scene reports;
// taken for changes, they left the list stale after each stamp, so that a
// click on a row found nothing and the next paint dropped the selection.
TEST_F(MtlBrowserViewTest, AStampsOwnRenderLeavesTheListAndTheSelectionAlone)
{
    LoadTestPlugins();
    RecordingRenderServices render;
    TestRendererReset();
    render.defaultRenderer = TestRendererCreate();
    // Overrides the 0 set by the fixture so that the stamp goes through the default renderer
    // installed above. Without that the render would send no scene messages and there would be
    // nothing to test.
    m_editor->Options().sampleRenderer = 1;
    Mtl* mtl = nullptr;
    for (const char* name : {"First", "Second"}) {
        mtl = NewDefaultStdMat();
        mtl->SetName(name);
        GetTheSceneMaterials()->Add(mtl);
    }
    MtlBrowser::Settings().source = kBrowseScene;
    ASSERT_NE(nullptr, OpenMtlBrowserWindow());
    MtlBrowser* browser = GetModelessMtlBrowser();
    SizeList(browser, 300, 200);
    // After the loop the pointer is the material named Second. Its row is selected, and not the
    // first, so that a selection dropped or reset to the top is noticed.
    const int second = browser->FindEntry(mtl);
    ASSERT_GE(second, 0);
    browser->Select(second);
    InvalidateRect(browser->ListWindow(), nullptr, FALSE);
    EXPECT_FALSE(PaintLeavesWork(browser));
    ASSERT_NE(nullptr, browser->Entry(second)->GetPStamp(PSTAMP_SMALL)) << "rendered by the default renderer";
    // This second pass gives a list wrongly marked stale by the first one the chance to rebuild,
    // which would lose the selection and the stamp checked next.
    EXPECT_FALSE(PaintLeavesWork(browser));
    EXPECT_EQ(second, browser->Selected());
    EXPECT_NE(nullptr, browser->Entry(second)->GetPStamp(PSTAMP_SMALL)) << "kept, not dropped as changed";
    const RECT row = browser->EntryRect(0);
    EXPECT_EQ(0, browser->HitTest(POINT{(row.left + row.right) / 2, (row.top + row.bottom) / 2}));
    render.defaultRenderer = nullptr;
}

TEST_F(MtlBrowserViewTest, GridTipsFollowTheStampsAfterAScroll)
{
    MtlBrowser* browser = OpenOnLibrary(9, 118, 60);
    ASSERT_NE(nullptr, browser);
    SendMessageA(browser->Dialog(), WM_COMMAND, kListViewBox, 0);
    // The size is set again after the switch, so the width of 118 that gives three columns holds
    // whatever the change of view did to the layout.
    SizeList(browser, 118, 60);
    // The tips are made before the scroll on purpose, so that the rectangles read below show
    // whether scrolling moved them along.
    browser->RebuildTooltips();
    browser->ScrollVerticalTo(-20);
    HWND tips = nullptr;
    // Tooltip controls are popups and so are found among the desktop's children, not below the
    // dialog. Class, owner and a tool count equal to the entry count together single out the
    // list's own control.
    for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w && !tips; w = GetWindow(w, GW_HWNDNEXT)) {
        char cls[64] = {};
        GetClassNameA(w, cls, sizeof cls);
        // A popup's owner is the top-level window; the toolbars have tips
        // of their own.
        if (std::string(cls) == TOOLTIPS_CLASSA && GetWindow(w, GW_OWNER) == browser->Dialog() &&
            SendMessageA(w, TTM_GETTOOLCOUNT, 0, 0) == browser->Count())
            tips = w;
    }
    ASSERT_NE(nullptr, tips);
    // Three columns: tip i covers stamp i, 2 pixels over, scrolled with it.
    for (int i : {0, 2, 4}) {
        TOOLINFOA tool = {};
        // The smaller structure size is accepted by older and newer versions of the common
        // controls alike; the full size is refused by the older ones.
        tool.cbSize = TTTOOLINFOA_V2_SIZE;
        tool.hwnd = browser->ListWindow();
        // A tool is identified by its window together with this id, and the id used for a tip is
        // the index of its entry.
        tool.uId = static_cast<UINT_PTR>(i);
        ASSERT_TRUE(SendMessageA(tips, TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&tool))) << i;
        const RECT stamp = browser->EntryRect(i);
        EXPECT_EQ(stamp.left, tool.rect.left) << i;
        EXPECT_EQ(stamp.top - 20, tool.rect.top) << i;
        EXPECT_EQ(34, tool.rect.right - tool.rect.left) << i;
    }
}

TEST_F(MtlBrowserViewTest, TheSelectionIsHighlightedInTheColourManagersColour)
{
    MtlBrowser* browser = OpenOnLibrary(2);
    ASSERT_NE(nullptr, browser);
    IColorManager* colours = GetColorManager();
    const COLORREF before = colours->GetSysColor(COLOR_HIGHLIGHT);
    colours->SetSysColor(COLOR_HIGHLIGHT, RGB(10, 200, 30));
    browser->Select(1);
    const RECT r = browser->EntryRect(1);
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info = {};
    // The negative height makes the bitmap run from the top down, so pixel x, y lies at y * 300 +
    // x and matches the list's own coordinates.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 300, -200, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP picture = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, picture);
    const RECT all = {0, 0, 300, 200};
    browser->PaintList(dc, all, nullptr);
    // The highlight's first pixel row, left of any text.
    const DWORD seen = static_cast<const DWORD*>(bits)[(r.top + 8) * 300 + r.left + 50] & 0xFFFFFF;
    // A 32-bit bitmap holds red above green above blue, the reverse of a COLORREF. RGB(10, 200,
    // 30) therefore reads back as 0A, C8, 1E.
    EXPECT_EQ(0x0AC81Eu, seen) << std::hex << seen;
    // The bitmap has to be taken out of the device context before it is deleted, as GDI doesn't
    // delete an object that is still selected.
    SelectObject(dc, old);
    DeleteObject(picture);
    DeleteDC(dc);
    colours->SetSysColor(COLOR_HIGHLIGHT, before);
}

TEST_F(MtlBrowserViewTest, ThePreviewsLargeStampGoesWithAChangeOrAnotherView)
{
    Mtl* mtl = NewDefaultStdMat();
    mtl->SetName("Previewed");
    GetTheSceneMaterials()->Add(mtl);
    ASSERT_NE(nullptr, OpenMtlBrowserWindow());
    MtlBrowser* browser = GetModelessMtlBrowser();
    browser->EnsureValid();
    const int index = browser->FindEntry(mtl);
    ASSERT_GE(index, 0);
    // Selecting and painting are both needed, since the preview draws the selected entry and makes
    // the large stamp only when it paints.
    auto paintPreview = [&] {
        browser->Select(index);
        InvalidateRect(browser->PreviewWindow(), nullptr, FALSE);
        UpdateWindow(browser->PreviewWindow());
        return mtl->GetPStamp(PSTAMP_LARGE) != nullptr;
    };
    ASSERT_TRUE(paintPreview());
    // A small stamp is added by hand so that the change has one of each size to drop.
    mtl->CreatePStamp(PSTAMP_SMALL);
    // A change of a listed material drops both of its stamps.
    PartID part = PART_ALL;
    browser->NotifyRefChanged(FOREVER, mtl, part, REFMSG_CHANGE);
    EXPECT_EQ(nullptr, mtl->GetPStamp(PSTAMP_LARGE));
    EXPECT_EQ(nullptr, mtl->GetPStamp(PSTAMP_SMALL));
    // The change left the list stale, and a stale list offers no selected entry. Without this
    // rebuild the preview would have nothing to paint.
    browser->EnsureValid();
    ASSERT_TRUE(paintPreview());
    // The grid shows no large stamps: switching drops them.
    SendMessageA(browser->Dialog(), WM_COMMAND, kListViewBox, 0);
    EXPECT_EQ(nullptr, mtl->GetPStamp(PSTAMP_LARGE));
}

TEST_F(MtlBrowserViewTest, PlugInsGetAStampImageOfEitherSize)
{
    RecordingRenderServices render;
    Mtl* mtl = NewDefaultStdMat();
    GetTheSceneMaterials()->Add(mtl);
    // Three bytes for each pixel, with rows padded to a multiple of 4. For 88 pixels a row is 264
    // bytes, already a multiple, and the whole image takes 23232. A shorter buffer would be
    // overrun.
    std::vector<BYTE> large(static_cast<size_t>((88 * 3 + 3) / 4 * 4) * 88, 0);
    render.busy = TRUE;
    // While another render runs the answer is 0 and no image is delivered. The size travels in an
    // argument of pointer type, hence the cast.
    EXPECT_EQ(0, GetMtlEditorServices().MtlEditorStampImage(mtl, 0, reinterpret_cast<void*>(PSTAMP_LARGE), large.data(),
                                                            nullptr));
    render.busy = FALSE;
    EXPECT_EQ(1, GetMtlEditorServices().MtlEditorStampImage(mtl, 0, reinterpret_cast<void*>(PSTAMP_LARGE), large.data(),
                                                            nullptr));
    ASSERT_NE(nullptr, mtl->GetPStamp(PSTAMP_LARGE));
    EXPECT_EQ(mtl->GetPStamp(PSTAMP_LARGE)->Image(), large);
    // The buffer began as zeros, so this rules out that the comparison above matched two empty
    // images.
    EXPECT_NE(std::vector<BYTE>(large.size(), 0), large);
}

TEST_F(MtlBrowserViewTest, AVeryDeepChainPaintsWithoutTreeLinesBelowTheTable)
{
    // 120 levels of maps, each the sub-map of the one above.
    Mtl* top = NewDefaultStdMat();
    top->SetName("Deep");
    Texmap* above = nullptr;
    // The first map is at depth 1 and the last at 120, so with the material there are 121 entries.
    // As nothing branches, an entry's index equals its depth, which the checks below use.
    for (int i = 0; i < 120; ++i) {
        auto* map = new ZirodTestMap;
        if (above)
            above->SetSubTexmap(0, map);
        else
            top->SetSubTexmap(STD_MAP_DIFFUSE, map);
        above = map;
    }
    GetTheMaterialLibrary()->Add(top);
    MtlBrowser* browser = OpenOnLibrary(0, 300, 200);
    ASSERT_NE(nullptr, browser);
    ASSERT_EQ(121, browser->Count());
    // Paint the deepest part into a picture wide enough for its indent.
    browser->ScrollVerticalTo(-browser->EntryRect(95).top);
    const int width = 2100;
    const int height = 1000;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP picture = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, picture);
    const RECT all = {0, 0, width, height};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    browser->PaintList(dc, all, nullptr);
    auto treeLinePixels = [&](int i) {
        const RECT r = browser->EntryRect(i);
        // Half way down the 32 pixel stamp, where the horizontal piece of the tree line meets it.
        // Black pixels are counted in the 11 columns left of the stamp, against the white
        // background filled in before.
        const int y = r.top + browser->VerticalOffset() + 16;
        int dark = 0;
        for (int x = r.left - 11; x < r.left; ++x)
            dark += (static_cast<const DWORD*>(bits)[y * width + x] & 0xFFFFFF) == 0 ? 1 : 0;
        return dark;
    };
    EXPECT_GT(treeLinePixels(98), 0) << "level 98 has its line";
    EXPECT_EQ(0, treeLinePixels(99)) << "level 99";
    EXPECT_EQ(0, treeLinePixels(120)) << "level 120";
    SelectObject(dc, old);
    DeleteObject(picture);
    DeleteDC(dc);
}

} // namespace

// ---- commands on entries and drag and drop ----

class MtlBrowserCommandTest : public MtlBrowserTest {
  protected:
    // The modeless window on `source`, its list laid out.
    MtlBrowser* OpenOn(int source)
    {
        MtlBrowser::Settings().source = source;
        if (!OpenMtlBrowserWindow())
            return nullptr;
        MtlBrowser* browser = GetModelessMtlBrowser();
        browser->EnsureValid();
        browser->LayoutEntries();
        return browser;
    }

    // Looks among the roots only, because a map or sub-material can also be listed below another
    // entry. The answer is negative when the entry isn't a root.
    static int IndexOf(MtlBrowser* browser, MtlBase* entry) { return browser->FindEntryAtDepth(entry, 0); }

    static POINT CentreOf(MtlBrowser* browser, int i)
    {
        // Turns list coordinates into those of the window. The two scroll values have opposite
        // signs: the horizontal position is subtracted, while the vertical offset is zero or
        // negative and is added.
        const RECT r = browser->EntryRect(i);
        return {(r.left + r.right) / 2 - browser->HorizontalPos(), (r.top + r.bottom) / 2 + browser->VerticalOffset()};
    }

    static void DoubleClickAt(MtlBrowser* browser, POINT point)
    {
        SendMessageA(browser->ListWindow(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(point.x, point.y));
    }
};

TEST_F(MtlBrowserCommandTest, ADoubleClickPutsTheSelectedEntryIntoTheActiveSlotOnce)
{
    BuildMaterialFixture();
    MtlBrowser* browser = OpenOn(kBrowseScene);
    ASSERT_NE(nullptr, browser);
    const int sphere = IndexOf(browser, m_fixture.sphereMtl);
    ASSERT_GE(sphere, 0);
    MtlBase* slot1 = m_editor->MtlEditorGetSlotMtl(1);

    // With the editor closed a double click leaves the active slot alone.
    m_editor->SetActiveSlotIndex(1);
    browser->Select(sphere);
    DoubleClickAt(browser, CentreOf(browser, sphere));
    EXPECT_EQ(slot1, m_editor->MtlEditorGetSlotMtl(1));

    OpenPlainEditorWindow();
    m_editor->SetActiveSlotIndex(0);
    // Only the selected entry answers a double click.
    MtlBase* slot0 = m_editor->MtlEditorGetSlotMtl(0);
    // Another entry is selected, and the double click lands on the sphere's row. A slot that stays
    // unchanged shows that the click neither uses the entry under it nor falls back on the
    // selected one.
    browser->Select(IndexOf(browser, m_fixture.multi));
    DoubleClickAt(browser, CentreOf(browser, sphere));
    EXPECT_EQ(slot0, m_editor->MtlEditorGetSlotMtl(0)) << "an unselected entry";

    browser->Select(sphere);
    DoubleClickAt(browser, CentreOf(browser, sphere));
    EXPECT_EQ(m_fixture.sphereMtl, m_editor->MtlEditorGetSlotMtl(0)) << "an entry in no slot";
    // The material is now in the active slot itself. Repeating the double click must leave the
    // same object there, not a copy of it.
    DoubleClickAt(browser, CentreOf(browser, sphere));
    EXPECT_EQ(m_fixture.sphereMtl, m_editor->MtlEditorGetSlotMtl(0)) << "the active slot's own material";
    EXPECT_EQ(slot1, m_editor->MtlEditorGetSlotMtl(1));

    // Held by another slot: the active slot takes a deep copy.
    m_editor->SetActiveSlotIndex(1);
    // One material may not sit in two slots as the same object, so the second slot gets its own.
    // The map below it is copied too; a shared one would let an edit in one slot change the other.
    browser->DoubleClickEntry(browser->Selected());
    MtlBase* copy = m_editor->MtlEditorGetSlotMtl(1);
    ASSERT_NE(nullptr, copy);
    EXPECT_NE(m_fixture.sphereMtl, copy);
    EXPECT_NE(slot1, copy);
    EXPECT_STREQ("Sphere Mtl", copy->GetName());
    Texmap* copiedBump = static_cast<Mtl*>(copy)->GetSubTexmap(STD_MAP_BUMP);
    ASSERT_NE(nullptr, copiedBump);
    EXPECT_NE(m_fixture.bump, copiedBump) << "deep";
    EXPECT_EQ(m_fixture.sphereMtl, m_editor->MtlEditorGetSlotMtl(0));
    m_editor->SetEditorWindow(nullptr);
}

TEST_F(MtlBrowserCommandTest, ADoubleClickOnTheLibraryDoesNothingAndInAModalBrowseChoosesTheEntry)
{
    BuildMaterialFixture();
    Mtl* libraryMtl = NewDefaultStdMat();
    libraryMtl->SetName("From Library");
    GetTheMaterialLibrary()->Add(libraryMtl);
    OpenPlainEditorWindow();
    MtlBrowser* browser = OpenOn(kBrowseLibrary);
    ASSERT_NE(nullptr, browser);
    MtlBase* active = m_editor->MtlEditorGetActiveSlotMtl();
    browser->Select(0);
    browser->DoubleClickEntry(0);
    EXPECT_EQ(active, m_editor->MtlEditorGetActiveSlotMtl());
    m_editor->SetEditorWindow(nullptr);
    DestroyTheMtlBrowsers();

    ModalAnswer answer;
    // The answer sends no OK. The double click alone has to end the dialog with the entry chosen,
    // or the browse would not return.
    answer.drive = [this](HWND) {
        MtlBrowser* modal = GetModalMtlBrowser();
        const int i = modal->FindEntryAtDepth(m_fixture.sphereMtl, 0);
        modal->Select(i);
        modal->DoubleClickEntry(i);
    };
    Modal::QueueAnswer(answer);
    const BrowseResult r = BrowseForMtlModal(nullptr, kBrowseTakeEntryItself);
    EXPECT_FALSE(r.cancelled);
    EXPECT_EQ(m_fixture.sphereMtl, r.entry);
    EXPECT_EQ(0u, Modal::PendingAnswers());
}

TEST_F(MtlBrowserCommandTest, TheDragPartAnswersBySourceAndTakesDropsOnlyOnTheLibrary)
{
    BuildMaterialFixture();
    const struct {
        int source;
        int owner;
        BOOL isNew;
        BOOL takesMtl;
    } sources[] = {
        {kBrowseLibrary, 5, FALSE, TRUE},   {kBrowseMtlEditor, 6, FALSE, FALSE}, {kBrowseActiveSlot, 6, FALSE, FALSE},
        {kBrowseSelected, 7, FALSE, FALSE}, {kBrowseScene, 7, FALSE, FALSE},     {kBrowseSceneObjects, 7, FALSE, FALSE},
        {kBrowseNew, 4, TRUE, FALSE},
    };
    // These are no real windows. The drop check only has to tell whether source and target are the
    // same, so two different values are enough.
    HWND a = reinterpret_cast<HWND>(1);
    HWND b = reinterpret_cast<HWND>(2);
    ZirodTestHolder notMtl;
    for (const auto& s : sources) {
        MtlBrowser browser(kBrowseModeless);
        browser.SetStoredSource(s.source);
        MtlBrowserDragPart* drag = browser.DragPart();
        EXPECT_EQ(s.owner, drag->SlotOwner()) << s.source;
        EXPECT_EQ(s.isNew, drag->IsNew()) << s.source;
        EXPECT_EQ(s.takesMtl, drag->OkToDrop(m_fixture.sphereMtl, a, b, {}, MATERIAL_CLASS_ID, FALSE)) << s.source;
        EXPECT_EQ(s.takesMtl, drag->OkToDrop(m_fixture.bump, a, b, {}, TEXMAP_CLASS_ID, FALSE)) << s.source;
        // Refused even with the new flag set and on the library source, so the test for one and
        // the same window comes before the others.
        EXPECT_FALSE(drag->OkToDrop(m_fixture.sphereMtl, a, a, {}, MATERIAL_CLASS_ID, TRUE)) << "within one window";
        // A null object is accepted when the flag says a new one will be made, whatever the
        // source. The same null without the flag is refused two lines further down.
        EXPECT_TRUE(drag->OkToDrop(nullptr, a, b, {}, MATERIAL_CLASS_ID, TRUE)) << "a new object";
        EXPECT_FALSE(drag->OkToDrop(&notMtl, a, b, {}, REF_TARGET_CLASS_ID, FALSE)) << "neither material nor map";
        EXPECT_FALSE(drag->OkToDrop(nullptr, a, b, {}, MATERIAL_CLASS_ID, FALSE));
        EXPECT_EQ(1, drag->ReservedFlag());
    }

    // What a drag carries: the entry under the point, the preview's
    // selected entry, nothing between entries.
    MtlBrowser* browser = OpenOn(kBrowseScene);
    ASSERT_NE(nullptr, browser);
    MtlBrowserDragPart* drag = browser->DragPart();
    const int sphere = IndexOf(browser, m_fixture.sphereMtl);
    const POINT over = CentreOf(browser, sphere);
    EXPECT_EQ(MATERIAL_CLASS_ID, drag->GetDragType(browser->ListWindow(), over));
    EXPECT_EQ(m_fixture.sphereMtl, drag->GetInstance(browser->ListWindow(), over, MATERIAL_CLASS_ID));
    const POINT nowhere = {-50, -50};
    EXPECT_EQ(0u, drag->GetDragType(browser->ListWindow(), nowhere));
    EXPECT_EQ(nullptr, drag->GetInstance(browser->ListWindow(), nowhere, 0));
    browser->Select(IndexOf(browser, m_fixture.env));
    // The point is the one that hit nothing in the list. The preview shows a single entry, so
    // there the point doesn't matter and the selected map is what gets dragged.
    EXPECT_EQ(TEXMAP_CLASS_ID, drag->GetDragType(browser->PreviewWindow(), nowhere));
    EXPECT_EQ(m_fixture.env, drag->GetInstance(browser->PreviewWindow(), nowhere, TEXMAP_CLASS_ID));

    // A drop onto a browser of the scene leaves the library alone.
    drag->Drop(m_fixture.sphereMtl, browser->ListWindow(), over, MATERIAL_CLASS_ID);
    EXPECT_EQ(0, GetTheMaterialLibrary()->Count());
}
