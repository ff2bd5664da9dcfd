// Cost of a merge from a scene file of box nodes (10,000 by default), saved
// through the saver library: reading the file's node directory (what the
// object list shows, nothing created) and merging every node into an empty
// scene (the interface's merge all).  Beside them the baseline of the same
// run, a plain read of as many bytes through the file system, timed in the
// same rounds.  Then the cost of importing as many named nodes (through an
// importer class of the bench's own, by the import command) into a scene
// of as many, whose names each imported name is checked against, beside
// its baseline: making the same nodes directly under the root of such a
// scene.  Then the object list's "select subtree" from the top of a chain
// of a fifth as many nodes, each the child of the one before, beside its
// baseline: selecting the same items by a pattern that takes them all.
// Prints the best and the median milliseconds of the rounds, each with its
// ratio to the baseline's best or median.  Asserts nothing.
//   merge_bench [rounds] [nodes]   (defaults 7 and 10000)
// A merge or an import leaves its nodes alive, so each is timed in a child
// run, and so is its baseline.
#include <bench/SceneBench.h>
#include <files/FileFormats.h>
#include <files/MergeList.h>
#include <files/MergeLoader.h>
#include <files/ImportCommand.h>
#include <files/MergeScene.h>

#include <orvane/ClassDesc.h>
#include <orvane/ids.h>
#include <orvane/services/ImportExport.h>

#include <cstdlib>

