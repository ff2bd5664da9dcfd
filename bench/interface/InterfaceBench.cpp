// Costs of what plug-ins and start-up reach through the application
// interface.  New nodes: a plug-in's node made whole (named, placed,
// undoable, told) while the scene grows, against the baseline of making
// and adding a bare node.  Look-ups by handle and by name in the grown
// scene, against the baseline of one pass over the root's children.  The
// start-up read of an ini holding every preference, and one preference
// written, against plain profile reads and one plain write of as many
// keys.  Prints milliseconds (look-ups in microseconds); asserts nothing.
//   interface_bench [nodes]       (default 10000)
#include <bench/BenchTiming.h>

#include <app/ApplicationInterface.h>
#include <app/Preferences.h>
#include <app/StartupPreferences.h>

#include <scene/Node.h>
#include <scene/NodeDescriptors.h>
#include <scene/RootNode.h>
#include <scene/Scene.h>

#include <orvane/Hold.h>
#include <orvane/Object.h>
#include <pravel/ConfigManager.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Grows one scene in four rounds, looks up its last node by handle and by name, then times
// preference reads and writes on a temporary ini. Each part sets its figure beside a baseline
// taken with the same repeat count. The order matters: the scene is made current before nodes are
// created through the interface, and the look-ups need the children that the growth leaves under
// the root. The preference part uses no nodes; it hands the configuration manager its own file,
// and null before that file is deleted.
constexpr int kDefaultNodes = 10000;
constexpr int kGrowthSteps = 4;
constexpr int kLookups = 200;
constexpr int kIniReads = 20;
constexpr int kIniWrites = 50;
constexpr int kExtraIniKeys = 200;

class BenchObject : public GeomObject {
  public:
    Class_ID ClassID() override { return Class_ID(0x7E57B101, 0); }
    void GetClassName(CStr& name) override { name = "BenchBox"; }
};

void Report(const char* what, double baseline, double measured)
{
    std::printf("  %-56s %10.3f  (%.3f x the baseline)\n", what, measured, baseline > 0.0 ? measured / baseline : 0.0);
}

// The process id keeps two runs at the same time from sharing a file.
std::string BenchIniPath()
{
    char folder[MAX_PATH] = "";
    GetTempPathA(MAX_PATH, folder);
    return std::string(folder) + "lumo-interface-bench-" + std::to_string(GetCurrentProcessId()) + ".ini";
}

// Every preference and a run of other keys, as a used program's file holds.
void WriteFullIni(const std::string& path)
{
    std::string text = "[Performance]\r\n";
    // Relies on the enumerators running from 0 to Count without gaps, each with a key name.
    for (int i = 0; i < static_cast<int>(Preference::Count); ++i)
        text += std::string(PreferenceKey(static_cast<Preference>(i))) + "=1\r\n";
    for (int i = 0; i < kExtraIniKeys; ++i)
        text += "BenchKey" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
    // Binary mode, since the text already carries its own carriage returns.
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }
}

void BenchNewNodes(RootNode* root, int count)
{
    Interface& ip = GetApplicationInterface();
    std::printf("interface: new nodes while the scene grows to %d (ms per node)\n", count);
    std::printf("  %-22s %16s %16s %10s\n", "scene nodes", "bare node", "CreateObjectNode", "ratio");
    // Half of a round's share, as each round times two batches: 10000 nodes give 1250 bare and
    // 1250 full per round.
    const int step = std::max(1, count / (kGrowthSteps * 2));
    int made = 0;
    for (int round = 1; round <= kGrowthSteps; ++round) {
        const int target = count * round / kGrowthSteps;
        // Never more than half of what is left to the target, so the two batches cannot pass it.
        // With 9 nodes the targets are 2, 4, 6 and 9, each batch is 1, and the last round fills in
        // one node untimed.
        const int batch = std::min(step, std::max(1, (target - made) / 2));
        const double bare = TimeSteps(batch, [&](int) {
            Node* node = static_cast<Node*>(GetNodeClassDesc()->Create(FALSE));
            node->ReplaceReference(NODE_REF_OBJECT, new BenchObject);
            root->AddChild(node, -1);
        });
        made += batch;
        const double full = TimeSteps(batch, [&](int) {
            // Each node gets its own hold, so opening and accepting an undo record is part of the
            // figure.
            theHold.Begin();
            ip.CreateObjectNode(new BenchObject);
            theHold.Accept("bench");
        });
        made += batch;
        // Fill up to the round's size without timing.
        while (made < target) {
            Node* node = static_cast<Node*>(GetNodeClassDesc()->Create(FALSE));
            root->AddChild(node, -1);
            ++made;
        }
        std::printf("  %-22d %16.4f %16.4f %10.2f\n", made, bare, full, bare > 0.0 ? full / bare : 0.0);
    }
}

