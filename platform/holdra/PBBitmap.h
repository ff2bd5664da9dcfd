// A bitmap parameter: the output description (a BitmapInfo with the file
// name) and the Bitmap of the last render.  The PBBitmap owns that bitmap
// and frees it through the bitmap manager's DeleteThis.
#pragma once

#include <holdra/HoldraExport.h>

#include <pixmor/Bitmap.h>
#include <pixmor/BitmapInfo.h>

class PBBitmap {
  public:
    HOLDRA_API PBBitmap();
    HOLDRA_API explicit PBBitmap(const BitmapInfo& info);
    HOLDRA_API ~PBBitmap();
    PBBitmap(const PBBitmap&) = delete;
    PBBitmap& operator=(const PBBitmap&) = delete;

    // A new PBBitmap with a copy of the description; the rendered bitmap
    // stays with this one.  Freed with DeleteThis.
    HOLDRA_API PBBitmap* Clone() const;
    HOLDRA_API void DeleteThis();

    // Takes ownership of `bitmap`, freeing the one held before.
    HOLDRA_API void SetBitmap(Bitmap* bitmap);
    // Frees the rendered bitmap and forgets it.
    HOLDRA_API void DeleteBitmap();

    BitmapInfo bi;
    Bitmap* bm = nullptr;
};