namespace {

using namespace scenebench;

constexpr int kDefaultRounds = 7;
constexpr int kDefaultNodes = 10000;
// The bench runs itself with these switches to time one merge, one import
// or the import's baseline.
constexpr const char* kMergeSwitch = "--merge";
constexpr const char* kImportSwitch = "--import";
constexpr const char* kCreateSwitch = "--create";

// ---- the import ----

const Class_ID kBenchImporterClass(0x7E5700B1, 0x1);
constexpr const char* kBenchImportExtension = "BNI";

TriObject* NewImportedBox()
{
    return NewBoxMesh();
}

// Reads the count its file holds and makes as many nodes "Imported00000"
// ..., each with a box.
class BenchImporter : public ImporterPlugin {
  public:
    int ExtCount() override { return 1; }
    const char* Ext(int i) override { return i == 0 ? kBenchImportExtension : nullptr; }
    const char* ShortDesc() override { return "Bench Node Count"; }
    int ZoomExtents() override { return 0; }
    int DoImport(const char* name, ImportInterfaceImpl* ii, Interface*, BOOL) override
    {
        FILE* file = name ? std::fopen(name, "r") : nullptr;
        int count = 0;
        const bool read = file && std::fscanf(file, "%d", &count) == 1;
        if (file)
            std::fclose(file);
        if (!read || !ii)
            return IMPEXP_FAIL;
        for (int i = 0; i < count; ++i) {
            ImportNode* node = ii->NewNode();
            if (!node)
                return IMPEXP_FAIL;
            node->SetObject(NewImportedBox());
            char nodeName[32];
            std::snprintf(nodeName, sizeof nodeName, "Imported%05d", i);
            node->SetName(nodeName);
            ii->AddNodeToScene(node);
        }
        return IMPEXP_SUCCESS;
    }
};

class BenchImporterDesc : public ClassDesc {
  public:
    int IsPublic() override { return 1; }
    void* Create(BOOL) override { return static_cast<ImporterPlugin*>(new BenchImporter); }
    const char* ClassName() override { return "Bench Node Count Import"; }
    SClass_ID SuperClassID() override { return IMPORTER_CLASS_ID; }
    Class_ID ClassID() override { return kBenchImporterClass; }
    const char* Category() override { return ""; }
};

BenchImporterDesc s_benchImporterDesc;

// A scene of `nodes` boxes, current, and its root.
RootNode* SceneToImportInto(int nodes)
{
    BuildScene(nodes);
    Scene* scene = GetScene();
    return scene ? static_cast<RootNode*>(scene->GetRootNode()) : nullptr;
}

bool ImportInto(RootNode* root, const char* path, int nodes)
{
    return root && SceneFiles::ImportFile(path, TRUE, nullptr) == 1 && root->NumChildren() == 2 * nodes;
}

// The import's baseline: the same nodes made directly under the root.
bool CreateInto(RootNode* root, int nodes)
{
    if (!root)
        return false;
    for (int i = 0; i < nodes; ++i) {
        Node* node = static_cast<Node*>(GetNodeClassDesc()->Create(FALSE));
        if (!node->GetTransformController())
            node->ReplaceReference(NODE_REF_TM, NewDefaultMatrix3Controller());
        node->ReplaceReference(NODE_REF_OBJECT, NewImportedBox());
        char name[32];
        std::snprintf(name, sizeof name, "Imported%05d", i);
        node->SetNodeNameRaw(name);
        root->AddChild(node, -1);
    }
    return root->NumChildren() == 2 * nodes;
}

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

// ---- the object list ----

// Hierarchy order, as the list shows a chain: each item the child of the
// one before.
void NodeChain(int length, std::vector<merge::MergeRecord>& records, std::vector<merge::ListItem>& items)
{
    records.resize(length);
    items.resize(length);
    for (int i = 0; i < length; ++i) {
        records[i].listed = true;
        records[i].name = "Chain" + std::to_string(i);
        records[i].type = merge::kGeometryType;
        records[i].parent = i - 1;
        records[i].depth = i + 1;
        items[i] = {i, records[i].name};
    }
}

bool SelectSubtree(const std::vector<merge::MergeRecord>& records, const std::vector<merge::ListItem>& items)
{
    std::vector<bool> selected(items.size(), false);
    selected[0] = true;
    merge::ExtendSelectionToSubtrees(records, items, selected);
    return std::find(selected.begin(), selected.end(), false) == selected.end();
}

bool SelectAllByPattern(const std::vector<merge::ListItem>& items)
{
    const std::vector<bool> selected = merge::SelectByPattern(items, "Chain", false);
    return std::find(selected.begin(), selected.end(), false) == selected.end();
}

// The child's side of TimeChildRuns: times one merge, import or baseline
// and writes the figure.
int TimeOneRun(const std::string& what, const char* path, int nodes, const char* resultPath)
{
    BenchSetup setup;
    Samples one;
    if (what == kMergeSwitch) {
        TimeOnce(one, [&] { return MergeAll(path, nodes); });
    } else {
        GetCoreDllDir()->ClassDir().AddClass(&s_benchImporterDesc, BUILTIN_DLL_INDEX, 2);
        RootNode* root = SceneToImportInto(nodes);
        if (what == kImportSwitch)
            TimeOnce(one, [&] { return ImportInto(root, path, nodes); });
        else
            TimeOnce(one, [&] { return CreateInto(root, nodes); });
    }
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
    if (argc == 5)
        return TimeOneRun(argv[1], argv[2], std::atoi(argv[3]), argv[4]);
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
    const std::string list = std::string(temp) + "merge_bench.bni";
    FILE* countFile = std::fopen(list.c_str(), "w");
    const bool listed = countFile && std::fprintf(countFile, "%d\n", nodes) > 0;
    if (countFile)
        std::fclose(countFile);
    if (!listed) {
        std::fprintf(stderr, "merge_bench: the import file could not be written\n");
        return 1;
    }
    const Samples created = TimeChildRuns(rounds, kCreateSwitch, list, nodes);
    const Samples imported = TimeChildRuns(rounds, kImportSwitch, list, nodes);
    const int chain = std::max(nodes / 5, 1);
    std::vector<merge::MergeRecord> chainRecords;
    std::vector<merge::ListItem> chainItems;
    NodeChain(chain, chainRecords, chainItems);
    Samples subtree, pattern;
    for (int round = 0; round < rounds; ++round) {
        TimeOnce(pattern, [&] { return SelectAllByPattern(chainItems); });
        TimeOnce(subtree, [&] { return SelectSubtree(chainRecords, chainItems); });
    }

    std::printf("merge, a file of %d nodes with a box each (%llu bytes), %d rounds\n", nodes, size, rounds);
    std::printf("  baseline: read best %.2f ms, median %.2f ms of as many bytes\n", read.Best(), read.Median());
    Report("node directory", directory, read);
    Report("merge all", merged, read);
    std::printf("import of %d named nodes into a scene of %d, %d rounds\n", nodes, nodes, rounds);
    std::printf("  baseline: the same nodes made directly, best %.2f ms, median %.2f ms\n", created.Best(),
                created.Median());
    Report("import", imported, created);
    std::printf("object list of a chain of %d nodes, %d rounds\n", chain, rounds);
    std::printf("  baseline: all selected by a pattern, best %.2f ms, median %.2f ms\n", pattern.Best(),
                pattern.Median());
    Report("select subtree", subtree, pattern);
    DeleteFileA(source.c_str());
    DeleteFileA(list.c_str());
    return read.Ok() && directory.Ok() && merged.Ok() && created.Ok() && imported.Ok() && pattern.Ok() && subtree.Ok()
               ? 0
               : 1;
}
