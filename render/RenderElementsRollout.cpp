/*
 * Runs the render dialog's page that lists a RenderElementMgr's elements and edits them. Window
 * messages enter through ElementsPageProc, which finds the ElementsRollout in the page's user data
 * and calls Command or Notify; these change the manager and the elements, while RefreshControls
 * sets the controls from the list's selection. The rows carry the element pointers as item data,
 * so the list itself ties rows to elements. Code that fills an edit box raises m_updating first,
 * so that Command doesn't take the text for typing. A single selected element also gets its own
 * parameter rollup.
 */
#include <render/intern/ElementsRollout.h>

#include <render/RenderDialog.h>
#include <render/RenderElementMgr.h>

#include <scene/Redraw.h>
#include <scene/SceneServices.h>
#include <services/AnimationServices.h>
#include <services/AppShellServices.h>
#include <services/BitmapFileChooser.h>
#include <services/FileServices.h>
#include <services/ModeServices.h>

#include <holdra/PBBitmap.h>
#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/ClassDesc.h>
#include <orvane/controls/ColorMan.h>
#include <orvane/controls/Rollup.h>
#include <orvane/controls/UIServices.h>
#include <orvane/ids.h>
#include <orvane/services/SceneState.h>

#include <commctrl.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace elementsdlg;

namespace {

// String ids indexed by list column. The order must match the iSubItem cases in Notify: name,
// enabled, filter, class name, output.
constexpr int kColumnTitles[kElementColumnCount] = {31183, 31180, 31181, 31184, 31185};
constexpr int kOnText = 31186;
constexpr int kOffText = 31187;
constexpr int kOutputBrowseTitle = 31188;
constexpr int kPyrelBrowseTitle = 31205;
constexpr int kPyrelFilterName = 31206;
constexpr int kPyrelFilterPattern = 31207;
constexpr int kCharsetString = 11;
constexpr int kBigFontHeight = 14;
constexpr int kSmallFontHeight = 8;
// The list's colours unless the UI uses the standard ones: window and
// window text of the UI scheme.
constexpr int kListBackColour = 5;
constexpr int kListTextColour = 8;
constexpr UINT kDeleteKey = 46;

const char* RolloutText(int id)
{
    return getResMgr()->getString(id);
}

// Read once per run: the character set of the captions' fonts.
BYTE CaptionCharset()
{
    // atoi gives 0 for text that doesn't start with a number, and 0 is ANSI_CHARSET, so an empty
    // string still yields a usable font.
    static const BYTE charset = static_cast<BYTE>(std::atoi(RolloutText(kCharsetString)));
    return charset;
}

// The caller owns the font and has to release it with DeleteObject, as the destructor does for
// both captions.
HFONT CaptionFont(int height)
{
    return CreateFontA(height, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, CaptionCharset(), OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, nullptr);
}

std::string WindowText(HWND window)
{
    const int length = GetWindowTextLengthA(window);
    // The extra character is room for the terminator GetWindowTextA writes. For "abc" the length
    // is 3, the buffer 4, and the resize brings the string back to 3.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    GetWindowTextA(window, &text[0], length + 1);
    text.resize(static_cast<size_t>(length));
    return text;
}

// RefreshControls may have left the button with the three-state style for a mixed selection. The
// style is put back before the check is set, or a click could cycle into the third state for a
// single element.
void SetTwoState(HWND page, int id, int state)
{
    HWND button = GetDlgItem(page, id);
    SendMessageA(button, BM_SETSTYLE, BS_AUTOCHECKBOX, FALSE);
    SendMessageA(button, BM_SETCHECK, state, 0);
}

// With make false the result may be null, so painting and refreshing don't create outputs. With
// make true a missing output is created, and the element is asked again so that the caller gets
// what the element really holds.
PBBitmap* OutputOf(IRenderElement* element, bool make)
{
    PBBitmap* output = nullptr;
    element->GetPBBitmap(output);
    if (!output && make) {
        element->SetPBBitmap(new PBBitmap());
        element->GetPBBitmap(output);
    }
    return output;
}

// Classes offered by Add: render elements, while the mode's renderer fills
// elements at all.
class ElementClassFilter : public PluginClassFilter {
  public:
    explicit ElementClassFilter(Renderer* renderer) : m_renderer(renderer) {}
    int ListClass(ClassDesc* cd) override
    {
        // A null renderer, or one without the render elements interface, turns down every class,
        // which leaves the chooser nothing to offer.
        return cd && cd->SuperClassID() == RENDER_ELEMENT_CLASS_ID && m_renderer &&
               m_renderer->GetInterface(RENDER_ELEMENTS_INTERFACE_ID) != nullptr;
    }

