// The Create task's categories and groups built from a class directory.
#include <cmdpanel/intern/CreateCategories.h>

#include <lexari/ResourceManager.h>
#include <orvane/ClassDirectory.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Builds the Create task's categories from a directory of stub classes and checks which group each
// class lands in, the order within a group, and how group indexes and the group list behave. Add
// keeps each stub alive in the fixture and registers its address with the directory;
// BuildCreateCategories then turns the directory into categories, which Names and GroupNames
// flatten to strings for comparison. Standard group names are fetched by resource id, so the
// expectations follow the program's own strings.
class ListedClass : public ClassDesc {
  public:
    ListedClass(SClass_ID sclass, Class_ID cid, std::string name, std::string category, int isPublic = 1)
        : m_sclass(sclass), m_cid(cid), m_name(std::move(name)), m_category(std::move(category)), m_public(isPublic)
    {
    }
    int IsPublic() override { return m_public; }
    void* Create(BOOL) override { return nullptr; }
    const char* ClassName() override { return m_name.c_str(); }
    SClass_ID SuperClassID() override { return m_sclass; }
    Class_ID ClassID() override { return m_cid; }
    const char* Category() override { return m_category.c_str(); }

  private:
    SClass_ID m_sclass;
    Class_ID m_cid;
    std::string m_name;
    std::string m_category;
    int m_public;
};

std::string Text(int id)
{
    return getResMgr()->getString(id);
}

class CategoriesTest : public ::testing::Test {
  protected:
    void Add(SClass_ID sclass, Class_ID cid, const std::string& name, const std::string& category, int isPublic = 1)
    {
        // The directory gets a raw pointer. Growing the vector moves only the unique_ptrs, so the
        // addresses registered earlier stay valid.
        m_classes.push_back(std::make_unique<ListedClass>(sclass, cid, name, category, isPublic));
        m_dir.AddClass(m_classes.back().get(), BUILTIN_DLL_INDEX, 0);
    }

    // The class names of a group in button order.
    static std::vector<std::string> Names(const CreateCategory& category, const std::string& group)
    {
        std::vector<std::string> names;
        for (int g = 0; g < static_cast<int>(category.groups.size()); ++g) {
            // The search goes on after a match, so two groups of the same name would show up as
            // one joined list, and a class listed twice would be noticed.
            if (category.groups[g].name != group)
                continue;
            // Reads each class through CreateClassAt, so every use of Names also checks the lookup
            // by group and button index.
            for (int b = 0; b < static_cast<int>(category.groups[g].classes.size()); ++b)
                names.push_back(CreateClassAt(category, g, b)->ClassName());
        }
        return names;
    }

    static std::vector<std::string> GroupNames(const CreateCategory& category)
    {
        std::vector<std::string> names;
        for (const CreateGroup& group : category.groups)
            names.push_back(group.name);
        return names;
    }

    ClassDirectory m_dir;
    std::vector<std::unique_ptr<ListedClass>> m_classes;
};

TEST_F(CategoriesTest, ClassesLandInTheGroupOfTheirCategoryTextAfterTheDefaultGroups)
{
    // The superclass picks the category: 16 goes to index 0, 48 to index 2 and 2096 to index 5.
    // The two "Own" classes are split by a light to show that other classes between them do not
    // split their group.
    Add(16, Class_ID(0x7001, 0), "Own A", "Own Objects");
    Add(48, Class_ID(0x7002, 0), "Unnamed Light", "");
    Add(16, Class_ID(0x7003, 0), "Own B", "Own Objects");
    Add(16, Class_ID(0x7004, 0), "Hidden", "Own Objects", 0);
    Add(2096, Class_ID(0xe5240, 0), "Shared System", Text(30806));

    const std::vector<CreateCategory> categories = BuildCreateCategories(&m_dir);
    ASSERT_EQ(kCreateCategoryCount, static_cast<int>(categories.size()));
    // The three default groups come first even though no class was filed in them, and "Own
    // Objects" appears once although two public classes name it.
    EXPECT_EQ((std::vector<std::string>{Text(30264), Text(30476), Text(30797), "Own Objects"}),
              GroupNames(categories[0]));
    // Private classes are not offered.
    EXPECT_EQ((std::vector<std::string>{"Own A", "Own B"}), Names(categories[0], "Own Objects"));
    // An empty category text lands in the standard group.
    EXPECT_EQ((std::vector<std::string>{"Unnamed Light"}), Names(categories[2], Text(kStandardGroupName)));
    // The shared system class is also in the first systems group.
    EXPECT_EQ((std::vector<std::string>{"Shared System"}), Names(categories[5], Text(30806)));
    EXPECT_EQ((std::vector<std::string>{"Shared System"}), Names(categories[5], Text(31201)));
    // Superclasses follow the table.
    const SClass_ID expected[kCreateCategoryCount] = {16, 64, 48, 32, 80, 2096, 96};
    // A category's place in the result is fixed, so categories without a class, such as 64 at
    // index 1, are checked as well.
    for (int i = 0; i < kCreateCategoryCount; ++i)
        EXPECT_EQ(expected[i], categories[i].superClassId) << i;
}

