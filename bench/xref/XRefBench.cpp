// Cost of xref updates.  One source file of box nodes (1,000 by default)
// feeds as many xref objects, one per node name: the update of that file
// (read under a temporary root, each object bound to the object of its
// node, the tree let go) beside its baseline, the same file merged whole
// under a temporary root and let go, which is the read the update makes.
// Then 1,000 xref objects over 10 files of a tenth of the nodes each: the
// update of every file that opening a scene runs, beside merging the ten
// files.  Prints the best and the median milliseconds of the rounds, each
// with its ratio to the baseline's.  Asserts nothing.
//   xref_bench [rounds] [nodes]   (defaults 7 and 1000)
#include <bench/SceneBench.h>
#include <files/MergeScene.h>
#include <files/XRefFiles.h>
#include <files/XRefObject.h>

#include <cstdlib>

namespace {

using namespace scenebench;

constexpr int kDefaultRounds = 7;
constexpr int kDefaultNodes = 1000;
constexpr int kOpenFiles = 10;

// What an update reads with.
constexpr DWORD kXRefReadFlags =
    SceneFiles::kMergeAll | SceneFiles::kMergeQuiet | SceneFiles::kMergeForXRef | SceneFiles::kMergeIntoRoot;

std::string NodeName(int i)
{
    char name[32];
    std::snprintf(name, sizeof name, "Box%05d", i);
    return name;
}

// A scene of `count` nodes whose objects are xref objects of the files in
// turn, naming the files' nodes in order.
RootNode* BuildXRefScene(const std::vector<std::string>& files, int count)
{
    Scene* scene = new Scene;
    RootNode* root = new RootNode;
    scene->rootNode = root;
    SetCurrentScene(scene);
    const int perFile = std::max(count / static_cast<int>(files.size()), 1);
    for (int i = 0; i < count; ++i) {
        auto* object = new xref::XRefObject(false);
        const std::string& file = files[static_cast<size_t>(i / perFile) % files.size()];
        object->SetFileAndObject(file.c_str(), NodeName(i % perFile).c_str(), nullptr, 0);
        Node* node = static_cast<Node*>(GetNodeClassDesc()->Create(FALSE));
        node->ReplaceReference(NODE_REF_OBJECT, object);
        node->SetNodeNameRaw(("User" + NodeName(i)).c_str());
        root->AddChild(node, -1);
    }
    return root;
}

bool MergeUnderTemporaryRoot(const std::string& path)
{
    auto* root = new RootNode;
    const int merged = SceneFiles::MergeSceneFile(kXRefReadFlags, path.c_str(), root, 0, 0, 0, nullptr, nullptr, 0);
    const bool any = merged == 1 && root->NumChildren() > 0;
    root->DeleteNodeTree(0, TRUE, TRUE);
    return any;
}

bool SaveBoxes(BenchSetup& setup, const std::string& path, int count)
{
    return Save(setup.core, BuildScene(count), path, false, false);
}

bool EveryObjectBound(const std::vector<xref::XRefObject*>& objects)
{
    for (xref::XRefObject* object : objects) {
        if (!object->Source())
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::atoi(argv[1]) : kDefaultRounds;
    const int nodes = argc > 2 ? std::atoi(argv[2]) : kDefaultNodes;
    if (rounds <= 0 || nodes < kOpenFiles) {
        std::fprintf(stderr, "usage: xref_bench [rounds > 0] [nodes >= %d]\n", kOpenFiles);
        return 1;
    }
    BenchSetup setup;
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    const std::string source = std::string(temp) + "xref_bench.lumo";
    std::vector<std::string> parts;
    for (int i = 0; i < kOpenFiles; ++i)
        parts.push_back(std::string(temp) + "xref_bench_part" + std::to_string(i) + ".lumo");
    bool saved = SaveBoxes(setup, source, nodes);
    for (const std::string& part : parts)
        saved = saved && SaveBoxes(setup, part, nodes / kOpenFiles);
    if (!saved) {
        std::fprintf(stderr, "xref_bench: the source files could not be saved\n");
        return 1;
    }

    xref::XRefFileTable& table = xref::GetXRefFileTable();
    BuildXRefScene({source}, nodes);
    std::vector<xref::XRefObject*> objects;
    table.CollectXRefObjects(objects);
    Samples read, updated;
    for (int round = 0; round < rounds; ++round) {
        TimeOnce(read, [&] { return MergeUnderTemporaryRoot(source); });
        TimeOnce(updated, [&] { return xref::UpdateXRefFile(0) && EveryObjectBound(objects); });
    }

    table.ClearXRefFiles();
    BuildXRefScene(parts, nodes);
    objects.clear();
    table.CollectXRefObjects(objects);
    Samples readParts, opened;
    for (int round = 0; round < rounds; ++round) {
        TimeOnce(readParts, [&] {
            bool all = true;
            for (const std::string& part : parts)
                all = MergeUnderTemporaryRoot(part) && all;
            return all;
        });
        TimeOnce(opened, [&] { return xref::UpdateAllXRefFiles() == 1 && EveryObjectBound(objects); });
    }

    std::printf("xref update, one file of %d nodes feeding %d xref objects, %d rounds\n", nodes, nodes, rounds);
    std::printf("  baseline: the file read under a temporary root, best %.2f ms, median %.2f ms\n", read.Best(),
                read.Median());
    Report("update", updated, read);
    std::printf("xref open, %d xref objects over %d files, %d rounds\n", nodes, kOpenFiles, rounds);
    std::printf("  baseline: the files read under temporary roots, best %.2f ms, median %.2f ms\n", readParts.Best(),
                readParts.Median());
    Report("update all", opened, readParts);
    DeleteFileA(source.c_str());
    for (const std::string& part : parts)
        DeleteFileA(part.c_str());
    return 0;
}
