// Drag and drop: the manager's handler chains, parent forwarding and the
// global switch (OLE drags driven through the drop target, shell drops
// through a hand-built file list), the default handler's file drops, drop
// scripts and a package's script that asks first, and the placement of
// dropped objects.
#include "SelectFixture.h"

#include <select/DragAndDrop.h>
#include <select/Groups.h>

#include <services/testing/NamingMtlEditorServices.h>
#include <services/testing/RecordingFileServices.h>

#include <modal/ModalQuestion.h>
#include <ombra/Ombra.h>

#include <orvane/ClassDirectory.h>
#include <orvane/CoreInterface.h>
#include <orvane/DllDir.h>
#include <orvane/FunctionPublishing.h>
#include <orvane/builtin/Mtl.h>
#include <orvane/ids.h>
#include <orvane/interact/CommandMode.h>
#include <orvane/testing/FakeDataObject.h>
#include <quenta/MacroScriptDir.h>
#include <quenta/Quenta.h>

#include <shlobj.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Takes or refuses every drop, counting them.
class CountingHandler : public DragAndDropHandler {
  public:
    // The one answer serves drag enter and both drops: S_OK takes the drag, and a failure code
    // such as E_FAIL lets it pass on to an ancestor window.
    explicit CountingHandler(HRESULT answer) : m_answer(answer) {}
    HRESULT DragEnter(HWND hwnd, IDataObject*, DWORD, POINT, DWORD*) override
    {
        // The window handed in is kept, so a test can tell whose chain was asked when a drag is
        // forwarded.
        windows.push_back(hwnd);
        ++enters;
        return m_answer;
    }
    HRESULT Drop(HWND, DropType* type, DWORD, POINT, DWORD*) override
    {
        // Typed drops record their type code, or 0 for a null type, and the overload below records
        // -1. The list therefore also shows which of the two Drop calls arrived.
        drops.push_back(type ? type->TypeCode() : 0);
        return m_answer;
    }
    HRESULT Drop(HWND, IDataObject*, DWORD, POINT, DWORD*) override
    {
        drops.push_back(-1);
        return m_answer;
    }
    // The handlers live on the test's stack, so Release only counts and must not delete. The count
    // shows how many chain entries still hold the handler.
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override { return --refs; }

    int enters = 0;
    int refs = 0;
    std::vector<HWND> windows;
    std::vector<int> drops;

  private:
    HRESULT m_answer;
};

// WS_CHILD needs a parent, so a window without one is made a popup. Neither is ever shown, as
// WS_VISIBLE is not set.
HWND DropWindow(HWND parent = nullptr)
{
    return CreateWindowExA(0, "STATIC", "", parent ? WS_CHILD : WS_POPUP, 0, 0, 50, 50, parent, nullptr, nullptr,
                           nullptr);
}

// A shell file list (DROPFILES with ANSI names) in global memory.
HDROP FileList(const std::vector<std::string>& names, POINT at)
{
    // The list is the header, each name with its null, and one more null to end it: "a.bmp" takes
    // 5 + 1 bytes, plus the closing 1. An empty list keeps only that last null.
    size_t bytes = sizeof(DROPFILES) + 1;
    for (const std::string& name : names)
        bytes += name.size() + 1;
    // The zero fill does two jobs: it supplies the closing null, and it leaves fWide at 0, which
    // marks the names as ANSI.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    auto* header = static_cast<DROPFILES*>(GlobalLock(block));
    // pFiles is an offset from the start of the block, not a pointer, and the names begin right
    // after the header.
    header->pFiles = sizeof(DROPFILES);
    header->pt = at;
    char* text = reinterpret_cast<char*>(header + 1);
    for (const std::string& name : names) {
        // Copying size() + 1 bytes takes the null of c_str() along, which separates this name from
        // the next.
        std::memcpy(text, name.c_str(), name.size() + 1);
        text += name.size() + 1;
    }
    GlobalUnlock(block);
    return static_cast<HDROP>(block);
}

