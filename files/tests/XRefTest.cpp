// Xref objects and their file table: registration, the table's chunks, the
// disk search, the object's chunks and users, and updates from small
// source files written by the saver library (boxes "B1" and "B2", files
// that xref a third one, each other or themselves).
#include "SampleScene.h"

#include <files/FileFormats.h>
#include <files/FileOptions.h>
#include <files/XRefFiles.h>
#include <files/ObjXRefs.h>
#include <files/XRefObject.h>
#include <files/XRefOperations.h>
#include <files/XRefDialogs.h>
#include <files/XRefScenes.h>
#include <files/intern/XRefDialogIntern.h>

#include <scene/Node.h>
#include <scene/NodeDescriptors.h>
#include <scene/RootNode.h>
#include <scene/Scene.h>
#include <services/neutral/NeutralAppShellServices.h>
#include <services/ViewExpAdapter.h>
#include <services/Viewport.h>
#include <services/ViewportRefs.h>
#include <services/testing/RecordingModeServices.h>
#include <services/testing/RecordingSelectServices.h>

#include <modal/ModalQuestion.h>
#include <orvane/Control.h>
#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>
#include <orvane/Log.h>
#include <orvane/Notify.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/ids.h>
#include <orvane/interact/PickMode.h>
#include <orvane/Object.h>
#include <orvane/TriObject.h>
#include <orvane/builtin/Mtl.h>
#include <orvane/testing/MemoryChunks.h>
#include <orvane/testing/RecordingLog.h>
#include <testsupport/LumoTest.h>

#include <gtest/gtest.h>
#include <objbase.h>
#include <shlobj.h>

#include <algorithm>
#include <string>
#include <vector>

using xref::XRefFileRecord;
using xref::XRefFileTable;
using xref::XRefObject;

namespace {

constexpr int kXRefClassSlot = 30;

class XRefTestCore : public Interface {
  public:
    ~XRefTestCore()
    {
        if (m_host)
            DestroyWindow(m_host);
    }
    BitmapInfo& GetRendFileBI() override { return *reinterpret_cast<BitmapInfo*>(m_bitmapInfo); }
    BitmapInfo& GetRendDeviceBI() override { return *reinterpret_cast<BitmapInfo*>(m_bitmapInfo); }
    BOOL IsBatchMode() override { return batch; }
    // The Modify panel's rollup: pages are children of a host window.
    HWND AddRollupPage(HINSTANCE instance, const char* dialog, DLGPROC proc, const char* title, LPARAM param, DWORD,
                       int category) override
    {
        pageTitle = title ? title : "";
        pageCategory = category;
        if (!m_host)
            m_host = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 300, 400, nullptr, nullptr, nullptr, nullptr);
        return CreateDialogParamA(instance, dialog, m_host, proc, param);
    }
    void DeleteRollupPage(HWND page) override
    {
        ++deletedPages;
        DestroyWindow(page);
    }
    int RegisterDlgWnd(HWND window) override
    {
        modeless.push_back(window);
        return 1;
    }
    int UnRegisterDlgWnd(HWND window) override
    {
        modeless.erase(std::remove(modeless.begin(), modeless.end(), window), modeless.end());
        return 1;
    }
    const char* GetDir(int id) override { return id == 1 && !sceneFolder.empty() ? sceneFolder.c_str() : nullptr; }
    int SetPickMode(PickModeCallback* callback) override
    {
        pickMode = callback;
        return 1;
    }

    BOOL batch = TRUE;
    PickModeCallback* pickMode = nullptr;
    std::string sceneFolder;
    std::string pageTitle;
    int pageCategory = 0;
    int deletedPages = 0;
    std::vector<HWND> modeless;

  private:
    alignas(8) char m_bitmapInfo[8] = {};
    HWND m_host = nullptr;
};

// The xref path list (list 1) of the search paths.
class XRefPathShell : public NeutralAppShellServices {
  public:
    int GetSearchPathCount(int list) override { return list == 1 ? static_cast<int>(xrefPaths.size()) : 0; }
    const char* GetSearchPathAt(int index, int list) override
    {
        return list == 1 && index >= 0 && index < static_cast<int>(xrefPaths.size()) ? xrefPaths[index].c_str()
                                                                                     : nullptr;
    }
    INT_PTR ShowExternalPathsDialog(HWND) override
    {
        ++pathDialogs;
        return pathsAnswer;
    }
    std::vector<std::string> xrefPaths;
    INT_PTR pathsAnswer = IDOK;
    int pathDialogs = 0;
};

class XRefFileHolder : public ReferenceTarget {
  public:
    explicit XRefFileHolder(std::vector<RefTargetHandle> refs) : m_refs(refs.size())
    {
        for (size_t i = 0; i < refs.size(); ++i)
            ReplaceReference(static_cast<int>(i), refs[i]);
    }
    SClass_ID SuperClassID() override { return filesample::kHolderSuperClass; }
    Class_ID ClassID() override { return filesample::kHolderClass; }
    int NumRefs() override { return static_cast<int>(m_refs.size()); }
    RefTargetHandle GetReference(int i) override { return m_refs[static_cast<size_t>(i)]; }
    void SetReference(int i, RefTargetHandle target) override { m_refs[static_cast<size_t>(i)] = target; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    void DeleteThis() override {}

  private:
    std::vector<RefTargetHandle> m_refs;
};

XRefObject* NewXRef(const std::string& file, const std::string& name, int proxy = 0)
{
    auto* object = new XRefObject(false);
    object->SetFileAndObject(file.c_str(), name.c_str(), nullptr, proxy);
    return object;
}

// A node of a file: its name, the object it holds and whether it moves
// between keys.
struct XRefFileNode {
    std::string name;
    Object* object;
    bool keyed = false;
    Mtl* material = nullptr;
};

// Hears the material an xref object hands down to its users at an update.
class HandedMaterials : public ReferenceTarget {
  public:
    explicit HandedMaterials(XRefObject* object) { ReplaceReference(0, object); }
    SClass_ID SuperClassID() override { return filesample::kHolderSuperClass; }
    Class_ID ClassID() override { return filesample::kHolderClass; }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return m_object; }
    void SetReference(int, RefTargetHandle target) override { m_object = target; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID& part, RefMessage message) override
    {
        if (message == xref::kMaterialHandedDown) {
            auto* material = reinterpret_cast<Mtl*>(part);
            names.push_back(material ? material->GetName().data() : "(none)");
        }
        return REF_SUCCEED;
    }
    void DeleteThis() override {}

    std::vector<std::string> names;

  private:
    RefTargetHandle m_object = nullptr;
};

class XRefFiles : public ::testing::Test {
  protected:
    void SetUp() override
    {
        CoInitialize(nullptr);
        m_directory.Dir().ClassDir().AddClass(xref::GetXRefObjectClassDesc(), BUILTIN_DLL_INDEX, kXRefClassSlot);
        m_previousLog = GetCoreLog();
        SetCoreLog(&m_log);
        m_previousHandler = Modal::SetUnexpectedHandler(Modal::AnswerWithDefault);
        m_previousCore = GetCOREInterface();
        SetCOREInterface(&m_core);
        InstallAppShellServices(&m_shell);
        m_scene = new Scene;
        m_root = new RootNode;
        m_scene->rootNode = m_root;
        SetCurrentScene(m_scene);
        GetFileFormatTable().SetPlainProfileSwitch(true);
        Table().ClearXRefFiles();
    }
    void TearDown() override
    {
        Table().ClearXRefFiles();
        GetFileFormatTable().SetPlainProfileSwitch(false);
        SetCurrentScene(nullptr);
        InstallAppShellServices(nullptr);
        SetCOREInterface(m_previousCore);
        Modal::SetUnexpectedHandler(m_previousHandler);
        Modal::ClearAnswers();
        SetCoreLog(m_previousLog);
        CoUninitialize();
    }

    static XRefFileTable& Table() { return xref::GetXRefFileTable(); }
    std::string File(const char* name) const { return lumotest::Narrow(m_dir.File(lumotest::Widen(name))); }

