// The Modify task's modifier button sets: the default category table, the
// sets menu and its commands.
#include <cmdpanel/intern/ModifyTask.h>

#include <cmdpanel/intern/ButtonSetsDialog.h>
#include <cmdpanel/intern/ModifyTaskIds.h>

#include <lexari/ResourceManager.h>
#include <orvane/controls/CustCtrl.h>
#include <pravel/ConfigManager.h>

#include <iterator>

namespace {

// The sets menu's own commands (the sets follow kFirstSetCommand).
constexpr int kShowButtonsCommand = 25102;
// These ids share one space with the sets, so a new command must lie outside the run from
// kFirstSetCommand to kLastSetCommand, apart from the one value at its start.
constexpr int kConfigureSetsCommand = 25103;
// Takes the first value of the set range as its own, which is why set indexes sent by command
// begin at 1 and OnSetsCommand tests the range with a strict greater-than.
constexpr int kShowAllSetsCommand = kFirstSetCommand;
// Room for set indexes 1 to 49, since index 0 is the show-all command.
constexpr int kLastSetCommand = kFirstSetCommand + 49;
constexpr int kConfigureSetsTool = 63310;
constexpr int kShowButtonsText = 63311;
// Equal to kConfigureSetsTool without conflict: this one is a text id for ModifyText, the other
// arrives as a command id.
constexpr int kConfigureSetsText = 63310;
constexpr int kShowAllSetsText = 63352;

// The default sets: one per modifier category, with its default buttons.
const Class_ID kSelectionModifiers[] = {
    {0x73d8ff93, 0}, {0x19592732, 0x03407a7a}, {0x4dbe3132, 0x614357b9}, {0x7ce5206b, 0x31181505}, {0x000f8611, 0}};
const Class_ID kPatchSplineEditing[] = {
    {0x70, 0},       {0x60, 0}, {0x13235684, 0x5dc7852e}, {0x13285684, 0x5dc6752e}, {0x7f34cc2a, 0},
    {0x120f2c0c, 0}, {0xb0, 0}, {0x1c450e5c, 0x2e0e0902}};
const Class_ID kMeshEditing[] = {{0xf826ee01, 0},          {0x50, 0},       {0xa0, 0},       {0x000c3a32, 0},
                                 {0x000f8614, 0},          {0x000f8613, 0}, {0xa3b26ff2, 0}, {0x470a1d7a, 0x53955c31},
                                 {0x663b6fab, 0x73f47385}, {0x000c4d31, 0}};
const Class_ID kAnimationModifiers[] = {{0x0095c723, 0x00015666},
                                        {0x17bb6854, 0xa5cba2a3},
                                        {0x000c4d33, 0},
                                        {0x653023a4, 0x72b96f59},
                                        {0x7f476a93, 0x2b963407}};
const Class_ID kUvModifiers[] = {{0x000f72b1, 0}, {0x02df2e3a, 0x72ba4e1f}, {0x5f32de12, 0}, {0x00dadada, 0}};
const Class_ID kSubdivisionSurfaces[] = {{0x32, 0x7f9e}};
const Class_ID kFreeFormDeformations[] = {{0x21325596, 0x2cd10bd0},
                                          {0x21325596, 0x2cd10bd9},
                                          {0x21325596, 0x2cd10bd8},
                                          {0x8ab36cc5, 0x82d7fe74},
                                          {0x98f37a63, 0x3ffe9bca}};
const Class_ID kParametricModifiers[] = {{0x10, 0},
                                         {0x20, 0},
                                         {0x90, 0},
                                         {0xf997b124, 0},
                                         {0x0618372d, 0x67ad0adf},
                                         {0x64, 0x7f9e},
                                         {0x45, 0},
                                         {0x47, 0},
                                         {0x6f3cc2aa, 0},
                                         {0x2e3741fe, 0x12702ab7},
                                         {0x000c4e32, 0},
                                         {0xef92aa7c, 0x511bbe75},
                                         {0x000c4d32, 0},
                                         {0x25215824, 0},
                                         {0x48c42001, 0x72cc1057}};
const Class_ID kSurfaceModifiers[] = {{0x000f8612, 0}};
const Class_ID kConversionModifiers[] = {{0x2f494e50, 0x5c376942}, {0x3c4b70d1, 0x232d27c5}, {0x5c5b50f7, 0x60397ca1}};

// One category as constants. The name is kept as a text id and looked up only in LoadModifierSets;
// count must match the array behind ids, so the table takes it from std::size.
struct ModifierCategoryRow {
    int nameText;
    int count;
    const Class_ID* ids;
};

// The order of the rows is the order in which the defaults reach LoadSets. A new category needs
// its id array above and a row here; the loops take their length from the table.
const ModifierCategoryRow kModifierCategoryTable[] = {
    {63325, static_cast<int>(std::size(kSelectionModifiers)), kSelectionModifiers},
    {63326, static_cast<int>(std::size(kPatchSplineEditing)), kPatchSplineEditing},
    {63327, static_cast<int>(std::size(kMeshEditing)), kMeshEditing},
    {63328, static_cast<int>(std::size(kAnimationModifiers)), kAnimationModifiers},
    {63329, static_cast<int>(std::size(kUvModifiers)), kUvModifiers},
    {63331, static_cast<int>(std::size(kSubdivisionSurfaces)), kSubdivisionSurfaces},
    {63332, static_cast<int>(std::size(kFreeFormDeformations)), kFreeFormDeformations},
    {63333, static_cast<int>(std::size(kParametricModifiers)), kParametricModifiers},
    {63334, static_cast<int>(std::size(kSurfaceModifiers)), kSurfaceModifiers},
    {63335, static_cast<int>(std::size(kConversionModifiers)), kConversionModifiers},
};

// A text the resource manager does not have becomes an empty string, so callers can hand the
// result on without testing for null.
const char* ModifyText(int id)
{
    const char* text = getResMgr()->getString(id);
    return text ? text : "";
}

} // namespace

