/*
 * Turns the records of a scene file into the rows of a merge list and works out which rows are
 * selected. BuildMergeList filters the records, sorts them by display path, type or colour, and
 * returns items that carry a record index and the text to show. SelectByPattern and
 * ExtendSelectionToSubtrees then work on those items, with one flag per item in the same order.
 * The code relies on parents standing before their children in the records, and ListParent treats
 * any other parent id as none.
 */
#include <files/MergeList.h>

#include <baskel/StrUtil.h>

#include <algorithm>

namespace merge {
namespace {

// The parent record of a listed node, or -1 when it has none in the file
// (a child of the root node, or a parent id damage made meaningless).
int ListParent(const std::vector<MergeRecord>& records, int index)
{
    const int parent = records[index].parent;
    // Each step leads to a smaller index, so walking up with this function must end. A record 4
    // that names 7 as its parent counts as having none.
    return parent >= 0 && parent < index && records[parent].listed ? parent : -1;
}

bool IsGroupHeadRecord(const MergeRecord& record)
{
    return (record.nodeFlags & (kGroupHead | kOpenGroupHead)) != 0;
}

bool IsShown(const MergeRecord& record, const MergeListOptions& options)
{
    // A kGroupHead record goes by the group filter alone, whatever its type; one with only the
    // open flag is filtered by its type.
    if (record.nodeFlags & kGroupHead)
        return options.filters[kGroupFilter];
    const int position = FilterPositionOfType(record.type);
    if (options.filters[position])
        return true;
    // Lets flagged nodes of the geometry class through even while that filter is off.
    return position == kGeometryFilter && (record.nodeFlags & kShownWithoutGeometry);
}

struct SortKey {
    int record;
    // Worked out once per record before sorting, so that comparisons need not walk the parents
    // again.
    std::string path;
};

class ListOrder {
  public:
    // A subtree list is ordered by name whatever mode is set, because sorting by type or colour
    // would pull children away from their parents.
    ListOrder(const std::vector<MergeRecord>& records, const MergeListOptions& options)
        : m_records(records), m_mode(options.subtree ? kSortByName : options.sortMode),
          m_caseSensitive(options.caseSensitive && m_mode != kSortByNameIgnoringCase)
    {
    }

    // Equal types or colours fall back to the path. Equal paths compare false both ways, and the
    // stable sort then keeps them in file order.
    bool operator()(const SortKey& a, const SortKey& b) const
    {
        const MergeRecord& ra = m_records[a.record];
        const MergeRecord& rb = m_records[b.record];
        if (m_mode == kSortByType && ra.type != rb.type)
            return ra.type < rb.type;
        if (m_mode == kSortByColour && ra.wireColour != rb.wireColour)
            return ra.wireColour < rb.wireColour;
        const char* pa = a.path.c_str();
        const char* pb = b.path.c_str();
        return (m_caseSensitive ? KivAlphaNumComp(pa, pb) : KivAlphaNumCompI(pa, pb)) < 0;
    }

