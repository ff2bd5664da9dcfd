// Drop handlers, drop types and clip formats, and in-window drags.
#include <orvane/RawTable.h>
#include <orvane/interact/DADWindow.h>
#include <orvane/interact/DragAndDrop.h>
#include <orvane/testing/FakeDataObject.h>

#include <gtest/gtest.h>

#include <testsupport/LumoTest.h>

#include <shlobj.h>

#include <cstring>
#include <string>
#include <vector>

using orvane::CallRaw;

namespace {

// A shell file list (DROPFILES followed by the names, double-terminated).
FakeData FileList(const std::vector<std::string>& names)
{
    // The zeroed header leaves fWide false, which marks the names that follow as single-byte text.
    std::vector<char> bytes(sizeof(DROPFILES), 0);
    // pFiles is the offset from the start of the block to the first name, so the names must follow
    // the header directly.
    reinterpret_cast<DROPFILES*>(bytes.data())->pFiles = sizeof(DROPFILES);
    for (const std::string& n : names)
        bytes.insert(bytes.end(), n.c_str(), n.c_str() + n.size() + 1);
    // Each name already brought its own terminator; this extra one ends the list. An empty list is
    // the header and this single zero.
    bytes.push_back('\0');
    return FakeData(CF_HDROP, bytes);
}

// A drag source whose data object is given: like the modifier clipboard,
// its QueryInterface answers that data object.
class ClipType : public DropType {
  public:
    // The handler tests look for this code in their logged calls, as it shows which drop type
    // reached the handler.
    int TypeCode() override { return MODSTACKCLIP_DROPTYPE; }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        const IID dataObject = {0x0000010E, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
        // Without a data object set, the request falls through to the base class, and the clip
        // acts as a plain drag source.
        if (m_data && IsEqualIID(iid, dataObject)) {
            *out = m_data;
            return S_OK;
        }
        return DropType::QueryInterface(iid, out);
    }
    // Borrowed from the test. It is filled in after construction because the data holds the clip's
    // address and the clip holds the data's, so one of them has to exist first.
    IDataObject* m_data = nullptr;
};

// A clip format of the program: the data holds an address, as the
// modifier clipboard's does.
class AddressFormat : public DropClipFormat {
  public:
    explicit AddressFormat(CLIPFORMAT format) : m_format(format) {}
    BOOL CheckClipFormat(IDataObject* data) override
    {
        // The format is accepted just as global memory, which is how ParseDataObject reads it. The
        // two descriptions must stay alike, or data could pass the check and then fail to parse.
        FORMATETC f = {m_format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        return data->QueryGetData(&f) == S_OK;
    }
    DropType* ParseDataObject(IDataObject* data) override
    {
        FORMATETC f = {m_format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        STGMEDIUM medium = {};
        if (data->GetData(&f, &medium) != S_OK)
            return nullptr;
        DropType* type = nullptr;
        // The stored bytes are taken as an address without looking at what it points to. The
        // result may be foreign or null, so it must not be dereferenced until the lookup has
        // matched it to a live drop type.
        std::memcpy(&type, GlobalLock(medium.hGlobal), sizeof type);
        GlobalUnlock(medium.hGlobal);
        // The medium belongs to the caller after GetData succeeds, so the block is unlocked and
        // then freed here.
        GlobalFree(medium.hGlobal);
        return type;
    }
    CLIPFORMAT m_format;
};

// The reverse of AddressFormat's parsing: the payload is the pointer value itself, not the object
// it points to.
FakeData AddressData(CLIPFORMAT format, const void* address)
{
    std::vector<char> bytes(sizeof address);
    // Copying from &address stores the pointer's own bytes; copying from address would read the
    // target, which may be null.
    std::memcpy(bytes.data(), &address, sizeof address);
    return FakeData(format, bytes);
}

// Records the type-specific calls.
class Handler : public DragAndDropHandler {
  public:
    // Declaring just the DropType form hides the inherited IDataObject form of the same name.
    // Tests reach that one through a base reference or by slot number, and it is expected to end
    // up here once the type is found.
    HRESULT DragEnter(HWND, DropType* type, DWORD, POINT, DWORD* effect) override
    {
        calls.push_back("enter " + std::to_string(type->TypeCode()));
        *effect = DROP_EFFECT_MOVE;
        return S_OK;
    }
    HRESULT Drop(HWND, DropType* type, DWORD, POINT, DWORD*) override
    {
        calls.push_back("drop " + std::to_string(type->TypeCode()));
        return S_OK;
    }
    HRESULT DragOver(HWND, DWORD keyState, POINT, DWORD*) override
    {
        // The key state goes into the log so that a test can pass a distinct number and see which
        // call arrived.
        calls.push_back("over " + std::to_string(keyState));
        return S_OK;
    }
    HRESULT DragLeave(HWND) override
    {
        calls.push_back("leave");
        return S_OK;
    }
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override { return --refs; }
    std::vector<std::string> calls;
    // Starts at one for the owner. Release merely counts down and deletes nothing, so handlers can
    // live on the stack.
    ULONG refs = 1;
};

typedef HRESULT (*DropCall)(Handler*, int, IDataObject*);

// Each operation is called by slot number and identified by its answer or its log entry, which
// pins both the order of the virtual methods and the forwarding from data object to drop type.
TEST(DragAndDropHandlerTest, SlotsReachTheirOperations)
{
    ClipType clip;
    AddressFormat format(static_cast<CLIPFORMAT>(RegisterClipboardFormatA("LumoTestClipA")));
    // The order matters: the format must exist before the data that uses it, and the clip gets its
    // data object last.
    FakeData data = AddressData(format.m_format, &clip);
    clip.m_data = &data;
    Handler h;
    DWORD effect = 0;
    const POINT pt = {1, 2};
    EXPECT_EQ((CallRaw<HRESULT, DragAndDropHandler, HWND, DropType*, DWORD, POINT, DWORD*>(&h, 5, nullptr, &clip, 0, pt,
                                                                                           &effect)),
              S_OK);
    // Slot 6 takes the data object, finds the clip through the registered format and calls the
    // typed override, hence the second "enter" in the log.
    EXPECT_EQ((CallRaw<HRESULT, DragAndDropHandler, HWND, IDataObject*, DWORD, POINT, DWORD*>(&h, 6, nullptr, &data, 0,
                                                                                              pt, &effect)),
              S_OK);
    // The entering data object must stay available to whoever handles the drop type.
    EXPECT_EQ(DropType::current_dataobject, &data);
    EXPECT_EQ((CallRaw<int, DragAndDropHandler>(&h, 7)), 1);
    EXPECT_EQ((CallRaw<int, DragAndDropHandler>(&h, 8)), 0);
    CallRaw<HRESULT, DragAndDropHandler, HWND, DropType*, DWORD, POINT, DWORD*>(&h, 9, nullptr, &clip, 0, pt, &effect);
    CallRaw<HRESULT, DragAndDropHandler, HWND, IDataObject*, DWORD, POINT, DWORD*>(&h, 10, nullptr, &data, 0, pt,
                                                                                   &effect);
    // Slots 11 and 12 both end in DragOver. Passing the slot number as key state gives "over 11"
    // and "over 12", so swapped or merged slots would be noticed.
    CallRaw<HRESULT, DragAndDropHandler, HWND, DWORD, POINT, DWORD*>(&h, 11, nullptr, 11, pt, &effect);
    CallRaw<HRESULT, DragAndDropHandler, HWND, DWORD, POINT, DWORD*>(&h, 12, nullptr, 12, pt, &effect);
    CallRaw<HRESULT, DragAndDropHandler, HWND>(&h, 13, nullptr);
    // The count starts at 1, so these two answer 2 and then 1; in swapped slots they would give 0
    // and 1.
    EXPECT_EQ((CallRaw<ULONG, DragAndDropHandler>(&h, 14)), 2u);
    EXPECT_EQ((CallRaw<ULONG, DragAndDropHandler>(&h, 15)), 1u);
    EXPECT_EQ((CallRaw<int, DragAndDropHandler>(&h, 16)), 0);
    EXPECT_EQ((CallRaw<int, DragAndDropHandler>(&h, 17)), 1);
    const std::string c = std::to_string(MODSTACKCLIP_DROPTYPE);
    // The typed and the data object form of each call must leave the same entry, so "enter" and
    // "drop" both appear twice.
    EXPECT_EQ(h.calls, (std::vector<std::string>{"enter " + c, "enter " + c, "drop " + c, "drop " + c, "over 11",
                                                 "over 12", "leave"}));
}

// An address found in drag data may come from another process, where it means nothing. It counts
// only if it belongs to a live drop type here and that type's own data object is the one being
// dragged.
TEST(DragAndDropHandlerTest, ClipDataIsTakenOnlyForLiveDropTypesOfThisProcess)
{
    ClipType clip;
    AddressFormat format(static_cast<CLIPFORMAT>(RegisterClipboardFormatA("LumoTestClipB")));
    FakeData own = AddressData(format.m_format, &clip);
    clip.m_data = &own;
    // The address of a plain int is readable memory but no drop type, so being readable must not
    // be enough.
    int notAType = 0;
    // Holds the same bytes as the first drag, but the clip answers with own as its data object, so
    // the two do not match.
    FakeData sameAddressElsewhere = AddressData(format.m_format, &clip); // another instance's drag
    FakeData foreign = AddressData(format.m_format, &notAType);
    FakeData null = AddressData(format.m_format, nullptr);
    struct Case {
        const char* name;
        FakeData* data;
        bool taken;
    } cases[] = {
        {"own drag", &own, true},
        {"same address, other data object", &sameAddressElsewhere, false},
        {"foreign address", &foreign, false},
        {"null", &null, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeData& data = *c.data;
        EXPECT_EQ(DropClipFormat::FindDropType(&data) != nullptr, c.taken);
        Handler h;
        DragAndDropHandler& base = h; // the manager's view of it
        DWORD effect = 0;
        // The cast selects the IDataObject overload, the one that has to look the type up.
        EXPECT_EQ(base.DragEnter(nullptr, static_cast<IDataObject*>(&data), 0, POINT{0, 0}, &effect),
                  c.taken ? S_OK : E_FAIL);
        // A refused drag must stop before the typed override, so the log stays empty.
        EXPECT_EQ(h.calls.size(), c.taken ? 1u : 0u);
    }
    // A base handler refuses everything.
    class Plain : public DragAndDropHandler {
    } plain;
    // Starts with a value other than the expected one, which shows that the refusal really writes
    // the effect.
    DWORD effect = 7;
    EXPECT_EQ(plain.DragEnter(nullptr, &clip, 0, POINT{0, 0}, &effect), E_FAIL);
    EXPECT_EQ(effect, DROP_EFFECT_NONE);
}

// The rows cover an upper-case extension, a query string after the extension, a dot in a directory
// name that must not count as one, and an empty text.
TEST(FileDropTypeTest, NamesAreRecognisedByExtension)
{
    struct Case {
        const char* text;
        int code; // 0: not recognised
    } cases[] = {
        {"C:\\scenes\\a.KIV", SCENEFILE_DROPTYPE},
        {"wall.png", IMAGEFILE_DROPTYPE},
        {"wall.jpeg", IMAGEFILE_DROPTYPE},
        {"tool.ks", SCRIPTFILE_DROPTYPE},
        {"pack.zip", PACKAGEFILE_DROPTYPE},
        {"model.obj", IMPORTFILE_DROPTYPE},
        {"http://host/tool.ks?v=2", SCRIPTFILE_DROPTYPE},
        {"C:\\dir.d\\noextension", 0},
        {"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FileDropType* type = FileDropType::FindDropType(c.text);
        EXPECT_EQ(type ? type->TypeCode() : 0, c.code);
    }
    EXPECT_EQ(FileDropType::FindDropType(nullptr), nullptr);
}

// Goes from a shell file list to the current package and then to loading. The package is static
// state shared by all drop types, so each step clears it before filling it again.
TEST(FileDropTypeTest, ShellFileListsBecomeTheCurrentPackageAndLoadOnlyLocalFiles)
{
    lumotest::TempDir dir;
    const std::string base(dir.Path().begin(), dir.Path().end()); // temporary paths are plain ASCII
    const std::string scene = base + "\\s.kiv";
    ASSERT_TRUE(lumotest::WriteFileBytes(std::wstring(scene.begin(), scene.end()), "abc"));
    // The second file is never created: recognition goes by name alone, and existence matters only
    // when loading.
    FakeData data = FileList({scene, base + "\\b.png"});
    DropType* type = FindDataObjectDropType(&data);
    ASSERT_NE(type, nullptr);
    // The list mixes a scene and an image, and the result has the type of the first name.
    EXPECT_EQ(type->TypeCode(), SCENEFILE_DROPTYPE);
    ASSERT_EQ(FileDropType::current_package.Count(), 2);
    EXPECT_EQ(scene, FileDropType::current_package[0]);
    URLTab copy = FileDropType::current_package; // copies own their texts
    FileDropType::current_package.Clear();
    // The original was cleared just above, so a copy that shared its texts would now point to
    // freed memory.
    EXPECT_EQ(scene, copy[0]);

    struct Case {
        std::string first;
        bool loads;
    } cases[] = {
        {scene, true},
        {base + "\\missing.kiv", false},
        {base, false},
        {"http://host/tool.ks", false}, // never fetched, so a downloaded script never runs
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        FileDropType::current_package.Clear();
        FileDropType::current_package.Add(c.first.c_str());
        // The drop type stays the scene type found earlier while the package changes, so the
        // outcome depends on the first entry: an existing file loads, but a missing file, a
        // directory and a web address do not.
        EXPECT_EQ(type->Load(true), c.loads);
        // The static flag must mirror the result in both directions, including going back to false
        // after a successful load.
        EXPECT_EQ(DropType::loaded, c.loads);
    }
    FileDropType::current_package.Clear();
    // With an empty package there is no first entry to read, and loading must report failure.
    EXPECT_FALSE(type->Load(true));
    EXPECT_FALSE(FileDropType::DownloadUrlToDisk(nullptr, "http://host/a", "a", 0));
}

// Escape cancels even with the button held, a held button continues the drag, and a released one
// drops.
TEST(DropTypeTest, DragSourceFollowsTheButtonAndEscape)
{
    ClipType clip;
    EXPECT_EQ(clip.QueryContinueDrag(TRUE, MK_LBUTTON), DRAGDROP_S_CANCEL);
    EXPECT_EQ(clip.QueryContinueDrag(FALSE, MK_LBUTTON), S_OK);
    EXPECT_EQ(clip.QueryContinueDrag(FALSE, 0), DRAGDROP_S_DROP);
    EXPECT_EQ(clip.GiveFeedback(DROPEFFECT_MOVE), DRAGDROP_S_USEDEFAULTCURSORS);
    void* out = nullptr;
    const IID dropSource = {0x00000121, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
    EXPECT_EQ(clip.QueryInterface(dropSource, &out), S_OK);
    // The comparison uses the cast pointer because a base class part may lie at a different
    // address than the object itself.
    EXPECT_EQ(out, static_cast<IDropSource*>(&clip));
    EXPECT_EQ(clip.QueryInterface(IID{1, 2, 3, {4}}, &out), E_NOINTERFACE);
}

// The program's manager, as far as its order goes.
class Mgr : public IDragAndDropMgr {
  public:
    // Answers are the slot numbers themselves where the return type allows it, so a call landing
    // one slot off returns a visibly wrong number.
    BOOL enableDragAndDrop(HWND, BOOL on, DragAndDropHandler*) override { return on ? 29 : 0; }
    void globalEnableDragAndDrop(BOOL) override {}
    BOOL isEnabled() override { return 31; }
    BOOL DropPackageFiles(HWND, POINT&, URLTab&) override { return 32; }
    BOOL DownloadPackage(URLTab&, const char*, HWND, bool) override { return 33; }
    const char* GetDownloadDirectory() override { return "34"; }
    int NumHandlers(HWND) override { return 35; }
    DragAndDropHandler* GetHandler(HWND, int) override { return nullptr; }
    BOOL DownloadUrlToDisk(HWND, const char*, const char*, DWORD) override { return 37; }
    // A number dressed up as a pointer; it is compared but never followed.
    INode* ImportContextNode() override { return reinterpret_cast<INode*>(38); }
};

TEST(DragAndDropHandlerTest, ManagerOperationsFollowTheFunctionPublishingBase)
{
    Mgr m;
    EXPECT_EQ((CallRaw<BOOL, IDragAndDropMgr, HWND, BOOL, DragAndDropHandler*>(&m, 29, nullptr, TRUE, nullptr)), 29);
    EXPECT_EQ((CallRaw<BOOL, IDragAndDropMgr>(&m, 31)), 31);
    EXPECT_EQ((CallRaw<int, IDragAndDropMgr, HWND>(&m, 35, nullptr)), 35);
    EXPECT_EQ((CallRaw<INode*, IDragAndDropMgr>(&m, 38)), reinterpret_cast<INode*>(38));
}

// ---- in-window drags ----

class RecordingDadMgr : public DADMgr {
  public:
    // The left 50 pixels offer something to drag and the rest answers 0 for nothing. 0xC00 appears
    // in the log as decimal 3072.
    SClass_ID GetDragType(HWND, POINT p) override { return p.x < 50 ? 0xC00 : 0; }
    BOOL OkToDrop(ReferenceTarget*, HWND, HWND, POINT, SClass_ID, BOOL) override { return TRUE; }
    void Drop(ReferenceTarget*, HWND, POINT p, SClass_ID type) override
    {
        log.push_back("drop " + std::to_string(p.x) + " " + std::to_string(type));
    }
    void SameWindowDrop(HWND, POINT from, POINT to) override
    {
        log.push_back("same " + std::to_string(from.x) + ">" + std::to_string(to.x));
    }
    BOOL OkToDropForeign(ReferenceTarget*, HWND, HWND, POINT, SClass_ID) override { return TRUE; }
    std::vector<std::string> log;
};

// A window procedure is a plain function without an object to hold state, so the count is kept
// here. It is not reset, so the expected totals run through the whole window test.
int s_forwarded = 0;

// Plain windows that the point lookup finds (static controls are
// transparent to it).
HWND DropWindow(int x)
{
    // The static initialiser registers the window class on the first call only, as a second
    // registration under the same name would fail.
    static const char* const kClass = [] {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "LumoDADTestWindow";
        RegisterClassA(&wc);
        return "LumoDADTestWindow";
    }();
    // Visible and topmost, so that a lookup by screen point finds this window. A borderless popup
    // has equal window and client origins, which keeps the coordinates simple: x of 100 covers 100
    // to 299.
    return CreateWindowExA(WS_EX_TOPMOST, kClass, "", WS_POPUP | WS_VISIBLE, x, 100, 200, 100, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

LRESULT CALLBACK CountingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Windows sends other messages on its own, so only one that the test sends itself is counted.
    if (msg == WM_USER)
        ++s_forwarded;
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Sends press, move and release straight to the window without moving the real cursor. Both points
// are client coordinates of hwnd, so a target beyond its edge means a drop outside it.
void Drag(HWND hwnd, POINT from, POINT to)
{
    SendMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    SendMessageA(hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
    SendMessageA(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
}

TEST(DADWindowTest, DragsGoToTheManagersAndOtherMessagesToTheWindow)
{
    HWND a = DropWindow(100);
    HWND b = DropWindow(400);
    ASSERT_TRUE(a && b);
    RecordingDadMgr ma, mb;
    IDADWindow* wa = GetIDADWindow(a);
    ASSERT_NE(wa, nullptr);
    // Asking again must return the same wrapper, not wrap the window twice.
    EXPECT_EQ(GetIDADWindow(a), wa);
    wa->SetDADMgr(&ma);
    wa->SetWindowProc(CountingProc);
    IDADWindow* wb = GetIDADWindow(b);
    wb->SetDADMgr(&mb);

    Drag(a, POINT{10, 10}, POINT{30, 20});  // within the same window
    Drag(a, POINT{10, 10}, POINT{12, 11});  // under the threshold: a click
    Drag(a, POINT{80, 10}, POINT{120, 20}); // nothing to drag there
    Drag(a, POINT{10, 10}, POINT{310, 20}); // onto b, 300 pixels to the right
    EXPECT_EQ(ma.log, (std::vector<std::string>{"same 10>30"}));
    // The drop arrives in b's own coordinates: 310 in a is screen x 410, less b's left edge at 400
    // gives 10. The source manager supplied the type, 3072.
    EXPECT_EQ(mb.log, (std::vector<std::string>{"drop 10 3072"}));

    wa->Enable(FALSE);
    Drag(a, POINT{10, 10}, POINT{30, 20});
    // The first drag repeated while disabled adds nothing to the log.
    EXPECT_EQ(ma.log.size(), 1u);
    SendMessageA(a, WM_USER, 0, 0);
    // Disabling stops drags but not the forwarding of other messages to the given procedure.
    EXPECT_EQ(s_forwarded, 1);

    ReleaseIDADWindow(wa);
    SendMessageA(a, WM_USER, 0, 0);
    EXPECT_EQ(s_forwarded, 1); // unwrapped: the window has its own procedure back
    DestroyWindow(b);          // the wrapper goes with its window
    ReleaseIDADWindow(wb);     // and a late release is harmless
    DestroyWindow(a);
}

// Distinct coordinates and types in the calls show that the right method was reached with its
// arguments in order; the remaining slots are known by their answers.
TEST(DADWindowTest, ManagerSlotsKeepTheirPositions)
{
    RecordingDadMgr m;
    EXPECT_EQ((CallRaw<SClass_ID, DADMgr, HWND, POINT>(&m, 3, nullptr, POINT{1, 1})), 0xC00u);
    CallRaw<void, DADMgr, ReferenceTarget*, HWND, POINT, SClass_ID>(&m, 9, nullptr, nullptr, POINT{5, 0}, 7);
    CallRaw<void, DADMgr, HWND, POINT, POINT>(&m, 10, nullptr, POINT{1, 0}, POINT{2, 0});
    EXPECT_EQ(m.log, (std::vector<std::string>{"drop 5 7", "same 1>2"}));
    EXPECT_EQ((CallRaw<BOOL, DADMgr, ReferenceTarget*, HWND, HWND, POINT, SClass_ID>(&m, 17, nullptr, nullptr, nullptr,
                                                                                     POINT{0, 0}, 0)),
              TRUE);
    EXPECT_EQ((CallRaw<int, DADMgr>(&m, 16)), 0);
}

} // namespace
