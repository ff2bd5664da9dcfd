// Cost of saving and opening whole scene files: for each scene size, a
// scene of nodes that each have a box mesh and their own transform is
// saved through the saver library and read back through the stream
// readers, plain and compressed, and saved as a hold; the file properties
// a save writes (the contents list names every node) are also timed
// alone, and so is linking every node under one parent one at a time (as
// the load of a flat scene does), against taking them off again.  Beside
// them the baseline of the same run, plain writes and reads of as many
// bytes through the file system, timed in the same rounds.  Prints the
// best and the median milliseconds of the rounds, each with its ratio to
// the baseline's best or median, and the mean processor time of the runs
// timed here against the baseline's (the figure a loaded machine moves
// least).  Asserts nothing.
//   scenefiles_bench [rounds] [nodes ...]   (defaults 7, 1000 and 10000)
//   scenefiles_bench --plain-saves count nodes [file]
//   scenefiles_bench --compressed-saves count nodes [file]
// The other forms only save, plain or compressed, `count` times, for a
// profiler to watch, and print the times; given a file, they save there
// and keep it (to compare the saves of two builds).
// A second load in one process pays for the nodes the first left alive,
// so each open is timed in a child run of this program.
#include <bench/SceneBench.h>
#include <files/FileFormats.h>
#include <files/SceneLoader.h>
#include <files/SceneSaver.h>
#include <files/properties/FileProperties.h>
#include <lumofsave/PagedLockBytes.h>

#include <cstdlib>

namespace {

using namespace scenebench;

constexpr int kDefaultRounds = 7;
// The plain write of a round is timed by the processor again, as the mean
// of this many: one write takes about one step of that counter.
constexpr int kWriteCpuRepeats = 10;
constexpr int kDefaultSizes[] = {1000, 10000};

// The bench runs itself with this switch to time one open.
constexpr const char* kOpenSwitch = "--open";
constexpr const char* kPlainSavesSwitch = "--plain-saves";
constexpr const char* kCompressedSavesSwitch = "--compressed-saves";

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
        // A file the program would open with the obsolete-data question
        // is not what a save writes: the open fails rather than time it.
        ok = ok && root->NumChildren() == nodes && !loader.Obsolete();
    }
    storage->Release();
    return ok;
}

// The nodes taken off their root, the last first, as the baseline; then
// linked one at a time under a fresh root, as the load of a flat scene
// links them, and put back under their own untimed.
bool RelinkFlat(NodeHolder* holder, int nodes, Samples& detach, Samples& link)
{
    std::vector<BaseNode*> list;
    for (int i = 0; i < nodes; ++i)
        list.push_back(dynamic_cast<BaseNode*>(holder->GetReference(i)));
    BaseNode* root = list.empty() || !list[0] ? nullptr : list[0]->m_parent;
    if (!root)
        return false;
    BaseNode* fresh = new RootNode;
    TimeOnce(detach, [&] {
        for (int i = nodes - 1; i >= 0; --i)
            root->DetachChild(list[i]);
        return root->NumChildren() == 0;
    });
    TimeOnce(link, [&] {
        for (BaseNode* node : list)
            fresh->AddChild(node, -1);
        return fresh->NumChildren() == nodes;
    });
    for (int i = nodes - 1; i >= 0; --i)
        fresh->DetachChild(list[i]);
    for (BaseNode* node : list)
        root->AddChild(node, -1);
    return root->NumChildren() == nodes;
}

// The child's side of TimeChildRuns: times one open and writes the figure.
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

// Saves of one scene and nothing else, so that a sampling profile of this
// process is the profile of a save.
int TimeSaves(int count, int nodes, bool compressed, const char* keptFile)
{
    if (count <= 0 || nodes <= 0)
        return 1;
    BenchSetup setup;
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    const std::string path = keptFile ? keptFile : std::string(temp) + "scenefiles_bench_saves.lumo";
    NodeHolder* holder = BuildScene(nodes);
    Samples saves;
    for (int i = 0; i < count; ++i)
        TimeOnce(saves, [&] { return Save(setup.core, holder, path, compressed, false); });
    if (!keptFile)
        DeleteFileA(path.c_str());
    std::printf("%d %s saves of %d nodes: best %.2f ms, median %.2f ms, cpu %.2f ms\n", count,
                compressed ? "compressed" : "plain", nodes, saves.Best(), saves.Median(), saves.CpuMean());
    return saves.Ok() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && std::string(argv[1]) == kOpenSwitch)
        return TimeOneOpen(argv[2], std::atoi(argv[3]), argv[4]);
    if ((argc == 4 || argc == 5) &&
        (std::string(argv[1]) == kPlainSavesSwitch || std::string(argv[1]) == kCompressedSavesSwitch))
        return TimeSaves(std::atoi(argv[2]), std::atoi(argv[3]), std::string(argv[1]) == kCompressedSavesSwitch,
                         argc == 5 ? argv[4] : nullptr);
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
        Samples write, writeCpu, read, save, savePacked, holdSave, propertiesSave;
        for (int round = 0; round < rounds; ++round) {
            TimeOnce(write, [&] { return WriteBytes(bytes, size); });
            TimeCpuOfRepeats(writeCpu, kWriteCpuRepeats, [&] { return WriteBytes(bytes, size); });
            TimeOnce(read, [&] { return ReadBytes(bytes); });
            TimeOnce(save, [&] { return Save(setup.core, holder, plain, false, false); });
            TimeOnce(savePacked, [&] { return Save(setup.core, holder, packed, true, false); });
            TimeOnce(holdSave, [&] { return Save(setup.core, holder, hold, false, true); });
            TimeOnce(propertiesSave, [&] { return SaveProperties(setup.core, holder, properties); });
        }
        Samples detach, link;
        for (int round = 0; round < rounds; ++round)
            status = RelinkFlat(holder, nodes, detach, link) ? status : 1;
        const Samples open = TimeChildRuns(rounds, kOpenSwitch, plain, nodes);
        const Samples openPacked = TimeChildRuns(rounds, kOpenSwitch, packed, nodes);

        std::printf("scene files, %d nodes with a box each, %d rounds (plain file %llu bytes, compressed %llu)\n",
                    nodes, rounds, size, FileSize(packed));
        std::printf("  baseline: write best %.2f ms, median %.2f ms, cpu %.2f ms; read best %.2f ms, median %.2f ms, "
                    "cpu %.2f ms of as many bytes\n",
                    write.Best(), write.Median(), writeCpu.CpuMean(), read.Best(), read.Median(), read.CpuMean());
        Report("save, plain", save, write, &writeCpu);
        Report("save, compressed", savePacked, write, &writeCpu);
        Report("hold", holdSave, write, &writeCpu);
        Report("file properties alone", propertiesSave, write, &writeCpu);
        Report("open, plain", open, read);
        Report("open, compressed", openPacked, read);
        std::printf("  flat links: every node taken off the root (baseline) best %.2f ms, median %.2f ms\n",
                    detach.Best(), detach.Median());
        Report("linked one at a time", link, detach);
        const Samples* all[] = {&write,          &read, &save,       &savePacked, &holdSave,
                                &propertiesSave, &open, &openPacked, &detach,     &link};
        for (const Samples* samples : all)
            status = samples->Ok() ? status : 1;
        status = writeCpu.failed ? 1 : status;
    }
    for (const std::string& path : {plain, packed, hold, bytes, properties})
        DeleteFileA(path.c_str());
    return status;
}