// The same layout as FileList for a single name, as plain bytes that a fake data object can carry.
// The extra 2 bytes are the name's null and the list's closing null.
std::vector<char> FileListBytes(const std::string& name)
{
    std::vector<char> bytes(sizeof(DROPFILES) + name.size() + 2, '\0');
    auto* header = reinterpret_cast<DROPFILES*>(bytes.data());
    header->pFiles = sizeof(DROPFILES);
    // Only the characters are copied, since the zero-filled vector already holds both nulls.
    std::memcpy(bytes.data() + sizeof(DROPFILES), name.c_str(), name.size());
    return bytes;
}

// Gives each test OLE, a temporary folder and the global switch turned on. Windows and files made
// through its helpers are recorded and removed in TearDown.
class DragAndDropTest : public seltest::SelectFixture {
  protected:
    void SetUp() override
    {
        SelectFixture::SetUp();
        // OLE drop targets can only be registered on a thread where OLE is initialized, so this
        // comes before any window is enabled. TearDown balances it.
        OleInitialize(nullptr);
        char folder[MAX_PATH] = {};
        GetTempPathA(sizeof(folder), folder);
        // The process id keeps test runs that overlap in separate folders. The closing backslash
        // lets a file name be appended directly.
        dir = std::string(folder) + "dnd-" + std::to_string(GetCurrentProcessId()) + "\\";
        CreateDirectoryA(dir.c_str(), nullptr);
        // The switch belongs to the one shared manager and outlasts a test, so it is set here and
        // turned off again in TearDown.
        DragDrop::Manager().globalEnableDragAndDrop(TRUE);
    }

    void TearDown() override
    {
        // The list may hold windows that a test destroyed itself, or children that went with their
        // parent. For those the call simply fails.
        for (HWND window : windows)
            DestroyWindow(window);
        for (const std::string& file : files)
            DeleteFileA(file.c_str());
        // RemoveDirectoryA only removes an empty folder, so the files have to be deleted first.
        RemoveDirectoryA(dir.c_str());
        DragDrop::Manager().globalEnableDragAndDrop(FALSE);
        OleUninitialize();
        SelectFixture::TearDown();
    }

    HWND Window(HWND parent = nullptr)
    {
        HWND window = DropWindow(parent);
        windows.push_back(window);
        return window;
    }

    // The temporary stream is closed at the end of its statement, so the file is complete on disk
    // before its path is returned.
    std::string File(const char* name)
    {
        const std::string path = dir + name;
        std::ofstream(path) << "x";
        files.push_back(path);
        return path;
    }

    std::string dir;
    std::vector<HWND> windows;
    std::vector<std::string> files;
};

