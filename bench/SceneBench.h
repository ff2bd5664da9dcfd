// What the scene-file benchmarks share: a scene of box nodes held by a
// scene object, its save through the saver library, the rounds' samples
// and their report against the baseline of the same run, plain writes and
// reads of as many bytes, and the runs timed in child processes (a load
// leaves its nodes alive, and a later load in the same process would pay
// for them).
#pragma once

#include <bench/BenchTiming.h>
#include <files/SaveScene.h>
#include <files/FileOptions.h>

#include <scene/Layers.h>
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
#include <functional>
#include <string>
#include <vector>

namespace scenebench {

constexpr DWORD kBlockSize = 65536;
constexpr float kSpacing = 30.0f;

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
    static inline int s_loadSlots = 0;

  private:
    std::vector<RefTargetHandle> m_refs;
};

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

inline TriObject* NewBoxMesh()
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

// The hierarchy case: ten children per parent, the first ten under the
// root, each node turned about z and scaled by its own amounts.
constexpr int kChildrenPerParent = 10;

// A scene of `count` nodes under a fresh root, each with a box of its own;
// flat, or as a hierarchy.
inline NodeHolder* BuildScene(int count, bool hierarchy = false)
{
    Scene* scene = new Scene;
    RootNode* root = new RootNode;
    scene->rootNode = root;
    SetCurrentScene(scene);
    NodeHolder* holder = new NodeHolder(count);
    LayerInterface* layer = GetLayerManager()->CurrentLayer();
    for (int i = 0; i < count; ++i) {
        Node* node = static_cast<Node*>(GetNodeClassDesc()->Create(FALSE));
        if (!node->GetTransformController())
            node->ReplaceReference(NODE_REF_TM, NewDefaultMatrix3Controller());
        node->ReplaceReference(NODE_REF_OBJECT, NewBoxMesh());
        char name[32];
        std::snprintf(name, sizeof name, "Box%05d", i);
        node->SetNodeNameRaw(name);
        BaseNode* parent = root;
        if (hierarchy && i >= kChildrenPerParent)
            parent = static_cast<Node*>(holder->GetReference(i / kChildrenPerParent - 1));
        parent->AddChild(node, -1);
        // As the program's nodes do: a file of nodes without a layer opens
        // as one of an older format (the loader gives each the first layer
        // and asks about the obsolete data).
        if (layer)
            layer->AttachNode(node);
        Matrix3 placed(TRUE);
        if (hierarchy) {
            const float turn = 0.1f * static_cast<float>(i % 31);
            const float scale = 1.0f + 0.05f * static_cast<float>(i % 7);
            placed = ScaleMatrix(Point3(scale, scale, scale)) * RotateZMatrix(turn);
        }
        placed.SetTrans(Point3(kSpacing * static_cast<float>(i % 100), kSpacing * static_cast<float>(i / 100), 0.0f));
        node->SetNodeTransform(0, placed);
        holder->ReplaceReference(i, node);
    }
    return holder;
}

// The nodes under `node`, at every depth.
inline int CountDescendants(BaseNode* node)
{
    int count = 0;
    for (int i = 0; i < node->m_children.Count(); ++i)
        count += 1 + CountDescendants(node->m_children[i]);
    return count;
}

// The times of a measurement's rounds, by the clock and, for the runs
// timed in this process, by the processor time they used; empty when a
// run failed.
struct Samples {
    std::vector<double> ms;
    std::vector<double> cpuMs;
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
    // The mean processor time of a run; the 10 ms steps of the counter
    // even out over the rounds.  -1 when nothing was timed so.
    double CpuMean() const
    {
        if (failed || cpuMs.empty())
            return -1.0;
        double sum = 0.0;
        for (double ms : cpuMs)
            sum += ms;
        return sum / static_cast<double>(cpuMs.size());
    }
};

