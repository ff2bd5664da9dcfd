// Cost of making the references of a scene as a load makes them: every
// object is read after the objects it refers to, and each of its slots is
// filled with ReplaceReference, which runs the loop test.  Two shapes of n
// nodes under one root: flat (every node a child of the root) and deep
// (each node the only child of the one above it, n levels).  The baseline,
// measured in the same run, makes the same references through the core's
// bookkeeping alone (SetReference and AddDependent), without the loop
// test.  Prints milliseconds; asserts nothing.
//   references_bench [nodes]       (default 10000)
#include <bench/BenchTiming.h>
#include <orvane/Reference.h>
#include <orvane/ids.h>

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kDefaultNodes = 10000;

// A node of the scene under test: its slots are fixed when it is made, as
// a loaded object's are before its references are filled.
class BenchNode : public ReferenceTarget {
  public:
    explicit BenchNode(int slots) : m_refs(slots, nullptr) { SetAFlag(A_LOCK_TARGET); }
    SClass_ID SuperClassID() override { return REF_TARGET_CLASS_ID; }
    int NumRefs() override { return static_cast<int>(m_refs.size()); }
    RefTargetHandle GetReference(int i) override { return m_refs[i]; }
    void SetReference(int i, RefTargetHandle target) override { m_refs[i] = target; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }

  private:
    std::vector<RefTargetHandle> m_refs;
};

// One reference to make: slot `slot` of node `maker` refers to node `target`.
struct Link {
    int maker;
    int slot;
    int target;
};

// The nodes in file order (targets first) with the number of slots of each,
// and the references each node makes when it is read.
struct Shape {
    const char* name;
    std::vector<int> slots;
    std::vector<std::vector<Link>> links;
};

Shape Flat(int nodes)
{
    Shape s{"flat (one root, n children)", {}, {}};
    const int root = nodes - 1;
    for (int i = 0; i < root; ++i) {
        s.slots.push_back(0);
        s.links.emplace_back();
    }
    s.slots.push_back(root);
    s.links.emplace_back();
    for (int i = 0; i < root; ++i)
        s.links.back().push_back({root, i, i});
    return s;
}

Shape Deep(int nodes)
{
    Shape s{"deep (n levels under the root)", {}, {}};
    for (int i = 0; i < nodes; ++i) {
        s.slots.push_back(i == 0 ? 0 : 1);
        s.links.emplace_back();
        if (i > 0)
            s.links.back().push_back({i, 0, i - 1});
    }
    return s;
}

// Reads the shape's nodes in order, making each node's references as it is
// read; answers the time taken and the number of references refused.
template <class MakeRef> double Load(const Shape& shape, MakeRef makeRef, int& refused)
{
    std::vector<BenchNode*> nodes;
    refused = 0;
    LARGE_INTEGER start;
    LARGE_INTEGER end;
    QueryPerformanceCounter(&start);
    for (size_t i = 0; i < shape.slots.size(); ++i) {
        nodes.push_back(new BenchNode(shape.slots[i]));
        for (const Link& link : shape.links[i]) {
            if (!makeRef(nodes[link.maker], link.slot, nodes[link.target]))
                ++refused;
        }
    }
    QueryPerformanceCounter(&end);
    for (BenchNode* n : nodes)
        n->DeleteAllRefsFromMe();
    for (BenchNode* n : nodes)
        n->DeleteThis();
    return Milliseconds(start, end);
}

bool Loaded(BenchNode* maker, int slot, BenchNode* target)
{
    return maker->ReplaceReference(slot, target) != FALSE;
}

bool Bookkeeping(BenchNode* maker, int slot, BenchNode* target)
{
    maker->SetReference(slot, target);
    target->AddDependent(maker);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const int nodes = argc > 1 ? std::atoi(argv[1]) : kDefaultNodes;
    if (nodes < 2) {
        std::fprintf(stderr, "usage: references_bench [nodes >= 2]\n");
        return 1;
    }
    std::printf("references of a loaded scene, %d nodes (ms)\n", nodes);
    std::printf("  %-32s %12s %12s %8s\n", "shape", "loop test", "baseline", "ratio");
    for (const Shape& shape : {Flat(nodes), Deep(nodes)}) {
        int refused = 0;
        int unused = 0;
        const double baseline = Load(shape, Bookkeeping, unused);
        const double tested = Load(shape, Loaded, refused);
        std::printf("  %-32s %12.2f %12.2f %8.1f%s\n", shape.name, tested, baseline,
                    baseline > 0.0 ? tested / baseline : 0.0, refused ? "  (references refused!)" : "");
    }
    return 0;
}
