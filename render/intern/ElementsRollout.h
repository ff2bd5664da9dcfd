// The render elements page of the render dialog (template 1055 of resource
// module 3): the list of the current mode's elements with their states, the
// manager's switches, the selected elements' name and output file, and the
// compositor workspace path.  Below it, the parameter rollup of the one
// selected element.  The manager makes it on the dialog's request and tells
// it of every change.
#pragma once

#include <orvane/services/Render.h>

#include <windows.h>

class RenderElementMgr;

namespace elementsdlg {

constexpr int kResourceModule = 3;
constexpr int kPageTemplate = 1055;
constexpr int kPageTitle = 31179;
constexpr int kPageCategory = 3990;
constexpr int kElementRollupCategory = 3995;

constexpr int kAdd = 1740;
constexpr int kDelete = 1741;
constexpr int kMerge = 1742;
constexpr int kElementsActive = 1746;
constexpr int kEnable = 1747;
constexpr int kList = 1748;
constexpr int kFilter = 1749;
constexpr int kNameEdit = 1751;
constexpr int kOutputEdit = 1752;
constexpr int kOutputLabel = 1753;
constexpr int kOutputBrowse = 1755;
constexpr int kDisplayElements = 1756;
constexpr int kPyrelOutput = 1757;
constexpr int kBigCaption = 1758;
constexpr int kSmallCaption = 1759;
constexpr int kPyrelPath = 1763;
constexpr int kPyrelBrowse = 1764;

// Longest workspace path the browse works with.
constexpr int kPathBuffer = 512;

} // namespace elementsdlg

class ElementsRollout {
  public:
    ElementsRollout(RenderElementMgr* manager, IRendParams* host, int pageCategory, int elementCategory);
    // Stores the column widths and the page's closed state in the manager
    // and removes the page.
    ~ElementsRollout();
    ElementsRollout(const ElementsRollout&) = delete;
    ElementsRollout& operator=(const ElementsRollout&) = delete;

    HWND Page() const { return m_page; }
    HWND List() const { return m_list; }

    // ---- what the manager tells ----
    void AddRow(IRenderElement* element, int index = -1);
    void DeleteRow(IRenderElement* element);
    void DeleteAllRows();
    void RefreshCheck(int id);
    void RefreshControls();
    void RedrawRows();

    // ---- the page procedure's ----
    void Init(HWND page);
    void Command(int id, int code);
    INT_PTR Notify(NMHDR* header);

  private:
    int SelectedCount() const;
    IRenderElement* ElementAt(int row) const;
    int RowOf(IRenderElement* element) const;
    void AddChosenClass();
    void DeleteSelected();
    void ApplyToSelected(int id);
    void OnNameTyped();
    void OnOutputTyped();
    void BrowseOutput();
    void BrowsePyrel();
    void ShowPath();
    // While the list or an edit has the focus, the program's keys are off.
    void TakeKeys(bool take);
    void ShowElementRollup(IRenderElement* element);
    void DeleteElementRollup();

    RenderElementMgr* m_manager;
    IRendParams* m_host;
    int m_elementCategory;
    HWND m_page = nullptr;
    HWND m_list = nullptr;
    RendParamDlg* m_elementDialog = nullptr;
    IRenderElement* m_dialogElement = nullptr;
    HFONT m_bigFont = nullptr;
    HFONT m_smallFont = nullptr;
    bool m_updating = false;
    bool m_keysTaken = false;
};
