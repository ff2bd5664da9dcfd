// The Modify task's construction, destruction, windows and layout.
#include <cmdpanel/intern/ModifyTask.h>

#include <modal/CallbackBoundary.h>
#include <cmdpanel/ModStackTable.h>
#include <cmdpanel/RollupContainer.h>
#include <cmdpanel/intern/ModifyTaskIds.h>
#include <services/AppShellServices.h>
#include <services/SelectServices.h>

#include <baskel/DebugPrint.h>
#include <lexari/ResourceManager.h>
#include <orvane/ClassDirectory.h>
#include <orvane/CoreInterface.h>
#include <orvane/DllDir.h>
#include <orvane/Interface.h>
#include <orvane/controls/ControlIds.h>
#include <orvane/controls/ColorMan.h>
#include <orvane/controls/CustCtrl.h>
#include <pravel/ConfigManager.h>

#include <commctrl.h>
#include <windowsx.h>

#include <new>

using namespace modify_ids;

namespace {

// The image list of `bitmap` with its mask `mask` from resource module 3.
HIMAGELIST LoadImages(int bitmap, int mask, int width, int height, int count)
{
    // The caller owns the returned list. A missing picture is only logged and leaves the list
    // empty, so null means that the list itself could not be created.
    HIMAGELIST images = ImageList_Create(width, height, ILC_COLOR24 | ILC_MASK, count, 0);
    if (!images)
        return nullptr;
    HINSTANCE module = getResMgr()->getHInst(kResourceModule);
    HBITMAP picture = LoadBitmapA(module, MAKEINTRESOURCEA(bitmap));
    HBITMAP maskPicture = LoadBitmapA(module, MAKEINTRESOURCEA(mask));
    if (picture)
        ImageList_Add(images, picture, maskPicture);
    else
        DebugPrint("Modify task: bitmap %d is missing\n", bitmap);
    // ImageList_Add copies the pixels, so both bitmaps are released here whether or not they were
    // added.
    if (picture)
        DeleteObject(picture);
    if (maskPicture)
        DeleteObject(maskPicture);
    return images;
}

// The stack list's images and the two drag cursors, loaded once per run.
HIMAGELIST s_stackImages = nullptr;
// LoadCursorA hands out shared cursors, which must not be destroyed.
HCURSOR s_dragCursor = nullptr;
HCURSOR s_noDropCursor = nullptr;

void LoadStackListImages()
{
    // Each handle is tested on its own, so one that failed to load is tried again when the next
    // task is made, while the others are kept.
    if (!s_stackImages)
        s_stackImages = LoadImages(kStackImages, kStackMask, kStackImageWidth, kStackImageHeight, kStackImageCount);
    HINSTANCE module = getResMgr()->getHInst(kResourceModule);
    if (!s_dragCursor)
        s_dragCursor = LoadCursorA(module, MAKEINTRESOURCEA(kDragCursor));
    if (!s_noDropCursor)
        s_noDropCursor = LoadCursorA(module, MAKEINTRESOURCEA(kNoDropCursor));
}

} // namespace

HIMAGELIST StackListImages()
{
    // Null until the first task's constructor has reached LoadStackListImages. The list is shared
    // by later tasks, so callers must not destroy it.
    return s_stackImages;
}