    // Writes a file of those nodes (each in a scene of its own, left for
    // the process) and makes the test's scene current again; the table
    // forgets what the file's own xref objects registered.
    std::string WriteFile(const char* name, const std::vector<XRefFileNode>& nodes)
    {
        auto* scene = new Scene;
        auto* root = new RootNode;
        scene->rootNode = root;
        SetCurrentScene(scene);
        std::vector<RefTargetHandle> refs{root};
        for (const XRefFileNode& node : nodes) {
            Node* made = filesample::NewNode(node.name.c_str(), root, node.object);
            if (node.keyed)
                KeyMove(made);
            if (node.material)
                made->SetNodeMaterial(node.material);
            refs.push_back(made);
        }
        auto* holder = new XRefFileHolder(refs);
        const std::string path = File(name);
        EXPECT_TRUE(filesample::SaveThroughSaver(holder, path, false)) << path;
        // The saver wrote the plain profile, and turned the switch off.
        GetFileFormatTable().SetPlainProfileSwitch(true);
        SetCurrentScene(m_scene);
        Table().ClearXRefFiles();
        return path;
    }
    static void KeyMove(Node* node)
    {
        constexpr TimeValue kKeyTime = 4800;
        AnimateOn();
        Matrix3 moved(TRUE);
        node->SetNodeTransform(0, moved);
        moved.SetTrans(Point3(20.0f, 0.0f, 0.0f));
        node->SetNodeTransform(kKeyTime, moved);
        AnimateOff();
    }
    std::string WriteBoxes(const char* name = "src.lumo")
    {
        return WriteFile(name, {{"B1", CreateNewTriObject()}, {"B2", CreateNewTriObject()}});
    }
    // A scene node using the object, which registers it.
    Node* Use(XRefObject* object, const char* name = "User") { return filesample::NewNode(name, m_root, object); }
    std::vector<std::string> LogTexts() const
    {
        std::vector<std::string> texts;
        for (const RecordedEntry& entry : m_log.entries)
            texts.push_back(entry.text);
        return texts;
    }

    filesample::SampleDirectory m_directory{filesample::ProgramFolder() + "TestPlugins.dlo"};
    lumotest::TempDir m_dir;
    RecordingLog m_log;
    XRefTestCore m_core;
    XRefPathShell m_shell;
    Scene* m_scene = nullptr; // left for the process with its nodes
    RootNode* m_root = nullptr;

  private:
    LogSys* m_previousLog = nullptr;
    Interface* m_previousCore = nullptr;
    Modal::UnexpectedHandler m_previousHandler = nullptr;
};

// ---- the file table ----

TEST_F(XRefFiles, RegistrationKeepsOneRecordPerFileAndOnePairPerFlavour)
{
    XRefFileTable& table = Table();
    XRefObject* nameless = NewXRef("", "B1");
    EXPECT_EQ(table.RegisterXRefObject(nameless, 0, FALSE), -1);
    EXPECT_EQ(table.Count(), 0);

    XRefObject* first = NewXRef("C:\\Parts\\Src.lumo", "B1");
    EXPECT_EQ(table.RegisterXRefObject(first, 0, FALSE), 0);
    EXPECT_EQ(table.RegisterXRefObject(first, 0, FALSE), -1);
    XRefObject* otherCase = NewXRef("c:\\parts\\SRC.LUMO", "B2");
    EXPECT_EQ(table.RegisterXRefObject(otherCase, 0, FALSE), 0);
    ASSERT_EQ(table.Count(), 1);
    EXPECT_EQ(table.Record(0)->path, "C:\\Parts\\Src.lumo");
    EXPECT_EQ(table.Record(0)->objects.size(), 2u);

    // A proxy in another file is a second record; one whose two names are
    // one file is two pairs of one record.
    XRefObject* proxied = NewXRef("C:\\Parts\\Other.lumo", "B1");
    proxied->SetFileAndObject("C:\\Parts\\Proxy.lumo", "B1", nullptr, 1);
    EXPECT_EQ(table.RegisterXRefObject(proxied, 0, FALSE), 1);
    EXPECT_EQ(table.RegisterXRefObject(proxied, 1, FALSE), 2);
    XRefObject* same = NewXRef("C:\\Parts\\Both.lumo", "B1");
    same->SetFileAndObject("c:\\parts\\both.lumo", "B2", nullptr, 1);
    EXPECT_EQ(table.RegisterXRefObject(same, 0, FALSE), 3);
    EXPECT_EQ(table.RegisterXRefObject(same, 1, FALSE), 3);
    EXPECT_EQ(table.Record(3)->objects.size(), 2u);
    std::vector<XRefObject*> all;
    EXPECT_EQ(table.CollectXRefObjects(all), 4);
    EXPECT_EQ(all, (std::vector<XRefObject*>{first, otherCase, proxied, same}));

    // Record 0 goes with its last pair; the others move down.
    EXPECT_EQ(table.UnregisterXRefObject(first, 0), 1);
    EXPECT_EQ(table.UnregisterXRefObject(otherCase, 0), 1);
    EXPECT_EQ(table.UnregisterXRefObject(otherCase, 0), 0);
    ASSERT_EQ(table.Count(), 3);
    EXPECT_EQ(table.Record(0)->path, "C:\\Parts\\Other.lumo");

    // A record read from a scene file holds no pair yet: an object of the
    // scene before it, going, leaves it alone.
    table.ClearXRefFiles();
    xref::XRefFileRecord read;
    read.path = "C:\\Parts\\Src.lumo";
    read.flags = xref::kFileAutoUpdate;
    table.AppendXRefFileRecord(read);
    XRefObject* former = NewXRef("c:\\parts\\src.lumo", "B1");
    EXPECT_EQ(table.UnregisterXRefObject(former, 0), 1);
    ASSERT_EQ(table.Count(), 1);
    EXPECT_EQ(table.Record(0)->flags, xref::kFileAutoUpdate);
}

TEST_F(XRefFiles, TheTableKeepsItsRecordsAndFlagsThroughItsChunks)
{
    XRefFileTable& table = Table();
    MemorySave empty;
    EXPECT_EQ(table.Save(&empty), IO_OK);
    EXPECT_TRUE(empty.bytes.empty());
    MemoryLoad nothing(empty.bytes);
    EXPECT_EQ(table.Load(&nothing), IO_OK);
    EXPECT_EQ(table.Count(), 0);

    const DWORD kept = xref::kFileUpdatePending | xref::kFileUnresolved | xref::kFileMarked;
    table.AppendXRefFileRecord({"C:\\a.lumo", 0, kept, {}});
    table.AppendXRefFileRecord({"C:\\b.lumo", 0, xref::kFileAutoUpdate, {}});
    MemorySave save;
    ASSERT_EQ(table.Save(&save), IO_OK);
    table.ClearXRefFiles();
    MemoryLoad load(save.bytes);
    ASSERT_EQ(table.Load(&load), IO_OK);
    ASSERT_EQ(table.Count(), 2);
    EXPECT_EQ(table.Record(0)->path, "C:\\a.lumo");
    EXPECT_EQ(table.Record(0)->flags, kept);
    EXPECT_EQ(table.Record(1)->flags, xref::kFileAutoUpdate);

    // A path that cannot be read (an odd byte count) ends the load with
    // the records read before it.
    Chunks chunks = ChunksIn(save.bytes);
    Chunks broken = ChunksIn(chunks[1].data);
    broken[1].data.push_back(0x41);
    chunks[1].data = ChunkBytes(broken);
    table.ClearXRefFiles();
    MemoryLoad damaged(chunks);
    EXPECT_NE(table.Load(&damaged), IO_OK);
    ASSERT_EQ(table.Count(), 1);
    EXPECT_EQ(table.Record(0)->path, "C:\\a.lumo");
}

// The disk search goes through the xref paths, then the scene folder, then
// the default order; a name found nowhere has no record, unless a script
// asks for it by the name its record keeps.
TEST_F(XRefFiles, FindingAFileSearchesTheXRefPathsThenTheSceneFolder)
{
    lumotest::TempDir first, second;
    const std::string inPaths = lumotest::Narrow(second.File(L"src.lumo"));
    const std::string inScene = File("src.lumo");
    for (const std::string& path : {inPaths, inScene}) {
        HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        CloseHandle(file);
    }
    m_shell.xrefPaths = {lumotest::Narrow(first.Path()), lumotest::Narrow(second.Path())};
    m_core.sceneFolder = lumotest::Narrow(m_dir.Path());
    XRefFileTable& table = Table();
    table.AppendXRefFileRecord({inScene, 0, 0, {}});
    table.AppendXRefFileRecord({inPaths, 0, 0, {}});
    table.AppendXRefFileRecord({"C:\\nowhere\\gone.lumo", 0, 0, {}});
    EXPECT_EQ(xref::SearchXRefFile("src.lumo"), inPaths);
    EXPECT_EQ(table.FindXRefFile("src.lumo"), 1);
    m_shell.xrefPaths.clear();
    EXPECT_EQ(table.FindXRefFile("SRC.lumo"), 0);
    EXPECT_EQ(table.FindXRefFile("C:\\nowhere\\gone.lumo"), -1);
    EXPECT_EQ(table.FindXRefFileOrRecord("c:\\NOWHERE\\gone.lumo"), 2);
}

