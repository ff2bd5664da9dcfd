// Slot pictures: rendering a material or map on the sample scene into a
// 24-bit bottom-up buffer, copying renderer bitmaps through the display
// gamma table, and the corner marks of slots used in the scene.
#pragma once

#include <orvane/builtin/Mtl.h>

#include <windows.h>

#include <string>

class Bitmap;
class RendProgressCallback;

// Bytes of one buffer row: three per pixel, padded to a multiple of 4.
inline int ZirodDibRowBytes(int width)
{
    return (width * 3 + 3) / 4 * 4;
}

// The picture size for a slot box: one pixel inside it.
void ZirodSlotImageSize(const RECT& box, int* width, int* height);

// Renders `mtl` (shown for the slot whose top material is `slotMtl`) into
// `buffer`; non-zero when the picture is complete, 0 when it was stopped or
// the renderers are busy.
int ZirodRenderSample(MtlBase* mtl, MtlBase* slotMtl, TimeValue t, BYTE* buffer, int width, int height, int sampling,
                      RendProgressCallback* progress, int mapsAs2D);

// The material a map is shown through on a sample (its colour at each
// shading point), now showing `map`; null clears it.
Mtl* ZirodMapDisplayMtl(Texmap* map);

// A material or map that lives where its owner puts it (a render's
// temporary, the editor's own): it has nothing to update, stays valid, and
// no one else deletes it.
template <class Base> class ZirodOwnedMtlBase : public Base {
  public:
    void Update(TimeValue, Interval&) override {}
    void Reset() override {}
    Interval Validity(TimeValue) override { return FOREVER; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    void MaybeAutoDelete() override {}
    void DeleteThis() override {}
};

// The background a renderer draws behind a slot's sample when the slot's
// background option is on: the five-colour check pattern over the screen,
// eight cells each way, which shows through transparent materials.  A
// temporary of each slot render.
class ZirodSampleBackgroundMap : public ZirodOwnedMtlBase<Texmap> {
  public:
    AColor EvalColor(ShadeContext& sc) override;
    float EvalMono(ShadeContext& sc) override;
    void GetClassName(CStr& name) override { name = "Texture"; }

    // The user's picture in place of the pattern, stretched over the
    // screen; the map does not own it.
    Bitmap* bitmap = nullptr;
};

// The options' "CustomBackground" picture at 160 x 160, loaded on first use
// and kept while the file name stays; null when there is none or it cannot
// be read.
Bitmap* ZirodCustomBackground(const std::string& file);
void ZirodFreeCustomBackground();

// Bottom-up rows of blue, green, red bytes through the display gamma table.
void ZirodCopyBitmapToDib24(Bitmap* bitmap, BYTE* buffer, int width, int height);

// The four corner triangles of a slot used in the scene (white for a mark
// with bit 2, else grey), on the box inset by one pixel; none for mark 0.
void ZirodDrawSlotMarks(HDC dc, const RECT& box, int mark, int zoomLevel);

// Whether a key or button message (or, with `capture`, a mouse move while
// some window holds the mouse) waits in the queue; it is only peeked.
bool ZirodInputPending(bool capture);

// The renderer progress callbacks of slot renders.
RendProgressCallback* ZirodInterruptOnInput();
RendProgressCallback* ZirodNeverInterrupt();
