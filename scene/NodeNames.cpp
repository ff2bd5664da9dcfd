/*
 * Turns a node name into a base and a trailing number, and finds a number that makes a new name
 * unique. Two bookkeepers share that split. The file-wide index follows one scene tree: the first
 * question about a root builds it by a walk, and the NameIndex notifications then keep it in step,
 * so each must arrive at the right moment around its change. A NameCache belongs to its caller,
 * remembers the highest number per base and hands out the next one.
 */
#include <scene/NodeNames.h>

#include <scene/BaseNode.h>
#include <scene/NodeNameIndex.h>
#include <scene/Scene.h>
#include <scene/SceneStrings.h>
#include <scene/SceneWalks.h>

#include <orvane/AppServices.h>
#include <orvane/INode.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <unordered_map>

namespace {

// The numbers one base uses: how many nodes use each (two may share a
// name) and the runs of consecutive numbers (first -> last), so that the
// smallest free number is one look-up however many are in use.
class UsedNumbers {
  public:
    void Add(int number)
    {
        // Only the first use of a number changes the runs; a second node with the same name just
        // raises the count.
        if (m_counts[number]++ > 0)
            return;
        int last = number;
        auto after = m_runs.find(number + 1);
        if (after != m_runs.end()) {
            last = after->second;
            m_runs.erase(after);
        }
        // The number lies in no run yet, so only the run before it can end at number - 1. Adding 3
        // to 1->2 and 4->5 first absorbs 4->5, then extends the first run to 1->5.
        auto next = m_runs.lower_bound(number);
        if (next != m_runs.begin()) {
            auto before = std::prev(next);
            if (before->second == number - 1) {
                before->second = last;
                return;
            }
        }
        m_runs[number] = last;
    }

    // False when no node used the number.
    bool Remove(int number)
    {
        auto count = m_counts.find(number);
        if (count == m_counts.end())
            return false;
        if (--count->second > 0)
            return true;
        m_counts.erase(count);
        // A counted number always lies in some run, so the step back from upper_bound is valid.
        // Taking 3 out of 1->5 leaves 1->2 and 4->5.
        auto run = std::prev(m_runs.upper_bound(number));
        const int first = run->first;
        const int last = run->second;
        m_runs.erase(run);
        if (first < number)
            m_runs[first] = number - 1;
        if (number < last)
            m_runs[number + 1] = last;
        return true;
    }

    bool Empty() const { return m_counts.empty(); }

    // The smallest number from 1 up that no node uses (0, a name without
    // digits, never blocks 1).
    int SmallestFree() const
    {
        // The last run starting at or below 1 decides: 0->3 gives 4, 0->0 gives 1, and a lone 2->5
        // leaves 1 free.
        auto run = m_runs.upper_bound(1);
        if (run == m_runs.begin())
            return 1;
        --run;
        return run->second >= 1 ? run->second + 1 : 1;
    }

  private:
    std::map<int, int> m_counts;
    // Runs neither overlap nor touch, and together cover exactly the keys of m_counts;
    // SmallestFree relies on touching runs being merged.
    std::map<int, int> m_runs;
};

// The numbers in use per base among the own nodes of one scene's tree,
// kept as nodes join it, leave it and are renamed, so that naming a new
// node does not walk the scene.  Built at the first question about a tree
// after it was forgotten; a question about another tree rebuilds it.
struct NameIndex {
    BaseNode* root = nullptr; // null: nothing indexed
    std::unordered_map<std::string, UsedNumbers> bases;
    int nodes = 0;
};

NameIndex s_index;

std::string SplitName(const char* name, int& number)
{
    CStr base(name ? name : "");
    number = StripTrailingNumber(base);
    return base.data();
}

void IndexName(const char* name)
{
    int number = 0;
    const std::string base = SplitName(name, number);
    s_index.bases[base].Add(number);
    ++s_index.nodes;
}

void UnindexName(const char* name)
{
    int number = 0;
    const std::string base = SplitName(name, number);
    auto it = s_index.bases.find(base);
    if (it == s_index.bases.end())
        return;
    if (it->second.Remove(number))
        --s_index.nodes;
    if (it->second.Empty())
        s_index.bases.erase(it);
}

// Whether the node stands in the indexed tree (the root itself is not one
// of its own nodes).
bool InIndexedTree(BaseNode* node)
{
    if (!s_index.root || !node)
        return false;
    while (node->m_parent)
        node = node->m_parent;
    return node == s_index.root;
}

// Works from the current names and child links, so a removal must see the same names and subtree
// that were added.
void IndexSubtree(BaseNode* node, bool add)
{
    if (add)
        IndexName(node->m_name.data());
    else
        UnindexName(node->m_name.data());
    for (int i = 0; i < node->m_children.Count(); ++i) {
        if (node->m_children[i])
            IndexSubtree(node->m_children[i], add);
    }
}

// Compares root addresses only, so a tree that was destroyed or changed without notice has to be
// dropped through NameIndexForget first.
void UseIndexOf(BaseNode* root)
{
    if (s_index.root == root)
        return;
    s_index.bases.clear();
    s_index.nodes = 0;
    s_index.root = root;
    for (int i = 0; i < root->m_children.Count(); ++i) {
        if (root->m_children[i])
            IndexSubtree(root->m_children[i], true);
    }
}

class NameCacheFillProc : public ITreeEnumProc {
  public:
    explicit NameCacheFillProc(NameCache& cache) : m_cache(cache) {}
    int callback(INode* node) override
    {
        NameCacheAdd(m_cache, node->GetNodeName());
        return 0;
    }