TEST_F(DragAndDropTest, ChainsHoldHandlersInOrderAndRefusedDragsGoToTheNearestRegisteredAncestor)
{
    IDragAndDropMgr& manager = DragDrop::Manager();
    HWND top = Window();
    HWND middle = Window(top);
    HWND child = Window(middle);
    CountingHandler refuses(E_FAIL);
    CountingHandler takes(S_OK);
    ASSERT_TRUE(manager.enableDragAndDrop(top, TRUE, &takes));
    ASSERT_TRUE(manager.enableDragAndDrop(child, TRUE, &refuses));
    // Adding the same handler again is not ignored: the chain gets a second entry with its own
    // reference, hence 2 handlers and 2 refs below.
    ASSERT_TRUE(manager.enableDragAndDrop(child, TRUE, &refuses));
    EXPECT_EQ(2, manager.NumHandlers(child));
    EXPECT_EQ(2, refuses.refs);
    // The window in between has no chain of its own, so a drag the child refuses has to skip it to
    // reach the top one.
    EXPECT_EQ(0, manager.NumHandlers(middle));

    // Off without a handler keeps both; with it, one goes.
    manager.enableDragAndDrop(child, FALSE, nullptr);
    EXPECT_EQ(2, manager.NumHandlers(child));
    // One call takes out one entry, even though the handler is in the chain twice, and releases
    // one reference.
    manager.enableDragAndDrop(child, FALSE, &refuses);
    EXPECT_EQ(1, manager.NumHandlers(child));
    EXPECT_EQ(1, refuses.refs);

    // The child's handler refuses: the top window's takes it.
    FakeData data(CF_HDROP, FileListBytes(File("a.bmp")));
    DWORD effect = 0;
    IDropTarget* target = DragDrop::TargetOf(child);
    ASSERT_TRUE(target != nullptr);
    EXPECT_EQ(S_OK, target->DragEnter(&data, 0, POINTL{1, 1}, &effect));
    // Each handler is given the window it was registered for: the forwarded drag arrives with the
    // top window, not with the child where it began.
    EXPECT_EQ((std::vector<HWND>{child, top}), (std::vector<HWND>{refuses.windows.at(0), takes.windows.at(0)}));

    // The switch off refuses OLE drags and drops, not shell drops.
    manager.globalEnableDragAndDrop(FALSE);
    EXPECT_EQ(E_FAIL, target->DragEnter(&data, 0, POINTL{1, 1}, &effect));
    EXPECT_EQ(E_FAIL, target->Drop(&data, 0, POINTL{1, 1}, &effect));
    EXPECT_TRUE(DragDrop::HandleDroppedFiles(top, FileList({File("b.lumo")}, POINT{3, 4})));
    // The single entry also proves that the OLE drop refused above never got as far as this
    // handler, which would have added another.
    EXPECT_EQ(std::vector<int>{IMPORTFILE_DROPTYPE}, takes.drops);
    // A file list without names is not a drop, even on a window whose handler takes everything.
    EXPECT_FALSE(DragDrop::HandleDroppedFiles(top, FileList({}, POINT{0, 0})));
    // A name past the classic path length reaches the package whole (no
    // such file exists, so nothing takes it).
    const std::string deep = dir + std::string(300, 'd') + "\\c.lumo";
    DragDrop::HandleDroppedFiles(top, FileList({deep}, POINT{3, 4}));
    // The package is static and stays filled after the call. A count of 1 shows that a new drop
    // replaces the names of the earlier one instead of adding to them.
    ASSERT_EQ(1, FileDropType::current_package.Count());
    EXPECT_EQ(deep, FileDropType::current_package[0]);

    // A window that goes takes its target along.
    DestroyWindow(child);
    EXPECT_TRUE(DragDrop::TargetOf(child) == nullptr);
    EXPECT_EQ(0, refuses.refs);
    EXPECT_EQ(0, manager.NumHandlers(child));
    DestroyWindow(top);
    EXPECT_EQ(0, takes.refs);
}

TEST_F(DragAndDropTest, ScriptsReachTheManagerAsTheCoreInterfaceDragAndDrop)
{
    FPInterface* published = GetCOREInterface(DRAG_AND_DROP_INTERFACE_ID);
    // The cast matters: the published pointer must be the manager's own FPInterface base, so
    // scripts and C++ code work on the same object.
    ASSERT_TRUE(published == static_cast<FPInterface*>(&DragDrop::Manager()));
    FPParams params;
    FPValue off;
    off.Load(TYPE_BOOL, FALSE);
    params.Add(off);
    FPValue result;
    // SetUp turned the switch on, so the 0 read back through function 2 can only come from
    // function 1 having been called with FALSE.
    EXPECT_EQ(FPS_OK, published->Invoke(1, result, &params));
    FPValue enabled;
    EXPECT_EQ(FPS_OK, published->Invoke(2, enabled, nullptr));
    EXPECT_EQ(0, enabled.AsInt());
    // An id that was not published is answered with -1.
    EXPECT_EQ(-1, published->DispatchFunction(99, 0, result, nullptr));
}