void BenchLookups(RootNode* root)
{
    Interface& ip = GetApplicationInterface();
    const int children = root->NumberOfChildren();
    // Needs at least one child. The last one is the costliest for a search that walks the children
    // in order.
    INode* last = root->GetChildNode(children - 1);
    const ULONG handle = last->GetNodeHandle();
    const std::string name = last->GetNodeName();
    const double pass = TimeSteps(kLookups, [&](int) {
        int hits = 0;
        // Goes on after the hit, so the baseline covers all children.
        for (int i = 0; i < children; ++i)
            hits += root->GetChildNode(i)->GetNodeHandle() == handle ? 1 : 0;
        // Cannot be true; it reads hits, so the counting has a use.
        if (hits < 0)
            std::printf("?");
    });
    const double byHandle = TimeSteps(kLookups, [&](int) { ip.getNodeByHandle(handle); });
    const double byName = TimeSteps(kLookups, [&](int) { ip.GetINodeByName(name.c_str()); });
    constexpr double kMicrosecondsPerMs = 1000.0;
    std::printf("interface: the last of %d nodes looked up (microseconds per look-up)\n", children);
    std::printf("  baseline: one pass over the root's children:            %10.3f\n", pass * kMicrosecondsPerMs);
    Report("getNodeByHandle:", pass * kMicrosecondsPerMs, byHandle * kMicrosecondsPerMs);
    Report("GetINodeByName:", pass * kMicrosecondsPerMs, byName * kMicrosecondsPerMs);
}

void BenchPreferences()
{
    const std::string ini = BenchIniPath();
    WriteFullIni(ini);
    // Set before the start-up read and the setter, which are given no path of their own.
    getCfgMgr()->setIniFile(ini.c_str());
    const int keys = static_cast<int>(Preference::Count);
    const double plainRead = TimeSteps(kIniReads, [&](int) {
        for (int i = 0; i < keys; ++i)
            GetPrivateProfileIntA("Performance", PreferenceKey(static_cast<Preference>(i)), 0, ini.c_str());
    });
    const double startup = TimeSteps(kIniReads, [](int) { ReadStartupPreferences(); });
    std::printf("interface: the start-up read of an ini holding every preference (ms per read)\n");
    std::printf("  baseline: the preferences' keys read one by one:        %10.3f\n", plainRead);
    Report("the start-up read:", plainRead, startup);

    // The value alternates so that each write after the first changes the key, which WriteFullIni
    // has already put in the file.
    const double plainWrite = TimeSteps(kIniWrites, [&](int i) {
        WritePrivateProfileStringA("Performance", "BenchKey0", i % 2 ? "1" : "0", ini.c_str());
    });
    const double setter =
        TimeSteps(kIniWrites, [](int i) { SetPreference(Preference::ViewportTips, i % 2 ? TRUE : FALSE); });
    std::printf("interface: one preference changed (ms per change)\n");
    std::printf("  baseline: one key written:                              %10.3f\n", plainWrite);
    Report("the preference's setter:", plainWrite, setter);
    getCfgMgr()->setIniFile(nullptr);
    DeleteFileA(ini.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    // At least 8, so each of the four rounds has two or more nodes to split between its batches.
    const int count = argc > 1 ? std::max(kGrowthSteps * 2, std::atoi(argv[1])) : kDefaultNodes;
    Scene scene;
    RootNode* root = new RootNode;
    scene.rootNode = root;
    SetCurrentScene(&scene);
    BenchNewNodes(root, count);
    BenchLookups(root);
    BenchPreferences();
    // The scene is a local, so it stops being current before it is destroyed.
    SetCurrentScene(nullptr);
    return 0;
}