TEST_F(XRefFiles, ACheckOfTheWriteTimeMarksAChangedFileOnly)
{
    const std::string path = WriteBoxes();
    XRefFileTable& table = Table();
    table.AppendXRefFileRecord({path, 0, 0, {}});
    table.AppendXRefFileRecord({File("missing.lumo"), 0, 0, {}});
    table.AppendXRefFileRecord({path, GetFileWriteTime(path.c_str()), 0, {}});
    for (int i = -1; i <= 3; ++i)
        table.CheckXRefFileTime(i);
    EXPECT_EQ(table.Record(0)->flags, xref::kFileUpdatePending);
    EXPECT_EQ(table.Record(1)->flags, 0u);
    EXPECT_EQ(table.Record(2)->flags, 0u);
}

// ---- the xref object ----

TEST_F(XRefFiles, TheObjectWritesItsChunksInOrderAndRegistersWhenRead)
{
    XRefObject* saved = NewXRef("C:\\src.lumo", "B1");
    saved->SetFileAndObject("C:\\proxy.lumo", "P1", nullptr, 1);
    saved->SetFlagBits(xref::kUpdateMaterials, true);
    MemorySave save;
    ASSERT_EQ(saved->Save(&save), IO_OK);
    std::vector<USHORT> ids;
    for (const Chunk& chunk : ChunksIn(save.bytes))
        ids.push_back(chunk.id);
    EXPECT_EQ(ids, (std::vector<USHORT>{0x0120, 0x0100, 0x0110, 0x0130, 0x0140}));

    auto* loaded = new XRefObject(false);
    MemoryLoad load(save.bytes);
    ASSERT_EQ(loaded->Load(&load), IO_OK);
    EXPECT_EQ(loaded->GetFileName(0), "C:\\src.lumo");
    EXPECT_EQ(loaded->GetObjectNameOf(0), "B1");
    EXPECT_EQ(loaded->GetObjectNameOf(1), "P1");
    EXPECT_EQ(loaded->Flags(), xref::kUseProxy | xref::kUpdateMaterials);
    ASSERT_EQ(Table().Count(), 2);
    EXPECT_EQ(Table().Record(0)->path, "C:\\proxy.lumo");
    EXPECT_EQ(Table().Record(1)->path, "C:\\src.lumo");
}

// Nodes register the object while they use it; a clone shares the source.
TEST_F(XRefFiles, TheObjectIsListedWhileANodeUsesIt)
{
    XRefObject* object = NewXRef("C:\\src.lumo", "B1");
    TriObject* source = CreateNewTriObject();
    object->ReplaceReference(0, source);
    EXPECT_EQ(Table().Count(), 0);
    Node* user = Use(object);
    ASSERT_EQ(Table().Count(), 1);
    EXPECT_EQ(Table().Record(0)->objects.size(), 1u);
    user->ReplaceReference(NODE_REF_OBJECT, CreateNewTriObject());
    EXPECT_EQ(Table().Count(), 0);

    // The first object went with its last user, and its source with it.
    TriObject* shared = CreateNewTriObject();
    XRefObject* kept = NewXRef("C:\\src.lumo", "B1");
    kept->ReplaceReference(0, shared);
    Use(kept);
    auto* copy = static_cast<XRefObject*>(kept->Clone(NoRemap()));
    EXPECT_EQ(copy->Source(), shared);
    EXPECT_EQ(Table().Record(0)->objects.size(), 2u);
}

TEST_F(XRefFiles, WithoutASourceTheObjectStandsForItself)
{
    XRefObject* object = NewXRef("C:\\src.lumo", "B1");
    EXPECT_EQ(object->Eval(0).obj, object);
    EXPECT_EQ(object->ConvertToType(0, triObjectClassID), object);
    EXPECT_TRUE(object->CanConvertToType(xref::kXRefObjectClassID));
    EXPECT_FALSE(object->CanConvertToType(triObjectClassID));
    TriObject* source = CreateNewTriObject();
    object->ReplaceReference(0, source);
    EXPECT_EQ(object->Eval(0).obj, source);
    EXPECT_TRUE(object->CanConvertToType(triObjectClassID));
}

// A source whose answers differ from the core's defaults, so that an
// answer the xref object did not forward shows.
class AnsweringSource : public GeomObject {
  public:
    Class_ID ClassID() override { return Class_ID(0x7E570033, 0x1); }
    void Snap(TimeValue, INode*, SnapInfo*, IPoint2*, ViewExp*) override { ++snaps; }
    void GetCollapseTypes(std::vector<Class_ID>& ids, std::vector<CStr>& names) override
    {
        ids.push_back(triObjectClassID);
        names.push_back("Mesh");
    }
    int ForwardedIntQuery() override { return 7; }
    Point3 ForwardedPointQuery() override { return Point3(1.0f, 2.0f, 3.0f); }
    BOOL HasUVW() override { return TRUE; }
    void SetGenUVW(BOOL on) override { generating = on; }
    int DelegateQuery() override { return 5; }

    int snaps = 0;
    BOOL generating = FALSE;
};

