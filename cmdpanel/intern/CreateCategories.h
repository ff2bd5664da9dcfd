// The Create task's model of what can be created: seven categories (one per
// creatable superclass), each split into named groups of classes taken from
// the class directory, in button order.  Pure data, built without windows,
// so that the task and its tests share one builder.
#pragma once

#include <orvane/BaseTypes.h>

#include <string>
#include <vector>

class ClassDesc;
class ClassDirectory;
class SubClassList;

constexpr int kCreateCategoryCount = 7;
// The systems category has no toolbar button; only a class pick reaches it.
constexpr int kSystemsCategory = 5;
constexpr SClass_ID kShapeSuperClass = 64;
// The group of classes whose category text is empty.
constexpr int kStandardGroupName = 30821;

struct CreateCategoryRow {
    SClass_ID superClassId;
    int toolbarButton;
    // Image of the category in the icon file "CreateTypes"; 0 = no button.
    int image;
    int defaultGroups[4];
    int defaultGroupCount;
};

extern const CreateCategoryRow kCreateCategoryRows[kCreateCategoryCount];

struct CreateGroup {
    std::string name;
    // Indexes into the category's class list, in button order.
    std::vector<int> classes;
};

struct CreateCategory {
    SClass_ID superClassId = 0;
    SubClassList* classList = nullptr;
    std::vector<CreateGroup> groups;
    int rememberedGroup = 0;
};

// The seven categories in table order, built from `dir` (null: only the
// default groups, all empty).
std::vector<CreateCategory> BuildCreateCategories(ClassDirectory* dir);

// `index` clamped into the category's groups (0 when it has none).
int ClampCreateGroup(const CreateCategory& category, int index);

// False when the category's only group has an empty name: the drop-down
// list of groups is then hidden.
bool CreateCategoryShowsList(const CreateCategory& category);

// The descriptor of class `button` of group `group`, or null.
ClassDesc* CreateClassAt(const CreateCategory& category, int group, int button);