TEST_F(DragAndDropTest, TheDefaultHandlerMergesSceneFilesAndImportsOthersOutsideTheViewports)
{
    // Has to exist before the drops, as the merges and imports they cause are read back from its
    // list of calls.
    RecordingFileServices fileServices;
    IDragAndDropMgr& manager = DragDrop::Manager();
    HWND main = Window();
    // Enabling with a null handler puts the default handler in the chain, which is the one entry
    // counted below.
    ASSERT_TRUE(manager.enableDragAndDrop(main, TRUE, nullptr));
    // The program's switching around every command keeps one default.
    manager.enableDragAndDrop(main, FALSE, nullptr);
    manager.enableDragAndDrop(main, TRUE, nullptr);
    EXPECT_EQ(1, manager.NumHandlers(main));

    const std::string scene = File("drop.lumo");
    const std::string model = File("model.obj");
    // The point lies far off every viewport, so the file is taken as a whole and not placed at a
    // spot in a view.
    EXPECT_TRUE(DragDrop::HandleDroppedFiles(main, FileList({scene}, POINT{-5000, -5000})));
    EXPECT_TRUE(DragDrop::HandleDroppedFiles(main, FileList({model}, POINT{-5000, -5000})));
    // The extension decides: the .lumo file is merged and the .obj file is imported, each exactly
    // once and in the order dropped.
    EXPECT_EQ((std::vector<std::string>{"merge " + scene + " 1 1", "import " + model + " 1"}), fileServices.calls);
    EXPECT_TRUE(manager.isEnabled());
    EXPECT_TRUE(manager.ImportContextNode() == nullptr);

    // A failed merge is a refused drop.
    fileServices.fileAnswer = 0;
    EXPECT_FALSE(DragDrop::HandleDroppedFiles(main, FileList({scene}, POINT{-5000, -5000})));
}

// The drawing linker as a global utility plug-in: offers its interface
// unless told not to and records each link.
class RecordingLinker final : public GUP, public DrawingLinker {
  public:
    DWORD Start() override { return kGUPKeep; }
    void Stop() override {}
    DWORD_PTR Control(DWORD id) override
    {
        // The inner cast is needed because DrawingLinker is the second base and lies at another
        // address than the GUP part. The caller gets a bare number and cannot adjust it.
        return id == DRAWING_LINKER_INTERFACE_ID && offers
                   ? reinterpret_cast<DWORD_PTR>(static_cast<DrawingLinker*>(this))
                   : 0;
    }
    // Matches the new in LinkerDesc::Create: the object owns itself and is gone after this call.
    void DeleteThis() override { delete this; }
    bool SaveData(std::vector<BYTE>&) override { return true; }
    bool LoadData(const BYTE*, size_t) override { return true; }
    int LinkFile(const char* file, int part, BOOL quiet, int flags) override
    {
        calls.push_back(std::string(file) + " " + std::to_string(part) + " " + std::to_string(quiet) + " " +
                        std::to_string(flags));
        return answer;
    }
    bool offers = true;
    int answer = 1;
    std::vector<std::string> calls;
};

class LinkerDesc : public ClassDesc {
  public:
    int IsPublic() override { return 0; }
    // A void pointer forgets its type, so the object is converted to GUP, the base its super class
    // stands for, before it is handed out.
    void* Create(BOOL) override { return static_cast<GUP*>(new RecordingLinker); }
    const char* ClassName() override { return "Drawing Linker"; }
    SClass_ID SuperClassID() override { return kGUPSuperClassId; }
    Class_ID ClassID() override { return DRAWING_LINKER_CLASS_ID; }
    const char* Category() override { return ""; }
};

// The least a plug-in manager needs from its host: mainly the directory in which it finds the
// class descriptors.
class LinkerProgram : public GUPInterface {
  public:
    HINSTANCE AppInst() override { return GetModuleHandleW(nullptr); }
    HWND AppWnd() override { return nullptr; }
    DllDir* AppDllDir() override { return &dir; }
    FPInterface* GetFPInterface() override { return nullptr; }
    BOOL EnumSceneNodes(GUPNodeCallback*, int, int) override { return TRUE; }
    DllDir dir;
};

