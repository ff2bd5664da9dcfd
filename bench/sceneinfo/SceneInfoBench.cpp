// Costs of Scene Info's report on a scene of 10,000 box nodes, each
// printed beside a baseline measured in the same run: a walk over the same
// nodes that reads each one's name and object class and formats one line
// of its own into memory.
//   - the report into the dialog's list box;
//   - the report into a text file (header, sections, summary, totals);
//   - the class use count of Plug-In Info alone.
// Prints the milliseconds of each round and the ratio to the baseline;
// asserts nothing.
//   sceneinfo_bench [nodes] [rounds]   (defaults 10000 and 5)
#include <bench/SceneBench.h>

#include <status/SceneInfo.h>

#include <services/neutral/NeutralSelectServices.h>

#include <orvane/INode.h>
#include <orvane/Object.h>

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kDefaultNodes = 10000;
constexpr int kDefaultRounds = 5;

class InfoCore : public scenebench::BenchCore {
  public:
    INode* GetRootNode() override { return root; }
    INode* root = nullptr;
};

// What the program's selection side answers the report.
class InfoClasses : public NeutralSelectServices {
  public:
    InfoClasses() { InstallSelectServices(this); }
    ~InfoClasses() override { InstallSelectServices(nullptr); }
    ULONG GetNodeSuperClassID(INode* node, TimeValue t) override
    {
        Object* object = node ? node->EvalWorldState(t).obj : nullptr;
        return object ? object->SuperClassID() : 0;
    }
    const char* GetSuperClassDisplayName(ULONG, int plural) override { return plural ? "Objects" : "Object"; }
};

class ListSinkOfBench final : public SceneInfoSink {
  public:
    explicit ListSinkOfBench(HWND list) : m_list(list) {}
    void Line(const char* text) override { SendMessageA(m_list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)); }

  private:
    HWND m_list;
};

class FileSinkOfBench final : public SceneInfoSink {
  public:
    explicit FileSinkOfBench(FILE* file) : m_file(file) {}
    void Line(const char* text) override
    {
        std::fputs(text, m_file);
        std::fputc('\n', m_file);
    }

  private:
    FILE* m_file;
};

// The baseline: one formatted line per node, into memory.
size_t WalkNodes(INode* root)
{
    std::string text;
    for (int i = 0; i < root->CountChildren(); ++i) {
        INode* node = root->ChildAt(i);
        Object* object = node->EvalWorldState(0).obj;
        char line[256];
        std::snprintf(line, sizeof line, "%s\t%lu\t%d\n", node->GetNodeName(),
                      object ? static_cast<unsigned long>(object->SuperClassID()) : 0UL, i);
        text += line;
    }
    return text.size();
}

} // namespace

int main(int argc, char** argv)
{
    const int nodes = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultNodes;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : kDefaultRounds;
    scenebench::BenchSetup setup;
    InfoCore core;
    SetCOREInterface(&core);
    InfoClasses classes;
    scenebench::NodeHolder* holder = scenebench::BuildScene(nodes);
    auto* first = static_cast<INode*>(holder->GetReference(0));
    core.root = first ? first->GetParentNode() : nullptr;
    if (!core.root || core.root->CountChildren() != nodes) {
        std::printf("the scene was not built: the figures below would time nothing\n");
        return 1;
    }
    HWND list = CreateWindowExA(0, "LISTBOX", "", WS_POPUP | LBS_USETABSTOPS | LBS_NOINTEGRALHEIGHT, 0, 0, 600, 400,
                                nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    char folder[MAX_PATH] = {};
    GetTempPathA(sizeof folder, folder);
    const std::string path = std::string(folder) + "sceneinfo_bench.txt";

    std::printf("Scene Info, %d box nodes (milliseconds; ratio to one formatted line per node)\n", nodes);
    for (int r = 0; r < rounds; ++r) {
        size_t walked = 0;
        const double baseline = TimeSteps(1, [&](int) { walked = WalkNodes(core.root); });
        const double toList = TimeSteps(1, [&](int) {
            SendMessageA(list, LB_RESETCONTENT, 0, 0);
            ListSinkOfBench sink(list);
            FillSceneInfoReport(sink);
        });
        const double toFile = TimeSteps(1, [&](int) {
            FILE* file = std::fopen(path.c_str(), "w");
            if (!file)
                return;
            FileSinkOfBench sink(file);
            WriteSceneInfoReport(sink);
            std::fclose(file);
        });
        const double counting = TimeSteps(1, [](int) { CountUsedClasses(); });
        const double base = std::max(baseline, 1e-3);
        std::printf("round %d: baseline %.2f (%zu bytes)\n", r + 1, baseline, walked);
        std::printf("         to the list %.2f (ratio %.1f), %ld lines\n", toList, toList / base,
                    static_cast<long>(SendMessageA(list, LB_GETCOUNT, 0, 0)));
        std::printf("         to a file %.2f (ratio %.1f)\n", toFile, toFile / base);
        std::printf("         class use count %.2f (ratio %.1f)\n", counting, counting / base);
    }
    DeleteFileA(path.c_str());
    DestroyWindow(list);
    SetCOREInterface(nullptr);
    return 0;
}