  private:
    Renderer* m_renderer;
};

// The user data is null until WM_INITDIALOG stores the object, and again once the destructor has
// cleared it; messages that arrive at those times are answered without touching an
// ElementsRollout.
INT_PTR CALLBACK ElementsPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* rollout = reinterpret_cast<ElementsRollout*>(GetWindowLongPtrA(page, GWLP_USERDATA));
    switch (message) {
    case WM_INITDIALOG:
        rollout = reinterpret_cast<ElementsRollout*>(lParam);
        SetWindowLongPtrA(page, GWLP_USERDATA, lParam);
        if (rollout)
            rollout->Init(page);
        return TRUE;
    case WM_COMMAND:
        if (rollout)
            rollout->Command(LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    case WM_NOTIFY:
        if (rollout) {
            // A dialog procedure can't return a notification's result directly: it goes into
            // DWLP_MSGRESULT and TRUE says that it counts. Without this the list wouldn't see
            // Notify's answer to a label edit.
            SetWindowLongPtrA(page, DWLP_MSGRESULT, rollout->Notify(reinterpret_cast<NMHDR*>(lParam)));
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

} // namespace

ElementsRollout::ElementsRollout(RenderElementMgr* manager, IRendParams* host, int pageCategory, int elementCategory)
    : m_manager(manager), m_host(host), m_elementCategory(elementCategory)
{
    // The fonts come before the page, because Init runs from the page's WM_INITDIALOG and hands
    // them to the captions.
    m_bigFont = CaptionFont(kBigFontHeight);
    m_smallFont = CaptionFont(kSmallFontHeight);
    // The object travels as the page's lParam and comes back in WM_INITDIALOG. The closed state is
    // the one the destructor of an earlier rollout stored in the manager.
    if (m_host)
        m_page = m_host->AddRollupPage(getResMgr()->getHInst(kResourceModule), MAKEINTRESOURCEA(kPageTemplate),
                                       ElementsPageProc, RolloutText(kPageTitle), reinterpret_cast<LPARAM>(this),
                                       manager->GetRolloutClosed() ? APPENDROLL_CLOSED : 0, pageCategory);
}

ElementsRollout::~ElementsRollout()
{
    // A page that goes while one of its controls has the focus gives the
    // program its keys back.
    if (m_keysTaken)
        TakeKeys(false);
    DeleteElementRollup();
    // The widths and the open state are read while the windows still exist. The manager outlives
    // this page and gives them to the next one, through Init and the constructor.
    if (m_list) {
        for (int i = 0; i < kElementColumnCount; ++i)
            m_manager->SetColumnWidth(i, static_cast<int>(SendMessageA(m_list, LVM_GETCOLUMNWIDTH, i, 0)));
    }
    IRollupWindow* rollup = m_host ? m_host->GetIRollup() : nullptr;
    if (rollup && m_page) {
        const int index = rollup->GetPanelIndex(m_page);
        // A negative index means the rollup doesn't know the page; the stored state is then left
        // as it was.
        if (index >= 0)
            m_manager->SetRolloutClosed(rollup->IsPanelOpen(index) ? 0 : 1);
    }
    if (m_page && m_host) {
        // Deleting the page still sends it messages. Clearing the user data first keeps them from
        // reaching an object that is being destroyed.
        SetWindowLongPtrA(m_page, GWLP_USERDATA, 0);
        m_host->DeleteRollupPage(m_page);
    }
    // The captions use these fonts for as long as the page lives, so they are released after it.
    DeleteObject(m_bigFont);
    DeleteObject(m_smallFont);
}

void ElementsRollout::Init(HWND page)
{
    // Set here and not just from AddRollupPage's result, since RefreshCheck, ShowPath and
    // RefreshControls do nothing while m_page is null.
    m_page = page;
    m_list = GetDlgItem(page, kList);
    SendDlgItemMessageA(page, kBigCaption, WM_SETFONT, reinterpret_cast<WPARAM>(m_bigFont), FALSE);
    SendDlgItemMessageA(page, kSmallCaption, WM_SETFONT, reinterpret_cast<WPARAM>(m_smallFont), FALSE);
    for (int id : {kElementsActive, kDisplayElements, kPyrelOutput})
        RefreshCheck(id);
    ShowPath();
    // The first argument is the mask of styles to change and the second their values, so the
    // list's other extended styles stay as they are.
    SendMessageA(m_list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    for (int i = 0; i < kElementColumnCount; ++i) {
        LVCOLUMNA column{};
        column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        column.fmt = LVCFMT_LEFT;
        column.cx = m_manager->GetColumnWidth(i);
        column.pszText = const_cast<char*>(RolloutText(kColumnTitles[i]));
        column.iSubItem = i;
        SendMessageA(m_list, LVM_INSERTCOLUMNA, i, reinterpret_cast<LPARAM>(&column));
    }
    IColorManager* colours = GetColorManager();
    if (colours && !colours->UsingStandardColors()) {
        SendMessageA(m_list, LVM_SETBKCOLOR, 0, colours->GetSysColor(kListBackColour));
        // Text has a background colour of its own; without this the cells would show blocks of the
        // old colour on the new list background.
        SendMessageA(m_list, LVM_SETTEXTBKCOLOR, 0, colours->GetSysColor(kListBackColour));
        SendMessageA(m_list, LVM_SETTEXTCOLOR, 0, colours->GetSysColor(kListTextColour));
    }
    // AddRow selects the row it adds, so the last element ends up selected. The selection changes
    // already reach Notify here, because the page's user data is set before Init is called.
    for (int i = 0; i < m_manager->Count(); ++i) {
        if (IRenderElement* element = m_manager->GetRenderElement(i))
            AddRow(element);
    }
    // Needed for an empty manager: with no rows there is no selection change to bring the controls
    // into their disabled state.
    RefreshControls();
}

// ---- rows ----

IRenderElement* ElementsRollout::ElementAt(int row) const
{
    LVITEMA item{};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    // The message fails for a row that doesn't exist, -1 included, so callers can pass on the
    // result of LVM_GETNEXTITEM without testing it.
    if (!m_list || !SendMessageA(m_list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item)))
        return nullptr;
    return reinterpret_cast<IRenderElement*>(item.lParam);
}

// Looks the element up by the pointer kept in the row's item data. The start value -1 makes the
// search begin at the first row, and -1 is also the result when no row holds the element.
int ElementsRollout::RowOf(IRenderElement* element) const
{
    LVFINDINFOA find{};
    find.flags = LVFI_PARAM;
    find.lParam = reinterpret_cast<LPARAM>(element);
    return m_list ? static_cast<int>(
                        SendMessageA(m_list, LVM_FINDITEMA, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)))
                  : -1;
}

int ElementsRollout::SelectedCount() const
{
    return m_list ? static_cast<int>(SendMessageA(m_list, LVM_GETSELECTEDCOUNT, 0, 0)) : 0;
}

void ElementsRollout::AddRow(IRenderElement* element, int index)
{
    if (!m_list || !element)
        return;
    LVITEMA item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    // A negative index means append: with 3 rows in the list the new one gets index 3.
    item.iItem = index >= 0 ? index : static_cast<int>(SendMessageA(m_list, LVM_GETITEMCOUNT, 0, 0));
    item.pszText = const_cast<char*>(element->ElementName());
    item.lParam = reinterpret_cast<LPARAM>(element);
    const int row = static_cast<int>(SendMessageA(m_list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
    for (int column = 1; column < kElementColumnCount; ++column) {
        LVITEMA cell{};
        cell.iSubItem = column;
        // These columns store no text; the list asks for it with LVN_GETDISPINFO when it paints. A
        // changed switch or output therefore needs just an LVM_UPDATE, whereas the name in column
        // 0 is stored and must be set again.
        cell.pszText = LPSTR_TEXTCALLBACKA;
        SendMessageA(m_list, LVM_SETITEMTEXTA, row, reinterpret_cast<LPARAM>(&cell));
    }
    // Exactly the new row selected and focused.
    LVITEMA state{};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = 0;
    // Row -1 addresses all rows at once. The old selection has to be cleared first, since in a
    // multiple selection list selecting one row doesn't deselect the others.
    SendMessageA(m_list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(m_list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
    // If the focus moves to the list here, NM_SETFOCUS makes Notify take the keys, so that Delete
    // works on the new row at once.
    SetFocus(m_list);
}

// Takes the element off the page without touching the manager. Its parameter dialog is closed even
// when the list has no row for it, because m_dialogElement must not outlast the element.
void ElementsRollout::DeleteRow(IRenderElement* element)
{
    const int row = RowOf(element);
    if (element && element == m_dialogElement)
        DeleteElementRollup();
    if (row >= 0)
        SendMessageA(m_list, LVM_DELETEITEM, row, 0);
}

void ElementsRollout::DeleteAllRows()
{
    DeleteElementRollup();
    if (m_list)
        SendMessageA(m_list, LVM_DELETEALLITEMS, 0, 0);
}

void ElementsRollout::RedrawRows()
{
    if (!m_list)
        return;
    const int count = static_cast<int>(SendMessageA(m_list, LVM_GETITEMCOUNT, 0, 0));
    // LVM_UPDATE makes the list ask again for the callback columns; UpdateWindow then paints
    // straight away instead of waiting for the next idle paint.
    for (int row = 0; row < count; ++row)
        SendMessageA(m_list, LVM_UPDATE, row, 0);
    UpdateWindow(m_list);
}

// ---- controls ----

void ElementsRollout::RefreshCheck(int id)
{
    if (!m_page)
        return;
    // The state is read from the manager, so a caller passes just the control's id. Setting a
    // check from code sends no click, and so doesn't come back through Command.
    switch (id) {
    case kElementsActive:
        CheckDlgButton(m_page, id, m_manager->GetElementsActive() ? BST_CHECKED : BST_UNCHECKED);
        break;
    case kDisplayElements:
        CheckDlgButton(m_page, id, m_manager->GetDisplayElements() ? BST_CHECKED : BST_UNCHECKED);
        break;
    case kPyrelOutput:
        CheckDlgButton(m_page, id, m_manager->GetPyrelOutputEnabled() ? BST_CHECKED : BST_UNCHECKED);
        break;
    case kPyrelPath:
        ShowPath();
        break;
    default:
        break;
    }
}

void ElementsRollout::ShowPath()
{
    if (!m_page)
        return;
    // Setting the text sends EN_CHANGE during the call, which Command would write back to the
    // manager as typing. The old flag is restored rather than cleared, so a call made inside
    // another update doesn't end that update's protection.
    const bool was = m_updating;
    m_updating = true;
    SetDlgItemTextA(m_page, kPyrelPath, m_manager->GetPyrelOutputPath());
    m_updating = was;
}

void ElementsRollout::RefreshControls()
{
    if (!m_page)
        return;
    // The edit boxes are filled below, and their EN_CHANGE must not rename the selected element or
    // mark its output as named by the user.
    m_updating = true;
    const int selected = SelectedCount();
    EnableWindow(GetDlgItem(m_page, kDelete), selected > 0);
    const int editIds[] = {kNameEdit, kOutputEdit, kOutputLabel, kOutputBrowse};
    if (selected == 1) {
        const int row = static_cast<int>(SendMessageA(m_list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
        IRenderElement* element = ElementAt(row);
        SetTwoState(m_page, kEnable, element && element->IsEnabled() ? BST_CHECKED : BST_UNCHECKED);
        SetTwoState(m_page, kFilter, element && element->IsFilterEnabled() ? BST_CHECKED : BST_UNCHECKED);
        SetDlgItemTextA(m_page, kNameEdit, element ? element->ElementName() : "");
        PBBitmap* output = element ? OutputOf(element, false) : nullptr;
        SetDlgItemTextA(m_page, kOutputEdit, output ? output->bi.Name() : "");
        for (int id : {kEnable, kFilter})
            EnableWindow(GetDlgItem(m_page, id), TRUE);
        for (int id : editIds)
            EnableWindow(GetDlgItem(m_page, id), TRUE);
        ShowElementRollup(element);
    } else {
        // Several selected elements show each switch's common state, or the
        // third state when they differ.
        int enabled = BST_UNCHECKED, filter = BST_UNCHECKED;
        bool first = true;
        // LVM_GETNEXTITEM looks after the row it is given, so -1 starts at the top and the walk
        // ends at -1. With nothing selected the loop doesn't run and both switches stay unchecked.
        for (int row = -1; selected > 1 &&
                           (row = static_cast<int>(SendMessageA(m_list, LVM_GETNEXTITEM, row, LVNI_SELECTED))) >= 0;) {
            IRenderElement* element = ElementAt(row);
            if (!element)
                continue;
            const int on = element->IsEnabled() ? BST_CHECKED : BST_UNCHECKED;
            const int filtered = element->IsFilterEnabled() ? BST_CHECKED : BST_UNCHECKED;
            // The first element sets the state and a different one turns it indeterminate, which
            // then sticks. For on, off, on the value goes 1, 2, 2: the last 1 doesn't equal 2, so
            // it stays indeterminate.
            enabled = first || enabled == on ? on : BST_INDETERMINATE;
            filter = first || filter == filtered ? filtered : BST_INDETERMINATE;
            first = false;
        }
        for (auto [id, state] : {std::pair<int, int>{kEnable, enabled}, {kFilter, filter}}) {
            HWND button = GetDlgItem(m_page, id);
            // The style goes before the check, since the third state belongs to a three-state
            // button.
            SendMessageA(button, BM_SETSTYLE, state == BST_INDETERMINATE ? BS_AUTO3STATE : BS_AUTOCHECKBOX, FALSE);
            SendMessageA(button, BM_SETCHECK, state, 0);
            EnableWindow(button, selected > 1);
        }
        SetDlgItemTextA(m_page, kNameEdit, "");
        SetDlgItemTextA(m_page, kOutputEdit, "");
        // Name and output can be edited for a single element, so several selected ones leave these
        // controls disabled and empty.
        for (int id : editIds)
            EnableWindow(GetDlgItem(m_page, id), FALSE);
        DeleteElementRollup();
    }
    RedrawRows();
    m_updating = false;
}

void ElementsRollout::ShowElementRollup(IRenderElement* element)
{
    // RefreshControls comes here on each refresh with one element selected; leaving early keeps an
    // open dialog from being torn down and rebuilt. If the element made no dialog, the next call
    // tries again.
    if (element == m_dialogElement && m_elementDialog)
        return;
    DeleteElementRollup();
    if (!element || !m_host)
        return;
    m_elementDialog = element->CreateParamDialog(m_host);
    m_dialogElement = element;
    IRollupWindow* rollup = m_host->GetIRollup();
    if (m_elementDialog && rollup && rollup->GetNumPanels() > 0) {
        // The last panel is taken to be the one CreateParamDialog has just added, so with 5 panels
        // index 4 gets the category. This has to run before another panel is added.
        if (IRollupPanel* panel = rollup->GetPanel(rollup->GetPanelDlg(rollup->GetNumPanels() - 1)))
            panel->SetCategory(m_elementCategory);
        rollup->UpdateLayout();
    }
}

void ElementsRollout::DeleteElementRollup()
{
    if (m_elementDialog)
        m_elementDialog->DeleteThis();
    // Both are cleared together, or ShowElementRollup could take a deleted dialog for the open
    // one.
    m_elementDialog = nullptr;
    m_dialogElement = nullptr;
}

// ---- commands ----

void ElementsRollout::AddChosenClass()
{
    RenderDialog& state = GetRenderDialog();
    ElementClassFilter filter(state.GetRenderer(m_manager->GetMode()));
    ClassDesc* cd = ChoosePluginClass(m_page, RolloutText(kPageTitle), RENDER_ELEMENT_CLASS_ID, &filter);
    if (!cd)
        return;
    auto* element = static_cast<ReferenceTarget*>(cd->Create(FALSE));
    // When the manager doesn't take the new element nothing else owns it, so it is deleted here.
    if (element && !m_manager->AddRenderElement(element))
        element->DeleteThis();
}

void ElementsRollout::DeleteSelected()
{
    // The search starts from the top in each round, because a removal shifts the rows below it.
    // The loop relies on a successful RemoveRenderElement having taken the row out of the list;
    // when there is no element or the manager refuses, the row is deleted here, or the same one
    // would be found again without end.
    for (int row; (row = static_cast<int>(
                       SendMessageA(m_list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED))) >= 0;) {
        IRenderElement* element = ElementAt(row);
        if (!element || !m_manager->RemoveRenderElement(element))
            SendMessageA(m_list, LVM_DELETEITEM, row, 0);
    }
    RefreshControls();
}

void ElementsRollout::ApplyToSelected(int id)
{
    // The button has already changed state when the click arrives. A click on the third state
    // leads to unchecked, so a mixed selection is first switched off as a whole; the elements then
    // agree, and the button goes back to two states.
    const int checked = IsDlgButtonChecked(m_page, id) == BST_CHECKED;
    SendDlgItemMessageA(m_page, id, BM_SETSTYLE, BS_AUTOCHECKBOX, FALSE);
    SendDlgItemMessageA(m_page, id, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    for (int row = -1; (row = static_cast<int>(SendMessageA(m_list, LVM_GETNEXTITEM, row, LVNI_SELECTED))) >= 0;) {
        IRenderElement* element = ElementAt(row);
        if (element && id == kEnable)
            element->SetEnabled(checked);
        else if (element)
            element->SetFilterEnabled(checked);
        SendMessageA(m_list, LVM_UPDATE, row, 0);
    }
    UpdateWindow(m_list);
}

// The name box is enabled for a single selection, so the first selected row is the element meant.
void ElementsRollout::OnNameTyped()
{
    const int row = static_cast<int>(SendMessageA(m_list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    IRenderElement* element = ElementAt(row);
    if (!element)
        return;
    const std::string name = WindowText(GetDlgItem(m_page, kNameEdit));
    element->SetElementName(name.c_str());
    LVITEMA item{};
    item.iSubItem = 0;
    // The name is read back from the element, so the row shows what the element kept rather than
    // what was typed.
    item.pszText = const_cast<char*>(element->ElementName());
    SendMessageA(m_list, LVM_SETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
    m_manager->NotifyElementsChanged();
}

void ElementsRollout::OnOutputTyped()
{
    const std::string name = WindowText(GetDlgItem(m_page, kOutputEdit));
    for (int row = -1; (row = static_cast<int>(SendMessageA(m_list, LVM_GETNEXTITEM, row, LVNI_SELECTED))) >= 0;) {
        IRenderElement* element = ElementAt(row);
        if (!element)
            continue;
        OutputOf(element, true)->bi.SetName(name.c_str());
        // The manager keeps this mark by the element's position, hence the lookup with IndexOf.
        m_manager->SetUserNamed(m_manager->IndexOf(element), TRUE);
        SendMessageA(m_list, LVM_UPDATE, row, 0);
    }
    UpdateWindow(m_list);
}

void ElementsRollout::BrowseOutput()
{
    const int row = static_cast<int>(SendMessageA(m_list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    IRenderElement* element = ElementAt(row);
    if (!element)
        return;
    PBBitmap* output = OutputOf(element, true);
    if (!ChooseBitmapOutputFile(m_page, output->bi, RolloutText(kOutputBrowseTitle)))
        return;
    m_manager->SetUserNamed(m_manager->IndexOf(element), TRUE);
    // The chooser works on the element's own output info, so the name is read back from there. The
    // box is filled under m_updating, or OnOutputTyped would run for a name that is already set.
    if (*output->bi.Name()) {
        m_updating = true;
        SetDlgItemTextA(m_page, kOutputEdit, output->bi.Name());
        m_updating = false;
        SendMessageA(m_list, LVM_UPDATE, row, 0);
    }
}

void ElementsRollout::BrowsePyrel()
{
    const std::string current = m_manager->GetPyrelOutputPath();
    // The dialog's buffer holds the path and its terminator.
    if (current.size() + 1 > static_cast<size_t>(kPathBuffer))
        return;
    // Zeroed because copy writes no terminator. The test above lets through a path of at most
    // kPathBuffer - 1 characters, which leaves the last zero in place.
    char file[kPathBuffer] = {};
    current.copy(file, current.size());
    // The pattern is "*.ext"; the default extension is what follows "*.".
    const std::string pattern = RolloutText(kPyrelFilterPattern);
    // "*.abc" gives "abc"; a pattern that doesn't start with "*." is used whole.
    const std::string extension = pattern.rfind("*.", 0) == 0 ? pattern.substr(2) : pattern;
    // The dialog wants pairs of zero-terminated strings with an empty string at the end. The zeros
    // are added as characters, since a "\0" literal would count as an empty string and add
    // nothing.
    std::string filter = std::string(RolloutText(kPyrelFilterName)) + '\0' + pattern + '\0' + '\0';
    std::string folder = m_manager->GetMainOutput().Name();
    const size_t slash = folder.find_last_of("\\/:");
    // The dialog opens where the main output goes: "C:\out\a.tga" gives "C:\out\", "C:a.tga" gives
    // "C:", and a bare "a.tga" gives nothing, which leaves the choice of folder to the dialog.
    folder = slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = m_page;
    ofn.lpstrFilter = filter.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file;
    ofn.nMaxFile = kPathBuffer;
    ofn.lpstrTitle = RolloutText(kPyrelBrowseTitle);
    ofn.lpstrDefExt = extension.c_str();
    ofn.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    ofn.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    if (!ModalGetSaveFileNameA(&ofn))
        return;
    m_manager->SetPyrelOutputPath(file);
}

void ElementsRollout::TakeKeys(bool take)
{
    // Remembered so that the destructor can give the keys back. When the focus goes from one box
    // to another, the loss arrives before the gain, so the keys end up taken.
    m_keysTaken = take;
    if (take)
        DisableAccelerators();
    else
        EnableAccelerators();
}

void ElementsRollout::Command(int id, int code)
{
    if (!m_page)
        return;
    // Focus changes are dealt with before the switch, so that merely entering or leaving the path
    // box doesn't reach its case and mark the scene for saving.
    if ((id == kNameEdit || id == kOutputEdit || id == kPyrelPath) && (code == EN_SETFOCUS || code == EN_KILLFOCUS)) {
        TakeKeys(code == EN_SETFOCUS);
        return;
    }
    switch (id) {
    case kAdd:
        AddChosenClass();
        SetSaveRequiredFlag(1);
        break;
    case kDelete:
        DeleteSelected();
        SetSaveRequiredFlag(1);
        break;
    case kMerge:
        MergeRenderElementsDialog(m_page);
        RedrawViews(CmdGetTime(), kRedrawKindFull);
        RedrawAllTrackViews(0, 0);
        SetSaveRequiredFlag(1);
        break;
    case kElementsActive:
        m_manager->SetElementsActive(IsDlgButtonChecked(m_page, id) == BST_CHECKED);
        SetSaveRequiredFlag(1);
        break;
    case kEnable:
        if (!m_updating)
            ApplyToSelected(id);
        break;
    case kFilter:
        if (!m_updating) {
            ApplyToSelected(id);
            SetSaveRequiredFlag(1);
        }
        break;
    case kNameEdit:
        if (code == EN_CHANGE && !m_updating) {
            OnNameTyped();
            SetSaveRequiredFlag(1);
        }
        break;
    case kOutputEdit:
        if (code == EN_CHANGE && !m_updating) {
            OnOutputTyped();
            SetSaveRequiredFlag(1);
        }
        break;
    case kOutputBrowse:
        BrowseOutput();
        break;
    case kDisplayElements:
        m_manager->SetDisplayElements(IsDlgButtonChecked(m_page, id) == BST_CHECKED);
        break;
    case kPyrelOutput:
        m_manager->SetPyrelOutputEnabled(IsDlgButtonChecked(m_page, id) == BST_CHECKED);
        SetSaveRequiredFlag(1);
        break;
    case kPyrelPath:
        if (code == EN_CHANGE && !m_updating)
            m_manager->SetPyrelOutputPath(WindowText(GetDlgItem(m_page, kPyrelPath)).c_str(), false);
        SetSaveRequiredFlag(1);
        break;
    case kPyrelBrowse:
        BrowsePyrel();
        break;
    default:
        break;
    }
}

INT_PTR ElementsRollout::Notify(NMHDR* header)
{
    if (!header || header->idFrom != static_cast<UINT_PTR>(kList))
        return 0;
    switch (header->code) {
    case LVN_GETDISPINFOA: {
        auto* info = reinterpret_cast<NMLVDISPINFOA*>(header);
        // The list puts the row's item data into this notification, so the element is at hand
        // without a lookup by row.
        IRenderElement* element = reinterpret_cast<IRenderElement*>(info->item.lParam);
        if (!element || !(info->item.mask & LVIF_TEXT) || !info->item.pszText || info->item.cchTextMax <= 0)
            return 0;
        std::string text;
        switch (info->item.iSubItem) {
        case 0:
            text = element->ElementName();
            break;
        case 1:
            text = RolloutText(element->IsEnabled() ? kOnText : kOffText);
            break;
        case 2:
            text = RolloutText(element->IsFilterEnabled() ? kOnText : kOffText);
            break;
        case 3: {
            CStr name;
            element->GetClassName(name);
            text = name.data();
            break;
        }
        case 4:
            // Asked without creating: painting a row must not give its element an output.
            if (PBBitmap* output = OutputOf(element, false))
                text = output->bi.Name();
            break;
        default:
            break;
        }
        // Copies at most cchTextMax - 1 characters and terminates them, so a long path is cut to
        // the list's buffer.
        lstrcpynA(info->item.pszText, text.c_str(), info->item.cchTextMax);
        return 0;
    }
    case NM_SETFOCUS:
    case NM_KILLFOCUS:
        // The program's keys come before the dialogs' in the main loop: the
        // Delete key would run the main Delete, not reach the list.
        TakeKeys(header->code == NM_SETFOCUS);
        return 0;
    case LVN_KEYDOWN:
        if (reinterpret_cast<NMLVKEYDOWN*>(header)->wVKey == kDeleteKey)
            DeleteSelected();
        return 0;
    case LVN_ENDLABELEDITA: {
        auto* info = reinterpret_cast<NMLVDISPINFOA*>(header);
        IRenderElement* element = ElementAt(info->item.iItem);
        // A null text means that the label edit was cancelled. Returning TRUE is what makes the
        // list keep the new label.
        if (!element || !info->item.pszText)
            return FALSE;
        element->SetElementName(info->item.pszText);
        m_updating = true;
        SetDlgItemTextA(m_page, kNameEdit, element->ElementName());
        m_updating = false;
        m_manager->NotifyElementsChanged();
        return TRUE;
    }
    case LVN_ITEMCHANGED: {
        auto* change = reinterpret_cast<NMLISTVIEW*>(header);
        // The exclusive or leaves the bits that changed. Going from 0 to focused (1) gives 1 and
        // is ignored; going from focused (1) to focused and selected (3) gives 2, the selection
        // bit, and refreshes the controls.
        if ((change->uChanged & LVIF_STATE) && ((change->uOldState ^ change->uNewState) & LVIS_SELECTED))
            RefreshControls();
        return 0;
    }
    default:
        return 0;
    }
}
