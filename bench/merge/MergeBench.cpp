// Cost of a merge from a scene file of box nodes (10,000 by default), saved
// through the saver library: reading the file's node directory (what the
// object list shows, nothing created) and merging every node into an empty
// scene (the interface's merge all).  Beside them the baseline of the same
// run, a plain read of as many bytes through the file system, timed in the
// same rounds.  Prints the best and the median milliseconds of the rounds,
// each with its ratio to the baseline's best or median.  Asserts nothing.
//   merge_bench [rounds] [nodes]   (defaults 7 and 10000)
// A merge leaves its nodes alive, so each is timed in a child run.
#include <bench/SceneBench.h>
#include <files/FileFormats.h>
#include <files/MergeLoader.h>
#include <files/MergeScene.h>

#include <cstdlib>

namespace {

using namespace scenebench;

constexpr int kDefaultRounds = 7;
constexpr int kDefaultNodes = 10000;
// The bench runs itself with this switch to time one merge.
constexpr const char* kMergeSwitch = "--merge";

// The node directory of the file, as the object list reads it.
bool ReadNodeDirectory(const std::string& path, int nodes)
{
    Scene* scene = new Scene;
    RootNode* root = new RootNode;
    scene->rootNode = root;
    SetCurrentScene(scene);
    const std::wstring wide(path.begin(), path.end());
    IStorage* storage = nullptr;
    if (FAILED(StgOpenStorage(wide.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, &storage)))
        return false;
    GetFileFormatTable().SelectProfileForFile(false, path.c_str());
    int listed = 0;
    {
        merge::MergeLoader loader(storage, root, true);
        if (loader.ReadDirectories() == 0 && SUCCEEDED(loader.OpenReadStream(L"Scene")) &&
            loader.ReadObjectDirectory(0x2000, 0x2000) == 0) {
            for (const merge::MergeRecord& record : loader.Merge())
                listed += record.listed ? 1 : 0;
        }
    }
    storage->Release();
    return listed == nodes;
}

bool MergeAll(const std::string& path, int nodes)
{
    Scene* scene = new Scene;
    RootNode* root = new RootNode;
    scene->rootNode = root;
    SetCurrentScene(scene);
    const int merged = SceneFiles::MergeSceneFile(SceneFiles::kMergeAll | SceneFiles::kMergeQuiet, path.c_str(),
                                                  nullptr, 0, 0, merge::kMergeDuplicate, nullptr, nullptr, 0);
    return merged == 1 && root->NumChildren() == nodes;
}

// The child's side of TimeChildRuns: times one merge and writes the figure.
int TimeOneMerge(const char* path, int nodes, const char* resultPath)
{
    BenchSetup setup;
    Samples one;
    TimeOnce(one, [&] { return MergeAll(path, nodes); });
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
    if (argc == 5 && std::string(argv[1]) == kMergeSwitch)
        return TimeOneMerge(argv[2], std::atoi(argv[3]), argv[4]);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : kDefaultRounds;
    const int nodes = argc > 2 ? std::atoi(argv[2]) : kDefaultNodes;
    if (rounds <= 0 || nodes <= 0) {
        std::fprintf(stderr, "usage: merge_bench [rounds > 0] [nodes > 0]\n");
        return 1;
    }

    BenchSetup setup;
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    const std::string source = std::string(temp) + "merge_bench.lumo";

    if (!Save(setup.core, BuildScene(nodes), source, false, false)) {
        std::fprintf(stderr, "merge_bench: the source file could not be saved\n");
        return 1;
    }
    const ULONGLONG size = FileSize(source);
    Samples read, directory;
    for (int round = 0; round < rounds; ++round) {
        TimeOnce(read, [&] { return ReadBytes(source); });
        TimeOnce(directory, [&] { return ReadNodeDirectory(source, nodes); });
    }
    const Samples merged = TimeChildRuns(rounds, kMergeSwitch, source, nodes);

    std::printf("merge, a file of %d nodes with a box each (%llu bytes), %d rounds\n", nodes, size, rounds);
    std::printf("  baseline: read best %.2f ms, median %.2f ms of as many bytes\n", read.Best(), read.Median());
    Report("node directory", directory, read);
    Report("merge all", merged, read);
    DeleteFileA(source.c_str());
    return read.Ok() && directory.Ok() && merged.Ok() ? 0 : 1;
}