// Times one run into `samples`; false from the run marks them failed.
inline void TimeOnce(Samples& samples, const std::function<bool()>& run)
{
    if (samples.failed)
        return;
    LARGE_INTEGER start;
    LARGE_INTEGER end;
    const double cpuStart = ProcessCpuMilliseconds();
    QueryPerformanceCounter(&start);
    const bool ok = run();
    QueryPerformanceCounter(&end);
    const double cpuEnd = ProcessCpuMilliseconds();
    if (ok) {
        samples.ms.push_back(Milliseconds(start, end));
        samples.cpuMs.push_back(cpuEnd - cpuStart);
    } else {
        samples.failed = true;
    }
}

// Times `repeats` runs together by the processor time alone and records
// the mean of one into `samples`: for a run far shorter than the counter's
// steps.
inline void TimeCpuOfRepeats(Samples& samples, int repeats, const std::function<bool()>& run)
{
    if (samples.failed)
        return;
    const double start = ProcessCpuMilliseconds();
    for (int i = 0; i < repeats; ++i) {
        if (!run()) {
            samples.failed = true;
            return;
        }
    }
    samples.cpuMs.push_back((ProcessCpuMilliseconds() - start) / repeats);
}

inline ULONGLONG FileSize(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return 0;
    return (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// The baseline: `size` bytes written to a new file and read back, in
// blocks the size of the chunk streams' buffer.
inline bool WriteBytes(const std::string& path, ULONGLONG size)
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

inline bool ReadBytes(const std::string& path)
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

// The compression preference writes the ini file whenever it is set, which
// costs more than a small save: it is set only when it changes, and a
// caller timing saves of both kinds chooses before it starts the clock.
inline void ChooseCompression(bool compressed)
{
    if ((SceneFiles::GetCompressOnSave() != 0) != compressed)
        SceneFiles::SetCompressOnSave(compressed ? 1 : 0);
}

inline bool Save(BenchCore& core, NodeHolder* holder, const std::string& path, bool compressed, bool hold)
{
    core.scene = holder;
    ChooseCompression(compressed);
    SceneFiles::SetHoldSave(hold ? 1 : 0);
    const int result = SceneFiles::SaveSceneThroughSaver(path.c_str(), SceneFiles::kWholeSceneSave, 0, 0);
    SceneFiles::SetHoldSave(0);
    return result != 0;
}

// The times of `rounds` child runs of this program, each started as
// `program runSwitch "path" nodes "result"` to time one load in a process
// of its own and write the milliseconds to the result file: a load leaves
// its scene behind, and a later load in the same process would pay for the
// nodes still alive.
inline Samples TimeChildRuns(int rounds, const char* runSwitch, const std::string& path, int nodes)
{
    char program[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, program, MAX_PATH);
    const std::string result = path + ".ms";
    Samples samples;
    for (int i = 0; i < rounds && !samples.failed; ++i) {
        DeleteFileA(result.c_str());
        std::string command = std::string("\"") + program + "\" " + runSwitch + " \"" + path + "\" " +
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

inline double Ratio(double ms, double baseline)
{
    return baseline > 0.0 ? ms / baseline : 0.0;
}

// Best and median, each against the baseline's best and median; for runs
// timed in this process also the mean processor time against the
// baseline's (or `cpuBaseline`'s, when given).
inline void Report(const char* what, const Samples& samples, const Samples& baseline,
                   const Samples* cpuBaseline = nullptr)
{
    if (!samples.Ok()) {
        std::printf("  %-24s failed\n", what);
        return;
    }
    std::printf("  %-24s best %8.2f ms (%5.1f x)   median %8.2f ms (%5.1f x)", what, samples.Best(),
                Ratio(samples.Best(), baseline.Best()), samples.Median(), Ratio(samples.Median(), baseline.Median()));
    if (samples.CpuMean() >= 0.0)
        std::printf("   cpu %8.2f ms (%5.1f x)", samples.CpuMean(),
                    Ratio(samples.CpuMean(), (cpuBaseline ? *cpuBaseline : baseline).CpuMean()));
    std::printf("\n");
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
        m_dir.ClassDir().AddClass(GetLayerClassDesc(0), BUILTIN_DLL_INDEX, 2);
        m_dir.ClassDir().AddClass(GetLayerClassDesc(1), BUILTIN_DLL_INDEX, 3);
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

} // namespace scenebench
