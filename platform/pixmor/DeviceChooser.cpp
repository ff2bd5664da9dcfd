// The output device choice: a modal list of the devices that take frames
// without a file of ours, asked through the modal-question seam so that
// tests and batch runs answer it.
#include "BitmapManager.h"
#include "intern/resource.h"

#include <modal/ModalQuestion.h>

#include <exception>
#include <vector>

namespace {

// Passed to the dialog by address, so it must outlive the modal call. `current` points into the
// info's own device name, which is therefore not changed until the dialog has ended; `chosen`
// stays null unless OK is accepted.
struct DeviceChoice {
    std::vector<const BMMDevice*> devices;
    const char* current = "";
    const BMMDevice* chosen = nullptr;
};

HINSTANCE PixmorModule()
{
    // Finds the module that contains this function, so the dialog template is taken from there and
    // not from the program; the reference count is unchanged, so no FreeLibrary is due.
    HMODULE module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&PixmorModule), &module);
    return module;
}

void FillDeviceList(HWND dialog, const DeviceChoice& choice)
{
    HWND list = GetDlgItem(dialog, IDC_PIXMOR_DEVICE_LIST);
    int selected = 0;
    for (size_t i = 0; i < choice.devices.size(); ++i) {
        // Rows are matched to `devices` by index later, so the list box must keep the order of
        // adding and not sort.
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(choice.devices[i]->name));
        if (_stricmp(choice.devices[i]->name, choice.current) == 0)
            selected = static_cast<int>(i);
    }
    const bool none = choice.devices.empty();
    // Row 0 is preselected when the current device is not in the list; -1 clears the selection
    // when the list is empty.
    SendMessageA(list, LB_SETCURSEL, none ? -1 : selected, 0);
    ShowWindow(list, none ? SW_HIDE : SW_SHOW);
    ShowWindow(GetDlgItem(dialog, IDC_PIXMOR_NO_DEVICE), none ? SW_SHOW : SW_HIDE);
    EnableWindow(GetDlgItem(dialog, IDOK), !none);
}

INT_PTR CALLBACK DeviceChoiceProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null for messages that arrive before WM_INITDIALOG has stored the pointer, hence the test
    // before OK is handled.
    auto* choice = reinterpret_cast<DeviceChoice*>(GetWindowLongPtrA(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        FillDeviceList(dialog, *reinterpret_cast<DeviceChoice*>(lParam));
        return TRUE;
    case WM_COMMAND:
        // A double click is turned into OK and takes the same path below.
        if (LOWORD(wParam) == IDC_PIXMOR_DEVICE_LIST && HIWORD(wParam) == LBN_DBLCLK)
            wParam = IDOK;
        if (LOWORD(wParam) == IDOK && choice) {
            const LRESULT index = SendDlgItemMessageA(dialog, IDC_PIXMOR_DEVICE_LIST, LB_GETCURSEL, 0, 0);
            // Without a selection the index is LB_ERR (-1); the dialog then stays open.
            if (index < 0 || static_cast<size_t>(index) >= choice->devices.size())
                return TRUE;
            choice->chosen = choice->devices[static_cast<size_t>(index)];
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

} // namespace

std::vector<const BMMDevice*> BitmapManager::OutputDevices() const
{
    std::vector<const BMMDevice*> devices;
    // The built-in devices are not considered here; each of them has an extension.
    for (const BMMDevice* device : m_addedDevices) {
        if ((device->capability & kBmmDevWrite) && (!device->extension || !device->extension[0]))
            devices.push_back(device);
    }
    return devices;
}

BOOL BitmapManager::SelectDeviceOutput(BitmapInfo* info, HWND owner)
{
    if (!info)
        return FALSE;
    try {
        DeviceChoice choice;
        choice.devices = OutputDevices();
        choice.current = info->Device();
        if (ModalDialogBoxA(PixmorModule(), MAKEINTRESOURCEA(IDD_PIXMOR_DEVICE_CHOICE), owner, DeviceChoiceProc,
                            reinterpret_cast<LPARAM>(&choice)) != IDOK ||
            !choice.chosen)
            return FALSE;
        // Device data belongs to the device that wrote it.
        if (_stricmp(info->Device(), choice.chosen->name) != 0)
            info->ResetPiData();
        // Set last, since the comparison above needs the old name.
        info->SetDevice(choice.chosen->name);
        return TRUE;
    } catch (const std::exception&) {
        return FALSE;
    }
}