// A drawing to be linked goes to the running plug-in of the linker's
// class through its interface: the file, the whole drawing (-1), quiet
// unless the import settings are shown, flags 1; linked when it answers 1.
// Without the plug-in, or when it offers no such interface, nothing is
// linked.
TEST_F(DragAndDropTest, ADrawingToBeLinkedGoesToTheDrawingLinkerPlugin)
{
    const std::string drawing = File("model.DRW");
    EXPECT_FALSE(DragDrop::LinkDrawing(drawing.c_str(), false)) << "no plug-in manager";
    LinkerDesc desc;
    LinkerProgram program;
    // The class must be in the directory before the manager starts, because Init creates the
    // plug-ins from the descriptors found there.
    program.dir.ClassDir().AddClass(&desc, BUILTIN_DLL_INDEX, 0);
    OpenGUP(&program);
    ASSERT_TRUE(gupManager && gupManager->Init());
    auto* linker = dynamic_cast<RecordingLinker*>(gupManager->Get(gupManager->IndexOf(DRAWING_LINKER_CLASS_ID)));
    ASSERT_TRUE(linker != nullptr);

    EXPECT_TRUE(DragDrop::LinkDrawing(drawing.c_str(), false));
    EXPECT_TRUE(DragDrop::LinkDrawing(drawing.c_str(), true));
    linker->answer = 0;
    EXPECT_FALSE(DragDrop::LinkDrawing(drawing.c_str(), false));
    // The flag for showing settings arrives inverted as quiet: false gives "-1 1 1" and true gives
    // "-1 0 1". The third call is listed too, since the linker was asked and answered 0.
    EXPECT_EQ((std::vector<std::string>{drawing + " -1 1 1", drawing + " -1 0 1", drawing + " -1 1 1"}), linker->calls);
    linker->offers = false;
    EXPECT_FALSE(DragDrop::LinkDrawing(drawing.c_str(), false));
    // Still 3 calls: without the interface the linker is not asked at all.
    EXPECT_EQ(3u, linker->calls.size());
    // Closed while the descriptor and the program, both locals, still exist. The linker pointer
    // must not be used after this.
    CloseGUP();
}

// A package whose main file is a script.
class PackageDropType : public FileDropType {
  public:
    int TypeCode() override { return PACKAGEFILE_DROPTYPE; }
};

TEST_F(DragAndDropTest, AScriptFromAPackageRunsOnlyAfterTheUserAgreed)
{
    const std::string script = File("run.ks");
    PackageDropType package;
    // The package is shared by all drops and may still hold names from an earlier test, so it is
    // emptied before the script is added.
    FileDropType::current_package.Clear();
    FileDropType::current_package.Add(script.c_str());
    // Discards questions recorded earlier, so that the count below covers this drop alone.
    Modal::TakeTranscript();
    // The question is asked inside Drop, so its answer has to be queued beforehand.
    Modal::QueueAnswer(IDNO);
    // Answering No still gives S_OK: the drop counts as dealt with, although the script was not
    // run.
    EXPECT_EQ(S_OK, DragDrop::DefaultHandler().Drop(nullptr, &package, 0, POINT{-5000, -5000}, nullptr));
    const std::vector<ModalQuestion> asked = Modal::TakeTranscript();
    ASSERT_EQ(1u, asked.size());
    EXPECT_NE(std::wstring::npos, asked[0].text.find(L"run.ks"));
    // The mask strips the icon and default button bits, leaving only the set of buttons to
    // compare.
    EXPECT_EQ(static_cast<UINT>(MB_YESNO), asked[0].style & MB_TYPEMASK);
    FileDropType::current_package.Clear();
}

