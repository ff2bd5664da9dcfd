// The Create task's construction, destruction, windows and layout.
#include <cmdpanel/intern/CreateTask.h>

#include <modal/CallbackBoundary.h>
#include <cmdpanel/CommandPanelFrame.h>
#include <cmdpanel/RollupContainer.h>
#include <services/SelectServices.h>

#include <baskel/DebugPrint.h>
#include <lexari/ResourceManager.h>
#include <orvane/ClassDirectory.h>
#include <orvane/CoreInterface.h>
#include <orvane/DllDir.h>
#include <orvane/Interface.h>
#include <orvane/Notify.h>
#include <orvane/controls/ColorMan.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/controls/IconLoad.h>
#include <orvane/controls/UIServices.h>

#include <commctrl.h>

#include <new>

using namespace create_ids;

namespace {

// RegisterTaskWindowClass registers this name with TaskWindowProc, so the task window gets its
// sizing, colour and relayout handling from there.
constexpr const char* kCreateTaskClass = "CreateTask";
constexpr DWORD kCreateHelpId = 6100;
// Page flags and categories of the two pages.
constexpr DWORD kCreatePageFlags = 2;
constexpr int kObjectTypeCategory = 1;
constexpr int kNameColorCategory = 2;
// The category toolbar's buttons and pictures.
constexpr int kCategoryButtonWidth = 24;
constexpr int kCategoryButtonHeight = 23;
constexpr int kCategoryImageWidth = 16;
constexpr int kCategoryImageHeight = 15;
constexpr int kCategorySeparator = 4;
// Space below the list or the toolbar that ends the category bar.
constexpr int kBarMargin = 8;

DllDir* CoreDllDir()
{
    Interface* core = GetCOREInterface();
    return core ? core->GetDllDir() : nullptr;
}

// If the core interface or its DLL directory is not available, the categories are still built,
// with their default groups but without classes.
std::vector<CreateCategory> BuildFromCore()
{
    DllDir* dir = CoreDllDir();
    return BuildCreateCategories(dir ? &dir->ClassDir() : nullptr);
}

// Gives the child's rectangle in its parent's client coordinates. A null child gives an all-zero
// rectangle, so heights derived from it shrink to the margin alone.
RECT CreateChildRect(HWND child)
{
    RECT rect = {};
    if (!child)
        return rect;
    GetWindowRect(child, &rect);
    // Both corners are converted in one call, since a RECT is laid out as two POINTs.
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Our own category pictures when no scheme has the icon file: a shape of
// the category's colour per image.
void AddCreateTypePictures(HIMAGELIST images, int width, int height)
{
    // ImageList_AddMasked makes every pixel of this colour transparent, so no accent colour may
    // equal it.
    const COLORREF kTransparent = RGB(255, 0, 255);
    const COLORREF kAccents[kCreateCategoryCount] = {RGB(40, 140, 230), RGB(230, 150, 30), RGB(240, 210, 40),
                                                     RGB(90, 90, 90),   RGB(60, 170, 80),  RGB(120, 90, 200),
                                                     RGB(200, 60, 60)};
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made compatible with the screen DC, because a new memory DC holds a monochrome bitmap and
    // would produce a strip without colour.
    HBITMAP strip = CreateCompatibleBitmap(screen, width * kCreateCategoryCount, height);
    ReleaseDC(nullptr, screen);
    HGDIOBJ oldBitmap = SelectObject(dc, strip);
    RECT all = {0, 0, width * kCreateCategoryCount, height};
    HBRUSH background = CreateSolidBrush(kTransparent);
    FillRect(dc, &all, background);
    DeleteObject(background);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    for (int i = 0; i < kCreateCategoryCount; ++i) {
        HBRUSH fill = CreateSolidBrush(kAccents[i]);
        HGDIOBJ oldBrush = SelectObject(dc, fill);
        // Even images get an ellipse and odd ones a rectangle. At width 16, image 2 starts at x 32
        // and its ellipse spans 34 to 46; image 1 starts at 16 and its rectangle spans 19 to 29.
        const int x = i * width;
        if (i % 2 == 0)
            Ellipse(dc, x + 2, 2, x + width - 2, height - 2);
        else
            Rectangle(dc, x + 3, 3, x + width - 3, height - 3);
        // A brush must be out of the DC before it is deleted.
        SelectObject(dc, oldBrush);
        DeleteObject(fill);
    }
    SelectObject(dc, oldPen);
    // The strip must not be selected in a DC when it is added to the image list.
    SelectObject(dc, oldBitmap);
    DeleteDC(dc);
    // The list cuts the strip into images by its own image width, so width has to equal that value
    // for one picture per category. The pixels are copied, which lets the strip be deleted right
    // after.
    ImageList_AddMasked(images, strip, kTransparent);
    DeleteObject(strip);
}

void CreateTaskColorsChanged(void* param, NotifyInfo*)
{
    // The cast is valid because the constructor registers a CreateTask pointer as the parameter.
    static_cast<CreateTask*>(param)->ReloadCategoryImages();
}

} // namespace

CreateTask::CreateTask(HWND parent)
{
    m_categories = BuildFromCore();
    // Reference 0 is the selection set; it stays unset if there is none, and the destructor drops
    // it with DeleteAllRefsFromMe.
    if (ReferenceTarget* selection = GetSelectionSetTarget())
        MakeRefByID(FOREVER, 0, selection);
    CreateWindows(parent);
    // These two values feed the page height and the bar height in TaskMove, and are set before the
    // first category is selected.
    m_shownButtons = kClassButtonCount;
    m_listShown = true;
    SelectCreateCategory(0);
    // Registered last, so a colour change can only reach a task whose windows and pictures have
    // been set up.
    RegisterNotification(CreateTaskColorsChanged, this, NOTIFY_COLOR_CHANGE);
}

CreateTask::~CreateTask()
{
    // Comes first, so that no colour change can call ReloadCategoryImages while the members are
    // being torn down.
    UnRegisterNotification(CreateTaskColorsChanged, this, NOTIFY_COLOR_CHANGE);
    // The control interfaces are released while the windows holding those controls still exist.
    ReleaseICustEdit(m_nameEdit);
    m_nameEdit = nullptr;
    for (ICustButton*& button : m_categoryButtons) {
        ReleaseICustButton(button);
        button = nullptr;
    }
    RemoveObjectTypePage();
    // The rollup container was created inside m_window, so it goes before that window is
    // destroyed.
    delete m_rollups;
    m_rollups = nullptr;
    DeleteAllRefsFromMe();
    if (m_bar)
        DestroyWindow(m_bar);
    // Destroyed after the bar, because the bar's toolbar draws from this list.
    if (m_categoryImages)
        ImageList_Destroy(m_categoryImages);
    if (m_window) {
        // DestroyWindow still sends messages to the window. With the user data cleared,
        // TaskWindowProc finds no task and passes them to DefWindowProcA instead of using a
        // half-destroyed object.
        SetWindowLongPtrA(m_window, GWLP_USERDATA, 0);
        DestroyWindow(m_window);
    }
}

CommandPanelTask* NewCreateTask(HWND parent)
{
    // Only running out of memory is turned into a null result; other exceptions pass on to the
    // caller.
    try {
        return new CreateTask(parent);
    } catch (const std::bad_alloc&) {
        DebugPrint("Create task: out of memory\n");
        return nullptr;
    }
}

void CreateTask::CreateWindows(HWND parent)
{
    HINSTANCE instance = GetModuleHandleA(nullptr);
    RegisterTaskWindowClass(instance, kCreateTaskClass, sizeof(LONG_PTR));
    // Created with no size; TaskMove gives it one. Messages sent during creation arrive before the
    // user data is set and get default handling.
    m_window = CreateWindowExA(0, kCreateTaskClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0, 0, parent,
                               nullptr, instance, nullptr);
    // Without a window the rollups, pages and bar stay unset, which is why later methods test them
    // before use.
    if (!m_window)
        return;
    // TaskWindowProc reads the user data back as a CommandPanelTask pointer, so exactly that type
    // must be stored. The bar and the name page store a plain CreateTask pointer instead; the two
    // must not be mixed up.
    SetWindowLongPtrA(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(static_cast<CommandPanelTask*>(this)));
    SetWindowContextHelpId(m_window, kCreateHelpId);
    m_rollups = NewRollupContainer(this, m_window, instance);
    if (m_rollups) {
        const std::string typeTitle = getResMgr()->getString(kObjectTypeTitle);
        const std::string nameTitle = getResMgr()->getString(kNameColorTitle);
        m_rollups->AppendRollup(instance, MAKEINTRESOURCEA(kObjectTypePage), CreateTaskDlgProc, typeTitle.c_str(),
                                reinterpret_cast<LPARAM>(this), kCreatePageFlags, kObjectTypeCategory);
        // Panel indices follow the order of the AppendRollup calls: the object type page is 0 and
        // the name page is 1. A page inserted before either would shift them.
        m_typePage = m_rollups->GetPanelDlg(0);
        SetupObjectTypePage(-1);
        m_rollups->AppendRollup(instance, MAKEINTRESOURCEA(kNameColorPage), CreateTaskDlgProc, nameTitle.c_str(),
                                reinterpret_cast<LPARAM>(this), kCreatePageFlags, kNameColorCategory);
        m_namePage = m_rollups->GetPanelDlg(1);
        m_rollups->Show();
    }
    // Has to follow the rollup pages, because the bar's setup takes the name edit control from
    // m_namePage.
    CreateCategoryBar(instance);
}

void CreateTask::CreateCategoryBar(HINSTANCE instance)
{
    m_bar = ModelessDialogA(instance, MAKEINTRESOURCEA(kCategoryBar), m_window, CreateTaskDlgProc,
                            reinterpret_cast<LPARAM>(this));
    // Leaving here also skips the name edit, so m_nameEdit is not obtained when the bar is
    // missing.
    if (!m_bar) {
        DebugPrint("Create task: dialog %d is missing\n", kCategoryBar);
        return;
    }
    SetWindowLongPtrA(m_bar, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    if (m_namePage) {
        SetWindowLongPtrA(m_namePage, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        m_nameEdit = GetICustEdit(GetDlgItem(m_namePage, kNameEdit));
    }
    if (m_nameEdit) {
        m_nameEdit->SetOption(2);
        // The name field starts out disabled.
        m_nameEdit->Disable();
    }
    if (HFONT font = GetCOREInterface() ? GetCOREInterface()->GetMainFont() : nullptr)
        SendMessageA(m_bar, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
    FillCategoryToolbar();
    // Both heights are measured once, from the dialog's initial layout, before TaskMove resizes
    // the list. If the list ends at 60, the bar height with the list is 68.
    m_barWithList = CreateChildRect(GetDlgItem(m_bar, kGroupList)).bottom + kBarMargin;
    m_barWithoutList = CreateChildRect(GetDlgItem(m_bar, kToolbar)).bottom + kBarMargin;
    ShowWindow(m_bar, SW_SHOW);
}

void CreateTask::FillCategoryToolbar()
{
    ICustToolbar* toolbar = GetICustToolbar(GetDlgItem(m_bar, kToolbar));
    if (!toolbar)
        return;
    m_categoryImages = ImageList_Create(kCategoryImageWidth, kCategoryImageHeight, ILC_COLOR24 | ILC_MASK, 8, 0);
    // The pictures are loaded before the list is handed to the toolbar, and the buttons below
    // refer to them by index.
    ReloadCategoryImages();
    toolbar->SetImage(m_categoryImages);
    toolbar->AddTool(ToolSeparatorItem(kCategorySeparator));
    for (const CreateCategoryRow& row : kCreateCategoryRows) {
        if (row.image == 0)
            continue;
        // The table counts pictures from 1 and the image list from 0, so picture 7 is index 6. The
        // same index is given for all four picture slots of the button.
        const int image = row.image - 1;
        toolbar->AddTool(ToolButtonItem(CBT_CHECK, image, image, image, image, kCategoryImageWidth,
                                        kCategoryImageHeight, kCategoryButtonWidth, kCategoryButtonHeight,
                                        row.toolbarButton));
    }
    // Runs over all rows, including the one without a picture, so that a button's position in the
    // array stays its category index.
    for (int i = 0; i < kCreateCategoryCount; ++i)
        m_categoryButtons[i] = toolbar->GetICustButton(kCreateCategoryRows[i].toolbarButton);
    ReleaseICustToolbar(toolbar);
}

// The "CreateTypes" icon file when a scheme has one, else our own pictures.
void CreateTask::ReloadCategoryImages()
{
    // There is no image list if the bar or its toolbar could not be created, yet a colour change
    // may still call this.
    if (!m_categoryImages)
        return;
    // The list is emptied and refilled rather than replaced, because the toolbar holds this
    // handle.
    ImageList_RemoveAll(m_categoryImages);
    // The icon file counts only if the result is at least the number of categories. Otherwise the
    // list is emptied again, so that our own pictures start at index 0 and match the button
    // indices.
    if (LoadKIVFileIcon("CreateTypes", m_categoryImages, 0, 0) >= kCreateCategoryCount)
        return;
    ImageList_RemoveAll(m_categoryImages);
    AddCreateTypePictures(m_categoryImages, kCategoryImageWidth, kCategoryImageHeight);
    if (HWND toolbar = m_bar ? GetDlgItem(m_bar, kToolbar) : nullptr)
        InvalidateRect(toolbar, nullptr, TRUE);
}

// The class buttons have consecutive control IDs. The index is not checked here, and the result is
// null when there is no object type page.
HWND CreateTask::ClassButton(int i) const
{
    return m_typePage ? GetDlgItem(m_typePage, kFirstClassButton + i) : nullptr;
}

// TaskMove uses this one value both as the bar's height and as the top of the rollups, so the two
// always meet. A measured 68 gives 67.
int CreateTask::BarHeight() const
{
    return (m_listShown ? m_barWithList : m_barWithoutList) - 1;
}

void CreateTask::TaskMove(int x, int y, int width, int height)
{
    // An empty size is ignored, so m_lastRect keeps the last real rectangle.
    if (width == 0 || height == 0)
        return;
    m_lastRect = {x, y, x + width, y + height};
    if (m_bar) {
        InvalidateRect(GetDlgItem(m_bar, kToolbar), nullptr, TRUE);
        HWND list = GetDlgItem(m_bar, kGroupList);
        InvalidateRect(list, nullptr, TRUE);
        RECT listRect = CreateChildRect(list);
        StretchWindow(list, listRect.right - listRect.left, GetListHieght(list));
    }
    if (m_rollups && m_typePage) {
        const int index = m_rollups->GetPanelIndex(m_typePage);
        // Two buttons share a row and an odd one still needs a full row: 5 buttons give 3 rows, so
        // the page is m_firstButtonY plus three pitches high.
        const int rows = (m_shownButtons + 1) / 2;
        if (index >= 0)
            m_rollups->SetPageDlgHeight(index, m_firstButtonY + rows * m_rowPitch);
    }
    // A changed size sends WM_SIZE before this call returns, and OnTaskSize may then set the
    // column count and lay out the rollups. The page height is therefore set above, ahead of that
    // layout.
    MoveWindow(m_window, x, y, width, height, TRUE);
    const int barHeight = BarHeight();
    // The extra width is read from the task window's client area, so the window must already have
    // its new size. Docked left with a client width of 400, a frame metric of 4 and a column width
    // of 190, the bar starts at 400 + 8 - 190 + 1 = 219; in other positions it starts at 0.
    if (m_bar)
        MoveWindow(m_bar, TaskGetDockedExtraWidth(), 0, GetRollupColumnWidth(), barHeight, TRUE);
    RECT client = {};
    GetClientRect(m_window, &client);
    if (m_rollups) {
        // The rollups take the full client width and what is left below the bar: a client height
        // of 700 and a bar of 67 leave 633.
        m_rollups->MoveColumns(0, barHeight, client.right, client.bottom - barHeight, -1, TRUE);
        m_rollups->Show();
    }
}

void CreateTask::TaskShow()
{
    // A negative m_category means nothing is selected and must not be used as an index.
    if (m_category >= 0 && m_categories[m_category].superClassId == kShapeSuperClass)
        SetStartNewShapeOn();
    ShowWindow(m_window, SW_SHOW);
    UpdateNameAndColor();
}

void CreateTask::TaskHide()
{
    // Creation ends before the window disappears. TaskRefresh hides and then shows, so a refresh
    // ends it as well.
    StopCreating();
    ShowWindow(m_window, SW_HIDE);
}

void CreateTask::TaskReset()
{
    SelectCreateCategory(0);
    SelectCreateGroup(0);
    // Cleared after the two selections, so that whatever they leave in rememberedGroup is reset
    // too.
    for (CreateCategory& category : m_categories)
        category.rememberedGroup = 0;
}

BOOL CreateTask::TaskGetShownClass(SClass_ID& superClassId, Class_ID& classId)
{
    // A class is reported only while a class button is pressed. The output arguments are written
    // only when TRUE is returned.
    if (m_category < 0 || m_pressed < 0)
        return FALSE;
    ClassDesc* cd = CreateClassAt(m_categories[m_category], m_group, m_pressed);
    if (!cd)
        return FALSE;
    superClassId = cd->SuperClassID();
    classId = cd->ClassID();
    return TRUE;
}

void CreateTask::RebuildCreateLists()
{
    // Replaces the whole vector, so references to the old categories or groups become invalid and
    // the remembered groups are not carried over. This happens even when no category is selected.
    m_categories = BuildFromCore();
    if (m_category < 0)
        return;
    HWND list = m_bar ? GetDlgItem(m_bar, kGroupList) : nullptr;
    if (list) {
        SendMessageA(list, CB_RESETCONTENT, 0, 0);
        // The entries are added in the order of the category's groups.
        for (const CreateGroup& group : m_categories[m_category].groups)
            SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(group.name.c_str()));
    }
    // The current group is carried over by index, not by name, and selected again against the
    // rebuilt lists.
    SelectCreateGroup(m_group);
    if (m_creating && m_bar)
        InvalidateRect(m_bar, nullptr, TRUE);
}
