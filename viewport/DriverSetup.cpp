// The graphics driver choice: the keys of the start-up section and the
// driver setup dialog.
#include <viewport/DriverSetup.h>

#include <services/AppShellServices.h>

#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/controls/UIServices.h>
#include <pravel/ConfigManager.h>

#include <cstring>
#include <vector>

namespace {

constexpr int kDriverSetupDialogId = 457;
constexpr int kGfxSectionId = 20166;
constexpr int kGfxDriversDirectory = 12;
constexpr int kGfxProgramDirectory = 18;

constexpr const char* kGfxTypeKey = "GFXType";
constexpr const char* kGfxRendererKey = "GFXRenderer";
constexpr const char* kGfxDeviceKey = "GFXDevice";

constexpr const char* kTorvaType = "Torva";
constexpr const char* kOpenGLType = "OpenGL";
constexpr const char* kDirect3DType = "Direct3D";
constexpr const char* kCustomType = "Custom";
constexpr const char* kGfxSoftwareRenderer = "SZB7.tvx";
constexpr const char* kGfxHardwareRenderer = "HWACC7.tvx";
constexpr const char* kGfxDefaultDevice = "GDI7.tvx";
constexpr const char* kDirect3DDriverFile = "D3DGFX.DRV";
constexpr const char* kOpenGLDriverFile = "OGLGFX.DRV";
constexpr const char* kNeverOfferedDriverFiles[] = {"HRIGFX.DRV", "NULGFX.DRV"};

constexpr int kGfxTypeValueMax = 128;
constexpr int kGfxRendererValueMax = 256;
// The size includes the closing zero, so a list entry is read up to 127 characters.
constexpr int kGfxListTextMax = 128;

// The dialog's controls.
constexpr int kTorvaButton = 1800;
constexpr int kOpenGLButton = 1801;
constexpr int kDirect3DButton = 1802;
constexpr int kCustomButton = 1803;
constexpr int kSoftwareButton = 1820;
constexpr int kHardwareButton = 1821;
constexpr int kCustomRendererButton = 1822;
constexpr int kRendererList = 1830;
constexpr int kDeviceList = 1831;

// The type sits in the high nibble and the renderer in the low one. Code 33 is 0x21: type 2,
// Direct3D, with renderer 1, the hardware one.
constexpr int kDriverTypeShift = 4;
constexpr int kDriverNibbleMask = 0x0F;

// The command-line driver numbers 0-5 and the code each gives.
constexpr int kCommandLineCodes[] = {kDriverCodeTorva, kDriverCodeOpenGL, kDriverCodeDirect3D,
                                     kDriverCodeType3, kDriverCodeTorva,  kDriverCodeCustom};

// These three carry the choice out of the dialog: the OK handler fills them and
// RunGraphicsDriverSetup writes them to the configuration. Opening the dialog can already preset
// the renderer and device, so they need not be empty before OK.
std::string s_chosenType;
std::string s_chosenRenderer;
std::string s_chosenDevice;

// Null means that IsDirect3DAllowed asks GetVersionExA.
DriverVersionQuery s_versionQuery = nullptr;

// The comparison ignores case, because Windows may report a file name in either case.
bool SameDriverName(const char* a, const char* b)
{
    return lstrcmpiA(a, b) == 0;
}

// Returns bare file names without their folder, leaving out directories that match the pattern. A
// search that finds nothing gives an empty list, and there is then no handle to close.
std::vector<std::string> DriverFilesMatching(const std::string& pattern)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.push_back(found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

std::string DriverProgramDirectory()
{
    // Callers append the file pattern directly, so the folder has to end with a separator. A null
    // folder becomes an empty string, which makes the search relative to the current directory.
    const char* dir = GetAppShellServices().GetAppDir(kGfxProgramDirectory);
    return dir ? dir : "";
}

// The renderer buttons and their list are switched together because a renderer is chosen only for
// the Torva type.
void EnableRendererGroup(HWND dialog, bool on)
{
    for (int id : {kSoftwareButton, kHardwareButton, kCustomRendererButton, kRendererList})
        EnableWindow(GetDlgItem(dialog, id), on);
}

// The driver files of the program folder decide which types can be chosen.
void ListDriverFiles(HWND dialog)
{
    // This pass only enables buttons. A type whose driver file is not found keeps the state that
    // the dialog template gave it.
    for (const std::string& name : DriverFilesMatching(DriverProgramDirectory() + "*.drv")) {
        if (SameDriverName(name.c_str(), kDirect3DDriverFile)) {
            if (IsDirect3DAllowed())
                EnableWindow(GetDlgItem(dialog, kDirect3DButton), TRUE);
            // Direct3D and OpenGL have buttons of their own, so their files stay out of the custom
            // device list even when the type is not allowed.
            continue;
        }
        if (SameDriverName(name.c_str(), kOpenGLDriverFile)) {
            if (IsOpenGLAllowed())
                EnableWindow(GetDlgItem(dialog, kOpenGLButton), TRUE);
            continue;
        }
        bool offered = true;
        for (const char* never : kNeverOfferedDriverFiles)
            offered = offered && !SameDriverName(name.c_str(), never);
        if (!offered)
            continue;
        // One other driver file is enough to make the custom type available, and each such file
        // becomes an entry of the device list.
        EnableWindow(GetDlgItem(dialog, kCustomButton), TRUE);
        SendDlgItemMessageA(dialog, kDeviceList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }
}

void ListRendererFiles(HWND dialog)
{
    // This folder is joined with a backslash, unlike the program folder. A null or empty folder
    // falls back to "drivers" below the program folder.
    const char* drivers = GetAppShellServices().GetAppDir(kGfxDriversDirectory);
    const std::string pattern =
        drivers && *drivers ? std::string(drivers) + "\\*.tvx" : DriverProgramDirectory() + "drivers\\*.tvx";
    for (const std::string& name : DriverFilesMatching(pattern)) {
        // These two files belong to the software choice, which has its own button. The hardware
        // renderer file is not filtered and is listed when it is present.
        if (SameDriverName(name.c_str(), kGfxSoftwareRenderer) || SameDriverName(name.c_str(), kGfxDefaultDevice))
            continue;
        SendDlgItemMessageA(dialog, kRendererList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }
}

void SelectDriverEntry(HWND dialog, int list, bool byName, const std::string& name)
{
    // The first entry is selected up front and stays selected if the name is not wanted or not
    // found.
    SendDlgItemMessageA(dialog, list, CB_SETCURSEL, 0, 0);
    if (!byName)
        return;
    // CB_FINDSTRING ignores case and accepts an entry that merely begins with the name. The start
    // index of -1 searches the list from its top.
    const LRESULT found = SendDlgItemMessageA(dialog, list, CB_FINDSTRING, static_cast<WPARAM>(-1),
                                              reinterpret_cast<LPARAM>(name.c_str()));
    if (found != CB_ERR)
        SendDlgItemMessageA(dialog, list, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
}

void OnDriverDialogInit(HWND dialog, int code)
{
    SetWindowLongPtrA(dialog, DWLP_USER, code);
    // At the first start the main window is not on the screen yet: the
    // dialog is centred on the work area then, not over that hidden frame.
    HWND parent = GetParent(dialog);
    CenterWindow(dialog, parent && IsWindowVisible(parent) && !IsIconic(parent) ? parent : nullptr);
    // Shifting out the renderer leaves the type number: 16 gives 1, 32 gives 2, 64 gives 4 and 128
    // gives 8.
    const int type = (code >> kDriverTypeShift) & kDriverNibbleMask;
    int typeButton = kTorvaButton;
    // Types 0 to 2 line up with the consecutive button ids 1800 to 1802. Custom is type 4 but its
    // button is only 3 above the first, so it needs its own case. Type 8 has no button and leaves
    // the Torva one checked.
    if (type <= kDirect3DButton - kTorvaButton)
        typeButton = kTorvaButton + type;
    else if (type == kDriverCodeCustom >> kDriverTypeShift)
        typeButton = kCustomButton;
    CheckRadioButton(dialog, kTorvaButton, kCustomButton, typeButton);

    const int renderer = code & kDriverNibbleMask;
    int rendererButton = kSoftwareButton;
    if (renderer == kDriverCodeSoftwareRenderer) {
        s_chosenRenderer = kGfxSoftwareRenderer;
        s_chosenDevice = kGfxDefaultDevice;
    } else if (renderer == kDriverCodeHardwareRenderer) {
        rendererButton = kHardwareButton;
        s_chosenRenderer = kGfxHardwareRenderer;
        s_chosenDevice.clear();
    } else if (renderer == kDriverCodeCustomRenderer) {
        rendererButton = kCustomRendererButton;
        s_chosenDevice.clear();
    }
    CheckRadioButton(dialog, kSoftwareButton, kCustomRendererButton, rendererButton);

    // Both lists have to be filled before SelectDriverEntry can find a name in them.
    ListDriverFiles(dialog);
    ListRendererFiles(dialog);
    SelectDriverEntry(dialog, kRendererList, renderer != 0, s_chosenRenderer);
    SelectDriverEntry(dialog, kDeviceList, (code & kDriverCodeCustom) != 0, s_chosenDevice);
    // The starting state follows the same rule as a later click on a type button: renderers for
    // type 0, the device list for custom.
    EnableRendererGroup(dialog, type == 0);
    EnableWindow(GetDlgItem(dialog, kDeviceList), (code & kDriverCodeCustom) != 0);
    SetForegroundWindow(dialog);
}

std::string DriverListText(HWND dialog, int list)
{
    // The buffer starts empty, so a list without text gives an empty string.
    char text[kGfxListTextMax] = "";
    GetDlgItemTextA(dialog, list, text, sizeof text);
    return text;
}

void OnDriverDialogOK(HWND dialog)
{
    // The renderer is read before the type because the custom type below overrides it: it clears
    // the renderer and takes the device from the list.
    if (IsDlgButtonChecked(dialog, kSoftwareButton)) {
        s_chosenRenderer = kGfxSoftwareRenderer;
        s_chosenDevice = kGfxDefaultDevice;
    } else if (IsDlgButtonChecked(dialog, kHardwareButton)) {
        s_chosenRenderer = kGfxHardwareRenderer;
        s_chosenDevice.clear();
    } else if (IsDlgButtonChecked(dialog, kCustomRendererButton)) {
        s_chosenRenderer = DriverListText(dialog, kRendererList);
        s_chosenDevice.clear();
    }
    // Torva is the value that remains when none of the other three type buttons is checked.
    s_chosenType = kTorvaType;
    if (IsDlgButtonChecked(dialog, kOpenGLButton)) {
        s_chosenType = kOpenGLType;
    } else if (IsDlgButtonChecked(dialog, kDirect3DButton)) {
        s_chosenType = kDirect3DType;
    } else if (IsDlgButtonChecked(dialog, kCustomButton)) {
        s_chosenType = kCustomType;
        s_chosenRenderer.clear();
        s_chosenDevice = DriverListText(dialog, kDeviceList);
    }
    // RunGraphicsDriverSetup writes the keys only for the result 1. Cancel ends the dialog with 0.
    EndDialog(dialog, 1);
}

INT_PTR OnDriverDialogCommand(HWND dialog, WPARAM wParam)
{
    const int id = LOWORD(wParam);
    if (id >= kTorvaButton && id <= kCustomButton) {
        CheckRadioButton(dialog, kTorvaButton, kCustomButton, id);
        // Each step between the first three buttons is worth 16, so Direct3D gives 16 * 2 = 32.
        // The same sum would give 48 for custom, whose code is 64, hence the separate case.
        const int code = id == kCustomButton ? kDriverCodeCustom : kDriverCodeOpenGL * (id - kTorvaButton);
        SetWindowLongPtrA(dialog, DWLP_USER, code);
        EnableRendererGroup(dialog, id == kTorvaButton);
        EnableWindow(GetDlgItem(dialog, kDeviceList), id == kCustomButton);
        return TRUE;
    }
    if (id >= kSoftwareButton && id <= kCustomRendererButton) {
        CheckRadioButton(dialog, kSoftwareButton, kCustomRendererButton, id);
        return TRUE;
    }
    switch (id) {
    // The notification code in the high word is not looked at, so any notification from the list
    // moves the choice to the custom renderer button.
    case kRendererList:
        CheckRadioButton(dialog, kSoftwareButton, kCustomRendererButton, kCustomRendererButton);
        return TRUE;
    case IDOK:
        OnDriverDialogOK(dialog);
        return TRUE;
    case IDCANCEL:
        EndDialog(dialog, 0);
        return TRUE;
    default:
        return FALSE;
    }
}

bool DriverKeyExists(ConfigManager* config, const char* key)
{
    return config->keyExists(key) != FALSE;
}

// A key that exists keeps its value, even an odd one. Only gaps are filled.
void PutMissingDriverKey(ConfigManager* config, const char* key, const char* value)
{
    if (!DriverKeyExists(config, key))
        config->putString(key, value);
}

} // namespace

int DriverDialogCode(const char* type, const char* renderer, int commandLineChoice)
{
    int code = kDriverCodeTorva;
    if (type) {
        // Only the first character counts, in either case for letters. A missing type or another
        // first character stays with Torva, code 0.
        switch (type[0]) {
        case '3':
            code = kDriverCodeType3;
            break;
        case 'C':
        case 'c':
            code = kDriverCodeCustom;
            break;
        case 'D':
        case 'd':
            code = kDriverCodeDirect3D;
            break;
        case 'O':
        case 'o':
            code = kDriverCodeOpenGL;
            break;
        default:
            break;
        }
    }
    // A missing renderer or the software one adds nothing. The type "Direct3D" with the hardware
    // renderer gives 32 + 1 = 33, and any other file name adds 2 instead. This comparison is
    // exact, including case.
    if (renderer && strcmp(renderer, kGfxSoftwareRenderer) != 0)
        code += strcmp(renderer, kGfxHardwareRenderer) == 0 ? kDriverCodeHardwareRenderer : kDriverCodeCustomRenderer;
    const int choices = static_cast<int>(sizeof kCommandLineCodes / sizeof kCommandLineCodes[0]);
    // The table value replaces the whole code, the renderer part included. With a stored code of
    // 33, the choice 1 gives 16, so the dialog opens on OpenGL with the software renderer.
    if (commandLineChoice >= 0 && commandLineChoice < choices)
        code = kCommandLineCodes[commandLineChoice];
    return code;
}

int RunGraphicsDriverSetup(HWND parent, int showDialog)
{
    ConfigManager* config = getCfgMgr();
    // The key tests, reads and writes below work on the selected section, so this has to come
    // first.
    config->setSection(getResMgr()->getString(kGfxSectionId));
    // The type key is not part of this test: when only that one is missing, the function returns
    // here without opening the dialog or writing a default.
    if (!showDialog && DriverKeyExists(config, kGfxRendererKey) && DriverKeyExists(config, kGfxDeviceKey))
        return 0;

    char type[kGfxTypeValueMax] = "";
    char renderer[kGfxRendererValueMax] = "";
    const bool hasType = DriverKeyExists(config, kGfxTypeKey) && config->getString(kGfxTypeKey, type, sizeof type);
    const bool hasRenderer =
        DriverKeyExists(config, kGfxRendererKey) && config->getString(kGfxRendererKey, renderer, sizeof renderer);
    // Null stands for a key that is missing or could not be read, so an empty buffer is never
    // taken for a stored value.
    const int code = DriverDialogCode(hasType ? type : nullptr, hasRenderer ? renderer : nullptr,
                                      GetAppShellServices().GetDisplayDriverChoice());

    // In batch mode nobody can answer a dialog, so the code goes straight to the defaults.
    if (!IsAppBatchMode()) {
        // A dialog that could not be made (-1) counts as Cancel.
        const INT_PTR result = ModalDialogBoxA(getResMgr()->getHInst(), MAKEINTRESOURCEA(kDriverSetupDialogId), parent,
                                               DriverSetupDlgProc, code);
        // The dialog may run in another section's company: select ours again.
        config->setSection(getResMgr()->getString(kGfxSectionId));
        if (result == 1) {
            config->putString(kGfxTypeKey, s_chosenType.c_str());
            config->putString(kGfxRendererKey, s_chosenRenderer.c_str());
            config->putString(kGfxDeviceKey, s_chosenDevice.c_str());
            return 1;
        }
    }
    // Reached in batch mode, after Cancel and when the dialog could not be made. Stored values
    // survive, and each gap gets its part of the software Torva setup.
    PutMissingDriverKey(config, kGfxTypeKey, kTorvaType);
    PutMissingDriverKey(config, kGfxRendererKey, kGfxSoftwareRenderer);
    PutMissingDriverKey(config, kGfxDeviceKey, kGfxDefaultDevice);
    return 0;
}

INT_PTR CALLBACK DriverSetupDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        // The code computed by DriverDialogCode arrives as the dialog's start parameter. Returning
        // TRUE lets the system set the first focus.
        OnDriverDialogInit(dialog, static_cast<int>(lParam));
        return TRUE;
    case WM_COMMAND:
        return OnDriverDialogCommand(dialog, wParam);
    default:
        return FALSE;
    }
}

bool IsDirect3DAllowed()
{
    OSVERSIONINFOA info = {};
    // GetVersionExA fails unless the structure's size is filled in beforehand.
    info.dwOSVersionInfoSize = sizeof info;
    const BOOL known = s_versionQuery ? s_versionQuery(&info) : GetVersionExA(&info);
    // An unknown version counts as allowed, so a failed query does not take the choice away.
    if (!known)
        return true;
    // Both conditions must hold to refuse: NT 4.0 is refused, while Windows 98 passes despite its
    // major version 4 because its platform is not NT.
    return !(info.dwPlatformId == VER_PLATFORM_WIN32_NT && info.dwMajorVersion < 5);
}

bool IsOpenGLAllowed()
{
    // With no version condition, the OpenGL button depends only on whether its driver file is
    // found.
    return true;
}

void SetDriverVersionQuery(DriverVersionQuery query)
{
    // Only the pointer is kept, so the function must stay callable until it is replaced or reset
    // with null.
    s_versionQuery = query;
}

const std::string& ChosenGfxType()
{
    // The reference is to the string that the dialog itself writes, so its text can change at the
    // next run of the dialog. Copy it to keep a value.
    return s_chosenType;
}

const std::string& ChosenGfxRenderer()
{
    return s_chosenRenderer;
}

const std::string& ChosenGfxDevice()
{
    return s_chosenDevice;
}