  private:
    NameCache& m_cache;
};

bool IsAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

// "Box07" becomes "Box" and answers 7; "Box" stays whole and answers 0. Digits in front of the
// target suffix count too, and the suffix is then cut off with them; without such digits it stays
// part of the base. Digits beyond kNodeNumberDigits remain in the base.
int StripTrailingNumber(CStr& name)
{
    const char* text = name.data();
    const int length = static_cast<int>(strlen(text));
    const char* suffix = GetSceneString(IDS_NODE_TARGET_SUFFIX);
    const int suffixLength = suffix ? static_cast<int>(strlen(suffix)) : 0;
    int n = length - 1;
    if (suffixLength > 0 && length > suffixLength && strcmp(text + length - suffixLength, suffix) == 0)
        n = length - suffixLength - 1;
    int value = 0;
    int place = 1;
    int digits = 0;
    int cut = -1;
    while (n >= 0 && digits < kNodeNumberDigits && IsAsciiDigit(text[n])) {
        value += (text[n] - '0') * place;
        place *= 10;
        cut = n;
        --n;
        ++digits;
    }
    if (cut >= 0)
        name.Resize(cut);
    return value;
}

// Pads to two digits: 7 gives "07", 123 gives "123". The text is complete before out is assigned,
// so base may point into out.
void FormatNumberedName(CStr& out, const char* base, int number)
{
    char digits[16];
    snprintf(digits, sizeof digits, "%02d", number);
    out = (std::string(base ? base : "") + digits).c_str();
}

// The name's own number is discarded: "Box07" becomes "Box01" if 1 is free. Nothing is reserved
// here; the number counts as used only once a node with that name is linked or renamed, so asking
// twice before that gives the same answer.
void MakeNodeNameUniqueIn(Scene* scene, CStr& name)
{
    CStr base(name);
    StripTrailingNumber(base);
    BaseNode* root = scene ? scene->GetRootNode() : nullptr;
    int free = 1;
    if (root) {
        UseIndexOf(root);
        auto it = s_index.bases.find(base.data());
        if (it != s_index.bases.end())
            free = it->second.SmallestFree();
    }
    FormatNumberedName(name, base.data(), free);
}

int CountOwnSceneNodes(Scene* scene)
{
    BaseNode* root = scene ? scene->GetRootNode() : nullptr;
    if (!root)
        return 0;
    UseIndexOf(root);
    return s_index.nodes;
}

// Must follow the linking directly: if the index were built in between, its walk would already
// have counted the child, and this call would count it again.
void NameIndexChildAdded(BaseNode* parent, BaseNode* child)
{
    if (child && InIndexedTree(parent))
        IndexSubtree(child, true);
}

void NameIndexChildRemoved(BaseNode* parent, BaseNode* child)
{
    if (child && InIndexedTree(parent))
        IndexSubtree(child, false);
}

// Needs the old name still in m_name, to take it out. The root is passed over because its own name
// is not indexed.
void NameIndexRenaming(BaseNode* node, const char* newName)
{
    if (node == s_index.root || !InIndexedTree(node))
        return;
    UnindexName(node->m_name.data());
    IndexName(newName);
}

void NameIndexForget(BaseNode* root)
{
    if (!root || root == s_index.root) {
        s_index.root = nullptr;
        s_index.bases.clear();
        s_index.nodes = 0;
    }
}

void MakeNodeNameUnique(CStr& name)
{
    MakeNodeNameUniqueIn(GetScene(), name);
}

void NameCacheFillFrom(Scene* scene, NameCache& cache)
{
    NameCacheFillProc proc(cache);
    if (scene)
        EnumSceneNodes(scene, &proc, TRUE, FALSE);
}

void NameCacheFill(NameCache& cache)
{
    NameCacheFillFrom(GetScene(), cache);
}

namespace {

// Appends an entry for a base the cache has not seen; answers its index.
int NameCacheAppend(NameCache& cache, const char* base, int number)
{
    // Entries are only appended until the cache is destroyed, so an index held in byBase or
    // lastIndex keeps meaning the same base.
    const int i = static_cast<int>(cache.entries.size());
    cache.entries.push_back({base, number});
    cache.byBase.emplace(cache.entries.back().base, i);
    return i;
}

} // namespace

void NameCacheAdd(NameCache& cache, const char* name)
{
    CStr base(name);
    const int number = StripTrailingNumber(base);
    const int i = NameCacheFind(cache, base.data());
    if (i < 0)
        NameCacheAppend(cache, base.data(), number);
    else if (number > cache.entries[i].highest)
        cache.entries[i].highest = number;
}

int NameCacheFind(const NameCache& cache, const char* base)
{
    const auto found = cache.byBase.find(base ? base : "");
    return found == cache.byBase.end() ? -1 : found->second;
}

// Continues after the highest number instead of filling gaps: with 2 and 7 seen, the next is 08.
// Raising the stored number reserves it, so successive calls differ without any node being
// created.
void NameCacheMakeUnique(NameCache& cache, CStr& out, const char* name)
{
    CStr base(name);
    StripTrailingNumber(base);
    // Repeated requests for one base skip the look-up; the range and base checks reject an index
    // that does not fit.
    int i = cache.lastIndex;
    if (i < 0 || i >= static_cast<int>(cache.entries.size()) || cache.entries[i].base != base.data()) {
        i = NameCacheFind(cache, base.data());
        if (i < 0)
            i = NameCacheAppend(cache, base.data(), 0);
    }
    FormatNumberedName(out, base.data(), ++cache.entries[i].highest);
    cache.lastIndex = i;
}

void DestroyNameCache(NameCache& cache)
{
    cache.entries.clear();
    cache.byBase.clear();
    cache.lastIndex = -1;
}
