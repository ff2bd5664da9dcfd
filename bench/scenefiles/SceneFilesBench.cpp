// Cost of saving and opening whole scene files: for each scene size, a
// scene of nodes that each have a box mesh and their own transform is
// saved through the saver library and read back through the stream
// readers, plain and compressed, and saved as a hold; the file properties
// a save writes (the contents list names every node) are also timed
// alone.  Beside them the baseline of the same run, plain writes and reads
// of as many bytes through the file system.  Prints milliseconds (best of the rounds) and
// the ratio to the baseline.  Asserts nothing.
//   scenefiles_bench [rounds] [nodes ...]   (defaults 3, 1000 and 10000)
// A second load in one process pays for the nodes the first left alive,
// so each open is timed in a child run of this program.
#include <bench/BenchTiming.h>
#include <files/FileFormats.h>
#include <files/FileOptions.h>
#include <files/SaveScene.h>
#include <files/SceneLoader.h>
#include <files/SceneSaver.h>
#include <files/properties/FileProperties.h>

#include <scene/Node.h>
#include <scene/NodeDescriptors.h>
#include <scene/RootNode.h>
#include <scene/Scene.h>

#include <modal/ModalQuestion.h>
#include <orvane/Control.h>
#include <orvane/CoreInterface.h>
#include <orvane/DllDir.h>
#include <orvane/Interface.h>
#include <orvane/TriObject.h>

#include <objbase.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kDefaultRounds = 3;
constexpr int kDefaultSizes[] = {1000, 10000};
constexpr DWORD kBlockSize = 65536;
constexpr float kSpacing = 30.0f;
// The bench runs itself with this switch to time one open.
constexpr const char* kOpenSwitch = "--open";

const Class_ID kHolderClass(0x7E5700B0, 0x1);
constexpr SClass_ID kHolderSuperClass = 0x100;

// The scene object of the bench: it refers to every node, which the walk
// from a root node does not reach by itself.
class NodeHolder : public ReferenceTarget {
  public:
    explicit NodeHolder(int slots = 0) : m_refs(slots, nullptr) {}
    SClass_ID SuperClassID() override { return kHolderSuperClass; }
    Class_ID ClassID() override { return kHolderClass; }
    int NumRefs() override { return static_cast<int>(m_refs.size()); }
    RefTargetHandle GetReference(int i) override { return m_refs[i]; }
    void SetReference(int i, RefTargetHandle target) override { m_refs[i] = target; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    void DeleteThis() override {}

    // A loaded holder takes as many slots as the file gives it.
    static int s_loadSlots;

  private:
    std::vector<RefTargetHandle> m_refs;
};

int NodeHolder::s_loadSlots = 0;

class NodeHolderDesc : public ClassDesc {
  public:
    int IsPublic() override { return 0; }
    void* Create(BOOL) override { return static_cast<ReferenceTarget*>(new NodeHolder(NodeHolder::s_loadSlots)); }
    const char* ClassName() override { return "Bench Scene"; }
    SClass_ID SuperClassID() override { return kHolderSuperClass; }
    Class_ID ClassID() override { return kHolderClass; }
    const char* Category() override { return ""; }
};

class BenchCore : public Interface {
  public:
    BitmapInfo& GetRendFileBI() override { return *reinterpret_cast<BitmapInfo*>(m_bitmapInfo); }
    BitmapInfo& GetRendDeviceBI() override { return *reinterpret_cast<BitmapInfo*>(m_bitmapInfo); }
    ReferenceTarget* GetScene() override { return scene; }

    ReferenceTarget* scene = nullptr;

