/*
 * Keeps two tables of colours, each entry with its current value, its default and a brush made on
 * demand. The single manager fills both tables with defaults when it is first asked for; after
 * that callers read or override entries, and a scheme file can replace them in bulk. Loading
 * resets both tables and then applies the values that parse, while saving writes out each entry in
 * the same text form. A changed colour discards its brush, so a brush handle is good only until
 * its entry changes.
 */
#include <orvane/controls/ColorMan.h>

#include "intern/IniText.h"

#include <cstdlib>
#include <string>

using orvane_controls::IniSection;
using orvane_controls::IniText;

namespace {

const char* const kSystemSection = "SystemColors";
const char* const kOwnSection = "OwnColors";

// "r g b" with three bytes and nothing else.
bool ParseColor(const std::string& text, COLORREF& colour)
{
    const char* p = text.c_str();
    long rgb[3] = {0, 0, 0};
    // strtol skips leading blanks and stops at the first character that is not a digit. "10 20"
    // fails because the third read consumes nothing, and "10 20 300" fails on the range. The
    // caller's colour is written only after all checks have passed.
    for (long& c : rgb) {
        char* end = nullptr;
        c = strtol(p, &end, 10);
        if (end == p || c < 0 || c > 255)
            return false;
        p = end;
    }
    while (*p == ' ' || *p == '\t')
        ++p;
    if (*p != '\0')
        return false;
    colour = RGB(rgb[0], rgb[1], rgb[2]);
    return true;
}

std::string FormatColor(COLORREF colour)
{
    // The form ParseColor reads back: RGB(10, 20, 30) becomes "10 20 30".
    return std::to_string(GetRValue(colour)) + " " + std::to_string(GetGValue(colour)) + " " +
           std::to_string(GetBValue(colour));
}

// The trackbar's colours after its background (kColorTrackbarFirst).
const DWORD kColorTrackbarFocusBack = kColorTrackbarFirst + 1;
const DWORD kColorTrackbarText = kColorTrackbarFirst + 2;
const DWORD kColorTrackbarTicks = kColorTrackbarFirst + 3;
const DWORD kColorTrackbarKey = kColorTrackbarFirst + 4;
const DWORD kColorTrackbarSelKey = kColorTrackbarFirst + 5;
const DWORD kColorTrackbarCursor = kColorTrackbarLast;

// The track view's label pane: names, the highlight behind selected names
// and marked icons, a selected name, and a name the view's pick refuses.
const DWORD kColorTrackLabelText = 8;
const DWORD kColorTrackLabelHighlight = 13;
const DWORD kColorTrackLabelSelectedText = 14;
const DWORD kColorTrackLabelRefused = 17;

// Built-in default of an own colour: a few have their own look, the rest
// follow the panel face so that an unthemed program still looks coherent.
COLORREF DefaultOwnColor(DWORD id)
{
    // ResetDefaultColors calls this for each id from 0 to kColorIdLimit - 1, so an id without a
    // case of its own still gets a colour.
    switch (id) {
    case kColorButtonHighlight:
        return RGB(255, 255, 100);
    // Label pane names read dark on the window colour; a selection stands
    // out in light text on a dark highlight, a refused name is greyed.
    case kColorTrackLabelText:
        return RGB(0, 0, 0);
    case kColorTrackLabelHighlight:
        return RGB(40, 90, 170);
    case kColorTrackLabelSelectedText:
        return RGB(255, 255, 255);
    case kColorTrackLabelRefused:
        return RGB(128, 128, 128);
    case kColorLiveRenderLine:
        return RGB(255, 0, 0);
    case kColorLiveRenderLineDone:
        return RGB(0, 160, 0);
    case kColorHighlightB:
        return RGB(160, 200, 255);
    // The trackbar keeps its keys, selected keys, cursor and ticks apart
    // from its backgrounds.
    case kColorTrackbarFocusBack:
        return RGB(224, 224, 224);
    case kColorTrackbarText:
        return RGB(0, 0, 0);
    case kColorTrackbarTicks:
        return RGB(96, 96, 96);
    case kColorTrackbarKey:
        return RGB(64, 64, 64);
    case kColorTrackbarSelKey:
        return RGB(255, 255, 255);
    case kColorTrackbarCursor:
        return RGB(150, 180, 240);
    // Key panes: keys stand out on a light in-range band, out-of-range
    // time is darker, the cursor and bars have colours of their own.
    case kColorTrackInRange:
        return RGB(228, 228, 228);
    case kColorTrackOutOfRange:
        return RGB(176, 176, 176);
    case kColorTrackValueLabels:
        return RGB(0, 0, 0);
    case kColorTrackSingleTime:
        return RGB(255, 255, 0);
    case kColorTrackTimeLine:
        return RGB(0, 0, 255);
    case kColorTrackInRangeSelected:
        return RGB(250, 250, 250);
    case kColorTrackEditTimeBar:
        return RGB(255, 255, 192);
    case kColorTrackEditTimeHandles:
        return RGB(128, 128, 0);
    case kColorTrackRangeBar:
        return RGB(90, 90, 90);
    case kColorTrackRangeHandles:
        return RGB(0, 0, 0);
    case kColorTrackTimeCursor:
        return RGB(0, 200, 255);
    case kColorTrackGrid:
        return RGB(200, 200, 200);
    // This asks Windows, not the manager, so an override of system colour 15 does not carry over
    // to these ids. The trackbar background, id 18, is one of them.
    default:
        return ::GetSysColor(COLOR_BTNFACE);
    }
}

// One table entry, which owns its brush. Entries must stay in place in the manager's arrays: a
// copy would hold the same handle and delete it a second time.
class ColorSlot {
  public:
    ~ColorSlot() { DropBrush(); }