// A drop of a drop script: its Load makes the script current, as a data
// object carrying one (2), a file holding one (7) or a package (9) would.
class ScriptDropType : public DropScriptDropType {
  public:
    ScriptDropType(int code, const char* name) : m_code(code), m_script{"LumoDrops", name} {}
    int TypeCode() override { return m_code; }
    bool Load(bool) override
    {
        // The static pointer now refers to a member of this object, so it is only valid as long as
        // the object lives.
        current_dropscript = &m_script;
        loaded = true;
        return true;
    }

  private:
    int m_code;
    DropScriptMacro m_script;
};

// A run that ends without an error returns 0. The text it writes to the buffer is not looked at.
bool ScriptRuns(const std::string& text)
{
    char out[256] = {};
    return QuentaTestRun(text.c_str(), out, sizeof out) == 0;
}

// A condition that is false makes assert fail, and the run with it. One that cannot be evaluated
// also gives false.
bool ScriptHolds(const char* condition)
{
    return ScriptRuns(std::string("assert(") + condition + ")");
}

TEST_F(DragAndDropTest, DropScriptsDecideThemselvesAndAPackagesScriptAsksFirst)
{
    const auto write = [&](const char* name, const char* text) {
        const std::string path = dir + name;
        std::ofstream(path) << text;
        files.push_back(path);
    };
    // The handlers leave their arguments in variables that later runs can read. The last
    // expression of "droppable" is its answer, so this script accepts only #kiv.
    write("takes.ks", "macroscript Takes category:\"LumoDrops\"\n"
                      "on droppable\n  asked = arg1\n  arg1 == #kiv\nend\n"
                      "on drop\n  ran = true\n  place = arg1\n  at = point\n  under = node\nend\n");
    write("refuses.ks", "macroscript Refuses category:\"LumoDrops\"\n"
                        "on droppable\n  false\nend\non drop\n  ran = true\nend\n");
    write("noquestion.ks", "macroscript NoQuestion category:\"LumoDrops\"\non drop\n  ran = true\nend\n");
    // The order counts: the script language first, then the macro directory, then its folder, and
    // only then loading. The result is the number of scripts found, one per file written above.
    init_KIVScript();
    InitMacroScriptDir();
    GetMacroScriptDir()->SetDirectory(dir.c_str());
    ASSERT_EQ(3, GetMacroScriptDir()->LoadMacroScripts());
    // Installs the function that puts the "droppable" question to a script during a drag. It is
    // static, so the test clears it at the end.
    DropScriptDropType::dragQuestion = DragDrop::AskDropScript;
    const POINT outside{-5000, -5000};

    // Drag enter: the script's question sets the move effect; a package's
    // script is not run before its drop.
    struct Enter {
        int code;
        const char* name;
        DWORD effect;
        bool asked;
    };
    for (const Enter& c : {Enter{DROPSCRIPTFILE_DROPTYPE, "Takes", DROPEFFECT_MOVE, true},
                           Enter{DROPSCRIPT_DROPTYPE, "Refuses", DROPEFFECT_NONE, false},
                           Enter{PACKAGEFILE_DROPTYPE, "Takes", DROPEFFECT_MOVE, false}}) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.code));
        // Clears what the previous case left behind, so that #kiv below can only come from this
        // drag.
        ScriptRuns("asked = undefined");
        ScriptDropType type(c.code, c.name);
        // 99 is none of the expected effects, so a handler that leaves the value untouched is
        // caught.
        DWORD effect = 99;
        EXPECT_EQ(S_OK, DragDrop::DefaultHandler().DragEnter(nullptr, &type, 0, outside, &effect));
        EXPECT_EQ(c.effect, effect);
        // The comma operator runs DragOver first and then yields the effect, which must be the
        // same as on entering.
        EXPECT_EQ(c.effect, (DragDrop::DefaultHandler().DragOver(nullptr, 0, outside, &effect), effect));
        DragDrop::DefaultHandler().DragLeave(nullptr);
        // False for two reasons: "Refuses" is asked but never sets the variable, while the
        // package's script is not asked at all.
        EXPECT_EQ(c.asked, ScriptHolds("asked == #kiv"));
    }

    // The drop: "drop" runs after a true "droppable" or none; done only when
    // "droppable" ran; a package's script runs only after Yes.
    struct Drop {
        int code;
        const char* name;
        int answer;
        HRESULT result;
        bool ran;
    };
    // An answer of 0 means that no question is expected. "Refuses" is done with S_OK without
    // running its drop, whereas "NoQuestion" runs its drop and still reports E_FAIL.
    for (const Drop& c :
         {Drop{DROPSCRIPTFILE_DROPTYPE, "Takes", 0, S_OK, true}, Drop{DROPSCRIPT_DROPTYPE, "Refuses", 0, S_OK, false},
          Drop{DROPSCRIPTFILE_DROPTYPE, "NoQuestion", 0, E_FAIL, true},
          Drop{PACKAGEFILE_DROPTYPE, "Takes", IDNO, S_OK, false},
          Drop{PACKAGEFILE_DROPTYPE, "Takes", IDYES, S_OK, true}}) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.code) + " " + std::to_string(c.answer));
        ScriptRuns("ran = false");
        ScriptDropType type(c.code, c.name);
        Modal::TakeTranscript();
        if (c.answer)
            Modal::QueueAnswer(c.answer);
        EXPECT_EQ(c.result, DragDrop::DefaultHandler().Drop(nullptr, &type, 0, outside, nullptr));
        EXPECT_EQ(c.ran, ScriptHolds("ran == true"));
        const std::vector<ModalQuestion> asked = Modal::TakeTranscript();
        // Exactly one question for a package and none for the other types, whose scripts run
        // without asking the user.
        ASSERT_EQ(c.answer ? 1u : 0u, asked.size());
        if (c.answer) {
            EXPECT_NE(std::wstring::npos, asked[0].text.find(L"Takes"));
        }
    }
    // Outside every viewport: "kiv", no node, the screen point.
    EXPECT_TRUE(ScriptRuns("assert(place == #kiv)\nassert(under == undefined)\nassert(at == [-5000, -5000])"));
    // The pointer still refers to a drop type that ended with its loop pass, so it must be cleared
    // before other code follows it.
    DropScriptDropType::current_dropscript = nullptr;
    DropScriptDropType::dragQuestion = nullptr;
}

