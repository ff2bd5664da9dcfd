/*
 * Translates between main-window command ids, the extension's command indexes and the toolbar's
 * button positions, and carries calls between the program and its extension object. Two fixed
 * tables hold the numbers: kToolbarCommands is read by position, while kCommandIndexes is searched
 * by a stored field. UIExtensionInterface is the extension's way into the toolbar and menu; the
 * two UIExtensionHandle functions go the other way, through GetFrontEnd. A number that is not in a
 * table never reaches the toolbar and is answered with a fixed "none" value.
 */
#include <app/UIExtension.h>

#include <app/Application.h>

#include <services/CmdPanelServices.h>
#include <services/StatusServices.h>

#include <orvane/AppServices.h>

#include <iterator>

namespace {

// Main toolbar commands by button index.
const int kToolbarCommands[] = {
    40208, 50034, 50035, 50010, 50011, 50036, 50027, 50028, 30100, 50029, 50001, 50002, 50003, 30101, 50009,
    50004, 50006, 50007, 50005, 50040, 40210, 60120, 50012, 50037, 50025, 50048, 60010, 50031, 30104, 50030,
};
// Taken from the table, so the range check follows any change to it; with 30 entries the valid
// positions are 0 to 29. A button's position is its index, so inserting an entry renumbers the
// buttons after it.
constexpr int kToolbarButtonCount = static_cast<int>(std::size(kToolbarCommands));

// The index is stored because it differs from the position in the table: position 45 holds index
// 89, and index 45 sits at position 50. No index and no command appears twice, which keeps the
// lookups in both directions consistent; a new entry has to keep to that.
struct CommandIndex {
    int index;
    int command;
    // The main menu's item text; null where the menu has no item.
    const char* text;
};

// The extension's command indexes, searched in this stored order (the
// scripting commands 89-93 sit after the material commands).
const CommandIndex kCommandIndexes[] = {
    {0, 40004, "&New..."},
    {1, 40005, "&Reset"},
    {2, 40003, "&Open..."},
    {3, 40195, "&Merge..."},
    {4, 40245, "Rep&lace..."},
    {5, 40340, "Merge Animation..."},
    {6, 40006, "&Save"},
    {7, 40007, "Save &As..."},
    {8, 40008, "Save Selecte&d..."},
    {9, 40010, "&Import..."},
    {10, 40011, "&Export..."},
    {11, 40085, "Arc&hive..."},
    {12, 40047, "S&ummary Info..."},
    {13, 40086, "&View File..."},
    {14, 40209, "&Configure Paths..."},
    {15, 60222, nullptr},
    {16, 40013, "E&xit"},
    {17, 40015, "&Undo"},
    {18, 40016, "&Redo"},
    {19, 40087, "&Hold"},
    {20, 40088, "&Fetch"},
    {21, 40020, "&Delete"},
    {22, 40213, "&Clone"},
    {23, 40021, "Select &All"},
    {24, 40043, "Select &None"},
    {25, 40044, "Select &Invert"},
    {26, 40109, "&Color"},
    {27, 40110, nullptr},
    {28, 40111, nullptr},
    {29, 40112, "&Name..."},
    {30, 40131, "&Window"},
    {31, 40132, "&Crossing"},
    {32, 40092, "&Edit Named Selections..."},
    {33, 40022, "&Properties..."},
    {34, 40093, "&Transform Type-In..."},
    {35, 40265, "&Display Floater..."},
    {36, 40266, "&Selection Floater..."},
    {37, 40210, "&Mirror..."},
    {38, 40114, "&Array..."},
    {39, 40220, "Sna&pshot..."},
    {40, 40113, "A&lign..."},
    {41, 40211, "&Normal Align..."},
    {42, 40219, "Place &Highlight"},
    {43, 50048, "Material &Editor..."},
    {44, 40312, "Material/Map &Browser..."},
    {89, 40472, "KIVScript &Listener..."},
    {90, 40468, "&Open Script..."},
    {91, 40469, "&New Script"},
    {92, 40470, "&Run Script..."},
    {93, 40471, "&Macro Recorder"},
    {45, 40140, "&Group"},
    {46, 40142, "&Open"},
    {47, 40143, "&Close"},
    {48, 40141, "&Ungroup"},
    {49, 40145, "&Explode"},
    {50, 40146, "&Attach"},
    {51, 40144, "&Detach"},
    {52, 40104, "&Undo View Change"},
    {53, 40101, "&Redo View Change"},
    {54, 40227, "&Save Active View"},
    {55, 40228, "Restore &Active View"},
    {56, 40025, "&Units Setup..."},
    {57, 40098, "&Grid and Snap Settings..."},
    {58, 40078, "Show Home Grid"},
    {59, 40083, "Activate Home Grid"},
    {60, 40084, "Activate Grid Object"},
    {61, 40173, "Align To View"},
    {62, 40095, "Viewport &Background..."},
    {63, 40321, "Update Background &Image"},
    {64, 40337, "Reset Background Trans&form"},
    {65, 40105, "Show Transform Gi&zmo"},
    {66, 40313, "Sh&ow Ghosting"},
    {67, 40276, "Show Key &Times"},
    {68, 40212, "S&hade Selected"},
    {69, 40139, "Sho&w Dependencies"},
    {70, 40249, "&Match Camera to View"},
    {71, 40130, "Redraw All &Views"},
    {72, 40342, "&Deactivate All Maps"},
    {73, 40314, "U&pdate During Spinner Drag"},
    {74, 40264, "&Expert Mode"},
    {75, 40023, "&Viewport Configuration..."},
    {76, 40026, "&Render..."},
    {77, 40027, "&Video Compositor..."},
    {78, 319, "&Show Last Rendering"},
    {79, 40029, "&Environment..."},
    {80, 40033, "&Make Preview..."},
    {81, 40170, "Vie&w Preview..."},
    {82, 40171, "Re&name Preview..."},
    {83, 40036, "&Online Reference..."},
    {84, 40038, nullptr},
    {85, 40218, "Additional &Help..."},
    {86, 60220, nullptr},
};

int CommandIdFromIndex(int index)
{
    // Compares the stored index instead of subscripting the table, so a gap in the numbering such
    // as 87 or 88 ends in -1.
    for (const CommandIndex& entry : kCommandIndexes) {
        if (entry.index == index)
            return entry.command;
    }
    return -1;
}

bool IsButtonIndex(int index)
{
    // Rejects negative values too; the toolbar methods below rely on this test before they
    // subscript kToolbarCommands.
    return index >= 0 && index < kToolbarButtonCount;
}

// The one interface object handed to the extension; it holds no data.
class UIExtensionInterface : public IUIExtension {
  public:
    // The leading :: selects the global function; without it the method would call itself without
    // end.
    DWORD GetCommandPanelWord() override { return ::GetCommandPanelWord(); }
    // The slot called through an object that nothing in the program
    // provides; it answers without calling anything.
    int UIExtUnboundCall2() override { return 0; }
    // The same unbound object would press the button; no button is pressed.
    int PressToolbarButton(int) override { return -1; }
    void SetToolbarButtonChecked(int index, BOOL checked) override
    {
        // An index outside the table is ignored silently, as there is no result to report it with.
        if (IsButtonIndex(index))
            MainToolbarSetButtonCheck(kToolbarCommands[index], checked);
    }
    BOOL IsToolbarButtonChecked(int index, INT_PTR) override
    {
        // The second argument is not used, and an index outside the table reads as unchecked.
        return IsButtonIndex(index) ? MainToolbarIsButtonChecked(kToolbarCommands[index]) : 0;
    }
    int EnableToolbarButton(int index, BOOL enable) override
    {
        // The toolbar works by command id, so the index is translated first; -1 reports an index
        // outside the table.
        return IsButtonIndex(index) ? MainToolbarEnableButton(kToolbarCommands[index], enable) : -1;
    }
    int SetToolbarButtonFlyout(int index, int entry) override
    {
        return IsButtonIndex(index) ? MainToolbarSetFlyout(kToolbarCommands[index], entry) : -1;
    }
    int GetToolbarButtonFlyout(int index) override
    {
        // An index outside the table gives 0 here, not the -1 that the setter returns.
        return IsButtonIndex(index) ? MainToolbarGetFlyout(kToolbarCommands[index]) : 0;
    }
    HMENU GetMainMenuHandle() override { return GetAppMenu(); }
    void SetMainMenuHandle(HMENU menu) override
    {
        Application* app = GetApplication();
        if (!app)
            return;
        // The window and the application's own record are changed together so that both name the
        // same menu. SetMenu does not destroy the menu it replaces, so the old handle still needs
        // an owner.
        SetMenu(app->m_mainWindow, menu);
        app->m_mainMenu = menu;
    }
    // This and the next method are inverses for the table's entries: index 89 gives command 40472,
    // and 40472 gives 89.
    int CommandIdFromUIIndex(int index) override { return CommandIdFromIndex(index); }
    int UIIndexFromCommandId(int command) override { return FindUIIndexOfCommand(command); }
};

// Static, so the pointer handed out stays valid while the program runs, and the receiver must not
// delete it.
UIExtensionInterface s_uiExtension;

} // namespace

