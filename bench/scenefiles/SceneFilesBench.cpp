// Cost of saving and opening whole scene files.  First what every save
// pays whatever the scene (the saver library's load and free, the
// temporary file moved into place, an empty compound file, a save of one
// node), against the plain write of as many bytes.  Then, for each scene
// size (and the largest again as a hierarchy of ten children per parent,
// each node turned and scaled), a scene of nodes that each have a box
// mesh and their own transform is saved through the saver library and
// read back through the stream readers, plain and compressed, and saved
// as a hold (the plain save also against twice the plain write plus 1
// ms); the file properties a save writes (the contents list names every
// node) are also timed alone, and so is linking every node under one
// parent one at a time (as the load of a flat scene does), against taking
// them off again.  Beside
// them the baseline of the same run, plain writes and reads of as many
// bytes through the file system, timed in the same rounds.  Prints the
// best and the median milliseconds of the rounds, each with its ratio to
// the baseline's best or median, and the mean processor time of the runs
// timed here against the baseline's (the figure a loaded machine moves
// least).  Asserts nothing.
//   scenefiles_bench [rounds] [nodes ...]   (defaults 7, 1000 and 10000)
//   scenefiles_bench --plain-saves count nodes [file]
//   scenefiles_bench --compressed-saves count nodes [file]
//   scenefiles_bench --hierarchy-saves count nodes [file]
// The other forms only save, plain or compressed (the last plain, of the
// nodes as a hierarchy), `count` times, for a profiler to watch, and print
// the times; given a file, they save there and keep it (to compare the
// saves of two builds).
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
constexpr const char* kHierarchySavesSwitch = "--hierarchy-saves";

// A compound file built as a save builds it (through the saver library's
// cached pages), `fill` writing what it holds, then committed.
bool BuildCompoundFile(const std::string& path, const std::function<bool(IStorage*)>& fill)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    PagedLockBytes* bytes = new PagedLockBytes(file);
    IStorage* storage = nullptr;
    bool written = SUCCEEDED(
        StgCreateDocfileOnILockBytes(bytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &storage));
    if (written) {
        written = fill(storage) && SUCCEEDED(storage->Commit(0));
        storage->Release();
        written = bytes->Finish() && written;
    }
    bytes->Release();
    CloseHandle(file);
    return written;
}

// The file properties a whole-scene save writes, alone, into a compound
// file of their own.
bool SaveProperties(BenchCore& core, NodeHolder* holder, const std::string& path)
{
    core.scene = holder;
    return BuildCompoundFile(
        path, [](IStorage* storage) { return WriteFileProperties(storage, FilePropertiesSaveInfo()) == 0; });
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
        ok = ok && CountDescendants(root) == nodes && !loader.Obsolete();
    }
    storage->Release();
    return ok;
}

