// The stack list's rows on screen: the background, a modifier's on/off
// icon, the open box of a level with sub-object types and the dotted lines
// of its open rows, the name (bold for a shared level, italic for an
// instanced modifier) and the row's icon at the right.
#include <cmdpanel/intern/ModifyTask.h>

#include <cmdpanel/intern/StackListItems.h>

#include <orvane/BaseObject.h>
#include <orvane/controls/ColorMan.h>
#include <orvane/controls/IconLoad.h>
#include <orvane/services/InstanceQuery.h>

#include <commctrl.h>

#include <cstring>

namespace {

// Distance from the row's right edge to the icon's left edge, so a 16-pixel icon keeps 4 pixels
// free at its right.
constexpr int kIconFromRight = 20;
constexpr int kIconSize = 16;
constexpr COLORREF kUnderlineGrey = RGB(0x78, 0x78, 0x78);
// The stack images of the on/off states 1-4 and of the open box.
constexpr int kStateImages[] = {0, 3, 2, 1};
constexpr int kOpenBoxImage = 5;
constexpr int kClosedBoxImage = 4;
// A selected reference row's shade scales its background by the
// brightness of own colour 0.
constexpr DWORD kRefObjShadeColor = 0;
// Serves both ways: it is how far the vertical line stands in from the left of the open box, and
// how far below a row's top the branch to the name leaves that line.
constexpr int kDottedLineOffset = 8;
constexpr int kStubLength = 18;

// A class icon wins over an image number, and a negative number with no class icon draws nothing.
// The icon is centred in the row: top 100 and bottom 120 give y = (220 - 16) / 2 = 102.
void DrawRowIcon(HDC dc, const RECT& row, const StackRowIcon& icon)
{
    const int x = row.right - kIconFromRight;
    const int y = (row.top + row.bottom - kIconSize) / 2;
    if (icon.classIcon)
        icon.classIcon->DrawIcon(dc, x, y);
    else if (icon.image >= 0 && StackListImages())
        ImageList_Draw(StackListImages(), icon.image, dc, x, y, ILD_TRANSPARENT);
}

// Centres the image by kStackRowBoxHeight, so a row taller than a box still shows it in the
// middle. Without the image list the row is drawn bare.
void DrawStackImage(HDC dc, int image, int x, int rowTop, int rowBottom)
{
    if (StackListImages())
        ImageList_Draw(StackListImages(), image, dc, x, (rowTop + rowBottom - kStackRowBoxHeight) / 2, ILD_TRANSPARENT);
}

// One-pixel lines of alternate dots.
class DottedPen {
  public:
    explicit DottedPen(HDC dc) : m_dc(dc)
    {
        LOGBRUSH brush = {BS_SOLID, kUnderlineGrey, 0};
        // PS_ALTERNATE, which sets every other pixel, is allowed for cosmetic pens alone, and
        // those must be one pixel wide.
        m_pen = ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, &brush, 0, nullptr);
        m_previous = SelectObject(dc, m_pen);
    }
    ~DottedPen()
    {
        // The old pen goes back first, as GDI does not delete a pen that is still selected into a
        // dc.
        SelectObject(m_dc, m_previous);
        DeleteObject(m_pen);
    }
    // A copy would select and delete the same pen twice.
    DottedPen(const DottedPen&) = delete;
    DottedPen& operator=(const DottedPen&) = delete;

    void Line(int x0, int y0, int x1, int y1)
    {
        MoveToEx(m_dc, x0, y0, nullptr);
        // LineTo leaves out its end point, so a line drawn to row.bottom ends on the row's last
        // pixel.
        LineTo(m_dc, x1, y1);
    }

  private:
    HDC m_dc;
    HPEN m_pen;
    HGDIOBJ m_previous;
};

bool IsInstancedModifier(const StackListItem& item)
{
    InstanceQuery* query = GetInstanceQuery();
    return item.IsModifier() && query && item.GetObject() && query->IsInstanced(item.GetObject());
}