  private:
    alignas(8) char m_bitmapInfo[8] = {};
};

TriObject* NewBoxMesh()
{
    static const float kCorners[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                         {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    static const DWORD kFaces[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                                        {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};
    TriObject* box = CreateNewTriObject();
    Mesh& mesh = box->GetMesh();
    mesh.setNumVerts(8);
    mesh.setNumFaces(12);
    for (int i = 0; i < 8; ++i)
        mesh.setVert(i, Point3(kCorners[i][0], kCorners[i][1], kCorners[i][2]) * 10.0f);
    for (int f = 0; f < 12; ++f)
        mesh.faces()[f].setVerts(kFaces[f][0], kFaces[f][1], kFaces[f][2]);
    return box;
}

// A scene of `count` nodes under a fresh root, each with a box of its own.
NodeHolder* BuildScene(int count)
{
    Scene* scene = new Scene;
    RootNode* root = new RootNode;
    scene->rootNode = root;
    SetCurrentScene(scene);
    NodeHolder* holder = new NodeHolder(count);
    for (int i = 0; i < count; ++i) {
        Node* node = static_cast<Node*>(GetNodeClassDesc()->Create(FALSE));
        if (!node->GetTransformController())
            node->ReplaceReference(NODE_REF_TM, NewDefaultMatrix3Controller());
        node->ReplaceReference(NODE_REF_OBJECT, NewBoxMesh());
        char name[32];
        std::snprintf(name, sizeof name, "Box%05d", i);
        node->SetNodeNameRaw(name);
        root->AddChild(node, -1);
        Matrix3 placed(TRUE);
        placed.SetTrans(Point3(kSpacing * static_cast<float>(i % 100), kSpacing * static_cast<float>(i / 100), 0.0f));
        node->SetNodeTransform(0, placed);
        holder->ReplaceReference(i, node);
    }
    return holder;
}

// The best time of `rounds` runs; false from a run ends the timing with -1.
double Best(int rounds, const std::function<bool()>& run)
{
    double best = -1.0;
    for (int i = 0; i < rounds; ++i) {
        LARGE_INTEGER start;
        LARGE_INTEGER end;
        QueryPerformanceCounter(&start);
        const bool ok = run();
        QueryPerformanceCounter(&end);
        if (!ok)
            return -1.0;
        const double ms = Milliseconds(start, end);
        best = best < 0.0 ? ms : std::min(best, ms);
    }
    return best;
}

ULONGLONG FileSize(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return 0;
    return (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// The baseline: `size` bytes written to a new file and read back, in
// blocks the size of the chunk streams' buffer.
bool WriteBytes(const std::string& path, ULONGLONG size)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    std::vector<BYTE> block(kBlockSize, 0x5A);
    bool ok = true;
    for (ULONGLONG done = 0; ok && done < size; done += kBlockSize) {
        const DWORD count = static_cast<DWORD>(std::min<ULONGLONG>(kBlockSize, size - done));
        DWORD written = 0;
        ok = WriteFile(file, block.data(), count, &written, nullptr) && written == count;
    }
    CloseHandle(file);
    return ok;
}

bool ReadBytes(const std::string& path)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    std::vector<BYTE> block(kBlockSize);
    DWORD got = 0;
    while (ReadFile(file, block.data(), kBlockSize, &got, nullptr) && got > 0) {
    }
    CloseHandle(file);
    return true;
}

bool Save(BenchCore& core, NodeHolder* holder, const std::string& path, bool compressed, bool hold)
{
    core.scene = holder;
    SceneFiles::SetCompressOnSave(compressed ? 1 : 0);
    SceneFiles::SetHoldSave(hold ? 1 : 0);
    const int result = SceneFiles::SaveSceneThroughSaver(path.c_str(), SceneFiles::kWholeSceneSave, 0, 0);
    SceneFiles::SetHoldSave(0);
    SceneFiles::SetCompressOnSave(0);
    return result != 0;
}

// The file properties a whole-scene save writes, alone, into a compound
// file of their own.
bool SaveProperties(BenchCore& core, NodeHolder* holder, const std::string& path)
{
    core.scene = holder;
    std::wstring wide(path.begin(), path.end());
    IStorage* storage = nullptr;
    if (FAILED(StgCreateDocfile(wide.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &storage)))
        return false;
    const bool written = WriteFileProperties(storage, FilePropertiesSaveInfo()) == 0;
    storage->Release();
    return written;
}

// Opens a scene file as an open does, through the stream readers, into a
// scene of its own.  What it loads is left alone: the bench ends soon.
bool Open(const std::string& path, int nodes)
{
    Scene* scene = new Scene;
    RootNode* root = new RootNode;
    scene->rootNode = root;
    SetCurrentScene(scene);
    std::wstring wide(path.begin(), path.end());
    IStorage* storage = nullptr;
    if (FAILED(StgOpenStorage(wide.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, &storage)))
        return false;
    GetFileFormatTable().SelectProfileForFile(false, path.c_str());
    NodeHolder::s_loadSlots = nodes;
    bool ok = false;
    {
        SceneLoader loader(storage, kSceneFileKind, root);
        ok = loader.ReadDirectories() == 0 && loader.ReadSceneStream(L"Scene", 0x2000, 0x2000) == IO_OK &&
             loader.ReadConfigStream() == IO_OK;
        loader.RunPostLoadCallbacks();
        ok = ok && root->NumChildren() == nodes;
    }
    storage->Release();
    return ok;
}

// The best time of `rounds` opens, each in a process of its own: a load
// here leaves its scene behind, and a later load in the same process pays
// for the nodes still alive.
double BestOpen(int rounds, const std::string& path, int nodes)
{
    char program[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, program, MAX_PATH);
    const std::string result = path + ".ms";
    double best = -1.0;
    for (int i = 0; i < rounds; ++i) {
        DeleteFileA(result.c_str());
        std::string command = std::string("\"") + program + "\" " + kOpenSwitch + " \"" + path + "\" " +
                              std::to_string(nodes) + " \"" + result + "\"";
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process = {};
        if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
            return -1.0;
        WaitForSingleObject(process.hProcess, INFINITE);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        double ms = -1.0;
        if (FILE* file = std::fopen(result.c_str(), "r")) {
            if (std::fscanf(file, "%lf", &ms) != 1)
                ms = -1.0;
            std::fclose(file);
        }
        DeleteFileA(result.c_str());
        if (ms < 0.0)
            return -1.0;
        best = best < 0.0 ? ms : std::min(best, ms);
    }
    return best;
}

void Report(const char* what, double ms, double baseline)
{
    if (ms < 0.0)
        std::printf("  %-28s failed\n", what);
    else
        std::printf("  %-28s %9.2f ms  (%5.1f x baseline)\n", what, ms, baseline > 0.0 ? ms / baseline : 0.0);
}

// The class directory and the core interface of a bench process.
class BenchSetup {
  public:
    BenchSetup()
    {
        CoInitialize(nullptr);
        // Nothing here may wait for a person: every question takes its default.
        Modal::SetScripted(true);
        Modal::SetUnexpectedHandler(Modal::AnswerWithDefault);
        m_dir.AddBuiltinClasses();
        m_dir.ClassDir().AddClass(GetNodeClassDesc(), BUILTIN_DLL_INDEX, 0);
        m_dir.ClassDir().AddClass(&m_holderDesc, BUILTIN_DLL_INDEX, 1);
        RegisterDllDirWithCore(&m_dir);
        SetCOREInterface(&core);
    }
    ~BenchSetup()
    {
        SetCurrentScene(nullptr);
        SetCOREInterface(nullptr);
        RegisterDllDirWithCore(nullptr);
        CoUninitialize();
    }
    BenchSetup(const BenchSetup&) = delete;
    BenchSetup& operator=(const BenchSetup&) = delete;

    BenchCore core;

  private:
    DllDir m_dir;
    NodeHolderDesc m_holderDesc;
};

// The child's side of BestOpen: times one open and writes the figure.
int TimeOneOpen(const char* path, int nodes, const char* resultPath)
{
    BenchSetup setup;
    const double ms = Best(1, [&] { return Open(path, nodes); });
    FILE* file = std::fopen(resultPath, "w");
    if (!file)
        return 1;
    std::fprintf(file, "%f\n", ms);
    std::fclose(file);
    return ms < 0.0 ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && std::string(argv[1]) == kOpenSwitch)
        return TimeOneOpen(argv[2], std::atoi(argv[3]), argv[4]);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : kDefaultRounds;
    std::vector<int> sizes;
    for (int i = 2; i < argc; ++i)
        sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty())
        sizes.assign(std::begin(kDefaultSizes), std::end(kDefaultSizes));
    if (rounds <= 0 || std::any_of(sizes.begin(), sizes.end(), [](int n) { return n <= 0; })) {
        std::fprintf(stderr, "usage: scenefiles_bench [rounds > 0] [nodes > 0 ...]\n");
        return 1;
    }

    BenchSetup setup;

    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    const std::string folder = temp;
    const std::string plain = folder + "scenefiles_bench.lumo";
    const std::string packed = folder + "scenefiles_bench_z.lumo";
    const std::string hold = folder + "scenefiles_bench_hold.lumo";
    const std::string bytes = folder + "scenefiles_bench.bin";
    const std::string properties = folder + "scenefiles_bench_props.lumo";

    int status = 0;
    for (int nodes : sizes) {
        NodeHolder* holder = BuildScene(nodes);
        const double save = Best(rounds, [&] { return Save(setup.core, holder, plain, false, false); });
        const double savePacked = Best(rounds, [&] { return Save(setup.core, holder, packed, true, false); });
        const double holdSave = Best(rounds, [&] { return Save(setup.core, holder, hold, false, true); });
        const double propertiesSave = Best(rounds, [&] { return SaveProperties(setup.core, holder, properties); });
        const double open = BestOpen(rounds, plain, nodes);
        const double openPacked = BestOpen(rounds, packed, nodes);
        const ULONGLONG size = FileSize(plain);
        const double write = Best(rounds, [&] { return WriteBytes(bytes, size); });
        const double read = Best(rounds, [&] { return ReadBytes(bytes); });

        std::printf("scene files, %d nodes with a box each, best of %d (plain file %llu bytes, compressed %llu)\n",
                    nodes, rounds, size, FileSize(packed));
        std::printf("  baseline: write %.2f ms, read %.2f ms of as many bytes\n", write, read);
        Report("save, plain", save, write);
        Report("save, compressed", savePacked, write);
        Report("hold", holdSave, write);
        Report("file properties alone", propertiesSave, write);
        Report("open, plain", open, read);
        Report("open, compressed", openPacked, read);
        if (save < 0.0 || savePacked < 0.0 || holdSave < 0.0 || propertiesSave < 0.0 || open < 0.0 || openPacked < 0.0)
            status = 1;
    }
    for (const std::string& path : {plain, packed, hold, bytes, properties})
        DeleteFileA(path.c_str());
    return status;
}
