// The merge's object list without a window: which of a file's nodes are
// listed under the type filters and replace mode, their order under the
// four sort modes and the subtree display, their texts, and the selection
// a typed pattern or select subtree makes.
#include <files/MergeList.h>

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace {

using merge::ListItem;
using merge::MergeListOptions;
using merge::MergeRecord;

// The parent is a position in the vector the record goes into, and -1 means none. The depth is not
// set here; WithDepths fills it in once the records stand together.
MergeRecord MergeNode(const char* name, DWORD type, int parent = -1, DWORD flags = 0, DWORD colour = 0)
{
    MergeRecord record;
    record.listed = true;
    record.name = name;
    record.type = type;
    record.parent = parent;
    record.nodeFlags = flags;
    record.wireColour = colour;
    return record;
}

// Depths as the directory gives them: a listed parent's plus one.
std::vector<MergeRecord> WithDepths(std::vector<MergeRecord> records)
{
    // One pass from front to back, so a parent must stand before its children to have its depth
    // ready. No parent, an unlisted one or one further back gives depth 1. For "Zed", its child
    // "Arm" and Arm's child "Hand" the depths are 1, 2 and 3.
    for (size_t i = 0; i < records.size(); ++i) {
        const int parent = records[i].parent;
        records[i].depth =
            parent >= 0 && parent < static_cast<int>(i) && records[parent].listed ? records[parent].depth + 1 : 1;
    }
    return records;
}

std::vector<std::string> Texts(const std::vector<ListItem>& items)
{
    std::vector<std::string> texts;
    for (const ListItem& item : items)
        texts.push_back(item.text);
    return texts;
}

// Takes the records by non-const reference because BuildMergeList may write to them, as the
// replace mode test shows with sceneMatch. No scene lookup is given, which suits every mode but
// replace.
std::vector<std::string> List(std::vector<MergeRecord>& records, const MergeListOptions& options)
{
    return Texts(merge::BuildMergeList(records, options, nullptr));
}

// One node of each type, a group with a member, and a target (unlisted).
std::vector<MergeRecord> EveryKind()
{
    // Positions matter here: "Member" names its parent as 6, which is "Group", and the line after
    // the table unlists record 8, "Cam.Target". A record inserted before them shifts both numbers.
    std::vector<MergeRecord> records = {
        MergeNode("Box", merge::kGeometryType),
        MergeNode("Line", merge::kShapeType),
        MergeNode("Omni", merge::kLightType),
        MergeNode("Cam", merge::kCameraType),
        MergeNode("Dummy", merge::kHelperType),
        MergeNode("Wind", merge::kSpaceWarpType),
        MergeNode("Group", merge::kHelperType, -1, merge::kGroupHead),
        MergeNode("Member", merge::kGeometryType, 6, merge::kGroupMember),
        MergeNode("Cam.Target", merge::kHelperType, -1, merge::kLookAtTarget),
        MergeNode("Bone", merge::kGeometryType, -1, merge::kShownWithoutGeometry),
        MergeNode("Odd", 0x999),
    };
    records[8].listed = false;
    return WithDepths(records);
}

TEST(MergeList, EachTypeFilterHidesItsOwnRecords)
{
    struct Case {
        int filter;
        std::vector<std::string> hidden;
    };
    // Bone's flag keeps it with geometry off; unknown types count as geometry.
    const Case cases[] = {
        {merge::kGeometryFilter, {"Box", "Odd"}}, {merge::kShapeFilter, {"Line"}},
        {merge::kLightFilter, {"Omni"}},          {merge::kCameraFilter, {"Cam"}},
        {merge::kHelperFilter, {"Dummy"}},        {merge::kSpaceWarpFilter, {"Wind"}},
        {merge::kGroupFilter, {"[Group]"}},
    };
    MergeListOptions options;
    // The flat list has no leading tabs, so its texts can be compared with the plain names in the
    // table.
    options.subtree = false;
    std::vector<MergeRecord> records = EveryKind();
    const std::vector<std::string> all = List(records, options);
    // "[Group]" stands between "Dummy" and "Line", so the order goes by the name and not by the
    // bracketed text.
    EXPECT_EQ(all, (std::vector<std::string>{"Bone", "Box", "Cam", "Dummy", "[Group]", "Line", "Odd", "Omni", "Wind"}))
        << "group members and look-at targets are never listed";
    for (const Case& c : cases) {
        MergeListOptions off = options;
        off.filters[c.filter] = false;
        // Built from the full list by leaving out the hidden texts. This also checks that a filter
        // leaves the order of the rest unchanged and hides nothing else.
        std::vector<std::string> expected;
        for (const std::string& text : all) {
            if (std::find(c.hidden.begin(), c.hidden.end(), text) == c.hidden.end())
                expected.push_back(text);
        }
        EXPECT_EQ(List(records, off), expected) << "filter " << c.filter;
    }
}

TEST(MergeList, SortModesOrderTheFlatList)
{
    std::vector<MergeRecord> records = WithDepths({
        MergeNode("box10", merge::kGeometryType, -1, 0, 3),
        MergeNode("Cam", merge::kCameraType, -1, 0, 1),
        MergeNode("Box2", merge::kGeometryType, -1, 0, 2),
        MergeNode("apple", merge::kLightType, -1, 0, 2),
    });
    struct Case {
        int mode;
        bool caseSensitive;
        std::vector<std::string> order;
    };
    // Numbers in names compare by value: "Box2" comes before "box10", although the character 1
    // sorts before 2. Equal keys fall back to the name, as with the two geometry nodes under sort
    // by type, and with "apple" and "Box2", which both have colour 2. The last case sets
    // caseSensitive and still gets the order without case, so that mode overrides the option.
    const Case cases[] = {
        {merge::kSortByName, false, {"apple", "Box2", "box10", "Cam"}},
        // Upper case before lower case when case counts.
        {merge::kSortByName, true, {"Box2", "Cam", "apple", "box10"}},
        {merge::kSortByType, false, {"Box2", "box10", "Cam", "apple"}},
        {merge::kSortByColour, false, {"Cam", "apple", "Box2", "box10"}},
        {merge::kSortByNameIgnoringCase, true, {"apple", "Box2", "box10", "Cam"}},
    };
    for (const Case& c : cases) {
        MergeListOptions options;
        options.subtree = false;
        options.sortMode = c.mode;
        options.caseSensitive = c.caseSensitive;
        EXPECT_EQ(List(records, options), c.order) << "mode " << c.mode << " case " << c.caseSensitive;
    }
}

TEST(MergeList, SubtreeDisplayIndentsInHierarchyOrderWhateverTheSortMode)
{
    // The parents are positions: "Arm" is under "Zed", "Hand" under "Arm", and "Inner" under
    // "Group01". The types differ so that sorting by type would give a visibly different order if
    // it were applied.
    std::vector<MergeRecord> records = WithDepths({
        MergeNode("Zed", merge::kGeometryType),
        MergeNode("Arm", merge::kCameraType, 0),
        MergeNode("Group01", merge::kHelperType, -1, merge::kGroupHead),
        MergeNode("Inner", merge::kGeometryType, 2, merge::kGroupMember),
        MergeNode("Base", merge::kLightType),
        MergeNode("Hand", merge::kGeometryType, 1),
    });
    for (int mode = 0; mode < 4; ++mode) {
        // The subtree option is left at its default, which is on. Each text then starts with as
        // many tabs as its depth, "Hand" with three, and siblings stand in name order.
        MergeListOptions options;
        options.sortMode = mode;
        EXPECT_EQ(List(records, options),
                  (std::vector<std::string>{"\tBase", "\t[Group01]", "\tZed", "\t\tArm", "\t\t\tHand"}))
            << "mode " << mode;
    }
    // The path is built from the parents and not from the list, so a group member that is not
    // listed has one too. A group head keeps its brackets in it. With false only the node's own
    // name is given.
    EXPECT_EQ(merge::DisplayPath(records, 3, true), "[Group01]/Inner");
    EXPECT_EQ(merge::DisplayPath(records, 5, true), "Zed/Arm/Hand");
    EXPECT_EQ(merge::DisplayPath(records, 5, false), "Hand");
}

TEST(MergeList, DisplayPathsAreCutAtTheirBuffer)
{
    // Each record is the child of the one before. The full path of the last would be 8 names of
    // 300 characters and 7 separators, 2407 in all, so the expected size can only come from the
    // cut.
    std::vector<MergeRecord> records;
    const std::string longName(300, 'n');
    for (int i = 0; i < 8; ++i)
        records.push_back(MergeNode(longName.c_str(), merge::kGeometryType, i - 1));
    records = WithDepths(records);
    EXPECT_EQ(merge::DisplayPath(records, 7, true).size(), merge::kDisplayPathLimit);
}

TEST(MergeList, ReplaceModeListsOnlyRecordsWithASceneMatchAndKeepsIt)
{
    std::vector<MergeRecord> records = EveryKind();
    // Only an address to recognise, not a real node. The listing may store and compare it but must
    // not call anything through it.
    INode* match = reinterpret_cast<INode*>(&records);
    MergeListOptions options;
    options.replaceMode = true;
    options.subtree = false;
    // The lookup also offers a match for "Group", so the missing group head below is due to the
    // listing's own rule and not to a lookup that found nothing.
    const auto items = merge::BuildMergeList(records, options, [match](const MergeRecord& record) {
        return record.name == "Box" || record.name == "Member" || record.name == "Group" ? match : nullptr;
    });
    // Group heads are never replaced; members are offered on their own.
    EXPECT_EQ(Texts(items), (std::vector<std::string>{"Box", "Member"}));
    // The match found is written into the record itself, while "Line", for which the lookup gave
    // null, keeps none.
    EXPECT_EQ(records[0].sceneMatch, match);
    EXPECT_EQ(records[1].sceneMatch, nullptr);
    // Without a lookup no record can have a match, so replace mode lists nothing.
    EXPECT_TRUE(merge::BuildMergeList(records, options, nullptr).empty());
}

TEST(MergeList, APatternSelectsByPrefixIgnoringIndentAndCaseUnlessAsked)
{
    // The tabs stand for the indent of the subtree display and are skipped in matching. The
    // brackets of a group are not, so "Bo" misses "[Box]" and "[B" finds it.
    const std::vector<ListItem> items = {{0, "\tBox01"}, {1, "\t\tbox02"}, {2, "\tBent01"}, {3, "\t[Box]"}};
    struct Case {
        const char* pattern;
        bool caseSensitive;
        std::vector<bool> selected;
    };
    // A pattern has to fit only the start of a text, and * stands for any run of characters: "B*1"
    // takes "Box01" and "Bent01" but not "box02", which has no 1. An empty pattern would be a
    // prefix of everything, yet it selects nothing.
    const Case cases[] = {
        {"Bo", false, {true, true, false, false}},  {"Bo", true, {true, false, false, false}},
        {"B*1", false, {true, false, true, false}}, {"", false, {false, false, false, false}},
        {"[B", false, {false, false, false, true}}, {"Box01", false, {true, false, false, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(merge::SelectByPattern(items, c.pattern, c.caseSensitive), c.selected) << c.pattern;
}

TEST(MergeList, SelectSubtreeTakesEveryDescendantBelowTheSelectedItem)
{
    std::vector<MergeRecord> records = WithDepths({
        MergeNode("A", merge::kGeometryType),
        MergeNode("A1", merge::kGeometryType, 0),
        MergeNode("A1a", merge::kGeometryType, 1),
        MergeNode("A2", merge::kGeometryType, 0),
        MergeNode("B", merge::kGeometryType),
        MergeNode("B1", merge::kGeometryType, 4),
    });
    MergeListOptions options;
    const std::vector<ListItem> items = merge::BuildMergeList(records, options, nullptr);
    ASSERT_EQ(Texts(items), (std::vector<std::string>{"\tA", "\t\tA1", "\t\t\tA1a", "\t\tA2", "\tB", "\t\tB1"}));
    // The flags run parallel to the items. "A1" at depth 2 takes in "A1a" at depth 3, and "A2",
    // again at depth 2, ends its subtree.
    std::vector<bool> selected = {false, true, false, false, false, false};
    merge::ExtendSelectionToSubtrees(records, items, selected);
    EXPECT_EQ(selected, (std::vector<bool>{false, true, true, false, false, false}));
    // "A" at depth 1 takes in the items after it until "B", which is at depth 1 too. "B1" is
    // deeper than "A" but comes after that end, so it stays out.
    selected = {true, false, false, false, false, false};
    merge::ExtendSelectionToSubtrees(records, items, selected);
    EXPECT_EQ(selected, (std::vector<bool>{true, true, true, true, false, false}));
}

// Through a parent the filters hide, and only until an item at the
// selected one's depth or above: in name order a descendant listed after
// such an item stays out.
TEST(MergeList, SelectSubtreeReachesThroughHiddenParentsAndEndsAtTheSelectedDepth)
{
    // "H1" hangs under "H", which the helper filter hides below, so its depth is 3 while no item
    // at depth 2 is listed.
    std::vector<MergeRecord> records = WithDepths({
        MergeNode("A", merge::kGeometryType),
        MergeNode("H", merge::kHelperType, 0),
        MergeNode("H1", merge::kGeometryType, 1),
        MergeNode("C", merge::kGeometryType),
    });
    struct Case {
        bool subtree;
        std::vector<std::string> texts;
        std::vector<bool> selected;
    };
    // In the subtree display "H1" follows "A" directly and keeps its three tabs, so it is taken
    // in. In the flat list "C", at A's own depth of 1, comes between them and ends the run before
    // "H1" is reached.
    const Case cases[] = {
        {true, {"\tA", "\t\t\tH1", "\tC"}, {true, true, false}},
        {false, {"A", "C", "H1"}, {true, false, false}},
    };
    for (const Case& c : cases) {
        MergeListOptions options;
        options.subtree = c.subtree;
        options.filters[merge::kHelperFilter] = false;
        const std::vector<ListItem> items = merge::BuildMergeList(records, options, nullptr);
        ASSERT_EQ(Texts(items), c.texts);
        // Sized from the items because one flag belongs to each listed item, and the hidden "H"
        // has none.
        std::vector<bool> selected(items.size(), false);
        selected[0] = true;
        merge::ExtendSelectionToSubtrees(records, items, selected);
        EXPECT_EQ(selected, c.selected) << c.subtree;
    }
}

} // namespace
