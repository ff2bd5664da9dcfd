/*
 * Runs the Windows save and open dialogs for an image file and carries the chosen path back in a
 * BitmapInfo, whose current name is also the dialog's starting name. The choosers change nothing
 * in it until the dialog has succeeded. A separate query loads the named image to learn its width,
 * height and type, and copies those three back once the load has worked.
 */
#include <services/BitmapFileChooser.h>

#include <modal/ModalQuestion.h>
#include <pixmor/Bitmap.h>
#include <pixmor/BitmapInfo.h>
#include <pixmor/BitmapManager.h>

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
// The formats the library reads.
constexpr char kInputFilter[] = "All Image Files\0*.png;*.bmp;*.tga;*.jpg;*.jpeg;*.jpe;*.tif;*.tiff\0"
                                "PNG Image File (*.png)\0*.png\0"
                                "BMP Image File (*.bmp)\0*.bmp\0"
                                "Targa Image File (*.tga)\0*.tga\0"
                                "JPEG File (*.jpg)\0*.jpg;*.jpeg;*.jpe\0"
                                "TIF Image File (*.tif)\0*.tif;*.tiff\0"
                                "All Files (*.*)\0*.*\0";
// What a typed name without an extension gets.
constexpr const char* kDefaultExtension = "png";

} // namespace

BOOL ChooseBitmapOutputFile(HWND owner, BitmapInfo& info, const char* title)
{
    // Zero-filled because the dialog reads the buffer as its initial file name: an empty name, or
    // one too long to copy, then opens it with a blank field.
    char path[MAX_PATH] = {};
    // Strictly less leaves room for the terminator: with MAX_PATH at 260, a name of 259 characters
    // is copied and one of 260 is skipped.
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
    // OFN_NOCHANGEDIR keeps browsing from moving the process's current directory, which would
    // change where relative paths resolve.
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    // Cancel and a dialog that fails to open both end here, so the caller cannot tell them apart.
    if (!ModalGetSaveFileNameA(&ofn) || !path[0])
        return FALSE;
    info.SetName(path);
    return TRUE;
}

BOOL ChooseBitmapInputFile(HWND owner, BitmapInfo& info, const char* title)
{
    char path[MAX_PATH] = {};
    if (std::strlen(info.Name()) < sizeof path)
        std::strcpy(path, info.Name());
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = kInputFilter;
    // Filter indices count from 1, so the dialog opens on the combined image entry.
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = path;
    ofn.nMaxFile = sizeof path;
    ofn.lpstrTitle = title;
    // No default extension is set here, and OFN_FILEMUSTEXIST makes the dialog refuse a name that
    // matches no file.
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (!ModalGetOpenFileNameA(&ofn) || !path[0])
        return FALSE;
    info.SetName(path);
    return TRUE;
}

BOOL ChooseBitmapInputDevice(HWND, BitmapInfo&)
{
    return FALSE;
}

BOOL FetchBitmapImageInfo(BitmapInfo& info)
{
    // Without a manager or a name there is nothing to load, and `info` is left as it was.
    if (!TheManager || !info.Name()[0])
        return FALSE;
    // The devices read whole images only; a copy keeps `info` as it was
    // when the file cannot be read.
    BitmapInfo probe(info);
    Bitmap* bitmap = TheManager->Load(&probe);
    if (!bitmap)
        return FALSE;
    // The pixels are not needed: the values below come from `probe`, a separate object, so the
    // bitmap can go first.
    bitmap->DeleteThis();
    info.SetWidth(probe.Width());
    info.SetHeight(probe.Height());
    info.SetType(probe.Type());
    return TRUE;
}
