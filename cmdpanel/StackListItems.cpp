// The rows of the stack list: what each kind of row answers, and the
// sub-object rows a level item makes for its object.
#include <cmdpanel/intern/StackListItems.h>

#include <orvane/BaseObject.h>
#include <orvane/Object.h>
#include <orvane/ids.h>
#include <orvane/controls/IconLoad.h>

namespace {

// The sub-object types take the stack images from this one on; types past
// the last image share it.
constexpr int kFirstSubObjectImage = 6;
// Index of the last image, which SubObjectTypeImage uses as its upper bound.
constexpr int kLastSubObjectImage = 8;

} // namespace

// Finds the row by comparing each row's item data with this object's address, so the list must
// store the item pointer there. Gives -1 for a null list or an item it does not hold.
int StackListItem::ListRow(HWND list) const
{
    if (!list)
        return -1;
    const int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
    for (int row = 0; row < count; ++row)
        if (SendMessageA(list, LB_GETITEMDATA, row, 0) == reinterpret_cast<LRESULT>(this))
            return row;
    return -1;
}

bool StackListItem::IsModifier() const
{
    const SClass_ID superClass = ObjectSuperClass();
    return superClass == OSM_CLASS_ID || superClass == WSM_CLASS_ID;
}

bool StackListItem::IsWorldSpaceModifier() const
{
    return ObjectSuperClass() == WSM_CLASS_ID;
}

int SubObjectStackItem::LevelIndex() const
{
    return parent ? parent->LevelIndex() : -1;
}

BaseObject* SubObjectStackItem::GetObject() const
{
    return parent ? parent->GetObject() : nullptr;
}

SClass_ID SubObjectStackItem::ObjectSuperClass() const
{
    return parent ? parent->ObjectSuperClass() : 0;
}

// The super class is copied once here, and a null object gives 0.
StackObjectItem::StackObjectItem(ModifyTask* owner, const char* name, BaseObject* object, int level)
    : StackListItem(owner, name), object(object), superClass(object ? object->SuperClassID() : 0), level(level)
{
}

StackObjectItem::~StackObjectItem() = default;

void StackObjectItem::ClearSubObjectRows()
{
    subObjectRows.clear();
}

// Only a ModifierStackItem gets rows. The cast fails while the base constructor runs, so a call
// from there would make none. Old rows are destroyed first, which invalidates pointers to them.
void StackObjectItem::MakeSubObjectRows()
{
    ClearSubObjectRows();
    auto* self = dynamic_cast<ModifierStackItem*>(this);
    if (!self || !object)
        return;
    const int count = object->NumSubObjTypes();
    for (int i = 0; i < count; ++i) {
        SubObjType* type = object->GetSubObjType(i);
        const char* typeName = type ? type->GetName() : nullptr;
        // The index i counts types from 0, while sub-object levels count from 1: the row made for
        // type 0 stands for level 1.
        subObjectRows.push_back(std::make_unique<SubObjectStackItem>(owner, typeName, self, i));
    }
}

// Takes ownership of the icon and drops the one held before.
void StackObjectItem::OwnClassIcon(KivBmpFileIcon* icon)
{
    m_ownIcon.reset(icon);
}

int StackStateIconOf(BaseObject* modifier)
{
    // The flags are tested in order of precedence: a full disable hides the two partial ones, and
    // off-in-views hides off-in-render when both are set.
    if (!modifier)
        return kStackStateOn;
    if (modifier->TestAFlag(A_MOD_DISABLED))
        return kStackStateOff;
    if (modifier->TestAFlag(A_MOD_DISABLED_IN_VIEWS))
        return kStackStateOffInViewport;
    if (modifier->TestAFlag(A_MOD_DISABLED_IN_RENDER))
        return kStackStateOffInRenderer;
    return kStackStateOn;
}

int SubObjectTypeImage(BaseObject* object, int typeIndex)
{
    if (!object || typeIndex < 0 || typeIndex >= object->NumSubObjTypes())
        return -1;
    // Types 0, 1 and 2 give images 6, 7 and 8; type 5 would give 11 and is cut to 8.
    const int image = kFirstSubObjectImage + typeIndex;
    return image > kLastSubObjectImage ? kLastSubObjectImage : image;
}
