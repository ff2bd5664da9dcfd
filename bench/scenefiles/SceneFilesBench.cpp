// Cost of saving and opening whole scene files: for each scene size, a
// scene of nodes that each have a box mesh and their own transform is
// saved through the saver library and read back through the stream
// readers, plain and compressed, and saved as a hold; the file properties
// a save writes (the contents list names every node) are also timed
// alone.  Beside them the baseline of the same run, plain writes and reads
// of as many bytes through the file system, timed in the same rounds.
// Prints the best and the median milliseconds of the rounds, each with its
// ratio to the baseline's best or median.  Asserts nothing.
//   scenefiles_bench [rounds] [nodes ...]   (defaults 7, 1000 and 10000)
// A second load in one process pays for the nodes the first left alive,
// so each open is timed in a child run of this program.
#include <bench/BenchTiming.h>
#include <files/FileFormats.h>
#include <files/FileOptions.h>
#include <files/SaveScene.h>
#include <files/SceneLoader.h>
#include <files/SceneSaver.h>
#include <files/properties/FileProperties.h>
#include <lumofsave/PagedLockBytes.h>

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

constexpr int kDefaultRounds = 7;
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

// The times of a measurement's rounds; empty when a run failed.
struct Samples {
    std::vector<double> ms;
    bool failed = false;

    bool Ok() const { return !failed && !ms.empty(); }
    double Best() const { return Ok() ? *std::min_element(ms.begin(), ms.end()) : -1.0; }
    double Median() const
    {
        if (!Ok())
            return -1.0;
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        const size_t half = sorted.size() / 2;
        return sorted.size() % 2 ? sorted[half] : (sorted[half - 1] + sorted[half]) / 2.0;
    }
};

// Times one run into `samples`; false from the run marks them failed.
void TimeOnce(Samples& samples, const std::function<bool()>& run)
{
    if (samples.failed)
        return;
    LARGE_INTEGER start;
    LARGE_INTEGER end;
    QueryPerformanceCounter(&start);
    const bool ok = run();
    QueryPerformanceCounter(&end);
    if (ok)
        samples.ms.push_back(Milliseconds(start, end));
    else
        samples.failed = true;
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
// file of their own, built as a save builds it (through the saver
// library's cached pages).
bool SaveProperties(BenchCore& core, NodeHolder* holder, const std::string& path)
{
    core.scene = holder;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    PagedLockBytes* bytes = new PagedLockBytes(file);
    IStorage* storage = nullptr;
    bool written = SUCCEEDED(
        StgCreateDocfileOnILockBytes(bytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &storage));
    if (written) {
        written = WriteFileProperties(storage, FilePropertiesSaveInfo()) == 0 && SUCCEEDED(storage->Commit(0));
        storage->Release();
        written = bytes->Finish() && written;
    }
    bytes->Release();
    CloseHandle(file);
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

// The times of `rounds` opens, each in a process of its own: a load here
// leaves its scene behind, and a later load in the same process pays for
// the nodes still alive.
Samples TimeOpens(int rounds, const std::string& path, int nodes)
{
    char program[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, program, MAX_PATH);
    const std::string result = path + ".ms";
    Samples samples;
    for (int i = 0; i < rounds && !samples.failed; ++i) {
        DeleteFileA(result.c_str());
        std::string command = std::string("\"") + program + "\" " + kOpenSwitch + " \"" + path + "\" " +
                              std::to_string(nodes) + " \"" + result + "\"";
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process = {};
        if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
            samples.failed = true;
            break;
        }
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
            samples.failed = true;
        else
            samples.ms.push_back(ms);
    }
    return samples;
}

double Ratio(double ms, double baseline)
{
    return baseline > 0.0 ? ms / baseline : 0.0;
}

// Best and median, each against the baseline's best and median.
void Report(const char* what, const Samples& samples, const Samples& baseline)
{
    if (!samples.Ok()) {
        std::printf("  %-24s failed\n", what);
        return;
    }
    std::printf("  %-24s best %8.2f ms (%5.1f x)   median %8.2f ms (%5.1f x)\n", what, samples.Best(),
                Ratio(samples.Best(), baseline.Best()), samples.Median(), Ratio(samples.Median(), baseline.Median()));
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

// The child's side of TimeOpens: times one open and writes the figure.
int TimeOneOpen(const char* path, int nodes, const char* resultPath)
{
    BenchSetup setup;
    Samples one;
    TimeOnce(one, [&] { return Open(path, nodes); });
    FILE* file = std::fopen(resultPath, "w");
    if (!file)
        return 1;
    std::fprintf(file, "%f\n", one.Best());
    std::fclose(file);
    return one.Ok() ? 0 : 1;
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
        // One save before the rounds writes the file whose size the
        // baseline writes.
        Save(setup.core, holder, plain, false, false);
        const ULONGLONG size = FileSize(plain);
        // Each round times every save beside its own baseline, so that a
        // change in the machine's load falls on both.
        Samples write, read, save, savePacked, holdSave, propertiesSave;
        for (int round = 0; round < rounds; ++round) {
            TimeOnce(write, [&] { return WriteBytes(bytes, size); });
            TimeOnce(read, [&] { return ReadBytes(bytes); });
            TimeOnce(save, [&] { return Save(setup.core, holder, plain, false, false); });
            TimeOnce(savePacked, [&] { return Save(setup.core, holder, packed, true, false); });
            TimeOnce(holdSave, [&] { return Save(setup.core, holder, hold, false, true); });
            TimeOnce(propertiesSave, [&] { return SaveProperties(setup.core, holder, properties); });
        }
        const Samples open = TimeOpens(rounds, plain, nodes);
        const Samples openPacked = TimeOpens(rounds, packed, nodes);

        std::printf("scene files, %d nodes with a box each, %d rounds (plain file %llu bytes, compressed %llu)\n",
                    nodes, rounds, size, FileSize(packed));
        std::printf("  baseline: write best %.2f ms, median %.2f ms; read best %.2f ms, median %.2f ms of as many "
                    "bytes\n",
                    write.Best(), write.Median(), read.Best(), read.Median());
        Report("save, plain", save, write);
        Report("save, compressed", savePacked, write);
        Report("hold", holdSave, write);
        Report("file properties alone", propertiesSave, write);
        Report("open, plain", open, read);
        Report("open, compressed", openPacked, read);
        const Samples* all[] = {&write, &read, &save, &savePacked, &holdSave, &propertiesSave, &open, &openPacked};
        for (const Samples* samples : all)
            status = samples->Ok() ? status : 1;
    }
    for (const std::string& path : {plain, packed, hold, bytes, properties})
        DeleteFileA(path.c_str());
    return status;
}