// The queries an xref object passes on answer as its source does, and as
// the core's defaults without one; its mapping switch and suggested node
// name stay its own.
TEST_F(XRefFiles, TheObjectPassesTheSourcesAnswersOn)
{
    XRefObject* object = NewXRef("C:\\src.lumo", "B1");
    auto* source = new AnsweringSource;
    for (bool bound : {false, true}) {
        SCOPED_TRACE(bound);
        object->ReplaceReference(0, bound ? source : nullptr);
        object->Snap(0, nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(source->snaps, bound ? 1 : 0);
        std::vector<Class_ID> ids;
        std::vector<CStr> names;
        object->GetCollapseTypes(ids, names);
        EXPECT_EQ(ids.size(), bound ? 1u : 0u);
        EXPECT_EQ(object->ForwardedIntQuery(), bound ? 7 : 0);
        EXPECT_EQ(object->ForwardedPointQuery(), bound ? Point3(1.0f, 2.0f, 3.0f) : Point3(0.0f, 0.0f, 0.0f));
        EXPECT_EQ(object->HasUVW(), bound ? TRUE : FALSE);
        EXPECT_EQ(object->DelegateQuery(), bound ? 5 : 0);
        object->SetGenUVW(TRUE);
        EXPECT_FALSE(source->generating);
        CStr name("Box");
        object->SuggestNodeName(name);
        EXPECT_STREQ(name.data(), object->GetObjectName().data());
    }
}

// An undo or redo that brings a user back registers the object again.
TEST_F(XRefFiles, AUserBroughtBackByAnUndoRegistersTheObjectAgain)
{
    XRefObject* object = NewXRef("C:\\src.lumo", "B1");
    Node* user = Use(object);
    Table().ClearXRefFiles();
    object->RefAddedUndoRedo(user);
    EXPECT_EQ(Table().Count(), 1);
}

TEST_F(XRefFiles, EditingAnXRefObjectThroughItsStackAsksFirst)
{
    Node* plain = filesample::NewNode("Plain", m_root, CreateNewTriObject());
    Node* stacked = filesample::NewNode("Stacked", m_root, CreateDerivedObject(NewXRef("C:\\src.lumo", "B1")));
    Modal::TakeTranscript();
    EXPECT_EQ(xref::ConfirmXRefObjectEdit(nullptr), 1);
    EXPECT_EQ(xref::ConfirmXRefObjectEdit(plain), 1);
    EXPECT_TRUE(Modal::TakeTranscript().empty());
    Modal::QueueAnswer(IDNO);
    EXPECT_EQ(xref::ConfirmXRefObjectEdit(stacked), 0);
    Modal::QueueAnswer(IDYES);
    EXPECT_EQ(xref::ConfirmXRefObjectEdit(stacked), 2);
    EXPECT_EQ(Modal::TakeTranscript().size(), 2u);
}

// ---- updates from the files ----

TEST_F(XRefFiles, AnUpdateBindsEachObjectToItsNamedNodesObject)
{
    const std::string path = WriteBoxes();
    XRefObject* first = NewXRef(path, "B1");
    XRefObject* again = NewXRef(path, "B1");
    XRefObject* second = NewXRef(path, "B2");
    XRefObject* absent = NewXRef(path, "B9");
    for (XRefObject* object : {first, again, second, absent})
        Use(object);
    ASSERT_EQ(Table().Count(), 1);
    EXPECT_TRUE(xref::UpdateXRefFile(0));
    ASSERT_NE(first->Source(), nullptr);
    EXPECT_EQ(again->Source(), first->Source());
    ASSERT_NE(second->Source(), nullptr);
    EXPECT_NE(second->Source(), first->Source());
    EXPECT_EQ(absent->Source(), nullptr);
    const XRefFileRecord& record = *Table().Record(0);
    EXPECT_EQ(record.writeTime, GetFileWriteTime(path.c_str()));
    EXPECT_EQ(record.flags & xref::kFileUnresolved, 0u);
    // The temporary tree went: only the scene's own nodes are left.
    EXPECT_EQ(m_root->CountChildren(), 4);

    m_log.entries.clear();
    EXPECT_EQ(xref::ReportMissingXRefs(0), 1);
    EXPECT_EQ(LogTexts(), (std::vector<std::string>{"The object B9 was not found in " + path + "."}));
}

// Use Proxy ticked without a proxy file: the object is reported with the
// empty names of its proxy, never with whatever the format's second %s
// would read without its argument.
TEST_F(XRefFiles, AnObjectWhoseProxyNamesNoFileIsReportedWithAnEmptyName)
{
    XRefObject* object = NewXRef(WriteBoxes(), "B9");
    Use(object);
    ASSERT_EQ(Table().Count(), 1);
    object->SetFlagBits(xref::kUseProxy, true);
    ASSERT_EQ(object->CurrentFileName(), "");
    m_log.entries.clear();
    EXPECT_EQ(xref::ReportMissingXRefs(0), 1);
    EXPECT_EQ(LogTexts(), (std::vector<std::string>{"The object  was not found in ."}));
}

// The source file rewritten without the object's node, or with no node at
// all: the object drops the source it had and its user shows the object
// itself; the report names the node, or the file that gave nothing.
TEST_F(XRefFiles, AnUpdateFromAFileThatLostTheNodeLeavesTheObjectWithoutASource)
{
    const std::string boxes = WriteBoxes("boxes.lumo");
    const struct {
        const char* what;
        std::string rewrite;
        bool loaded;
        std::string report;
    } cases[] = {
        {"without the node", WriteFile("without.lumo", {{"B2", CreateNewTriObject()}}), true,
         "The object B1 was not found in " + File("src.lumo") + "."},
        {"empty", WriteFile("empty.lumo", {}), false, "The xref file " + File("src.lumo") + " cannot be found."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = File("src.lumo");
        ASSERT_TRUE(CopyFileA(boxes.c_str(), path.c_str(), FALSE));
        Table().ClearXRefFiles();
        XRefObject* object = NewXRef(path, "B1");
        Node* user = Use(object);
        ASSERT_TRUE(xref::UpdateXRefFile(0));
        ASSERT_NE(object->Source(), nullptr);
        EXPECT_NE(user->EvalWorldState(0).obj, object);

        ASSERT_TRUE(CopyFileA(c.rewrite.c_str(), path.c_str(), FALSE));
        EXPECT_EQ(xref::UpdateXRefFile(0), c.loaded);
        EXPECT_EQ(object->Source(), nullptr);
        EXPECT_EQ(user->EvalWorldState(0).obj, object);
        m_log.entries.clear();
        EXPECT_EQ(xref::ReportMissingXRefs(0), 1);
        EXPECT_EQ(LogTexts(), std::vector<std::string>{c.report});
    }
}

// Ignoring animation has the keys of the source removed at each update;
// otherwise the source keeps them.
TEST_F(XRefFiles, AnUpdateRemovesTheSourcesKeysOnlyWhenTheObjectIgnoresAnimation)
{
    const std::string path = WriteFile("moving.lumo", {{"B1", CreateNewTriObject(), true}});
    RecordingModeServices modes;
    for (bool ignore : {false, true}) {
        SCOPED_TRACE(ignore);
        Table().ClearXRefFiles();
        XRefObject* object = NewXRef(path, "B1");
        object->SetFlagBits(xref::kIgnoreAnimation, ignore);
        Use(object);
        modes.keysRemoved.clear();
        ASSERT_TRUE(xref::UpdateXRefFile(0));
        EXPECT_NE(object->Source(), nullptr);
        EXPECT_EQ(modes.keysRemoved.size(), ignore ? 1u : 0u);
    }
}

// With update materials the users hear of the source node's material
// (message 384) each time the source is bound; otherwise they hear nothing.
TEST_F(XRefFiles, AnUpdateHandsTheSourceNodesMaterialDownOnlyWhenAsked)
{
    Mtl* red = NewDefaultStdMat();
    red->SetName("Red");
    const std::string path = WriteFile("painted.lumo", {{"B1", CreateNewTriObject(), false, red}});
    for (bool update : {false, true}) {
        SCOPED_TRACE(update);
        Table().ClearXRefFiles();
        XRefObject* object = NewXRef(path, "B1");
        object->SetUpdateMaterials(update);
        Use(object);
        auto* users = new HandedMaterials(object); // left for the process, as the scene is
        ASSERT_TRUE(xref::UpdateXRefFile(0));
        ASSERT_NE(object->Source(), nullptr);
        EXPECT_EQ(users->names, update ? std::vector<std::string>{"Red"} : std::vector<std::string>{});
    }
}

TEST_F(XRefFiles, AnUpdateAnswersByTheRecordsStateAndFindsMovedFiles)
{
    const std::string path = WriteBoxes();
    struct Case {
        const char* what;
        std::string file;
        DWORD flags;
        DWORD objectFlags;
        bool answer;
        bool bound;
        DWORD after;
    };
    const Case cases[] = {
        {"loaded", path, 0, 0, true, true, 0},
        {"disabled", path, xref::kFileDisabled, 0, false, false, xref::kFileDisabled},
        {"found nowhere", File("gone.lumo"), 0, 0, false, false, xref::kFileUnresolved},
        {"no active pair", path, 0, xref::kUseProxy, true, false, 0},
        {"moved to the scene folder", "C:\\moved\\src.lumo", 0, 0, true, true, 0},
    };
    SceneFiles::SetCurrentFilePath(File("scene.lumo").c_str(), "scene.lumo", false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Table().ClearXRefFiles();
        XRefObject* object = NewXRef(c.file, "B1");
        object->SetFlagBits(c.objectFlags, true);
        Use(object);
        Table().Record(0)->flags = c.flags;
        EXPECT_EQ(xref::UpdateXRefFile(0), c.answer);
        EXPECT_EQ(object->Source() != nullptr, c.bound);
        EXPECT_EQ(Table().Record(0)->flags, c.after);
        if (c.bound) {
            EXPECT_TRUE(xref::IsSameFileName(Table().Record(0)->path.c_str(), path.c_str()));
            EXPECT_EQ(object->GetFileName(0), Table().Record(0)->path);
        }
    }
    SceneFiles::ClearCurrentFileName();
}

// A source that is itself an xref object of a third file: that file is
// registered and loaded first, so the chain ends at a real object.
TEST_F(XRefFiles, ANestedXRefLoadsItsOwnFileFirst)
{
    const std::string boxes = WriteBoxes();
    const std::string middle = WriteFile("middle.lumo", {{"M1", NewXRef(boxes, "B1")}});
    XRefObject* object = NewXRef(middle, "M1");
    Use(object);
    ASSERT_TRUE(xref::UpdateXRefFile(0));
    auto* nested = dynamic_cast<XRefObject*>(object->Source());
    ASSERT_NE(nested, nullptr);
    ASSERT_NE(nested->Source(), nullptr);
    EXPECT_EQ(nested->Source()->ClassID(), triObjectClassID);
    EXPECT_GE(Table().FindRecordByPath(boxes.c_str()), 0);
}

// Files that xref each other, or themselves, end: the inner object is
// left without a source and reported.
TEST_F(XRefFiles, CyclicFilesEndWithAReport)
{
    const std::string a = File("a.lumo");
    const std::string b = File("b.lumo");
    WriteFile("a.lumo", {{"NA", NewXRef(b, "NB")}});
    WriteFile("b.lumo", {{"NB", NewXRef(a, "NA")}});
    const std::string self = WriteFile("self.lumo", {{"NS", NewXRef(File("self.lumo"), "NS")}});
    for (const std::string& file : {a, self}) {
        SCOPED_TRACE(file);
        Table().ClearXRefFiles();
        const std::string name = file == a ? "NA" : "NS";
        XRefObject* object = NewXRef(file, name);
        Use(object);
        EXPECT_TRUE(xref::UpdateXRefFile(0));
        m_log.entries.clear();
        EXPECT_EQ(xref::ReportMissingXRefs(0), 1);
        EXPECT_FALSE(m_log.entries.empty());
    }
}

TEST_F(XRefFiles, TheReportAsksOnceAndRetriesTheUnresolvedFiles)
{
    m_core.batch = FALSE;
    const std::string path = WriteBoxes();
    const std::string moved = File("moved.lumo");
    Use(NewXRef(moved, "B1"));
    ASSERT_FALSE(xref::UpdateXRefFile(0));
    Modal::QueueAnswer(IDOK);
    EXPECT_EQ(xref::ReportMissingXRefs(0), 1);
    Modal::QueueAnswer(IDCANCEL);
    EXPECT_EQ(xref::ReportMissingXRefs(0), 0);
    // In merge mode a record from before the merge is not reported.
    Table().MarkXRefFiles();
    Modal::TakeTranscript();
    EXPECT_EQ(xref::ReportMissingXRefs(1), 1);
    EXPECT_TRUE(Modal::TakeTranscript().empty());
    Table().Record(0)->flags &= ~xref::kFileMarked;

    // The paths button: the file turns up, the retry loads it and the
    // second report has nothing to say.
    ModalAnswer paths;
    paths.drive = [&](HWND dialog) {
        MoveFileA(path.c_str(), moved.c_str());
        SendMessageA(dialog, WM_COMMAND, 1726, 0);
    };
    Modal::QueueAnswer(paths);
    EXPECT_EQ(xref::ResolveMissingXRefs(0), 1);
    EXPECT_EQ(m_shell.pathDialogs, 1);
    EXPECT_EQ(Table().Record(0)->flags & xref::kFileUnresolved, 0u);
}

TEST_F(XRefFiles, DeferredUpdatesRunWhenTheDeferralEnds)
{
    const std::string path = WriteBoxes();
    XRefObject* object = NewXRef(path, "B1");
    Use(object);
    XRefFileTable& table = Table();
    table.SetDeferXRefUpdates(TRUE);
    EXPECT_TRUE(table.GetDeferXRefUpdates());
    table.CheckXRefFileTime(0);
    EXPECT_EQ(object->Source(), nullptr);
    table.SetDeferXRefUpdates(FALSE);
    EXPECT_FALSE(table.GetDeferXRefUpdates());
    EXPECT_NE(object->Source(), nullptr);
    EXPECT_EQ(table.Record(0)->flags & xref::kFileUpdatePending, 0u);
}

TEST_F(XRefFiles, ARenderSwitchesOnlyObjectsWhoseTwoProxyChoicesDiffer)
{
    const std::string normal = WriteBoxes();
    const std::string proxy = WriteBoxes("proxy.lumo");
    XRefObject* switching = NewXRef(normal, "B1");
    switching->SetFileAndObject(proxy.c_str(), "B2", nullptr, 1);
    switching->SetFlagBits(xref::kUseProxy, false);
    switching->SetFlagBits(xref::kRenderProxy, true);
    XRefObject* steady = NewXRef(normal, "B2");
    Use(switching, "Switching");
    Use(steady, "Steady");
    ASSERT_EQ(xref::UpdateAllXRefFiles(), 1);
    ReferenceTarget* viewSource = switching->Source();
    ReferenceTarget* steadySource = steady->Source();
    ASSERT_NE(viewSource, nullptr);
    EXPECT_TRUE(xref::XRefsBeginRender());
    EXPECT_NE(switching->Source(), nullptr);
    EXPECT_NE(switching->Source(), viewSource);
    EXPECT_EQ(steady->Source(), steadySource);
    // Batch runs keep the render state.
    xref::XRefsEndRender();
    EXPECT_EQ(Table().Mode(), 1);
    m_core.batch = FALSE;
    xref::XRefsEndRender();
    EXPECT_EQ(Table().Mode(), 0);
    EXPECT_NE(switching->Source(), nullptr);
}

// ---- adding objects and the scripts' interface ----

TEST_F(XRefFiles, AddingANamedObjectMakesAnXRefOfTheFileAsNamed)
{
    WriteBoxes();
    m_core.sceneFolder = lumotest::Narrow(m_dir.Path());
    XRefObject* object = xref::AddNewXRefObject("src.lumo", "B2", FALSE);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetFileName(0), "src.lumo");
    EXPECT_EQ(object->GetObjectNameOf(0), "B2");
    ASSERT_NE(object->Source(), nullptr);
    EXPECT_EQ(object->Source()->ClassID(), triObjectClassID);
    EXPECT_EQ(m_root->CountChildren(), 1);
    EXPECT_EQ(Table().Count(), 1);
    EXPECT_EQ(xref::AddNewXRefObject("gone.lumo", "B2", FALSE), nullptr);
}

TEST_F(XRefFiles, TheScriptsInterfaceAnswersByIdAndRaisesRangeErrors)
{
    xref::ObjXRefs& scripts = xref::GetObjXRefs();
    FPValue result;
    FPParams none;
    EXPECT_EQ(scripts.Invoke(3, result, &none), FPS_OK);
    EXPECT_EQ(result.type, TYPE_INT);
    EXPECT_EQ(result.i, 0);
    EXPECT_EQ(scripts.Invoke(9, result, &none), FPS_NO_SUCH_FUNCTION);
    try {
        scripts.getFileName(0);
        ADD_FAILURE() << "no error";
    } catch (const KivException& error) {
        EXPECT_STREQ(error.message.data(), "The file index is not within the acceptable range");
        EXPECT_EQ(error.errorCode, 0);
    }

    const std::string path = WriteBoxes();
    XRefObject* both = NewXRef(path, "B1");
    both->SetFileAndObject(path.c_str(), "B2", nullptr, 1);
    Use(both);
    EXPECT_EQ(scripts.getNumXRefObjects(path.c_str()), 2);
    EXPECT_EQ(scripts.getXRefObject(path.c_str(), 1), both);
    EXPECT_THROW(scripts.getXRefObject(path.c_str(), 2), KivException);
    std::vector<ReferenceTarget*> all;
    scripts.getAllXRefObjects(all);
    EXPECT_EQ(all, std::vector<ReferenceTarget*>{both});
    EXPECT_EQ(scripts.Invoke(8, result, &none), FPS_OK);
    EXPECT_EQ(result.type, TYPE_REFTARG | TYPE_TAB | TYPE_BY_VAL);

    // A file that cannot be found still answers for its record.
    const std::string missing = File("missing.lumo");
    Use(NewXRef(missing, "B1"));
    xref::UpdateXRefFile(Table().FindRecordByPath(missing.c_str()));
    EXPECT_TRUE(scripts.isFileUnresolved(missing.c_str()));
    EXPECT_FALSE(scripts.isFileUnresolved(path.c_str()));
    EXPECT_FALSE(scripts.reloadFile(missing.c_str()));
    EXPECT_TRUE(scripts.reloadFile(path.c_str()));
}

// A view that looks through a camera or spot light of an xref scene is one
// the navigation modes leave alone; the scene's own cameras, and views
// through no node, are not.
TEST_F(XRefFiles, AViewUsesAnXRefNodeWhenItLooksThroughANodeOfAnXRefScene)
{
    auto* xrefRoot = new RootNode; // an xref scene's tree, left for the process
    Node* foreign = filesample::NewNode("XCam", xrefRoot, CreateNewTriObject());
    Node* own = filesample::NewNode("Cam", m_root, CreateNewTriObject());
    const struct {
        int viewType;
        INode* camera;
        INode* spot;
        BOOL uses;
    } cases[] = {{kViewCamera, foreign, nullptr, TRUE},
                 {kViewSpot, nullptr, foreign, TRUE},
                 {kViewCamera, own, foreign, FALSE},
                 {kViewTop, foreign, foreign, FALSE},
                 {kViewCamera, nullptr, nullptr, FALSE}};
    for (const auto& c : cases) {
        Viewport view;
        view.viewType = c.viewType;
        view.cameraRef->SetNode(c.camera);
        view.spotRef->SetNode(c.spot);
        EXPECT_EQ(c.uses, xref::ViewportUsesXRefNode(&view)) << c.viewType;
        view.cameraRef->SetNode(nullptr);
        view.spotRef->SetNode(nullptr);
    }
    EXPECT_FALSE(xref::ViewportUsesXRefNode(nullptr));
}

// A dropped scene file is added as an xref scene bound to the node the drop
// made; the current scene itself is refused however its path is spelled.
TEST_F(XRefFiles, AnXRefSceneIsAddedAndBoundButNeverTheCurrentScene)
{
    const std::string path = WriteBoxes();
    const std::string current = File("scene.lumo");
    SceneFiles::SetCurrentFilePath(current.c_str(), "scene.lumo", false);
    Modal::TakeTranscript();
    std::string shouted = current;
    for (char& c : shouted)
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    EXPECT_FALSE(xref::AddXRefScene(shouted.c_str(), FALSE));
    EXPECT_EQ(Modal::TakeTranscript().size(), 1u);
    EXPECT_EQ(m_root->GetXRefSceneCount(), 0);

    EXPECT_TRUE(xref::AddXRefScene(path.c_str(), FALSE));
    ASSERT_EQ(m_root->GetXRefSceneCount(), 1);
    Node* carrier = filesample::NewNode("Carrier", m_root, CreateNewTriObject());
    xref::SetXRefSceneBindNode(0, carrier);
    EXPECT_EQ(m_root->GetXRefSceneParent(0), carrier);

    // Browsing adds the chosen file; a cancelled dialog adds nothing.
    ModalAnswer chosen;
    chosen.result = 1;
    chosen.text = lumotest::Widen(path);
    Modal::QueueAnswer(chosen);
    xref::BrowseAddXRefScene();
    EXPECT_EQ(m_root->GetXRefSceneCount(), 2);
    Modal::QueueAnswer(0);
    xref::BrowseAddXRefScene();
    EXPECT_EQ(m_root->GetXRefSceneCount(), 2);
    SceneFiles::ClearCurrentFileName();
}

// ---- the dialogs ----

class XRefDialogs : public XRefFiles {
  protected:
    void SetUp() override
    {
        XRefFiles::SetUp();
        InitCustomControls(GetModuleHandleA(nullptr));
    }
    void TearDown() override
    {
        xref::DestroyXRefSceneDialogs();
        XRefFiles::TearDown();
    }
    static HWND Item(HWND dialog, int id) { return GetDlgItem(dialog, id); }
    static int Count(HWND dialog, int list)
    {
        return static_cast<int>(SendDlgItemMessageA(dialog, list, LB_GETCOUNT, 0, 0));
    }
    static std::string Line(HWND dialog, int list, int i)
    {
        char text[512] = {};
        SendDlgItemMessageA(dialog, list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        return text;
    }
    static std::string Text(HWND dialog, int id)
    {
        char text[512] = {};
        GetDlgItemTextA(dialog, id, text, sizeof text);
        return text;
    }
    static void Choose(HWND dialog, int list, const std::vector<int>& lines)
    {
        SendDlgItemMessageA(dialog, list, LB_SETSEL, FALSE, -1);
        for (int line : lines)
            SendDlgItemMessageA(dialog, list, LB_SETSEL, TRUE, line);
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(list, LBN_SELCHANGE), reinterpret_cast<LPARAM>(Item(dialog, list)));
    }
    static void Click(HWND dialog, int id) { SendMessageA(Item(dialog, id), BM_CLICK, 0, 0); }
    static LRESULT Check(HWND dialog, int id) { return SendDlgItemMessageA(dialog, id, BM_GETCHECK, 0, 0); }
    static void Enter(HWND dialog, int id, const char* text)
    {
        ICustEdit* edit = GetICustEdit(Item(dialog, id));
        ASSERT_NE(edit, nullptr);
        edit->SetText(text);
        ReleaseICustEdit(edit);
        SendMessageA(Item(dialog, id), WM_KEYDOWN, VK_RETURN, 0);
    }
    // The open dialog chooses `path`, then the merge's object list takes
    // every node.
    static void QueueChosenFile(const std::string& path)
    {
        ModalAnswer file;
        file.result = 1;
        file.text = lumotest::Widen(path);
        Modal::QueueAnswer(file);
        ModalAnswer list;
        list.drive = [](HWND dialog) {
            constexpr int kSelectAll = 1108;
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kSelectAll, BN_CLICKED), 0);
            SendMessageA(dialog, WM_COMMAND, IDOK, 0);
        };
        Modal::QueueAnswer(list);
    }

    RecordingSelectServices m_select;
};