FrontEndController* GetFrontEnd()
{
    Application* app = GetApplication();
    // The cast is not checked at run time, so m_frontEnd must really point to a FrontEndController
    // or be null.
    return app ? static_cast<FrontEndController*>(app->m_frontEnd) : nullptr;
}

IUIExtension* GetUIExtensionInterface()
{
    return &s_uiExtension;
}

const char* MainMenuTextOfCommand(int command)
{
    // Null has two meanings here: the command is not in the table, like 50034, or its entry has no
    // text, like 40110.
    for (const CommandIndex& entry : kCommandIndexes) {
        if (entry.command == command)
            return entry.text;
    }
    return nullptr;
}

int FindUIIndexOfCommand(int command)
{
    // Index 0 is a real result (command 40004), so callers must compare with -1 and not test for
    // zero.
    for (const CommandIndex& entry : kCommandIndexes) {
        if (entry.command == command)
            return entry.index;
    }
    return -1;
}

int InvertFlag(int, int flag)
{
    // Any nonzero flag counts as set, so 2 gives 0 just as 1 does.
    return flag == 0 ? 1 : 0;
}

int ToolbarCommandIdFromIndex(int index)
{
    return IsButtonIndex(index) ? kToolbarCommands[index] : -1;
}

int FindToolbarButtonIndex(int command)
{
    // Button positions and command indexes are separate numberings: command 40210 is button 20
    // here but index 37 in kCommandIndexes.
    for (int i = 0; i < kToolbarButtonCount; i++) {
        if (kToolbarCommands[i] == command)
            return i;
    }
    return -1;
}

int UIExtensionHandleCommand(int indexOrId, int code)
{
    // The object is looked up on each call and not remembered, so a change of the application's
    // extension takes effect at once.
    FrontEndController* frontEnd = GetFrontEnd();
    return frontEnd ? frontEnd->ProcessCommand(indexOrId, code) : 0;
}

int UIExtensionHandleMenuInit(HMENU menu)
{
    FrontEndController* frontEnd = GetFrontEnd();
    // Without an extension the answer is 0, the same as from an extension that did not handle the
    // menu.
    return frontEnd ? frontEnd->ProcessInitMenu(menu) : 0;
}
