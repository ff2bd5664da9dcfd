// The saved views: one per view type 0-7, so that the view commands save
// and restore the active view by its type.
#pragma once

#include <tessal/Matrix3.h>
#include <tessal/Point3.h>

#include <windows.h>

class Viewport;

constexpr int kSavedViewCount = 8;
// In the scene file the eight records are one block of 112-byte records in
// view type order: +0 int 0, +4 orthographic flag, +8 view type, +12 the
// matrix's 12 floats and its flag word, +64 the focus offset (3 floats),
// +76 zoom or field of view, +80 focal distance, +84 valid flag, +88 24
// bytes of 0.
constexpr int kSavedViewBytes = 112;
constexpr int kSavedViewsBlockBytes = kSavedViewCount * kSavedViewBytes;

struct SavedViewRecord {
    int orthographic = 1;
    int viewType = 0;
    Matrix3 tm;
    Point3 focusOffset{0.0f, 0.0f, 0.0f};
    float zoomOrFov = 0.0f; // zoom when orthographic, field of view when perspective
    float focalDistance = 0.0f;
    int valid = 0;
};

class SavedViews {
  public:
    // Views of types 0-7, above 15 and 10 count as savable (type 10 saves
    // nothing).
    static bool CanSave(const Viewport& vp);
    void Save(const Viewport& vp);
    bool Has(const Viewport& vp) const;
    // Puts the saved view of the viewport's type back as one view undo step;
    // false (nothing recorded) when there is none.
    bool Restore(Viewport& vp) const;
    void Invalidate();
    // The records as the file's block, written field by field.
    void WriteBlock(BYTE* block) const;
    // Takes the records from a block; each matrix gets its flag word
    // recomputed from its values.
    void ReadBlock(const BYTE* block);
    const SavedViewRecord& Record(int viewType) const { return m_records[viewType]; }

  private:
    SavedViewRecord m_records[kSavedViewCount];
};
