#include <services/BitmapFileChooser.h>

#include <modal/ModalQuestion.h>
#include <pixmor/BitmapInfo.h>

#include <cstring>

namespace {

// The formats the library writes, one filter pair each.
constexpr char kFilter[] = "PNG Image File (*.png)\0*.png\0"
                           "BMP Image File (*.bmp)\0*.bmp\0"
                           "Targa Image File (*.tga)\0*.tga\0"
                           "JPEG File (*.jpg)\0*.jpg;*.jpeg;*.jpe\0"
                           "TIF Image File (*.tif)\0*.tif;*.tiff\0"
                           "AVI File (*.avi)\0*.avi\0"
                           "All Files (*.*)\0*.*\0";
// What a typed name without an extension gets.
constexpr const char* kDefaultExtension = "png";

} // namespace

BOOL ChooseBitmapOutputFile(HWND owner, BitmapInfo& info, const char* title)
{
    char path[MAX_PATH] = {};
    if (std::strlen(info.Name()) < sizeof path)
        std::strcpy(path, info.Name());
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = kFilter;
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = path;
    ofn.nMaxFile = sizeof path;
    ofn.lpstrTitle = title;
    ofn.lpstrDefExt = kDefaultExtension;
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (!ModalGetSaveFileNameA(&ofn) || !path[0])
        return FALSE;
    info.SetName(path);
    return TRUE;
}
