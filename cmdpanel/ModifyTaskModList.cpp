// The Modify task's modifier list: closed it shows its title; dropped down
// it offers Use Pivot Points, the sets' classes and the other classes the
// current level takes, world-space ones first.
#include <cmdpanel/intern/ModifyTask.h>

#include <cmdpanel/intern/ModifyTaskIds.h>
#include <services/SelectServices.h>

#include <lexari/ResourceManager.h>
#include <orvane/ClassDesc.h>
#include <orvane/ClassDirectory.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace modify_ids;

namespace {

constexpr int kListTitleText = 63108;
constexpr int kUsePivotPointsText = 63301;
constexpr int kWorldSpaceHeading = 30919;
constexpr int kObjectSpaceHeading = 30920;
constexpr int kUnassignedHeading = 63319;
constexpr char kSeparatorRow[] = "____________________";
constexpr char kObjectSpaceIndent[] = "     ";
constexpr char kWorldSpaceIndent[] = "   * ";

const char* ListText(int id)
{
    const char* text = getResMgr()->getString(id);
    return text ? text : "";
}

// A row with its item data: a class entry, or 0 for a heading.
void AddRow(HWND list, const std::string& text, ClassEntry* entry)
{
    const LRESULT row = SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    if (row >= 0)
        SendMessageA(list, CB_SETITEMDATA, row, reinterpret_cast<LPARAM>(entry));
}

std::string RowText(ClassEntry* entry)
{
    const char* name = entry->ClassName();
    const bool world = entry->CD() && entry->CD()->SuperClassID() == WSM_CLASS_ID;
    return std::string(world ? kWorldSpaceIndent : kObjectSpaceIndent) + (name ? name : "");
}

bool NameBefore(ClassEntry* a, ClassEntry* b)
{
    const char* left = a->ClassName();
    const char* right = b->ClassName();
    return lstrcmpiA(left ? left : "", right ? right : "") < 0;
}

} // namespace

void ModifyTask::FillModifierList(bool open)
{
    HWND list = m_stackRollup ? GetDlgItem(m_stackRollup, kModifierList) : nullptr;
    if (!list)
        return;
    m_listDropped = open ? 1 : 0;
    SendMessageA(list, CB_RESETCONTENT, 0, 0);
    if (!open) {
        AddRow(list, ListText(kListTitleText), nullptr);
        SendMessageA(list, CB_SETCURSEL, 0, 0);
        return;
    }
    AddRow(list, std::string(kObjectSpaceIndent) + ListText(kUsePivotPointsText), nullptr);
    AddRow(list, kSeparatorRow, nullptr);

    // The classes no set offers (every class with the sets' sections off).
    std::vector<ClassEntry*> tables[2];
    SubClassList* lists[2] = {m_objectModifiers, m_worldModifiers};
    for (int t = 0; t < 2; ++t) {
        SubClassList* classes = lists[t];
        if (!classes)
            continue;
        for (int i = classes->GetFirst(ACC_PUBLIC); i >= 0; i = classes->GetNext(ACC_PUBLIC)) {
            ClassEntry* entry = &(*classes)[i];
            if (m_showAllSets && m_sets.IsEntryInAnySet(entry))
                continue;
            if (CanApplyModifierClass(entry))
                tables[t].push_back(entry);
        }
        std::stable_sort(tables[t].begin(), tables[t].end(), NameBefore);
    }
    if (m_showAllSets) {
        for (int set = 1; set < m_sets.NumSets(); ++set)
            AddModifierSetSection(set, list);
    } else if (!m_showButtons && m_sets.GetCurrentSet() >= 0) {
        AddModifierSetSection(m_sets.GetCurrentSet(), list);
    }
    const std::vector<ClassEntry*>& objectSpace = tables[0];
    const std::vector<ClassEntry*>& worldSpace = tables[1];
    if (m_showAllSets && (!worldSpace.empty() || !objectSpace.empty()))
        AddRow(list, ListText(kUnassignedHeading), nullptr);
    if (!worldSpace.empty() && !m_showAllSets)
        AddRow(list, ListText(kWorldSpaceHeading), nullptr);
    for (ClassEntry* entry : worldSpace)
        AddRow(list, RowText(entry), entry);
    if (!objectSpace.empty() && !m_showAllSets)
        AddRow(list, ListText(kObjectSpaceHeading), nullptr);
    for (ClassEntry* entry : objectSpace)
        AddRow(list, RowText(entry), entry);
}

void ModifyTask::AddModifierSetSection(int set, HWND list)
{
    if (set < 0 || set >= m_sets.NumSets())
        return;
    const ModifierSet& buttons = m_sets.GetSet(set);
    bool headed = false;
    for (int i = 0; i < buttons.count && i < kMaxSetButtons; ++i) {
        ClassEntry* entry = buttons.buttons[i];
        if (!entry || !CanApplyModifierClass(entry))
            continue;
        if (!headed) {
            AddRow(list, buttons.name, nullptr);
            headed = true;
        }
        AddRow(list, RowText(entry), entry);
    }
}

void ModifyTask::ModifierListSelected()
{
    if (!m_listDropped)
        return;
    m_listDropped = 0;
    HWND list = m_stackRollup ? GetDlgItem(m_stackRollup, kModifierList) : nullptr;
    const LRESULT row = list ? SendMessageA(list, CB_GETCURSEL, 0, 0) : CB_ERR;
    if (row == CB_ERR)
        return;
    if (row == 0) {
        NodeSelection* selection = Selection();
        if (selection && NodeSelGetCount(selection) >= 2)
            m_usePivotPoints = m_usePivotPoints ? 0 : 1;
        return;
    }
    auto* entry = reinterpret_cast<ClassEntry*>(SendMessageA(list, CB_GETITEMDATA, row, 0));
    if (!entry || reinterpret_cast<LRESULT>(entry) == CB_ERR)
        return;
    ApplyModifierClass(entry);
}