// Takes the mean of the three channels of by as a factor from 0 to 1 and rounds the result. With
// by at (128, 128, 128) the factor is 384 / 765, about 0.502, and a channel of 200 becomes 100.
COLORREF ScaledByBrightness(COLORREF colour, COLORREF by)
{
    const double brightness = (GetRValue(by) + GetGValue(by) + GetBValue(by)) / (3.0 * 255.0);
    auto scale = [&](BYTE channel) { return static_cast<BYTE>(channel * brightness + 0.5); };
    return RGB(scale(GetRValue(colour)), scale(GetGValue(colour)), scale(GetBValue(colour)));
}

} // namespace

// The drawing reads an empty rectangle as a box the row does not have. layout.x counts from the
// row's left edge, while nameX and the boxes are in the dc's coordinates.
StackRowLayout LayOutStackRow(const StackListItem& item, const RECT& row)
{
    StackRowLayout layout;
    int x = kStackRowNameX;
    // A row without an on/off box moves left by kStackOnOffRight, which nameX adds back: a base
    // object's name starts at kStackRowNameX, a modifier's at kStackRowNameX + kStackOnOffRight.
    if (const auto* level = dynamic_cast<const StackObjectItem*>(&item)) {
        if (item.IsModifier())
            layout.onOffBox = {row.left + kStackOnOffLeft, row.top, row.left + kStackOnOffRight,
                               row.top + kStackRowBoxHeight};
        else
            x -= kStackOnOffRight;
        if (!level->subObjectRows.empty())
            layout.openBox = {row.left + x, row.top, row.left + x + kStackRowBoxWidth, row.top + kStackRowBoxHeight};
    } else if (const auto* sub = dynamic_cast<const SubObjectStackItem*>(&item)) {
        // A sub-object row takes its parent's x plus the indent, which lets its dotted line meet
        // the one below the parent's box. Without a parent it is placed as if under a base object.
        if (!sub->parent || !sub->parent->IsModifier())
            x -= kStackOnOffRight;
        x += kSubObjectIndent;
    } else {
        x -= kStackOnOffRight;
    }
    layout.x = x;
    layout.nameX = row.left + x + kStackOnOffRight;
    return layout;
}

// Builds on the font now selected in the dc, so it must be called before another font goes in. The
// caller deletes the result.
HFONT CreateStackFont(HDC dc, bool bold, bool italic, UINT codePage)
{
    TEXTMETRICA metrics = {};
    GetTextMetricsA(dc, &metrics);
    LOGFONTA font = {};
    // The face name as long as the font record holds it, always ended.
    GetTextFaceA(dc, sizeof font.lfFaceName, font.lfFaceName);
    // A positive height asks for the height of the character cell, which is what tmHeight
    // measures.
    font.lfHeight = metrics.tmHeight;
    font.lfWeight = bold ? FW_BOLD : metrics.tmWeight;
    font.lfItalic = italic ? TRUE : FALSE;
    font.lfCharSet = codePage == kShiftJisCodePage ? SHIFTJIS_CHARSET : ANSI_CHARSET;
    font.lfOutPrecision = OUT_DEFAULT_PRECIS;
    font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    font.lfQuality = PROOF_QUALITY;
    font.lfPitchAndFamily = metrics.tmPitchAndFamily;
    return CreateFontIndirectA(&font);
}

