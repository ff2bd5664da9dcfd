// The Create task's categories and groups from the class directory, with
// the default button order of the groups that have one.
#include <cmdpanel/intern/CreateCategories.h>

#include <lexari/ResourceManager.h>
#include <orvane/ClassDirectory.h>

#include <algorithm>
#include <cstring>

// Each row gives the superclass ID, the toolbar button ID, a one-based picture number (0 for no
// button), the string IDs of the groups created up front, and how many of those count. The
// position of a row is the category index used everywhere else: DefaultOrderRow::category, the
// toolbar button array and m_category all rely on it, so moving a row means changing the order
// table too.
const CreateCategoryRow kCreateCategoryRows[kCreateCategoryCount] = {
    {16, 38688, 1, {30264, 30476, 30797, 0}, 3}, {64, 38689, 2, {30800, 0, 0, 0}, 1},
    {48, 38690, 3, {30821, 0, 0, 0}, 1},         {32, 38691, 4, {30821, 0, 0, 0}, 1},
    {80, 38692, 5, {30821, 0, 0, 0}, 1},         {2096, 38693, 0, {31201, 31202, 30806, 30807}, 4},
    {96, 38694, 7, {30821, 0, 0, 0}, 1},
};

namespace {

// The class that also belongs to the group named by string 31201.
const Class_ID kSharedSystemClass(0xe5240, 0);
// The same string ID is the first default group of the row with superclass 2096, so that group
// already exists when FillCategory looks for it.
constexpr int kSharedSystemGroup = 31201;

// category is an index into kCreateCategoryRows, not a superclass ID, and groupName is a string ID
// that is compared by its loaded text.
struct DefaultOrderRow {
    int category;
    int groupName;
    std::vector<Class_ID> classes;
};

// The classes a group shows first, in this order.
const std::vector<DefaultOrderRow>& DefaultOrder()
{
    // Built on the first call and kept from then on. A row may name a group that is not among the
    // category's default groups, such as 30798 in category 0; it takes effect only if the text of
    // some class creates that group.
    static const std::vector<DefaultOrderRow> rows = {
        {0,
         30264,
         {{0x10, 0},
          {0xa86c23dd, 0},
          {0x11, 0},
          {0, 0x7f9e},
          {0x12, 0},
          {0x7b21, 0},
          {0x20, 0},
          {0x76bf318a, 0x4bf37b10},
          {0xacad13d3, 0xacad26d9},
          {0x63705fac, 0x5c1f553f}}},
        {0,
         30798,
         {{0xf21c5e23, 0},
          {0x720, 0},
          {0x1ad73f40, 0x48ea0f97},
          {0x7b9a546e, 0x21a446a1},
          {0x210e642a, 0x22f11ef8},
          {0x6d3d77ac, 0x79c939a9},
          {0x130b141b, 0x4b35afe},
          {0x9e73a08, 0x8693067},
          {0x49bf599f, 0x35f945ab},
          {0x33b1284d, 0x7af0200d}}},
        {0, 30797, {{0x1070, 0}, {0x1fff, 0}}},
        {0,
         30476,
         {{0x1021, 0}, {0x387bb2bb, 0}, {0x5c2417bd, 0x44050964}, {0x1ab13757, 0x12365b98}, {0x42567b96, 0x4e9c1aed}}},
        {0,
         30493,
         {{0x9bd61aa0, 0},
          {0x9bd61aa1, 0},
          {0x74f811e3, 0x21fb7b57},
          {0x5835054d, 0x564b40ed},
          {0xe3c25b5, 0x109d1659},
          {0x1c0f3d2f, 0x30310af9}}},
        {1,
         30800,
         {{0x1040, 0},
          {0x1065, 0},
          {0x1999, 0},
          {0x1097, 0},
          {0x1996, 0},
          {0x1060, 0},
          {0x1050, 0},
          {0x1995, 0},
          {0x1993, 0},
          {0x1994, 0}}},
        {2, 30372, {{0x1012, 0}, {0x1014, 0}, {0x1015, 0}, {0x1013, 0}, {0x1011, 0}}},
        {3, 30372, {{0x1002, 0}, {0x1001, 0}}},
        {4, 30802, {{0x876234, 0}, {0x2010, 0}, {0x2013, 0}, {0x2011, 0}}},
        {5,
         30806,
         {{0x67ea40b3, 0xfe7a30c4},
          {0xfa4700be, 0xbbe85051},
          {0x35, 0},
          {0x30, 0},
          {0xe5240, 0},
          {0x3de109fc, 0x40371016},
          {0xf2e32, 0}}},
        {5,
         30493,
         {{0xe523c, 0},
          {0x4c200df3, 0x1a347a77},
          {0xe523e, 0},
          {0xe5242, 0},
          {0x7ab83ab5, 0x5e1d34bd},
          {0x28497b68, 0},
          {0xe5240, 0},
          {0x6cbd289d, 0x3fef6656}}},
    };
    return rows;
}

// Group names are matched as loaded text, so a class whose category text equals a default group's
// string joins that group instead of starting a second one.
std::string CreateString(int id)
{
    return getResMgr()->getString(id);
}

CreateGroup* FindCreateGroup(CreateCategory& category, const std::string& name)
{
    // Returns a pointer into category.groups, which is valid only until the next push_back on that
    // vector.
    for (CreateGroup& group : category.groups) {
        if (group.name == name)
            return &group;
    }
    return nullptr;
}

// The group a class lands in: its category text, or the standard group.
std::string GroupNameOf(ClassDesc* cd)
{
    // A missing descriptor, a null text and an empty text are treated alike: the class goes to the
    // standard group.
    const char* text = cd ? cd->Category() : nullptr;
    return text && *text ? std::string(text) : CreateString(kStandardGroupName);
}

// An entry without a descriptor yields the ID (0, 0), which no order row contains, so
// ApplyOrderRow leaves it among the rest.
Class_ID ClassIdAt(SubClassList& list, int index)
{
    ClassDesc* cd = list[index].CD();
    return cd ? cd->ClassID() : Class_ID(0, 0);
}

// The named classes first, in the row's order, then the rest as they were.
void ApplyOrderRow(SubClassList& list, CreateGroup& group, const DefaultOrderRow& row)
{
    // Holds list indices. With group.classes {4, 7, 9} and a row whose IDs match entries 9 and 4,
    // the first loop gives {9, 4} and the second appends 7, so the result is {9, 4, 7}. IDs that
    // match nothing in the group are skipped.
    std::vector<int> ordered;
    for (const Class_ID& cid : row.classes) {
        for (int index : group.classes) {
            // Each ID takes one entry, the first not yet taken. Further entries with the same ID
            // keep their relative place in the second loop, so none is lost or doubled.
            if (ClassIdAt(list, index) == cid && std::find(ordered.begin(), ordered.end(), index) == ordered.end()) {
                ordered.push_back(index);
                break;
            }
        }
    }
    for (int index : group.classes) {
        if (std::find(ordered.begin(), ordered.end(), index) == ordered.end())
            ordered.push_back(index);
    }
    group.classes = ordered;
}

// Runs after FillCategory, because it only rearranges indices already in the groups. The first row
// that fits a group is applied and the search stops there.
void ApplyDefaultOrder(CreateCategory& category, int categoryIndex)
{
    if (!category.classList)
        return;
    for (CreateGroup& group : category.groups) {
        for (const DefaultOrderRow& row : DefaultOrder()) {
            // The category index is tested first, so strings are loaded only for rows of this
            // category.
            if (row.category == categoryIndex && CreateString(row.groupName) == group.name) {
                ApplyOrderRow(*category.classList, group, row);
                break;
            }
        }
    }
}

void FillCategory(CreateCategory& category, ClassDirectory& dir)
{
    // Groups store indices into this list rather than descriptors, so every later lookup has to go
    // through the same classList.
    category.classList = dir.GetClassList(category.superClassId);
    SubClassList* list = category.classList;
    if (!list)
        return;
    // Only public classes are visited, and a negative index ends the walk. New groups are appended
    // in the order their first class turns up, behind the default groups.
    for (int index = list->GetFirst(ACC_PUBLIC); index >= 0; index = list->GetNext(ACC_PUBLIC)) {
        ClassDesc* cd = (*list)[index].CD();
        const std::string name = GroupNameOf(cd);
        CreateGroup* group = FindCreateGroup(category, name);
        if (!group) {
            category.groups.push_back(CreateGroup{name, {}});
            // The pointer is taken again after push_back, since growing the vector can move the
            // groups. Nothing below adds a group, so both group and shared stay valid to the end
            // of the pass.
            group = &category.groups.back();
        }
        group->classes.push_back(index);
        // This class keeps its own group and is listed in the shared one as well. If its own text
        // already names the shared group, the pointer comparison keeps it from appearing there
        // twice.
        if (cd && cd->ClassID() == kSharedSystemClass) {
            if (CreateGroup* shared = FindCreateGroup(category, CreateString(kSharedSystemGroup)))
                if (shared != group)
                    shared->classes.push_back(index);
        }
    }
}

} // namespace