RECT ModifyTaskChildRect(HWND child)
{
    RECT rect = {};
    if (!child)
        return rect;
    GetWindowRect(child, &rect);
    // A null source window means screen coordinates, and the count of 2 converts the rectangle's
    // two corners as points. The result is in the client area of the child's parent, which is what
    // MoveWindow takes for a child.
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

namespace {

RECT ClientRectOf(HWND window)
{
    // A client rectangle starts at 0, 0, so callers can read `right` and `bottom` as width and
    // height; a null window gives zeros.
    RECT rect = {};
    if (window)
        GetClientRect(window, &rect);
    return rect;
}

ModifyTask* ModifyTaskOfWindow(HWND window)
{
    // Null until CreateWindows has stored the task in the window's user data.
    return reinterpret_cast<ModifyTask*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

} // namespace

// The procedure of dialogs 125 and 126: their commands, the owner-drawn
// stack list, modifier list and colour swatch, the stack toolbar's tips,
// the stack list's menu, Enter in the name box, and message 1515, which
// carries out a requested rebuild.
INT_PTR CALLBACK ModifyPanelDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    ModifyTask* task = ModifyTaskOfWindow(dialog);
    // The dialogs send messages, WM_INITDIALOG among them, while they are being created and before
    // the task pointer is stored; those get the default handling.
    if (!task)
        return FALSE;
    // A C++ exception must not travel through the system's window code that calls this procedure,
    // so it is caught and logged here, and the message then counts as not handled.
    try {
        if (message == kRebuildMessage) {
            task->OnRebuildMessage();
            return TRUE;
        }
        // The sets' commands are tried only when the stack's handler returns zero, so an id both
        // know goes to the stack.
        if (message == WM_COMMAND)
            return task->OnStackCommand(LOWORD(wParam), HIWORD(wParam)) || task->OnSetsCommand(LOWORD(wParam));
        // Enter in the name box gives the keyboard back to the main window.
        if (message == CC_EDIT_ENTER && LOWORD(wParam) == kNameEdit) {
            Interface* core = GetCOREInterface();
            if (HWND main = core ? core->GetMainWindow() : nullptr)
                SetFocus(main);
            return TRUE;
        }
        if (message == WM_CONTEXTMENU && reinterpret_cast<HWND>(wParam) == GetDlgItem(dialog, kStackList)) {
            HWND list = reinterpret_cast<HWND>(wParam);
            // These macros keep the sign; screen coordinates are negative on a monitor left of or
            // above the primary one, where LOWORD and HIWORD would give large positive values.
            POINT at = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            ScreenToClient(list, &at);
            task->ShowStackContextMenu(list, at);
            return TRUE;
        }
        if (message == WM_MEASUREITEM && wParam == kStackList)
            return task->MeasureStackItem(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
        if (message == WM_MEASUREITEM && wParam == kModifierList) {
            MeasureModifierListItem(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
            return TRUE;
        }
        if (message == WM_DRAWITEM && lParam) {
            const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (wParam == kStackList)
                task->DrawStackRow(draw);
            else if (wParam == kModifierList)
                task->DrawModifierListItem(draw);
            else
                task->DrawColorSwatch(draw);
            return TRUE;
        }
        if (message == WM_NOTIFY && lParam)
            return task->AnswerToolTip(reinterpret_cast<NMHDR*>(lParam));
    } catch (...) {
        DebugPrint("Modify task: the stack rollup's message %u failed\n", message);
    }
    return FALSE;
}

ModifyTask::ModifyTask(HWND parent) : m_refs(*this), m_table(this)
{
    RegisterModifyPanelCallback(this);
    // The defaults go in first because ReadIniSettings can return without reading anything.
    m_stackHeight = kDefaultStackHeight;
    m_showButtons = kDefaultVisible;
    m_showAllIcons = kDefaultShowAllIcons;
    m_showAllSets = kDefaultShowAllSets;
    ReadIniSettings();

    if (ReferenceTarget* selection = GetSelectionSetTarget())
        m_refs.MakeRefByID(FOREVER, 0, selection);

    // The classes must exist before CreateWindows, which creates the task window and the resize
    // handle from them.
    RegisterWindowClasses();
    CreateWindows(parent);
    // Both lists stay null when there is no core interface or no plug-in directory.
    m_objectModifiers = nullptr;
    m_worldModifiers = nullptr;
    if (DllDir* dir = GetCOREInterface() ? GetCOREInterface()->GetDllDir() : nullptr) {
        m_objectModifiers = dir->ClassDir().GetClassList(OSM_CLASS_ID);
        m_worldModifiers = dir->ClassDir().GetClassList(WSM_CLASS_ID);
    }
    // Has to precede LayoutModifierButtons, whose height calculation uses the measured top and
    // pitch; the loaded sets then supply its button count and labels.
    MeasureButtons();
    LoadModifierSets();
    // The table starts with the end result shown, so the button starts checked to agree. It is
    // null when the toolbar could not be set up.
    if (m_showEndResultButton)
        m_showEndResultButton->SetCheck(TRUE);
    LayoutModifierButtons();
    m_colorKnown = 0;
    m_swatchColor = GetActiveObjectColor();
    FillModifierList(false);
    LoadStackListImages();
}

ModifyTask::~ModifyTask()
{
    // The core must not call a freed task at shutdown.
    UnRegisterModifyPanelCallback(this);
    // Nor the drop handlers.
    ReleaseDropHandlers();
    // An object still being edited takes its pages away first, unless the
    // main window already took the task's windows, and the pages and
    // rollup columns with them, as it does when the program closes.
    if (m_window && !IsWindow(m_window))
        m_table.ForgetEditing();
    else
        m_table.EndStackEditing();
    // The pointers are cleared as they are released, so nothing that runs later in this destructor
    // can reach a released button through them.
    ICustButton** buttons[] = {&m_showEndResultButton, &m_removeButton, &m_makeUniqueButton, &m_pinStackButton,
                               &m_configureSetsButton};
    for (ICustButton** button : buttons) {
        ReleaseICustButton(*button);
        *button = nullptr;
    }
    ReleaseICustEdit(m_nameEdit);
    m_nameEdit = nullptr;
    // This must follow the end of editing above, because the edited object's pages sit in these
    // rollups and the table reaches them through its host.
    delete m_rollups;
    m_rollups = nullptr;
    // Only the two lists this task loaded for itself are destroyed; the stack list's images are
    // shared and stay for the next task.
    if (m_setImages)
        ImageList_Destroy(m_setImages);
    if (m_toolbarImages)
        ImageList_Destroy(m_toolbarImages);
    DestroyStackTip();
    DestroyStackListItems();
    // Destroying the levels comes after the end of editing, which still works on the current
    // level.
    m_table.Clear();
    // The edited object's reference is dropped through the host when editing ends, so the
    // remaining references go only after that.
    m_refs.DeleteAllRefsFromMe();
    // Objects receive this interface when they end editing, so it has to outlive EndStackEditing.
    if (m_editInterface)
        DeleteTaskInterface(m_editInterface);
    // The two dialogs go before their parent: destroying m_window first would take them with it
    // and leave these handles stale. The resize handle is a child of the stack dialog and goes
    // with it.
    if (m_stackRollup)
        DestroyWindow(m_stackRollup);
    if (m_nameRollup)
        DestroyWindow(m_nameRollup);
    if (m_window)
        DestroyWindow(m_window);
}

CommandPanelTask* NewModifyTask(HWND parent)
{
    try {
        // Only running out of memory turns into null; any other exception from the constructor
        // goes on to the caller.
        return new ModifyTask(parent);
    } catch (const std::bad_alloc&) {
        DebugPrint("Modify task: out of memory\n");
        return nullptr;
    }
}

// The frame sets the Modify task's button layout (1) right before it shows
// the task.
void ModifyTaskSetButtonLayout(CommandPanelTask* modifyTask, int layout)
{
    // A null task, or one that doesn't implement the Modify interface, is ignored.
    if (auto* task = dynamic_cast<ModifyTaskInterface*>(modifyTask))
        task->TaskSetButtonLayout(layout);
}

int ModifyTaskGetButtonLayout(CommandPanelTask* modifyTask)
{
    auto* task = dynamic_cast<ModifyTaskInterface*>(modifyTask);
    // 0 also stands for a null task or one of another kind.
    return task ? task->TaskGetButtonLayout() : 0;
}

bool WriteModifyTaskIniDefaults()
{
    ConfigManager* config = getCfgMgr();
    if (!config)
        return false;
    config->setSection(kIniSection);
    // An existing section is left alone even when some of its keys are missing, so the user's
    // values are never replaced by defaults here. True is returned only when the defaults were
    // just written.
    if (config->sectionExists(kIniSection))
        return false;
    ConfigBatch batch(*config);
    config->putInt(kIniVisible, kDefaultVisible);
    config->putInt(kIniStackHeight, kDefaultStackHeight);
    config->putInt(kIniShowAllIcons, kDefaultShowAllIcons);
    config->putInt(kIniShowAllSets, kDefaultShowAllSets);
    return true;
}

void ModifyTask::ReadIniSettings()
{
    ConfigManager* config = getCfgMgr();
    // After a fresh write there is nothing to read: the constructor has already given the members
    // the same default constants.
    if (!config || WriteModifyTaskIniDefaults())
        return;
    config->setSection(kIniSection);
    config->getInt(kIniVisible, &m_showButtons);
    config->getInt(kIniStackHeight, &m_stackHeight);
    config->getInt(kIniShowAllIcons, &m_showAllIcons);
    config->getInt(kIniShowAllSets, &m_showAllSets);
}

void ModifyTask::RegisterWindowClasses()
{
    HINSTANCE instance = GetModuleHandleA(nullptr);
    HBRUSH background = GetColorManager()->GetSysBrush(kBackgroundColor);
    struct ClassRow {
        const char* name;
        UINT style;
        WNDPROC proc;
        LPCSTR cursor;
        HBRUSH brush;
    };
    // The stack tip has no background brush, so the system does not erase its background and the
    // painting is left to its own procedure.
    const ClassRow rows[] = {
        {kTaskClass, kTaskClassStyle, GuardedWindowProc<TaskWindowProc>, IDC_ARROW, background},
        {kResizeHandleClass, kResizeHandleClassStyle, GuardedWindowProc<ResizeHandleWndProc>, IDC_SIZENS, background},
        {kStackTipClass, kStackTipClassStyle, GuardedWindowProc<StackTipWndProc>, IDC_ARROW, nullptr},
    };
    for (const ClassRow& row : rows) {
        WNDCLASSEXA existing = {};
        existing.cbSize = sizeof existing;
        // Registering a name twice in one module fails, so a class left by an earlier task, or
        // registered by other code, is kept as it stands.
        if (GetClassInfoExA(instance, row.name, &existing))
            continue;
        WNDCLASSEXA wc = {};
        wc.cbSize = sizeof wc;
        wc.style = row.style;
        wc.lpfnWndProc = row.proc;
        wc.hInstance = instance;
        wc.hCursor = LoadCursorA(nullptr, row.cursor);
        wc.hbrBackground = row.brush;
        wc.lpszClassName = row.name;
        if (!RegisterClassExA(&wc))
            DebugPrint("Modify task: window class %s not registered (%lu)\n", row.name, GetLastError());
    }
}

void ModifyTask::CreateWindows(HWND parent)
{
    HINSTANCE instance = GetModuleHandleA(nullptr);
    // The window starts hidden and without size; TaskMove sizes it later. Clipping the children
    // keeps its own painting off the rollups.
    m_window =
        CreateWindowExA(0, kTaskClass, "", WS_CHILD | WS_CLIPCHILDREN, 0, 0, 0, 0, parent, nullptr, instance, nullptr);
    if (!m_window)
        return;
    // Messages sent during CreateWindowExA come before this line, so the window procedures have to
    // cope with a missing task pointer.
    SetWindowLongPtrA(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowContextHelpId(m_window, kContextHelpId);
    m_rollups = NewRollupContainer(this, m_window, instance);

    HINSTANCE module = getResMgr()->getHInst(kResourceModule);
    m_nameRollup = ModelessDialogA(module, MAKEINTRESOURCEA(kNameRollup), m_window, ModifyPanelDlgProc, 0);
    m_stackRollup = ModelessDialogA(module, MAKEINTRESOURCEA(kStackRollup), m_window, ModifyPanelDlgProc, 0);
    if (!m_nameRollup || !m_stackRollup) {
        DebugPrint("Modify task: dialogs %d and %d are missing\n", kNameRollup, kStackRollup);
        // Leaving here keeps the controls null, and the layout methods return early on a missing
        // dialog.
        return;
    }
    SetWindowLongPtrA(m_nameRollup, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrA(m_stackRollup, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // The handle is created without width; LayoutStackRollup gives it its place and width.
    m_resizeHandle = CreateWindowExA(0, kResizeHandleClass, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, kResizeHandleHeight,
                                     m_stackRollup, nullptr, instance, nullptr);
    if (m_resizeHandle) {
        SetWindowLongPtrA(m_resizeHandle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        // The custom controls register a class of this name that only
        // paints, and the first registration stays: the handle takes its own
        // procedure either way.
        SetWindowLongPtrA(m_resizeHandle, GWLP_WNDPROC,
                          reinterpret_cast<LONG_PTR>(GuardedWindowProc<ResizeHandleWndProc>));
    }
    SubclassStackList();
    SubclassModifierList();
    // Stack rows dragged onto the list land through its drop handler;
    // files dropped there mean nothing.
    TakeStackListDropHandler();

    m_setImages = LoadImages(kSetImages, kSetMask, kSetImageSize, kSetImageSize, kSetImageCount);
    m_toolbarImages =
        LoadImages(kToolbarImages, kToolbarMask, kToolbarImageWidth, kToolbarImageHeight, kToolbarImageCount);
    // The toolbar takes m_toolbarImages, so those have to be loaded before this call.
    SetUpStackToolbar();
    m_nameEdit = GetICustEdit(GetDlgItem(m_nameRollup, kNameEdit));
    if (m_nameEdit)
        m_nameEdit->Disable();
    if (HFONT font = GetCOREInterface() ? GetCOREInterface()->GetMainFont() : nullptr)
        SendMessageA(m_nameRollup, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
    if (m_rollups)
        m_rollups->Layout(false);
    ShowWindow(m_nameRollup, SW_SHOW);
    ShowWindow(m_stackRollup, SW_SHOW);
}

void ModifyTask::SetUpStackToolbar()
{
    ICustToolbar* toolbar = GetICustToolbar(GetDlgItem(m_stackRollup, kStackToolbar));
    if (!toolbar)
        return;
    toolbar->SetImage(m_toolbarImages);
    toolbar->AddTool(ToolButtonItem(CBT_CHECK, 18, 19, 20, 21, kToolbarImageWidth, kToolbarImageHeight, kToolWidth,
                                    kToolHeight, kPinStack));
    toolbar->AddTool(ToolSeparatorItem(kFirstSeparatorWidth, kSeparatorWidth));
    toolbar->AddTool(ToolButtonItem(CBT_CHECK, 1, 0, 9, 9, kToolbarImageWidth, kToolbarImageHeight, kToolWidth,
                                    kToolHeight, kShowEndResult));
    toolbar->AddTool(ToolSeparatorItem(kSeparatorWidth));
    toolbar->AddTool(ToolButtonItem(CBT_PUSH, 7, 8, 13, 13, kToolbarImageWidth, kToolbarImageHeight, kToolWidth,
                                    kToolHeight, kMakeUnique));
    toolbar->AddTool(ToolButtonItem(CBT_PUSH, 4, 4, 11, 11, kToolbarImageWidth, kToolbarImageHeight, kToolWidth,
                                    kToolHeight, kRemoveModifier));
    toolbar->AddTool(ToolSeparatorItem(kSeparatorWidth));
    toolbar->AddTool(ToolButtonItem(CBT_PUSH, 14, 14, 14, 14, kToolbarImageWidth, kToolbarImageHeight, kToolWidth,
                                    kToolHeight, kConfigureSets));
    // A button can be fetched only once its tool has been added. The five pointers are kept for
    // the task's life and released in the destructor.
    m_pinStackButton = toolbar->GetICustButton(kPinStack);
    m_showEndResultButton = toolbar->GetICustButton(kShowEndResult);
    m_makeUniqueButton = toolbar->GetICustButton(kMakeUnique);
    m_removeButton = toolbar->GetICustButton(kRemoveModifier);
    m_configureSetsButton = toolbar->GetICustButton(kConfigureSets);
    // This gives back only the toolbar's own interface; the button interfaces fetched above are
    // held separately.
    ReleaseICustToolbar(toolbar);
    if (m_pinStackButton) {
        m_pinStackButton->SetHighlightColorId(kPinStackHighlight);
        m_pinStackButton->Disable();
    }
    // This button is a control of the dialog and not a tool of the toolbar. It is set up once and
    // no pointer to it is kept, so it is released right away.
    if (ICustButton* sets = GetICustButton(GetDlgItem(m_stackRollup, kSetsButton))) {
        sets->SetImage(m_toolbarImages, kSetsButtonImage, kSetsButtonImage, kSetsButtonImage, kSetsButtonImage,
                       kToolbarImageWidth, kToolbarImageHeight);
        sets->SetTooltip(TRUE, getResMgr()->getString(kSetsButtonTooltip));
        ReleaseICustButton(sets);
    }
}

void ModifyTask::MeasureButtons()
{
    RECT first = ModifyTaskChildRect(GetDlgItem(m_stackRollup, kFirstSetButton));
    RECT second = ModifyTaskChildRect(GetDlgItem(m_stackRollup, kSecondRowButton));
    m_buttonTop = first.top;
    // The pitch is the distance between the tops of two rows: tops of 90 and 114 give 24. It is
    // measured once, from the positions the dialog was created with.
    m_buttonPitch = second.top - first.top;
}

// ---- layout ----

void ModifyTask::TaskMove(int x, int y, int width, int height)
{
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
    if (m_window)
        MoveWindow(m_window, x, y, width, height, TRUE);
    // The columns depend on the task window's new client area, so the layout follows the move.
    LayoutTaskWindows();
}

void ModifyTask::LayoutTaskWindows()
{
    if (!m_nameRollup || !m_stackRollup)
        return;
    RECT name = ClientRectOf(m_nameRollup);
    RECT stack = ClientRectOf(m_stackRollup);
    RECT task = ClientRectOf(m_window);
    const int extra = TaskGetDockedExtraWidth();
    const int nameHeight = name.bottom - name.top;
    const int stackHeight = stack.bottom - stack.top;
    // Both rollups keep their present size and only change position: the name rollup at the top,
    // the stack rollup right below it.
    MoveWindow(m_nameRollup, extra - 5, task.top - 1, name.right - name.left, nameHeight, TRUE);
    MoveWindow(m_stackRollup, extra, task.top + nameHeight, stack.right - stack.left, stackHeight, TRUE);
    if (m_rollups) {
        // The object's rollup columns get what is left below. With a name height of 60 and a stack
        // height of 300, they start at 359 and, in a task 800 high, are 441 high; the 1 makes them
        // overlap the stack rollup by a pixel.
        const int top = task.top + nameHeight + stackHeight - 1;
        m_rollups->MoveColumns(task.left, top, task.right - task.left, task.bottom - top, -1, TRUE);
    }
}

int ModifyTask::CurrentSetButtonCount()
{
    // A button set installed from elsewhere takes the place of the task's own sets, here and in
    // LayoutModifierButtons; both must choose alike, or the height would not fit the buttons
    // shown.
    return m_buttonSet ? m_buttonSet->NumButtons() : m_sets.GetButtonCount();
}

void ModifyTask::ComputeStackRollupHeights(int& listHeight, int& buttonArea)
{
    // `listHeight` comes in as the wanted height and is lowered only when the panel is too short;
    // `buttonArea` is purely a result.
    if (m_showButtons) {
        const int count = CurrentSetButtonCount();
        // The buttons stand in two columns, so the row count is rounded up: 5 buttons make 3 rows,
        // and with a top of 90 and a pitch of 24 the area ends at 162.
        buttonArea = m_buttonTop + ((count + 1) / 2) * m_buttonPitch;
    } else {
        // With the buttons hidden, the area ends at the lower edge of the modifier list.
        buttonArea = ModifyTaskChildRect(GetDlgItem(m_stackRollup, kModifierList)).bottom;
    }
    const int panelHeight = ClientRectOf(GetParent(m_window)).bottom;
    // A panel without height gives nothing to fit into, so the wanted list height stands.
    if (panelHeight == 0)
        return;
    const int toolbarHeight = ClientRectOf(GetDlgItem(m_stackRollup, kStackToolbar)).bottom;
    const int fixed = kResizeHandleHeight + toolbarHeight + kStackRollupExtra;
    if (panelHeight - fixed - kStackRollupReserve >= listHeight + buttonArea)
        return;
    // The list takes the whole shortage. If the panel is 600 high, the fixed parts 60, the reserve
    // 100 and the button area 162, a wanted 300 becomes 278.
    listHeight = panelHeight - (buttonArea + fixed + kStackRollupReserve);
    // The minimum wins over the fit, so in a very short panel the rollup can be taller than the
    // room it has.
    if (listHeight < kMinStackListHeight)
        listHeight = kMinStackListHeight;
}

void ModifyTask::LayoutStackRollup()
{
    if (!m_stackRollup)
        return;
    // Works on a copy: m_stackHeight keeps the wanted height, so a list squeezed by a short panel
    // grows back when the panel does.
    int listHeight = m_stackHeight - 1;
    int buttonArea = 0;
    ComputeStackRollupHeights(listHeight, buttonArea);
    HWND list = GetDlgItem(m_stackRollup, kStackList);
    HWND toolbar = GetDlgItem(m_stackRollup, kStackToolbar);
    // The present rectangles supply the horizontal position and width; only the vertical places
    // are calculated anew, from the top down: button area, list, toolbar, resize handle.
    RECT listRect = ModifyTaskChildRect(list);
    RECT toolbarRect = ModifyTaskChildRect(toolbar);
    const int toolbarHeight = toolbarRect.bottom - toolbarRect.top;
    MoveWindow(list, listRect.left, buttonArea + 4, listRect.right - listRect.left, listHeight, TRUE);
    MoveWindow(toolbar, toolbarRect.left, buttonArea + listHeight + 8, toolbarRect.right - toolbarRect.left,
               toolbarHeight, TRUE);
    RECT dialog = ClientRectOf(m_stackRollup);
    if (m_resizeHandle)
        MoveWindow(m_resizeHandle, 0, toolbarHeight + buttonArea + listHeight + 13, dialog.right - 3,
                   kResizeHandleHeight, TRUE);
    RECT outer = {};
    GetWindowRect(m_stackRollup, &outer);
    const int fixed = kResizeHandleHeight + toolbarHeight + kStackRollupExtra;
    // Only the height changes; the position is left to LayoutTaskWindows.
    SetWindowPos(m_stackRollup, nullptr, 0, 0, outer.right - outer.left, buttonArea + fixed + listHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Must come after the resize, because it reads the stack dialog's new client height to place
    // the columns below it.
    LayoutTaskWindows();
}

void ModifyTask::LayoutModifierButtons()
{
    if (!m_stackRollup)
        return;
    // A count of 0 sends all buttons through the hiding branch, which is how the buttons are
    // switched off.
    const int count = m_showButtons ? CurrentSetButtonCount() : 0;
    for (int i = 0; i < kSetButtonCount; ++i) {
        HWND button = GetDlgItem(m_stackRollup, kFirstSetButton + i);
        if (!button)
            continue;
        if (i < count) {
            InvalidateRect(button, nullptr, TRUE);
            ShowWindow(button, SW_SHOW);
            const char* label = m_buttonSet ? m_buttonSet->ButtonLabel(i) : nullptr;
            // The temporary string from GetButtonText lives until the end of this full expression,
            // so its c_str() is still valid during the call. A null label becomes an empty text.
            SetWindowTextA(button, m_buttonSet ? (label ? label : "") : m_sets.GetButtonText(i).c_str());
        } else {
            ShowWindow(button, SW_HIDE);
        }
    }
    // The number of buttons shown decides the height of the button area, so the rollup is laid out
    // again each time.
    LayoutStackRollup();
}

// ---- name and colour ----

void ModifyTask::UpdateGroupHead()
{
    // While the stack is pinned, the group head and the node flag keep their values whatever is
    // selected.
    if (IsPinStackChecked())
        return;
    // Any non-empty selection gets 1 here, a single node included; only the empty case below sets
    // it to 0.
    m_severalNodes = 1;
    NodeSelection* selection = Selection();
    const int count = selection ? NodeSelGetCount(selection) : 0;
    if (count == 0) {
        m_groupHead = nullptr;
        m_severalNodes = 0;
        return;
    }
    // The selection is copied into a plain table because FindSingleGroupHead takes the nodes in
    // that form.
    Tab<INode*> nodes;
    for (int i = 0; i < count; ++i) {
        INode* node = NodeSelGetNode(selection, i);
        nodes.Append(1, &node);
    }
    m_groupHead = FindSingleGroupHead(nodes);
}