void ModifyTask::DrawStackRow(const DRAWITEMSTRUCT* draw)
{
    if (!draw || static_cast<int>(draw->itemID) < 0 || !draw->itemData)
        return;
    // A change of focus alone needs no drawing, since no focus mark is shown.
    if (!(draw->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)))
        return;
    auto* item = reinterpret_cast<StackListItem*>(draw->itemData);
    HDC dc = draw->hDC;
    const RECT& row = draw->rcItem;
    const bool selected = (draw->itemState & ODS_SELECTED) != 0;
    IColorManager* colours = GetColorManager();
    const COLORREF background = selected ? colours->GetSysColor(COLOR_HIGHLIGHT) : GetBkColor(dc);
    HBRUSH fill = CreateSolidBrush(background);
    FillRect(dc, &row, fill);
    DeleteObject(fill);

    const StackRowLayout layout = LayOutStackRow(*item, row);
    if (dynamic_cast<RefObjItem*>(item)) {
        if (selected) {
            // The shade is worked out from the highlight colour and painted over it. A reference
            // row then gets its underline and nothing else.
            HBRUSH shade =
                CreateSolidBrush(ScaledByBrightness(background, colours->GetColor(ColorId(kRefObjShadeColor))));
            FillRect(dc, &row, shade);
            DeleteObject(shade);
        }
        DrawItemUnderline(dc, row, 1, kUnderlineGrey);
        return;
    }
    if (auto* level = dynamic_cast<StackObjectItem*>(item)) {
        if (!IsRectEmpty(&layout.onOffBox)) {
            const int state = level->GetStateIcon();
            // The range check keeps state - 1 inside kStateImages: state 1 takes image 0 and state
            // 4 takes image 1.
            if (state >= kStackStateOn && state <= kStackStateOffInViewport)
                DrawStackImage(dc, kStateImages[state - 1], layout.onOffBox.left, row.top, row.bottom);
        }
        if (!IsRectEmpty(&layout.openBox)) {
            DrawStackImage(dc, level->IsOpen() ? kOpenBoxImage : kClosedBoxImage, layout.openBox.left, row.top,
                           row.bottom);
            if (level->IsOpen()) {
                DottedPen pen(dc);
                const int lineX = row.left + layout.x + kDottedLineOffset;
                pen.Line(lineX, row.top + kStackRowBoxHeight, lineX, row.bottom);
            }
        }
        // An open level leaves its underline to its last sub-object row, so the rule closes the
        // whole group.
        if (IsRectEmpty(&layout.openBox) || !level->IsOpen())
            DrawItemUnderline(dc, row, 1, kUnderlineGrey);
    } else if (auto* sub = dynamic_cast<SubObjectStackItem*>(item)) {
        const int lineX = row.left + layout.x - kSubObjectIndent + kDottedLineOffset;
        const bool last = sub->parent && sub->index + 1 == static_cast<int>(sub->parent->subObjectRows.size());
        if (last)
            DrawItemUnderline(dc, row, 1, kUnderlineGrey);
        DottedPen pen(dc);
        // Starts one pixel above the row to join the line from the row before. In the last row it
        // stops at the height of the branch: with row.top at 100 its last pixel is at 107, where
        // the branch runs.
        pen.Line(lineX, row.top - 1, lineX, last ? row.top + kDottedLineOffset : row.bottom);
        pen.Line(last ? lineX : lineX + 2, row.top + kDottedLineOffset - 1, lineX + kStubLength,
                 row.top + kDottedLineOffset - 1);
    }

    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colours->GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    // Reached here by rows that are not levels, such as sub-object rows: plain font, no shortening
    // for the icon, and nameCut is left as it was.
    if (!dynamic_cast<StackObjectItem*>(item)) {
        TEXTMETRICA metrics = {};
        GetTextMetricsA(dc, &metrics);
        TextOutA(dc, layout.nameX, (row.top + row.bottom - metrics.tmHeight) / 2, item->name.data(),
                 static_cast<int>(std::strlen(item->name.data())));
        DrawRowIcon(dc, row, item->icon);
        return;
    }
    RECT text = row;
    text.left = layout.nameX;
    if (!item->icon.IsEmpty())
        text.right -= kStackRowNameX;
    CStr shown(item->IsWorldSpaceModifier() ? "* " : "");
    shown += item->name;
    const ModStackLevel* stackLevel = m_table.Level(item->LevelIndex());
    const bool bold = stackLevel && stackLevel->shared;
    const bool italic = IsInstancedModifier(*item);
    HFONT font = bold || italic ? CreateStackFont(dc, bold, italic, GetACP()) : nullptr;
    HGDIOBJ previous = font ? SelectObject(dc, font) : nullptr;
    SIZE extent = {};
    // Measured with the bold or italic font selected, since nameCut must tell whether the name as
    // drawn fits in front of the icon.
    GetTextExtentPoint32A(dc, shown.data(), static_cast<int>(std::strlen(shown.data())), &extent);
    item->nameCut = extent.cx > text.right - text.left;
    // DT_NOPREFIX keeps an ampersand in a name from turning into an underline.
    DrawTextA(dc, shown.data(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (font) {
        SelectObject(dc, previous);
        DeleteObject(font);
    }
    DrawRowIcon(dc, row, item->icon);
}