TEST_F(CategoriesTest, DefaultOrderPutsItsInstalledClassesFirstThenKeepsDirectoryOrder)
{
    const std::string standard = Text(30264);
    // Directory order here is Other One, Eleven, Other Two, Ten, Twenty. Ids 0x10, 0x11 and 0x20
    // must move to the front in that order, while the two others keep their order behind them.
    Add(16, Class_ID(0x7101, 0), "Other One", standard);
    Add(16, Class_ID(0x11, 0), "Eleven", standard);
    Add(16, Class_ID(0x7102, 0), "Other Two", standard);
    Add(16, Class_ID(0x10, 0), "Ten", standard);
    Add(16, Class_ID(0x20, 0), "Twenty", standard);
    // Named in the lights' order but filed in another category text: the
    // order applies only to its own group.
    Add(48, Class_ID(0x1014, 0), "Second Light", Text(30372));
    Add(48, Class_ID(0x1012, 0), "First Light", Text(30372));

    const std::vector<CreateCategory> categories = BuildCreateCategories(&m_dir);
    EXPECT_EQ((std::vector<std::string>{"Ten", "Eleven", "Twenty", "Other One", "Other Two"}),
              Names(categories[0], standard));
    // 0x1012 was added after 0x1014 but is expected before it, so this group does not simply
    // follow directory order.
    EXPECT_EQ((std::vector<std::string>{"First Light", "Second Light"}), Names(categories[2], Text(30372)));
}

TEST_F(CategoriesTest, GroupIndexesClampAndAnUnnamedOnlyGroupHidesTheList)
{
    CreateCategory category;
    // With three groups the last valid index is 2: 3 and 99 come down to 2, and -5 and -1 go up to
    // 0.
    category.groups = {{"a", {}}, {"b", {}}, {"c", {}}};
    const struct {
        int asked;
        int chosen;
    } cases[] = {{-5, 0}, {-1, 0}, {0, 0}, {2, 2}, {3, 2}, {99, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(c.chosen, ClampCreateGroup(category, c.asked)) << c.asked;
    EXPECT_TRUE(CreateCategoryShowsList(category));

    CreateCategory unnamed;
    unnamed.groups = {{"", {}}};
    EXPECT_FALSE(CreateCategoryShowsList(unnamed));
    // A second group brings the list back even though neither has a name: the list is hidden only
    // for a sole, unnamed group.
    unnamed.groups.push_back({"", {}});
    EXPECT_TRUE(CreateCategoryShowsList(unnamed));
    // Group 0 holds no classes, so even button 0 is past its end and must give null.
    EXPECT_EQ(nullptr, CreateClassAt(unnamed, 0, 0));
}

TEST_F(CategoriesTest, WithoutADirectoryOnlyTheEmptyDefaultGroupsStand)
{
    const std::vector<CreateCategory> categories = BuildCreateCategories(nullptr);
    // Index 5 is the 2096 category; its four default groups must exist without any class to put in
    // them.
    EXPECT_EQ(4u, categories[5].groups.size());
    for (const CreateCategory& category : categories)
        for (const CreateGroup& group : category.groups)
            EXPECT_TRUE(group.classes.empty());
}

} // namespace