TEST_F(XRefDialogs, TheObjectsDialogListsTheFilesAndTheObjectsOfTheChosenOnes)
{
    XRefObject* both = NewXRef("C:\\a.lumo", "B1");
    both->SetFileAndObject("C:\\a.lumo", "P1", nullptr, 1);
    XRefObject* plain = NewXRef("C:\\a.lumo", "B2");
    Use(both, "Both");
    Use(plain, "Plain");
    Use(NewXRef("C:\\b.lumo", "B3"), "Other");
    HWND dialog = xref::ShowXRefObjectsDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(xref::ShowXRefObjectsDialog(), dialog);
    ASSERT_EQ(Count(dialog, 1685), 2);
    EXPECT_EQ(Line(dialog, 1685, 1), "C:\\b.lumo");

    // No file chosen: no objects, the file buttons off, Add adds.
    EXPECT_EQ(Count(dialog, 1712), 0);
    for (int id : {1687, 1706, 1690, 1693, 1691, 1713})
        EXPECT_FALSE(IsWindowEnabled(Item(dialog, id))) << id;
    EXPECT_EQ(Text(dialog, 1686), "&Add...");
    EXPECT_TRUE(IsWindowEnabled(Item(dialog, 1686)));

    // An object listed as proxy and as normal shows twice.
    Choose(dialog, 1685, {0});
    ASSERT_EQ(Count(dialog, 1712), 3);
    EXPECT_EQ(Line(dialog, 1712, 0), "P1 (B1)");
    EXPECT_EQ(Line(dialog, 1712, 1), "B1");
    EXPECT_EQ(Line(dialog, 1712, 2), "B2");
    for (int id : {1687, 1706, 1690, 1693})
        EXPECT_TRUE(IsWindowEnabled(Item(dialog, id))) << id;

    // Mixed use-proxy values: the third state, and a click sets both.
    Choose(dialog, 1712, {1, 2});
    EXPECT_EQ(Check(dialog, 1713), BST_INDETERMINATE);
    EXPECT_EQ(Text(dialog, 1686), "&Bind...");
    EXPECT_FALSE(IsWindowEnabled(Item(dialog, 1686)));
    EXPECT_FALSE(IsWindowEnabled(Item(dialog, 1691))) << "merge with unresolved objects";
    Click(dialog, 1713);
    EXPECT_EQ(both->GetUseProxy(), plain->GetUseProxy());
    EXPECT_EQ(Check(dialog, 1713), both->GetUseProxy() ? BST_CHECKED : BST_UNCHECKED);

    // Merge waits for every chosen object to have a source.
    both->ReplaceReference(0, CreateNewTriObject());
    xref::RefreshXRefObjectControls();
    EXPECT_FALSE(IsWindowEnabled(Item(dialog, 1691)));
    plain->ReplaceReference(0, CreateNewTriObject());
    xref::RefreshXRefObjectControls();
    EXPECT_TRUE(IsWindowEnabled(Item(dialog, 1691)));

    SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    EXPECT_FALSE(xref::IsXRefObjectsDialogOpen());
}

