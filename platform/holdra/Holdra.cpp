/*
 * Registers the parameter block classes of both forms and manages the rendered bitmap of a
 * PBBitmap, which the destructor and SetBitmap both free through DeleteBitmap.
 */
#include <holdra/Holdra.h>
#include <holdra/PBBitmap.h>
#include <holdra/ParamBlock.h>

#include <orvane/ids.h>

int RegisterParamBlock2Classes(HoldraAddClassFunc addClass)
{
    addClass(GetParamBlockClassDesc(PARAMETER_BLOCK_CLASS_ID));
    addClass(GetParamBlockClassDesc(PARAMETER_BLOCK2_CLASS_ID));
    return 2;
}

PBBitmap::PBBitmap() = default;

PBBitmap::PBBitmap(const BitmapInfo& info) : bi(info) {}

PBBitmap::~PBBitmap()
{
    DeleteBitmap();
}

PBBitmap* PBBitmap::Clone() const
{
    return new PBBitmap(bi);
}

void PBBitmap::DeleteThis()
{
    delete this;
}

void PBBitmap::SetBitmap(Bitmap* bitmap)
{
    // Setting the bitmap already held must not free it, or bm would dangle.
    if (bitmap == bm) {
        return;
    }
    DeleteBitmap();
    bm = bitmap;
}

void PBBitmap::DeleteBitmap()
{
    if (bm != nullptr) {
        bm->DeleteThis();
        bm = nullptr;
    }
}