    COLORREF colour = 0;
    // The default as taken at the last reset; UsingStandardColors compares against it.
    COLORREF standard = 0;

    void Set(COLORREF c)
    {
        // Setting the same colour again keeps the brush, so handles already given out stay good.
        if (c == colour)
            return;
        colour = c;
        DropBrush();
    }

    HBRUSH Brush()
    {
        // Most entries may never be painted with, so the GDI object is created at the first
        // request. The slot keeps ownership and callers must not delete it.
        if (!m_brush)
            m_brush = CreateSolidBrush(colour);
        return m_brush;
    }

  private:
    void DropBrush()
    {
        if (m_brush)
            DeleteObject(m_brush);
        m_brush = nullptr;
    }
    HBRUSH m_brush = nullptr;
};

class ColorManager : public IColorManager {
  public:
    ColorManager() { ResetDefaultColors(); }

    COLORREF GetSysColor(int index) override { return ValidSys(index) ? m_sys[index].colour : RGB(0, 0, 0); }
    // Both branches return a brush the caller must leave alone: the slot's own or a stock object.
    HBRUSH GetSysBrush(int index) override
    {
        return ValidSys(index) ? m_sys[index].Brush() : static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    }
    void SetSysColor(int index, COLORREF colour) override
    {
        if (ValidSys(index))
            m_sys[index].Set(colour);
    }

    COLORREF GetColor(ColorId id) override { return ValidOwn(id) ? m_own[id.value].colour : RGB(0, 0, 0); }
    HBRUSH GetBrush(ColorId id) override
    {
        return ValidOwn(id) ? m_own[id.value].Brush() : static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    }
    void SetColor(ColorId id, COLORREF colour) override
    {
        if (ValidOwn(id))
            m_own[id.value].Set(colour);
    }

    void ResetDefaultColors() override
    {
        for (int i = 0; i < kSysColorCount; ++i) {
            // The leading :: is essential. Without it the name would find the member function,
            // which returns the present override, and a reset would then keep that override as the
            // default.
            m_sys[i].standard = ::GetSysColor(i);
            m_sys[i].Set(m_sys[i].standard);
        }
        for (DWORD i = 0; i < kColorIdLimit; ++i) {
            m_own[i].standard = DefaultOwnColor(i);
            m_own[i].Set(m_own[i].standard);
        }
    }

    BOOL UsingStandardColors() override
    {
        // Only values count, so a colour changed and then set back by hand is standard again. A
        // change of the Windows colours goes unnoticed until the next reset.
        for (const ColorSlot& slot : m_sys) {
            if (slot.colour != slot.standard)
                return FALSE;
        }
        for (const ColorSlot& slot : m_own) {
            if (slot.colour != slot.standard)
                return FALSE;
        }
        return TRUE;
    }

    BOOL LoadColorFile(const char* path) override
    {
        IniText ini;
        // A file that cannot be loaded leaves the present colours untouched, because the reset
        // comes after this test.
        if (!ini.Load(path))
            return FALSE;
        ResetDefaultColors();
        COLORREF colour = 0;
        if (const IniSection* section = ini.Find(kSystemSection)) {
            for (int i = 0; i < kSysColorCount; ++i) {
                const std::string* value = section->Find(std::to_string(i));
                // Each entry stands alone: a malformed value keeps the default of that index and
                // the loop goes on.
                if (value && ParseColor(*value, colour))
                    m_sys[i].Set(colour);
            }
        }
        if (const IniSection* section = ini.Find(kOwnSection)) {
            for (DWORD i = 0; i < kColorIdLimit; ++i) {
                const std::string* value = section->Find(std::to_string(i));
                if (value && ParseColor(*value, colour))
                    m_own[i].Set(colour);
            }
        }
        return TRUE;
    }

    BOOL SaveColorFile(const char* path) override
    {
        IniText ini;
        bool exists = path && GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
        // The present file is read first so that its other sections are written back. If it exists
        // but cannot be read, saving stops rather than replace it; if there is none, the text
        // starts empty.
        if (!ini.Load(path) && exists)
            return FALSE;
        ini.RemoveWithPrefix(kSystemSection);
        ini.RemoveWithPrefix(kOwnSection);
        IniSection& system = ini.Section(kSystemSection);
        // Defaults are written too, so loading the file later brings back these exact colours even
        // if the Windows colours have changed.
        for (int i = 0; i < kSysColorCount; ++i)
            system.Set(std::to_string(i), FormatColor(m_sys[i].colour));
        IniSection& own = ini.Section(kOwnSection);
        for (DWORD i = 0; i < kColorIdLimit; ++i)
            own.Set(std::to_string(i), FormatColor(m_own[i].colour));
        return ini.Save(path) ? TRUE : FALSE;
    }

  private:
    static bool ValidSys(int index) { return index >= 0 && index < kSysColorCount; }
    // The value is unsigned, so the upper limit is enough: an id built from -1 becomes a huge
    // number and is refused.
    static bool ValidOwn(ColorId id) { return id.value < kColorIdLimit; }

    ColorSlot m_sys[kSysColorCount];
    ColorSlot m_own[kColorIdLimit];
};

} // namespace

IColorManager* GetColorManager()
{
    // Built at the first call, so it is ready even for callers that run during static
    // initialisation. The manager stays the owner of the object.
    static ColorManager manager;
    return &manager;
}
