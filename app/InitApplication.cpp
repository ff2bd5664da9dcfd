// Initialisation of the application object, before the main window exists.
#include <app/Application.h>

#include <app/CoreCallHooks.h>
#include <app/MainWindow.h>
#include <app/ServiceObjects.h>
#include <app/Startup.h>
#include <app/StartupPreferences.h>
#include <app/StartupScreen.h>
#include <services/AppShellServices.h>
#include <services/SelectServices.h>
#include <select/DragAndDrop.h>
#include "resource.h"

#include <scene/SceneServices.h>
#include <services/FileServices.h>
#include <services/MtlEditorServices.h>

#include <baskel/Assert.h>
#include <facetta/Facetta.h>
#include <holdra/Holdra.h>
#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <ombra/Ombra.h>
#include <orvane/interact/OsnapManager.h>
#include <pixmor/BitmapManager.h>
#include <pravel/ConfigManager.h>
#include <quenta/MacroRecorder.h>
#include <quenta/MacroScriptDir.h>
#include <quenta/Quenta.h>

#include <commctrl.h>

#include <cstring>

#include <app/UIColors.h>
#include <app/actions/ActionManager.h>
#include <app/init/AppDirectories.h>
#include <app/init/PluginIni.h>
#include <app/prefs/GammaPreferences.h>
#include <app/prefs/ScriptPrefs.h>

// InitApplication adds these super classes in table order, before the built-in classes and the
// plug-ins. The ids that CreateObjectSnaps and CreateFrontEnd look up, 0x1070 and 0x1040, are
// among them; when a lookup gives no list, that step quietly creates nothing.
const SClass_ID kInitSuperClasses[] = {
    0x1,    0x10,   0x20,   0x30,   0x40,   0x810,  0x820,  0x830,  0x50,   0x60,   0x100,  0x200,  0xC00,  0xC10,
    0xC20,  0xC30,  0xC40,  0xD00,  0x1070, 0xA10,  0xA20,  0x1000, 0xB10,  0xB20,  0xB30,  0xB40,  0xB50,  0x9001,
    0x9002, 0x9003, 0x9004, 0x9005, 0x9006, 0x9007, 0x9008, 0x9009, 0x900A, 0x900B, 0x900C, 0x900D, 0x900F, 0xB60,
    0x8,    0x82,   0x9,    0xF,    0x900E, 0x9010, 0xF00,  0x1010, 0x1020, 0x1030, 0x1040, 0x1060, 0x1080, 0x1090,
    0x10A0, 0x10B0, 0x10C0, 0x1100, 0x10D0, 0x10E0, 0x1110, 0x1150, 0x1170, 0x1180, 0x1160,
};
const int kInitSuperClassCount = sizeof kInitSuperClasses / sizeof kInitSuperClasses[0];

namespace {

constexpr SClass_ID kObjectSnapSuperClass = 0x1070;
constexpr SClass_ID kFrontEndSuperClass = 0x1040;
constexpr int kLargeIconId = 36;
constexpr int kSmallIconId = 34;
constexpr int kUIFontFaceId = 60059;
constexpr int kMissingClassAText = 10509;
constexpr int kMissingClassBText = 10510;
constexpr UINT kJapaneseCodePage = 932;
constexpr int kUIFontHeight = 14;
constexpr int kJapaneseUIFontHeight = 12;
constexpr int kJapaneseUIFontPoints = 9;
constexpr int kPointsPerInch = 72;
// Where an object snap class that creates nothing is reported.
constexpr int kSnapAssertLine = 1449;
const char kSnapAssertSite[] = "APP";

void SetProgramDirectory(Application& app)
{
    // lstrcpynA cuts a longer path to fit and still ends it with a null. The sizeof gives the
    // buffer's size only while m_programDir is an array, not a pointer.
    lstrcpynA(app.m_programDir, ProgramDirectoryOf(app.m_instance).c_str(), sizeof app.m_programDir);
}

// Start-up reads the deferred-loading key only when it exists.
void ReadDeferredLoadingKey()
{
    ConfigManager* config = getCfgMgr();
    config->setSection("Performance");
    // Without the key the setter below is not called, so the preference keeps whatever value it
    // already has.
    if (!config->keyExists("DeferredPluginLoading"))
        return;
    int value = kDeferredPluginLoadingDefault;
    config->getInt("DeferredPluginLoading", &value);
    SetDeferredPluginLoadingPref(value != 0);
}

} // namespace