// Names materials and counts the editor's refreshes.
class RefreshCountingMtlEditor : public NamingMtlEditorServices {
  public:
    void MtlEditorUpdateBrackets() override { ++refreshes; }
    int refreshes = 0;
};

TEST_F(DragAndDropTest, ABitmapDroppedOnANodeBecomesItsMaterialAsOneUndoStep)
{
    RefreshCountingMtlEditor editor;
    Node* node = NewTestNode("Box01");
    Mtl* old = NewDefaultStdMat();
    // The node starts with a material of its own, so undo has a definite object to bring back.
    node->SetNodeMaterial(old);
    const std::string bitmap = File("wood.bmp");

    ASSERT_TRUE(DragDrop::AssignDroppedBitmap(node, bitmap.c_str()));
    // A single entry means that making the material, its map and the assignment are undone
    // together.
    ASSERT_EQ(1u, steps.size());
    EXPECT_EQ("ResID:10332", stepNames[0]);
    Mtl* made = node->GetNodeMaterial();
    ASSERT_TRUE(made != nullptr && made != old);
    EXPECT_TRUE(made->ClassID() == stdMtlClassID);
    EXPECT_STREQ("Material #1", made->GetName());
    // The bitmap must sit in the diffuse slot of the new material and carry the full path that was
    // dropped.
    auto* map = dynamic_cast<BitmapTexBase*>(made->GetSubTexmap(STD_MAP_DIFFUSE));
    ASSERT_TRUE(map != nullptr);
    EXPECT_EQ(bitmap, map->GetMapName());
    EXPECT_TRUE(made->TestMtlFlag(MTL_TEX_DISPLAY_ENABLED));

    // Undo gives the old material back, redo the new one; the editor
    // refreshes once after each.
    steps[0]->Undo();
    // Pointers are compared, so undo and redo must return the very same materials and not equal
    // copies.
    EXPECT_EQ(old, node->GetNodeMaterial());
    EXPECT_EQ(1, editor.refreshes);
    steps[0]->Redo();
    EXPECT_EQ(made, node->GetNodeMaterial());
    EXPECT_EQ(2, editor.refreshes);
}

