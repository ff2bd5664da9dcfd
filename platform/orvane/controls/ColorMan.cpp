#include <orvane/controls/ColorMan.h>

namespace {

// Built-in default of an own colour: a few have their own look, the rest
// follow the panel face so that an unthemed program still looks coherent.
COLORREF DefaultOwnColor(DWORD id)
{
    switch (id) {
    case kColorButtonHighlight:
        return RGB(255, 255, 100);
    case kColorLiveRenderLine:
        return RGB(255, 0, 0);
    case kColorLiveRenderLineDone:
        return RGB(0, 160, 0);
    case kColorHighlightB:
        return RGB(160, 200, 255);
    default:
        return ::GetSysColor(COLOR_BTNFACE);
    }
}

class ColorSlot {
  public:
    ~ColorSlot() { DropBrush(); }

    COLORREF colour = 0;
    COLORREF standard = 0;

    void Set(COLORREF c)
    {
        if (c == colour)
            return;
        colour = c;
        DropBrush();
    }

    HBRUSH Brush()
    {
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

  private:
    static bool ValidSys(int index) { return index >= 0 && index < kSysColorCount; }
    static bool ValidOwn(ColorId id) { return id.value < kColorIdLimit; }

    ColorSlot m_sys[kSysColorCount];
    ColorSlot m_own[kColorIdLimit];
};

} // namespace

IColorManager* GetColorManager()
{
    static ColorManager manager;
    return &manager;
}