bool Application::RegisterMainWindowClass(HINSTANCE previousInstance)
{
    // A previous instance is taken to have registered the class already, so nothing is registered
    // here.
    if (previousInstance)
        return true;
    ResourceManager* resources = getResMgr();
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = MainWndProc;
    // Reserves room for one pointer-sized value in each main window, reachable through
    // SetWindowLongPtr at offset 0.
    windowClass.cbWndExtra = sizeof(LONG_PTR);
    windowClass.hInstance = m_instance;
    windowClass.hIcon = resources->getIcon(kLargeIconId);
    windowClass.hIconSm = resources->getIcon(kSmallIconId);
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.lpszMenuName = MAKEINTRESOURCEA(IDR_PLACEHOLDER_MENU);
    windowClass.lpszClassName = AppString(IDS_MAIN_WINDOW_CLASS);
    if (RegisterClassExA(&windowClass))
        return true;
    // A second start in the same session finds the class already there.
    return GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

void Application::MakeUIFont()
{
    LOGFONTA font{};
    // The stock system font supplies the fields that are not set below, such as the character set.
    GetObjectA(GetStockObject(SYSTEM_FONT), sizeof font, &font);
    font.lfWeight = FW_NORMAL;
    // A zero width lets GDI pick the width that suits the height.
    font.lfWidth = 0;
    lstrcpynA(font.lfFaceName, getResMgr()->getString(kUIFontFaceId), LF_FACESIZE);
    const bool japanese = GetACP() == kJapaneseCodePage;
    font.lfHeight = japanese ? kJapaneseUIFontHeight : kUIFontHeight;
    if (japanese) {
        HDC screen = GetDC(nullptr);
        // A negative height asks for character height instead of cell height. Nine points at 96
        // dots per inch give MulDiv(9, 96, 72) = 12, so lfHeight becomes -12; at 144 dots per inch
        // it becomes -18.
        font.lfHeight = -MulDiv(kJapaneseUIFontPoints, GetDeviceCaps(screen, LOGPIXELSY), kPointsPerInch);
        ReleaseDC(nullptr, screen);
    }
    m_uiFont = CreateFontIndirectA(&font);
}

void Application::OpenOutsideManagers()
{
    OpenBMM(GetAppBMMInterface());
    OpenGUP(GetAppGUPInterface());
    // InitApplication creates m_directories only after this call, so this first interface gets no
    // font directory from it.
    GetCoreCallHooks().InstallBezFontManagerInterface(MakeBezFontInterface());
    GetCoreCallHooks().RegisterNamedSelClipsForReset();
}

// What the font manager is told about the program.  The font directory is
// known only once the directories are settled, so the interface is handed
// over again then.
BezFontInterface Application::MakeBezFontInterface()
{
    BezFontInterface info;
    info.hInstance = m_instance;
    info.hMainWnd = m_mainWindow;
    // This is the address of the member, not a copy, so it is valid only as long as this
    // Application lives.
    info.dllDir = &m_dllDir;
    info.flags = 1;
    if (m_directories && m_directories->GetAppDir(APP_FONT_DIR))
        info.fontDir = m_directories->GetAppDir(APP_FONT_DIR);
    return info;
}

bool Application::ReadPluginIni()
{
    m_pluginIni = std::make_unique<PluginIni>(m_programDir, GetPluginIniName());
    // m_pluginIni stays set even when this answers false, which lets InitApplication go on to call
    // LoadPlugins through it.
    return m_pluginIni->ReadOrCreate();
}

void Application::RegisterBuiltinClassesInOrder()
{
    RegisterBuiltinClasses(AddBuiltinClass);
    RegisterPolyObject(AddBuiltinClass);
    RegisterBuiltInClasses(AddBuiltinClass);
    RegisterNamedSelSetClasses(AddBuiltinClass);
    RegisterKIVScriptClasses(AddBuiltinClass);
    RegisterXRefClassDesc(AddBuiltinClass);
    RegisterParamBlock2Classes(AddBuiltinClass);
}

// Must run after LoadPlugins, since it searches the class directory of m_dllDir. The second class
// is looked for only when the first is found, so one message at most appears even if both are
// missing. A false answer makes InitApplication return 0.
bool Application::CheckRequiredClasses()
{
    ClassDirectory& classes = m_dllDir.ClassDir();
    int missingText = 0;
    if (!classes.FindClass(kRequiredSuperClassA, Class_ID(kRequiredClassA, 0)))
        missingText = kMissingClassAText;
    else if (!classes.FindClass(kRequiredSuperClassB, Class_ID(kRequiredClassB, 0)))
        missingText = kMissingClassBText;
    if (!missingText)
        return true;
    ModalMessageBoxA(nullptr, getResMgr()->getString(missingText), m_productName.c_str(), MB_ICONEXCLAMATION);
    return false;
}

// Creates the first front-end class whose name equals m_frontEndName and stops there. An empty
// name, a missing list or no match leaves m_frontEnd as it was.
void Application::CreateFrontEnd()
{
    if (m_frontEndName.empty())
        return;
    SubClassList* list = m_dllDir.ClassDir().GetClassList(kFrontEndSuperClass);
    if (!list)
        return;
    // GetNext takes no index, so the list itself remembers the position; do not start a second
    // walk of the same list inside this loop. A negative index ends the walk.
    for (int i = list->GetFirst(ACC_ALL); i >= 0; i = list->GetNext(ACC_ALL)) {
        ClassDesc* cd = (*list)[i].CD();
        if (cd && m_frontEndName == (*list)[i].ClassName()) {
            m_frontEnd = cd->Create(FALSE);
            return;
        }
    }
}

void Application::CreateObjectSnaps()
{
    SubClassList* list = m_dllDir.ClassDir().GetClassList(kObjectSnapSuperClass);
    if (!list)
        return;
    for (int i = list->GetFirst(ACC_ALL); i >= 0; i = list->GetNext(ACC_ALL)) {
        ClassDesc* cd = (*list)[i].CD();
        Osnap* snap = cd ? static_cast<Osnap*>(cd->Create(FALSE)) : nullptr;
        // Covers both an entry without a descriptor and a Create that answers null. The failure is
        // asserted and the remaining snaps are still created.
        if (!snap) {
            assert1(kSnapAssertLine, kSnapAssertSite);
            continue;
        }
        // Init comes first so that the scene is handed a snap that is already set up.
        snap->Init();
        RegisterObjectSnap(&m_scene, snap);
    }
}

void Application::LoadLatePreferences()
{
    // The flag is 0 while the loaders below run and becomes 1 at the end, whatever it was before.
    // An early return added in between would leave it at 0.
    m_scene.sceneActive = 0;
    ReadGammaPreferences();
    MtlEditorLoadIni();
    MtlEditorReset(1);
    m_shapeViewTracker = CreateShapeViewTracker();
    GetCoreCallHooks().ShapeObjectInit();
    ReadUIColors(1);
    GetKivScriptPrefs().Load();
    m_scene.sceneActive = 1;
}

// Returns 1 on success, and 0 when the window class cannot be registered, plug-in loading fails or
// a required class is missing. Steps already done are not undone here on failure.
int Application::InitApplication(HINSTANCE previousInstance)
{
    // Comes first because the icons, the font face name and the message texts below are fetched
    // through the resource manager.
    getResMgr()->setAppHInst(m_instance);
    m_productName = AppString(IDS_PRODUCT_SHORT_NAME);
    // AppDirectories and ReadPluginIni both take m_programDir, so it has to be filled before
    // either is created.
    SetProgramDirectory(*this);
    if (!RegisterMainWindowClass(previousInstance))
        return 0;
    // Windows answers the same format id for the same name, so instances running side by side
    // share this clipboard format.
    m_clipboardFormat = RegisterClipboardFormatA(AppString(IDS_MAIN_WINDOW_CLASS));
    MakeUIFont();
    InitCommonControls();
    OpenOutsideManagers();

    m_directories = std::make_unique<AppDirectories>(m_programDir);
    m_directories->ReadDirectories();
    theBezFontManager.Init(MakeBezFontInterface());
    ReadDeferredLoadingKey();
    m_directories->ReadSearchPaths();
    // A file that can be neither read nor created leaves the list empty:
    // loading then logs it and shows it, so start-up never ends unexplained.
    ReadPluginIni();

    ClassDirectory& classes = m_dllDir.ClassDir();
    // The super classes go in before any class is registered under them.
    for (int i = 0; i < kInitSuperClassCount; ++i)
        classes.AddSuperClass(kInitSuperClasses[i]);
    RegisterBuiltinClassesInOrder();
    InitMacroRecorder();
    if (!m_pluginIni->LoadPlugins(m_dllDir))
        return 0;
    if (!CheckRequiredClasses())
        return 0;

    SetStartupScreenStatus(AppString(IDS_STARTING));
    RegisterDllDirWithCore(&m_dllDir);
    InitSceneShadowType(&m_scene);
    InitMacroScriptDir();
    // Drop scripts answer the drag questions through the macro scripts.
    DropScriptDropType::dragQuestion = DragDrop::AskDropScript;
    // The front end and the snaps are found through the class directory, so both calls have to
    // follow LoadPlugins.
    CreateFrontEnd();
    CreateObjectSnaps();
    ActionManagerRegisterClassTables();
    ReadStartupPreferences();
    LoadLatePreferences();
    return 1;
}