TEST_F(DragAndDropTest, DroppedNodesAreGroupedWhilePlacedAndUngroupedOrDeletedAfter)
{
    Node* a = NewTestNode("Box01");
    Node* b = NewTestNode("Box02");
    // Clears first, so the selection is exactly these two nodes. It is used again for the second
    // round, once the first group has been dissolved.
    auto selectBoth = [&] {
        Tab<INode*> both = TabOf({a, b});
        Selection::ClearSelection(0, 1, 0);
        Selection::SelectNodes(both, 0, 1, 0, 0);
    };
    selectBoth();
    DragDrop::BeginDropPlacement(nullptr, 0);
    // The nodes were direct children of the root. A new parent shared by them is how the test
    // recognizes the temporary group.
    INode* head = a->GetParentNode();
    ASSERT_TRUE(head != nullptr && head != m_root);
    // Only the prefix is compared, as the group's full name may go on after it.
    EXPECT_EQ(0, std::strncmp(head->GetNodeName(), DragDrop::kPlaceGroupName, std::strlen(DragDrop::kPlaceGroupName)));
    EXPECT_TRUE(Selection::IsGroupHead(head));
    // The drop handler's press starts the placement, the group follows the
    // mouse (the button is up: free moves), and the next click puts it
    // down; the mode's end dissolves the group.
    EXPECT_EQ(1, DragDrop::DropPlaceMouseProc(nullptr, nullptr, MOUSE_POINT, 0, 0, IPoint2(0, 0)));
    EXPECT_EQ(1, DragDrop::DropPlaceMouseProc(nullptr, nullptr, MOUSE_FREEMOVE, 0, 0, IPoint2(5, 0)));
    EXPECT_EQ(1, DragDrop::DropPlaceMouseProc(nullptr, nullptr, MOUSE_MOVE, 0, 0, IPoint2(9, 0)));
    EXPECT_EQ(m_root, head->GetParentNode()) << "still placing";
    EXPECT_EQ(0, DragDrop::DropPlaceMouseProc(nullptr, nullptr, MOUSE_POINT, 0, 0, IPoint2(9, 0)));
    // Because the placement was completed, ending it keeps the nodes and only removes the group,
    // putting both back under the root.
    DragDrop::EndDropPlacement(nullptr);
    EXPECT_EQ(m_root, a->GetParentNode());
    EXPECT_EQ(m_root, b->GetParentNode());

    // Cancelled, everything the drop brought goes.
    selectBoth();
    DragDrop::BeginDropPlacement(nullptr, 0);
    EXPECT_EQ(0, DragDrop::DropPlaceMouseProc(nullptr, nullptr, MOUSE_ABORT, 0, 0, IPoint2(0, 0)));
    // After the abort a late move is refused as well, so the cancelled placement cannot start
    // again.
    EXPECT_EQ(0, DragDrop::DropPlaceMouseProc(nullptr, nullptr, MOUSE_MOVE, 0, 0, IPoint2(0, 0)));
    DragDrop::EndDropPlacement(nullptr);
    // The root is empty: the group and both nodes are deleted, so a and b must not be used from
    // here on.
    EXPECT_EQ(0, m_root->NumberOfChildren());

    // Nothing selected: no group, the mode ends at once.
    Selection::ClearSelection(0, 1, 0);
    DragDrop::BeginDropPlacement(nullptr, 0);
    EXPECT_EQ(0, m_root->NumberOfChildren());
}

} // namespace
