// Icons of toolbars, panels and classes, read from icon files in the icon
// directory (the UI directory unless set otherwise).
//
// An icon file "<name><size>.bmp" is a bitmap strip of square-ish images
// side by side, each <size> pixels wide (16 or 24) and as high as the
// image list's images.  A monochrome "<name><size>Mask.bmp" beside it gives
// the transparent pixels (white = transparent); without one the colour of
// the strip's top-left pixel is transparent.  A missing or unreadable file
// adds nothing.
#pragma once

#include <orvane/BaseTypes.h>
#include <orvane/ids.h>
#include <orvane/Export.h>

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>

// LoadKIVFileIcon flags.
const DWORD KIVICON_GRAYED = 0x1; // add greyed (disabled-looking) copies

// Empty: the UI directory of the frame manager.
ORVANE_API void SetIconDirectory(const char* dir);
ORVANE_API const char* GetIconDirectory();
// Drops the images kept from icon files so they are read again.
ORVANE_API void ReloadIconFiles();

// Puts the images of icon file `name` (at the list's image width) into
// `images`: from `startIndex` on, images the list already holds are
// replaced and the rest appended.  Answers the number of images taken.
ORVANE_API int LoadKIVFileIcon(const char* name, HIMAGELIST images, int startIndex, DWORD flags = 0);

// The program's 24-pixel icon strip from two bitmap resources (images and
// a monochrome mask) of `hInst`; pixels the mask marks take `background`.
// Null when a resource is missing.
ORVANE_API HIMAGELIST LoadKIVIcon(HINSTANCE hInst, int imagesId, int masksId, COLORREF background, int size = 24);

// Appends `count` drawn images to `images`: `paint` draws image `index` at
// left edge `x` of a strip `height` pixels high, cleared to `transparent`
// (which stays see-through).  The painter selects its own pens and brushes;
// the strip's are put back afterwards.  Adds nothing when no bitmap can be
// made.
ORVANE_API void AddDrawnIcons(HIMAGELIST images, int width, int height, int count, COLORREF transparent,
                              const std::function<void(HDC dc, int index, int x)>& paint);

// One icon of an icon file, or of a class (the program's class icon table
// names the file and index).  Image lists are shared and kept per file and
// size; never destroy them.
class ORVANE_API KivBmpFileIcon {
  public:
    KivBmpFileIcon(const char* file, int index);
    KivBmpFileIcon(SClass_ID superClassId, Class_ID classId);

    const char* GetFile() const { return m_file.c_str(); }
    int GetIndex() const { return m_index; }
    // Null when the file has no image at this icon's index.
    HIMAGELIST GetImageList(int size = 16);
    BOOL DrawIcon(HDC dc, int x, int y, int size = 16, BOOL enabled = TRUE);

  private:
    std::string m_file;
    int m_index;
};