TEST_F(XRefDialogs, EntriesAreDrawnByTheStateOfTheirFileAndSource)
{
    XRefObject* object = NewXRef("C:\\a.lumo", "B1");
    Use(object);
    XRefFileRecord* record = Table().Record(0);
    const xref::XRefPair pair{object, 0};
    EXPECT_EQ(xref::XRefFileEntryStyle(record), 0);
    // Found nowhere, so no record answers: an active pair without source.
    EXPECT_EQ(xref::XRefObjectEntryStyle(pair), 16);
    record->flags = xref::kFileDisabled;
    EXPECT_EQ(xref::XRefFileEntryStyle(record), 1);
    record->flags = xref::kFileUnresolved | xref::kFileDisabled;
    EXPECT_EQ(xref::XRefFileEntryStyle(record), 16);
    object->ReplaceReference(0, CreateNewTriObject());
    EXPECT_EQ(xref::XRefObjectEntryStyle(pair), 0);
}

// Both dialogs listen through one registration: closing one leaves the
// other hearing of a scene opened.
TEST_F(XRefDialogs, ClosingOneDialogLeavesTheOtherListening)
{
    HWND objects = xref::ShowXRefObjectsDialog();
    HWND scenes = xref::ShowXRefScenesDialog();
    ASSERT_NE(objects, nullptr);
    ASSERT_NE(scenes, nullptr);
    EXPECT_EQ(m_core.modeless.size(), 2u);
    SendMessageA(scenes, WM_CLOSE, 0, 0);
    EXPECT_EQ(xref::GetXRefScenesDialog(), nullptr);
    Table().AppendXRefFileRecord({"C:\\late.lumo", 0, 0, {}});
    EXPECT_EQ(Count(objects, 1685), 0);
    BroadcastNotification(NOTIFY_FILE_POST_OPEN);
    EXPECT_EQ(Count(objects, 1685), 1);
    xref::DestroyXRefSceneDialogs();
    EXPECT_TRUE(m_core.modeless.empty());
}