  private:
    const std::vector<MergeRecord>& m_records;
    // Must stay declared before m_caseSensitive, whose initializer reads it.
    int m_mode;
    bool m_caseSensitive;
};

std::string ItemText(const MergeRecord& record, bool subtree)
{
    // One tab per level, so a kGroupHead record "Car" at depth 2 reads as two tabs and "[Car]". A
    // negative depth counts as 0, as it would otherwise become a huge length.
    std::string text(subtree ? static_cast<size_t>(std::max(record.depth, 0)) : 0, '\t');
    if (record.nodeFlags & kGroupHead)
        return text + "[" + record.name + "]";
    return text + record.name;
}

const char* WithoutIndent(const std::string& text)
{
    const char* start = text.c_str();
    while (*start == '\t')
        ++start;
    return start;
}

} // namespace

int FilterPositionOfType(DWORD type)
{
    switch (type) {
    case kCameraType:
        return kCameraFilter;
    case kLightType:
        return kLightFilter;
    case kShapeType:
        return kShapeFilter;
    case kHelperType:
        return kHelperFilter;
    case kSpaceWarpType:
        return kSpaceWarpFilter;
    default:
        return kGeometryFilter;
    }
}

// Joins the names of the listed ancestors with slashes: "wheel" below "axle" in the group "Car"
// gives "[Car]/axle/wheel". Without `subtree` it is just the name. The result is cut to
// kDisplayPathLimit.
std::string DisplayPath(const std::vector<MergeRecord>& records, int index, bool subtree)
{
    std::string path = records[index].name;
    if (subtree) {
        // Parents come before their children, so the walk always ends.
        for (int parent = ListParent(records, index); parent >= 0; parent = ListParent(records, parent)) {
            const MergeRecord& ancestor = records[parent];
            const std::string part = IsGroupHeadRecord(ancestor) ? "[" + ancestor.name + "]/" : ancestor.name + "/";
            path.insert(0, part);
            // Anything longer is cut below, so climbing further would only cost time on a deep
            // chain.
            if (path.size() > kDisplayPathLimit)
                break;
        }
    }
    if (path.size() > kDisplayPathLimit)
        path.resize(kDisplayPathLimit);
    return path;
}

// In replace mode a record needs a match in the scene, which is stored in the record for the
// caller, and without a finder nothing is listed. Otherwise group members are left out.
std::vector<ListItem> BuildMergeList(std::vector<MergeRecord>& records, const MergeListOptions& options,
                                     const SceneMatchFinder& findMatch)
{
    std::vector<SortKey> shown;
    for (size_t i = 0; i < records.size(); ++i) {
        MergeRecord& record = records[i];
        if (!record.listed)
            continue;
        if (options.replaceMode) {
            if (record.nodeFlags & kGroupHead)
                continue;
            record.sceneMatch = findMatch ? findMatch(record) : nullptr;
            if (!record.sceneMatch)
                continue;
        } else if (record.nodeFlags & kGroupMember) {
            continue;
        }
        if (IsShown(record, options))
            shown.push_back({static_cast<int>(i), DisplayPath(records, static_cast<int>(i), options.subtree)});
    }
    std::stable_sort(shown.begin(), shown.end(), ListOrder(records, options));
    std::vector<ListItem> items;
    items.reserve(shown.size());
    for (const SortKey& key : shown)
        items.push_back({key.record, ItemText(records[key.record], options.subtree)});
    return items;
}

// The pattern works as a prefix: "box" becomes "box*" and selects "box01". A null or empty pattern
// selects nothing.
std::vector<bool> SelectByPattern(const std::vector<ListItem>& items, const char* pattern, bool caseSensitive)
{
    std::string full(pattern ? pattern : "");
    if (full.size() > kPatternLimit)
        full.resize(kPatternLimit);
    if (!full.empty() && full.back() != '*')
        full += '*';
    std::vector<bool> selected(items.size(), false);
    if (full.empty())
        return selected;
    // The tabs are stripped but the brackets are not, so a group shown as "[Car]" is selected by
    // "[Car" and not by "Car".
    for (size_t i = 0; i < items.size(); ++i)
        selected[i] = MatchPattern(WithoutIndent(items[i].text), full.c_str(), !caseSensitive);
    return selected;
}

// One pass in list order.  `open` holds the selected items whose subtree
// may still go on, each deeper than the one below it: an item ends those
// at its depth or above, and is selected when its parent chain meets one
// still open (the walk stops above the shallowest).  An item it selects
// opens a subtree of its own, so on a chain each walk is one step.
void ExtendSelectionToSubtrees(const std::vector<MergeRecord>& records, const std::vector<ListItem>& items,
                               std::vector<bool>& selected)
{
    // Example: A (depth 0, selected), its child B, B's child C, then D at depth 0. B finds A open
    // and is selected and opened, C finds B, and D closes all three and stays unselected.
    std::vector<int> open;
    std::vector<bool> isOpen(records.size(), false);
    for (size_t i = 0; i < items.size() && i < selected.size(); ++i) {
        const int record = items[i].record;
        const int depth = records[record].depth;
        while (!open.empty() && records[open.back()].depth >= depth) {
            isOpen[open.back()] = false;
            open.pop_back();
        }
        if (!selected[i] && !open.empty()) {
            const int shallowest = records[open.front()].depth;
            // Above the shallowest open item no ancestor can be open, so the walk may stop there.
            for (int parent = ListParent(records, record); parent >= 0 && records[parent].depth >= shallowest;
                 parent = ListParent(records, parent)) {
                if (isOpen[parent]) {
                    selected[i] = true;
                    break;
                }
            }
        }
        if (selected[i]) {
            open.push_back(record);
            isOpen[record] = true;
        }
    }
}

} // namespace merge
