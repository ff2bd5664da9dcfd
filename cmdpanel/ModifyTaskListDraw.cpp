// The stack list's rows on screen: the background, the name from x = 22
// (sub-object rows indented under their level), the thin reference rows
// and the row's icon at the right.
#include <cmdpanel/intern/ModifyTask.h>

#include <cmdpanel/intern/StackListItems.h>

#include <orvane/controls/ColorMan.h>
#include <orvane/controls/IconLoad.h>

#include <commctrl.h>

namespace {

constexpr int kRowNameX = 22;
constexpr int kSubObjectIndent = 10;
constexpr int kIconFromRight = 20;
constexpr int kIconSize = 16;
constexpr COLORREF kUnderlineGrey = RGB(0x78, 0x78, 0x78);

void DrawRowIcon(HDC dc, const RECT& row, const StackRowIcon& icon)
{
    const int x = row.right - kIconFromRight;
    const int y = (row.top + row.bottom - kIconSize) / 2;
    if (icon.classIcon)
        icon.classIcon->DrawIcon(dc, x, y);
    else if (icon.image >= 0 && StackListImages())
        ImageList_Draw(StackListImages(), icon.image, dc, x, y, ILD_TRANSPARENT);
}

} // namespace

void ModifyTask::DrawStackRow(const DRAWITEMSTRUCT* draw)
{
    if (!draw || static_cast<int>(draw->itemID) < 0 || !draw->itemData)
        return;
    if (!(draw->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)))
        return;
    auto* item = reinterpret_cast<StackListItem*>(draw->itemData);
    HDC dc = draw->hDC;
    const RECT& row = draw->rcItem;
    const bool selected = (draw->itemState & ODS_SELECTED) != 0;
    IColorManager* colours = GetColorManager();
    const int background = selected ? COLOR_HIGHLIGHT : COLOR_WINDOW;
    FillRect(dc, &row, colours->GetSysBrush(background));
    if (dynamic_cast<RefObjItem*>(item)) {
        DrawItemUnderline(dc, row, 1, kUnderlineGrey);
        return;
    }
    const int x = row.left + kRowNameX + (item->IsSubObjectRow() ? kSubObjectIndent : 0);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colours->GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    RECT text = row;
    text.left = x;
    if (!item->icon.IsEmpty())
        text.right -= kRowNameX;
    const char* prefix = item->IsWorldSpaceModifier() && !item->IsSubObjectRow() ? "* " : "";
    CStr shown(prefix);
    shown += item->name;
    DrawTextA(dc, shown.data(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    DrawRowIcon(dc, row, item->icon);
}