// Loading, saving and configuring the sets all take the section name from here, so that they
// address the same section.
const char* ModifyTask::SetsSection()
{
    return ModifyText(modify_ids::kSetsSectionText);
}

// Turns the constant table into the form LoadSets takes. The array of defaults lives only for this
// call, while the id arrays it points to are static.
void ModifyTask::LoadModifierSets()
{
    ModifierSetDefault defaults[std::size(kModifierCategoryTable)];
    for (size_t i = 0; i < std::size(kModifierCategoryTable); ++i) {
        const ModifierCategoryRow& row = kModifierCategoryTable[i];
        defaults[i] = {ModifyText(row.nameText), row.count, row.ids};
    }
    m_sets.LoadSets(m_objectModifiers, m_worldModifiers, SetsSection(), defaults,
                    static_cast<int>(std::size(defaults)));
}

// Makes a set current, saves that choice and brings the buttons into line with it. Only the upper
// end is checked here; OnSetsCommand passes 1 or more.
void ModifyTask::ChooseModifierSet(int index)
{
    // The command range is fixed at 49 sets whatever the number loaded. With NumSets() at 5, index
    // 4 is kept and index 7 falls back to 1.
    if (index >= m_sets.NumSets())
        index = 1;
    m_sets.SetCurrentSet(index);
    // The save takes no index, so the chosen set has to be current before this call.
    m_sets.SaveCurrentSet(SetsSection());
    LayoutModifierButtons();
    UpdateModifierButtons();
}

// The point is in screen coordinates, as ModifierSetsMenuAtTool passes it. The menu is built anew
// for each showing and destroyed once ShowSetsMenu returns.
void ModifyTask::ModifierSetsMenu(POINT at)
{
    HMENU menu = CreatePopupMenu();
    if (!menu)
        return;
    AppendMenuA(menu, MF_STRING, kConfigureSetsCommand, ModifyText(kConfigureSetsText));
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    // The check marks are read from the flags as the menu is built, so the toggles need not touch
    // a menu.
    AppendMenuA(menu, MF_STRING | (m_showButtons ? MF_CHECKED : 0), kShowButtonsCommand, ModifyText(kShowButtonsText));
    AppendMenuA(menu, MF_STRING | (m_showAllSets ? MF_CHECKED : 0), kShowAllSetsCommand, ModifyText(kShowAllSetsText));
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    m_sets.ShowSetsMenu(m_stackRollup, nullptr, &at, menu);
    DestroyMenu(menu);
}

// The menu below the Configure Modifier Sets tool.
void ModifyTask::ModifierSetsMenuAtTool()
{
    ICustToolbar* toolbar = GetICustToolbar(GetDlgItem(m_stackRollup, modify_ids::kStackToolbar));
    HWND tool = toolbar ? toolbar->GetItemHwnd(kConfigureSetsTool) : nullptr;
    // The toolbar interface is given back once the tool's window is known; the window handle does
    // not depend on it.
    if (toolbar)
        ReleaseICustToolbar(toolbar);
    // Stays zero when there is no tool window, and the menu then opens at screen point (0, 0).
    RECT rect = {};
    if (tool)
        GetWindowRect(tool, &rect);
    ModifierSetsMenu(POINT{rect.left, rect.bottom});
}

// Flips a flag in place and stores it. Any non-zero value counts as on and becomes 0. Without a
// configuration manager the flag still changes but is not stored.
void ModifyTask::ToggleModstackKey(int& value, const char* key)
{
    value = value ? 0 : 1;
    if (ConfigManager* config = getCfgMgr()) {
        // putInt names no section itself, so the section is set just before it.
        config->setSection(modify_ids::kIniSection);
        config->putInt(key, value);
    }
}

// TRUE means the command was one of the sets' own and has been dealt with; FALSE leaves it to the
// caller.
BOOL ModifyTask::OnSetsCommand(int id)
{
    // The id kFirstSetCommand + 3 chooses set 3. The id kFirstSetCommand itself fails this test
    // and reaches the show-all case below.
    if (id > kFirstSetCommand && id <= kLastSetCommand) {
        ChooseModifierSet(id - kFirstSetCommand);
        return TRUE;
    }
    switch (id) {
    case kShowButtonsCommand:
        ToggleModstackKey(m_showButtons, modify_ids::kIniVisible);
        LayoutModifierButtons();
        UpdateModifierButtons();
        return TRUE;
    case kConfigureSetsCommand:
        ConfigureModifierSets();
        return TRUE;
    case kShowAllSetsCommand:
        // No new layout here, unlike the show-buttons case: the flag shows in the menu when it is
        // next built.
        ToggleModstackKey(m_showAllSets, modify_ids::kIniShowAllSets);
        return TRUE;
    case kConfigureSetsTool:
        ModifierSetsMenuAtTool();
        return TRUE;
    default:
        return FALSE;
    }
}

void ModifyTask::ConfigureModifierSets()
{
    // The dialog's outcome is not looked at, so the buttons are laid out and updated after a
    // cancel too.
    ConfigureButtonSets(m_objectModifiers, m_worldModifiers, m_sets, SetsSection());
    LayoutModifierButtons();
    UpdateModifierButtons();
}
