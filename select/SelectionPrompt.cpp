// The status line's one-line summary of the selection.
#include <select/NodeSelection.h>

#include <select/Groups.h>
#include <select/NamedSelSets.h>

#include <services/CmdPanelServices.h>
#include <services/ModeServices.h>
#include <services/StatusServices.h>

#include <lexari/ResourceManager.h>

#include <baskel/CStr.h>

namespace {

// The summary texts.
constexpr int IDS_SELECTED_COUNT_OF = 20666; // "%d %s Selected"
constexpr int IDS_GROUP = 20667;             // one closed group
constexpr int IDS_GROUPS = 20668;            // several
constexpr int IDS_SELECTED_OBJECTS = 20669;  // mixed kinds
constexpr int IDS_NOTHING_SELECTED = 20670;
constexpr int IDS_SUPERCLASS_OTHER = 20663;
constexpr int IDS_SUPERCLASS_OTHERS = 20664;
constexpr const char* kCustomAttributeName = "Custom Attribute";
constexpr SClass_ID kCustomAttributeClass = 0x1160;

struct SuperClassName {
    SClass_ID id;
    int singular;
    int plural; // 0: the singular serves
};

// Searched from the top by superclass id; the two numbers are string ids for the singular and
// plural names. A new entry with no separate plural needs 0 there, which makes the lookup reuse
// the singular.
const SuperClassName kSuperClassNames[] = {
    {0x10, 20315, 20316}, {0x20, 20028, 20570}, {0x30, 20628, 20569},  {0x40, 20317, 20326}, {0x50, 20629, 20630},
    {0x60, 20661, 0},     {0x100, 20662, 0},    {0x810, 20633, 20634}, {0x820, 20665, 0},    {0x830, 20631, 20632},
    {0xa10, 20635, 0},    {0xa20, 20636, 0},    {0xb10, 20637, 0},     {0xb20, 20638, 0},    {0xb30, 20639, 0},
    {0xb40, 20640, 0},    {0xb50, 20641, 0},    {0xb60, 20642, 0},     {0xc00, 20643, 0},    {0xc10, 20644, 0},
    {0xc20, 20646, 0},    {0xc30, 20647, 0},    {0xc40, 20648, 0},     {0xd00, 20645, 0},    {0xe00, 20649, 0},
    {0xf00, 20650, 0},    {0x1000, 20651, 0},   {0x10e0, 50160, 0},    {0x9001, 20652, 0},   {0x9002, 20653, 0},
    {0x9003, 20654, 0},   {0x9004, 20655, 0},   {0x9005, 20656, 0},    {0x9006, 20657, 0},   {0x900b, 20657, 0},
    {0x9007, 20658, 0},   {0x9008, 20659, 0},   {0x9009, 20320, 0},    {0x900a, 20453, 0},   {0x900c, 20454, 0},
    {0x900d, 20671, 0},   {0x900e, 20660, 0},   {0x9010, 21041, 0},
};

const char* Text(int id)
{
    return getResMgr()->getString(id);
}

} // namespace

namespace Selection {

// The custom attribute name is a fixed literal, the same for one or several. Ids missing from the
// table get the general "other" text, so the lookup gives a name for unknown classes too.
const char* GetSuperClassDisplayName(SClass_ID superClass, int plural)
{
    if (superClass == kCustomAttributeClass)
        return kCustomAttributeName;
    for (const SuperClassName& entry : kSuperClassNames) {
        if (entry.id == superClass)
            return Text(plural && entry.plural ? entry.plural : entry.singular);
    }
    return Text(plural ? IDS_SUPERCLASS_OTHERS : IDS_SUPERCLASS_OTHER);
}

// Counts the selected nodes in one pass while noting whether their superclasses differ, then picks
// a general text for mixed kinds or a count with a kind name. It ends by updating the named
// selection set field, so callers need not do that separately.
void UpdateSelectionPrompt()
{
    NodeSelection& sel = *GetSelectionSet();
    CStr text;
    if (sel.m_nodes.Count() == 0) {
        text = Text(IDS_NOTHING_SELECTED);
    } else {
        const TimeValue now = CmdGetTime();
        bool walked = false;
        bool mixed = false;
        bool groupHead = false;
        ULONG superClass = 0;
        int count = 0;
        for (int i = 0; i < sel.m_nodes.Count(); ++i) {
            INode* node = sel.m_nodes[i];
            // Members of a closed group are left out before the class check, so a selected group
            // does not become mixed through its contents.
            if (IsClosedGroupMember(node))
                continue;
            ULONG nodeClass = GetNodeSuperClassID(node, now);
            // The first node that gets this far sets the class the others are compared with, and
            // whether the line speaks of groups.
            if (!walked) {
                walked = true;
                superClass = nodeClass;
                groupHead = IsClosedGroupHead(node);
            } else if (nodeClass != superClass) {
                mixed = true;
            }
            // A target selected together with its owner adds nothing, so the pair counts as 1. The
            // class comparison has already been made by then.
            if (node->IsLookatTarget() && sel.IndexOf(node->GetLookatOwner()) >= 0)
                continue;
            ++count;
        }
        if (mixed) {
            text.printf(Text(IDS_SELECTED_OBJECTS), count);
        } else {
            const char* name =
                groupHead ? Text(count > 1 ? IDS_GROUPS : IDS_GROUP) : GetSuperClassDisplayName(superClass, count > 1);
            // The format takes the number first and the name second, and a translated string must
            // keep that order. If every node was skipped, count is 0 and superClass is 0, which is
            // not in the table and yields the singular "other" text.
            text.printf(Text(IDS_SELECTED_COUNT_OF), count, name);
        }
    }
    StatusSetSelectionText(text.data());
    UpdateNamedSelSetField();
}

void UpdateNamedSelSetField()
{
    // While a sub-object level is active in the current task, the field is left as it is.
    if (GetCurrentTask() != 0 && TaskGetSubObjectLevel() > 0)
        return;
    NamedSelSetList* list = GetNamedSelSetList();
    CStr name;
    // The field is written only when a named set equals the selection; without a match its text is
    // not touched here.
    if (list && list->FindSetEqualTo(GetSelectionSet()->m_nodes, name))
        MainToolbarSetNamedSelSetField(name.data());
}

} // namespace Selection