// What a save does around the writing, as the saver library does it: a
// new temporary file made in the target's folder, `size` bytes written
// into it, and moved over the target.
bool MakeAndMoveTemporary(const std::string& target, ULONGLONG size)
{
    const std::wstring wide(target.begin(), target.end());
    const std::wstring temp = wide.substr(0, wide.find_last_of(L'\\')) + L"\\lsvBENC.tmp";
    HANDLE file =
        CreateFileW(temp.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    std::vector<BYTE> block(static_cast<size_t>(size), 0x5A);
    DWORD written = 0;
    const bool ok = WriteFile(file, block.data(), static_cast<DWORD>(size), &written, nullptr) && written == size;
    CloseHandle(file);
    if (ok && MoveFileExW(temp.c_str(), wide.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    DeleteFileW(temp.c_str());
    return false;
}

// The same with the temporary file named by the system's temporary-file
// call, which makes the file and closes it, then opened again (as saves
// did before), to show that step's cost beside the saver's way.
bool MakeReopenAndMoveTemporary(const std::string& target, ULONGLONG size)
{
    const std::wstring wide(target.begin(), target.end());
    const std::wstring folder = wide.substr(0, wide.find_last_of(L'\\'));
    wchar_t temp[MAX_PATH + 16];
    if (!GetTempFileNameW(folder.c_str(), L"lsv", 0, temp))
        return false;
    HANDLE file =
        CreateFileW(temp, GENERIC_READ | GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        DeleteFileW(temp);
        return false;
    }
    std::vector<BYTE> block(static_cast<size_t>(size), 0x5A);
    DWORD written = 0;
    const bool ok = WriteFile(file, block.data(), static_cast<DWORD>(size), &written, nullptr) && written == size;
    CloseHandle(file);
    return ok && MoveFileExW(temp, wide.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

// An empty compound file, as a save builds its own before any stream.
bool EmptyCompoundFile(const std::string& path)
{
    return BuildCompoundFile(path, [](IStorage*) { return true; });
}

// The cost every save pays whatever the scene, in parts, each beside the
// plain write of as many bytes as a save of one node writes.
bool ReportFixedCost(BenchCore& core, int rounds, const std::string& folder)
{
    const std::string one = folder + "scenefiles_bench_one.lumo";
    const std::string moved = folder + "scenefiles_bench_moved.lumo";
    const std::string empty = folder + "scenefiles_bench_empty.lumo";
    const std::string bytes = folder + "scenefiles_bench_one.bin";
    NodeHolder* holder = BuildScene(1);
    Save(core, holder, one, false, false);
    const ULONGLONG size = FileSize(one);
    // Ten of each run in a round: each is short beside the clock's noise.
    constexpr int kRepeats = 10;
    auto tenTimes = [](const std::function<bool()>& run) {
        return [run] {
            for (int i = 0; i < kRepeats; ++i) {
                if (!run())
                    return false;
            }
            return true;
        };
    };
    Samples write, library, temporary, reopened, compound, save;
    for (int round = 0; round < rounds; ++round) {
        TimeOnce(write, tenTimes([&] { return WriteBytes(bytes, size); }));
        TimeOnce(library, tenTimes([] {
                     const bool loaded = SceneFiles::LoadSaverLibrary() != 0;
                     SceneFiles::UnloadSaverLibrary();
                     return loaded;
                 }));
        TimeOnce(temporary, tenTimes([&] { return MakeAndMoveTemporary(moved, size); }));
        TimeOnce(reopened, tenTimes([&] { return MakeReopenAndMoveTemporary(moved, size); }));
        TimeOnce(compound, tenTimes([&] { return EmptyCompoundFile(empty); }));
        TimeOnce(save, tenTimes([&] { return Save(core, holder, one, false, false); }));
    }
    std::printf("fixed cost of a save, %d rounds of %d (one node: %llu bytes), per run\n", rounds, kRepeats, size);
    auto perRun = [](Samples samples) {
        for (double& ms : samples.ms)
            ms /= kRepeats;
        for (double& ms : samples.cpuMs)
            ms /= kRepeats;
        return samples;
    };
    const Samples writeOne = perRun(write);
    std::printf("  baseline: write best %.3f ms, median %.3f ms of as many bytes\n", writeOne.Best(),
                writeOne.Median());
    Report("saver library load+free", perRun(library), writeOne);
    Report("same bytes, then moved", perRun(temporary), writeOne);
    Report("the same, system-named", perRun(reopened), writeOne);
    Report("empty compound file", perRun(compound), writeOne);
    Report("save, one node", perRun(save), writeOne);
    for (const std::string& path : {one, moved, empty, bytes})
        DeleteFileA(path.c_str());
    return write.Ok() && library.Ok() && temporary.Ok() && reopened.Ok() && compound.Ok() && save.Ok();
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
int TimeSaves(int count, int nodes, bool compressed, bool hierarchy, const char* keptFile)
{
    if (count <= 0 || nodes <= 0)
        return 1;
    BenchSetup setup;
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    const std::string path = keptFile ? keptFile : std::string(temp) + "scenefiles_bench_saves.lumo";
    NodeHolder* holder = BuildScene(nodes, hierarchy);
    Samples saves;
    ChooseCompression(compressed);
    for (int i = 0; i < count; ++i)
        TimeOnce(saves, [&] { return Save(setup.core, holder, path, compressed, false); });
    if (!keptFile)
        DeleteFileA(path.c_str());
    std::printf("%d %s saves of %d nodes%s: best %.2f ms, median %.2f ms, cpu %.2f ms\n", count,
                compressed ? "compressed" : "plain", nodes, hierarchy ? " as a hierarchy" : "", saves.Best(),
                saves.Median(), saves.CpuMean());
    return saves.Ok() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && std::string(argv[1]) == kOpenSwitch)
        return TimeOneOpen(argv[2], std::atoi(argv[3]), argv[4]);
    if (argc == 4 || argc == 5) {
        const std::string form = argv[1];
        if (form == kPlainSavesSwitch || form == kCompressedSavesSwitch || form == kHierarchySavesSwitch)
            return TimeSaves(std::atoi(argv[2]), std::atoi(argv[3]), form == kCompressedSavesSwitch,
                             form == kHierarchySavesSwitch, argc == 5 ? argv[4] : nullptr);
    }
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

    int status = ReportFixedCost(setup.core, rounds, folder) ? 0 : 1;
    // Each size flat, and the largest also as a hierarchy.
    std::vector<std::pair<int, bool>> cases;
    for (int nodes : sizes)
        cases.emplace_back(nodes, false);
    cases.emplace_back(*std::max_element(sizes.begin(), sizes.end()), true);
    for (const auto& [nodes, hierarchy] : cases) {
        NodeHolder* holder = BuildScene(nodes, hierarchy);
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
            ChooseCompression(false);
            TimeOnce(save, [&] { return Save(setup.core, holder, plain, false, false); });
            ChooseCompression(true);
            TimeOnce(savePacked, [&] { return Save(setup.core, holder, packed, true, false); });
            ChooseCompression(false);
            TimeOnce(holdSave, [&] { return Save(setup.core, holder, hold, false, true); });
            TimeOnce(propertiesSave, [&] { return SaveProperties(setup.core, holder, properties); });
        }
        Samples detach, link;
        for (int round = 0; round < rounds && !hierarchy; ++round)
            status = RelinkFlat(holder, nodes, detach, link) ? status : 1;
        const Samples open = TimeChildRuns(rounds, kOpenSwitch, plain, nodes);
        const Samples openPacked = TimeChildRuns(rounds, kOpenSwitch, packed, nodes);

        std::printf("scene files, %d nodes with a box each%s, %d rounds (plain file %llu bytes, compressed %llu)\n",
                    nodes, hierarchy ? ", ten per parent, turned and scaled" : "", rounds, size, FileSize(packed));
        std::printf("  baseline: write best %.2f ms, median %.2f ms, cpu %.2f ms; read best %.2f ms, median %.2f ms, "
                    "cpu %.2f ms of as many bytes\n",
                    write.Best(), write.Median(), writeCpu.CpuMean(), read.Best(), read.Median(), read.CpuMean());
        Report("save, plain", save, write, &writeCpu);
        // The goal of a small save: within twice the plain write plus 1 ms,
        // by the clock and by processor time.
        std::printf("  %-24s best %8.2f ms of %.2f ms (%4.2f x)   median %8.2f ms of %.2f ms (%4.2f x)   "
                    "cpu %.2f ms of %.2f ms (%4.2f x)\n",
                    "save against 2 x write+1", save.Best(), 2.0 * write.Best() + 1.0,
                    Ratio(save.Best(), 2.0 * write.Best() + 1.0), save.Median(), 2.0 * write.Median() + 1.0,
                    Ratio(save.Median(), 2.0 * write.Median() + 1.0), save.CpuMean(), 2.0 * writeCpu.CpuMean() + 1.0,
                    Ratio(save.CpuMean(), 2.0 * writeCpu.CpuMean() + 1.0));
        Report("save, compressed", savePacked, write, &writeCpu);
        Report("hold", holdSave, write, &writeCpu);
        Report("file properties alone", propertiesSave, write, &writeCpu);
        Report("open, plain", open, read);
        Report("open, compressed", openPacked, read);
        if (!hierarchy) {
            std::printf("  flat links: every node taken off the root (baseline) best %.2f ms, median %.2f ms\n",
                        detach.Best(), detach.Median());
            Report("linked one at a time", link, detach);
            status = detach.Ok() && link.Ok() ? status : 1;
        }
        const Samples* all[] = {&write, &read, &save, &savePacked, &holdSave, &propertiesSave, &open, &openPacked};
        for (const Samples* samples : all)
            status = samples->Ok() ? status : 1;
        status = writeCpu.failed ? 1 : status;
    }
    for (const std::string& path : {plain, packed, hold, bytes, properties})
        DeleteFileA(path.c_str());
    return status;
}