TEST_F(XRefDialogs, TheScenesDialogActsOnTheChosenEntries)
{
    for (const char* name : {"s0.lumo", "s1.lumo", "s2.lumo", "s3.lumo"})
        m_root->AddXRefSceneFile(File(name).c_str(), FALSE);
    m_root->SetXRefSceneFlags(0, 0x4, TRUE);
    HWND dialog = xref::ShowXRefScenesDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(Count(dialog, 1685), 4);

    // Convert needs a scene selection.
    EXPECT_FALSE(IsWindowEnabled(Item(dialog, 1732)));
    m_select.selected = {filesample::NewNode("Chosen", m_root, CreateNewTriObject())};
    xref::UpdateXRefDialogButtons();
    EXPECT_TRUE(IsWindowEnabled(Item(dialog, 1732)));

    // One hidden, one shown: the third state, and a click sets both.
    Choose(dialog, 1685, {0, 1});
    EXPECT_EQ(Check(dialog, 1688), BST_INDETERMINATE);
    EXPECT_EQ(Text(dialog, 1708), "None");
    Click(dialog, 1688);
    EXPECT_EQ(m_root->GetXRefSceneFlags(0) & 0x4, m_root->GetXRefSceneFlags(1) & 0x4);

    // Bind picks one node for every chosen entry; Unbind clears them.
    Node* carrier = filesample::NewNode("Carrier", m_root, CreateNewTriObject());
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(1707, BN_CLICKED), reinterpret_cast<LPARAM>(Item(dialog, 1707)));
    ASSERT_NE(m_core.pickMode, nullptr);
    Viewport view;
    view.AddNodeHit(carrier, 0);
    ViewExpAdapter picked(&view);
    EXPECT_TRUE(m_core.pickMode->Pick(&m_core, &picked));
    EXPECT_EQ(m_root->GetXRefSceneParent(0), carrier);
    EXPECT_EQ(m_root->GetXRefSceneParent(1), carrier);
    Choose(dialog, 1685, {0, 1});
    EXPECT_EQ(Text(dialog, 1708), "Carrier");
    EXPECT_TRUE(IsWindowEnabled(Item(dialog, 1689)));
    Click(dialog, 1689);
    EXPECT_EQ(m_root->GetXRefSceneParent(0), nullptr);
    EXPECT_EQ(m_root->GetXRefSceneParent(1), nullptr);

    // A typed name goes to the first chosen entry only; the current scene
    // is refused.
    const std::string renamed = File("renamed.lumo");
    Enter(dialog, 1696, renamed.c_str());
    EXPECT_EQ(std::string(m_root->GetXRefSceneFileName(0).data()), renamed);
    EXPECT_EQ(std::string(m_root->GetXRefSceneFileName(1).data()), File("s1.lumo"));
    SceneFiles::SetCurrentFilePath(File("scene.lumo").c_str(), "scene.lumo", false);
    Choose(dialog, 1685, {1});
    Enter(dialog, 1696, File("SCENE.lumo").c_str());
    EXPECT_EQ(std::string(m_root->GetXRefSceneFileName(1).data()), File("s1.lumo"));
    SceneFiles::ClearCurrentFileName();

    // Removing entries 1 and 3 of four leaves 0 and 2.
    Choose(dialog, 1685, {1, 3});
    Click(dialog, 1687);
    ASSERT_EQ(m_root->GetXRefSceneCount(), 2);
    EXPECT_EQ(std::string(m_root->GetXRefSceneFileName(1).data()), File("s2.lumo"));
    EXPECT_EQ(Count(dialog, 1685), 2);
}

// A look-at controller's share of a camera: the node it aims at.
class AimedControl : public Control {
  public:
    explicit AimedControl(INode* target) : m_target(target) {}
    SClass_ID SuperClassID() override { return CTRL_MATRIX3_CLASS_ID; }
    Class_ID ClassID() override { return Class_ID(0x7E570032, 0x1); }
    void GetValue(TimeValue, void* val, Interval&, int method) override
    {
        if (method != CTRL_RELATIVE)
            static_cast<Matrix3*>(val)->IdentityMatrix();
    }
    void SetValue(TimeValue, void*, int, int) override {}
    RefTargetHandle Clone(RemapDir&) override { return new AimedControl(m_target); }
    INode* GetTarget() override { return m_target; }

  private:
    INode* m_target;
};

// Merging puts each source in its object's place (an object without one
// stays, or its nodes would lose their object); removing a file deletes
// the nodes that use it, and their targets.
TEST_F(XRefDialogs, MergingPutsTheSourcesInPlaceAndRemovingDeletesTheUsers)
{
    const std::string path = WriteBoxes();
    XRefObject* bound = NewXRef(path, "B1");
    XRefObject* unresolved = NewXRef(path, "B9");
    Node* first = Use(bound, "First");
    Node* second = Use(unresolved, "Second");
    ASSERT_TRUE(xref::UpdateXRefFile(0));
    ReferenceTarget* source = bound->Source();
    ASSERT_NE(source, nullptr);
    const std::vector<xref::XRefPair> pairs{{bound, 0}, {unresolved, 0}};

    Modal::QueueAnswer(IDCANCEL);
    xref::MergeXRefObjectsIntoScene(nullptr, pairs);
    EXPECT_EQ(first->GetObjectRef(), bound);
    Modal::QueueAnswer(IDOK);
    xref::MergeXRefObjectsIntoScene(nullptr, pairs);
    EXPECT_EQ(first->GetObjectRef(), source);
    EXPECT_EQ(second->GetObjectRef(), unresolved);
    ASSERT_EQ(Table().Count(), 1);
    EXPECT_EQ(Table().Record(0)->objects.size(), 1u);

    // A camera using the file goes with its target.
    Node* target = filesample::NewNode("Target", m_root, CreateNewTriObject());
    second->SetTMControllerRaw(new AimedControl(target));
    const int before = m_root->CountChildren();
    Modal::QueueAnswer(IDOK);
    xref::RemoveXRefFiles(nullptr, {0});
    EXPECT_EQ(m_root->CountChildren(), before - 2);
    EXPECT_EQ(Table().Count(), 0);
}

TEST_F(XRefDialogs, AddingFromAFileMakesXRefObjectsOfTheChosenNodes)
{
    const std::string path = WriteBoxes();
    const std::string proxy = WriteFile("proxy.lumo", {{"P1", CreateNewTriObject()}});
    HWND dialog = xref::ShowXRefObjectsDialog();
    ASSERT_NE(dialog, nullptr);
    QueueChosenFile(path);
    Click(dialog, 1686);
    ASSERT_EQ(m_root->CountChildren(), 2);
    auto* object = dynamic_cast<XRefObject*>(m_root->ChildAt(0)->GetObjectRef());
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(xref::IsSameFileName(object->GetFileName(0).c_str(), path.c_str()));
    EXPECT_EQ(object->GetObjectNameOf(0), "B1");
    EXPECT_NE(object->Source(), nullptr);
    EXPECT_EQ(Count(dialog, 1685), 1);
    EXPECT_EQ(Count(dialog, 1712), 2) << "the new file is chosen in the list";

    // With the proxy box on the objects name the file as their proxy.
    CheckDlgButton(dialog, 1728, BST_CHECKED);
    SendDlgItemMessageA(dialog, 1685, LB_SETSEL, FALSE, -1);
    xref::RefreshXRefObjectControls();
    QueueChosenFile(proxy);
    Click(dialog, 1686);
    ASSERT_EQ(m_root->CountChildren(), 3);
    auto* proxied = dynamic_cast<XRefObject*>(m_root->ChildAt(2)->GetObjectRef());
    ASSERT_NE(proxied, nullptr);
    EXPECT_TRUE(proxied->GetFileName(0).empty());
    EXPECT_EQ(proxied->GetObjectNameOf(1), "P1");
    EXPECT_TRUE(proxied->GetUseProxy());
}