std::vector<CreateCategory> BuildCreateCategories(ClassDirectory* dir)
{
    std::vector<CreateCategory> categories(kCreateCategoryCount);
    for (int i = 0; i < kCreateCategoryCount; ++i) {
        const CreateCategoryRow& row = kCreateCategoryRows[i];
        CreateCategory& category = categories[i];
        category.superClassId = row.superClassId;
        // Default groups go in before any class is read, which fixes them at the front and keeps
        // them present even when they end up empty.
        for (int g = 0; g < row.defaultGroupCount; ++g)
            category.groups.push_back(CreateGroup{CreateString(row.defaultGroups[g]), {}});
        // Without a directory the category still has its superclass ID and its default groups, but
        // no classes.
        if (!dir)
            continue;
        FillCategory(category, *dir);
        ApplyDefaultOrder(category, i);
    }
    return categories;
}

int ClampCreateGroup(const CreateCategory& category, int index)
{
    const int count = static_cast<int>(category.groups.size());
    // With three groups, 5 becomes 2 and -1 becomes 0. With no groups at all the result is still
    // 0, which is not a valid index, so CreateClassAt checks the range again.
    return std::max(0, std::min(index, count - 1));
}

bool CreateCategoryShowsList(const CreateCategory& category)
{
    // The list is left out only for a single group with an empty name; a category with no groups
    // still reports true.
    return !(category.groups.size() == 1 && category.groups[0].name.empty());
}

// button is a position within the ordered group, not a list index: with classes {9, 4, 7}, button
// 1 reads list entry 4. The result can also be null for a valid button if that entry has no
// descriptor.
ClassDesc* CreateClassAt(const CreateCategory& category, int group, int button)
{
    if (!category.classList || group < 0 || group >= static_cast<int>(category.groups.size()))
        return nullptr;
    const std::vector<int>& classes = category.groups[group].classes;
    if (button < 0 || button >= static_cast<int>(classes.size()))
        return nullptr;
    return (*category.classList)[classes[button]].CD();
}