// Adding from a file whose nodes move asks once whether to keep their
// animation: Cancel takes every new node away again, No has the keys of
// the moving nodes removed, Yes keeps them.
TEST_F(XRefDialogs, AddingAnimatedNodesAsksWhetherToKeepTheirKeys)
{
    const struct {
        int answer;
        const char* file;
        int added;
        bool keysRemoved;
    } cases[] = {{IDCANCEL, "cancel.lumo", 0, false}, {IDNO, "no.lumo", 3, true}, {IDYES, "yes.lumo", 3, false}};
    // Written first, each with its own names: writing forgets the table.
    std::vector<std::string> paths;
    for (const auto& c : cases) {
        const std::string base = std::string(c.file).substr(0, std::string(c.file).find('.'));
        paths.push_back(WriteFile(c.file, {{base + "Still", CreateNewTriObject()},
                                           {base + "Moving", CreateNewTriObject(), true},
                                           {base + "Moving2", CreateNewTriObject(), true}}));
    }
    RecordingModeServices modes;
    for (size_t k = 0; k < paths.size(); ++k) {
        const auto& c = cases[k];
        SCOPED_TRACE(c.file);
        const int before = m_root->CountChildren();
        QueueChosenFile(paths[k]);
        Modal::QueueAnswer(c.answer);
        modes.keysRemoved.clear();
        xref::AddXRefObjectsFromFile(nullptr, 0);
        EXPECT_EQ(Modal::TakeTranscript().size(), 3u) << "one question for two moving nodes";
        ASSERT_EQ(m_root->CountChildren(), before + c.added);
        std::vector<std::string> stripped;
        for (INode* node : modes.keysRemoved)
            stripped.push_back(node->GetNodeName());
        const std::string base = std::string(c.file).substr(0, std::string(c.file).find('.'));
        const std::vector<std::string> moving{base + "Moving", base + "Moving2"};
        EXPECT_EQ(stripped, c.keysRemoved ? moving : std::vector<std::string>());
    }
}

// Select in Scene: the users of the chosen objects become the selection;
// with Ctrl they join it, with Alt they leave it and hidden users are not
// asked about.
TEST_F(XRefDialogs, SelectInSceneReplacesJoinsOrLeavesTheSelectionByTheKeysHeld)
{
    XRefObject* object = NewXRef("C:\\a.lumo", "B1");
    Use(object, "U1");
    Node* hidden = Use(object, "U2");
    hidden->SetNodeHidden(TRUE);
    HWND dialog = xref::ShowXRefObjectsDialog();
    ASSERT_NE(dialog, nullptr);
    Choose(dialog, 1685, {0});
    Choose(dialog, 1712, {0});
    const struct {
        BYTE key;
        const char* changes;
        size_t questions;
    } cases[] = {{0, "clear; select U1,U2", 1}, {VK_CONTROL, "select U1,U2", 1}, {VK_MENU, "deselect U1,U2", 0}};
    for (const auto& c : cases) {
        BYTE keys[256] = {};
        if (c.key)
            keys[c.key] = 0x80;
        SetKeyboardState(keys);
        m_select.selectionChanges.clear();
        Modal::TakeTranscript();
        Modal::QueueAnswer(IDNO);
        Click(dialog, 1716);
        std::string changes;
        for (const std::string& change : m_select.selectionChanges)
            changes += (changes.empty() ? "" : "; ") + change;
        EXPECT_EQ(changes, c.changes) << int(c.key);
        EXPECT_EQ(Modal::TakeTranscript().size(), c.questions) << int(c.key) << ": the hidden user's question";
        Modal::ClearAnswers();
    }
    BYTE none[256] = {};
    SetKeyboardState(none);
}

// Scene files dropped on the XRef Scenes dialog are added, except the
// current scene, however its name is spelled.
TEST_F(XRefDialogs, FilesDroppedOnTheScenesDialogAreAddedButNeverTheCurrentScene)
{
    HWND dialog = xref::ShowXRefScenesDialog();
    ASSERT_NE(dialog, nullptr);
    SceneFiles::SetCurrentFilePath(File("scene.lumo").c_str(), "scene.lumo", false);
    std::string names = File("dropped.lumo") + '\0' + File("SCENE.LUMO") + '\0' + '\0';
    HGLOBAL drop = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + names.size());
    ASSERT_NE(drop, nullptr);
    auto* files = static_cast<DROPFILES*>(GlobalLock(drop));
    files->pFiles = sizeof(DROPFILES);
    memcpy(reinterpret_cast<char*>(files) + sizeof(DROPFILES), names.data(), names.size());
    GlobalUnlock(drop);
    SendMessageA(dialog, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
    SceneFiles::ClearCurrentFileName();
    ASSERT_EQ(m_root->GetXRefSceneCount(), 1);
    EXPECT_EQ(std::string(m_root->GetXRefSceneFileName(0).data()), File("dropped.lumo"));
    EXPECT_EQ(Count(dialog, 1685), 1);
}

// Replacing the sources warns once for each object whose node offset is not
// the new source node's, and sets every object to it all the same.
TEST_F(XRefDialogs, ReplacingTheSourceWarnsOfEachObjectWithAnotherOffset)
{
    const std::string path = WriteBoxes();
    XRefObject* shifted = NewXRef("C:\\old.lumo", "X1");
    XRefObject* aligned = NewXRef("C:\\old.lumo", "X2");
    Use(shifted, "Shifted")->SetObjOffsetPos(Point3(5.0f, 0.0f, 0.0f));
    Use(aligned, "Aligned");
    Modal::TakeTranscript();
    QueueChosenFile(path);
    Modal::QueueAnswer(IDOK);
    xref::ReplaceXRefObjectSources({{shifted, 0}, {aligned, 0}}, FALSE);
    size_t warnings = 0;
    for (const ModalQuestion& question : Modal::TakeTranscript())
        warnings += question.kind == ModalKind::MessageBox ? 1 : 0;
    EXPECT_EQ(warnings, 1u);
    EXPECT_TRUE(Modal::PendingAnswers() == 0);
    for (XRefObject* object : {shifted, aligned}) {
        EXPECT_TRUE(xref::IsSameFileName(object->GetFileName(0).c_str(), path.c_str()));
        EXPECT_EQ(object->GetObjectNameOf(0), "B1");
    }
}

TEST_F(XRefDialogs, TheRollupPageEditsTheObjectBetweenBeginAndEndEditing)
{
    const std::string path = WriteBoxes();
    XRefObject* object = NewXRef(path, "B1");
    Use(object);
    object->BeginEditParams(&m_core, 0, nullptr);
    HWND page = xref::GetXRefObjectPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(m_core.pageTitle, "XRefObject");
    EXPECT_EQ(m_core.pageCategory, 4000);
    EXPECT_EQ(m_core.modeless, std::vector<HWND>{page});
    EXPECT_EQ(Text(page, 1719), "B1");
    EXPECT_FALSE(IsWindowVisible(Item(page, 1715)));

    Enter(page, 1697, "B2");
    EXPECT_EQ(object->GetObjectNameOf(0), "B2");
    EXPECT_EQ(Text(page, 1719), "B2");

    // Browsing a proxy file for an object without proxy object name goes
    // on to the pick: the first chosen node names it.
    QueueChosenFile(path);
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(1712, BN_CLICKED), 0);
    EXPECT_TRUE(xref::IsSameFileName(object->GetFileName(1).c_str(), path.c_str()));
    EXPECT_EQ(object->GetObjectNameOf(1), "B1");
    EXPECT_TRUE(object->GetUseProxy());

    object->EndEditParams(&m_core, END_EDIT_REMOVEUI, nullptr);
    EXPECT_EQ(xref::GetXRefObjectPage(), nullptr);
    EXPECT_EQ(m_core.deletedPages, 1);
    EXPECT_TRUE(m_core.modeless.empty());
}

} // namespace
