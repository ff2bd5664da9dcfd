// The rollup area of a task.  Column 0 is made with the container; the
// IRollupWindow operations forward to it.
#include <cmdpanel/RollupContainer.h>

#include <cmdpanel/CommandPanelTask.h>
#include <orvane/controls/ControlIds.h>

namespace {

const int kFirstColumnId = 0x4800;

} // namespace

RollupContainer::RollupContainer(PanelTaskInterface* owner, HWND parent, HINSTANCE instance)
    : m_owner(owner), m_parent(parent), m_instance(instance)
{
    SetColumnCount(1);
}

RollupContainer::~RollupContainer()
{
    for (HWND window : m_columnWindows) {
        if (IsWindow(window))
            DestroyWindow(window);
    }
}

int RollupContainer::MoveColumns(int x, int y, int width, int height, int column, BOOL repaint)
{
    for (int i = 0; i < GetColumnCount(); ++i) {
        if (column == -1 || column == i)
            MoveWindow(m_columnWindows[i], x + i * width, y, width, height, repaint);
    }
    return 1;
}

void RollupContainer::OffsetColumns(float, int, BOOL) {}
void RollupContainer::GrowColumns(float, int, BOOL) {}

void RollupContainer::InvalidateColumns(const RECT* rect, int column, BOOL erase)
{
    for (int i = 0; i < GetColumnCount(); ++i) {
        if (column == -1 || column == i)
            InvalidateRect(m_columnWindows[i], rect, erase);
    }
}

void RollupContainer::SetColumnCount(int count)
{
    while (GetColumnCount() < count) {
        HWND window = CreateWindowExA(0, ROLLUPWINDOWCLASS, "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, m_parent,
                                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstColumnId + GetColumnCount())),
                                      m_instance, nullptr);
        m_columnWindows.push_back(window);
        m_columns.push_back(GetIRollup(window));
    }
}

void RollupContainer::Layout(bool) {}

HWND RollupContainer::GetColumnWindow(int column) const
{
    return column >= 0 && column < GetColumnCount() ? m_columnWindows[column] : nullptr;
}

IRollupWindow* RollupContainer::GetColumn(int column) const
{
    return column >= 0 && column < GetColumnCount() ? m_columns[column] : nullptr;
}

int RollupContainer::FirstPageIndex(int)
{
    return 0;
}

bool RollupContainer::FindPage(int index, int& column, int& local)
{
    column = 0;
    local = index;
    return m_columns[0] && index >= 0 && index < m_columns[0]->GetNumPanels();
}

void RollupContainer::RegisterRollupMenuItem(IRollupRCMenuItem* item)
{
    RegisterRCMenuItem(item);
}
void RollupContainer::ResetRollupOrder() {}

HWND RollupContainer::GetHwnd()
{
    return m_columnWindows[0];
}
void RollupContainer::Enable(BOOL onOff)
{
    m_columns[0]->Enable(onOff);
}
void RollupContainer::Disable()
{
    m_columns[0]->Disable();
}
BOOL RollupContainer::IsEnabled()
{
    return m_columns[0]->IsEnabled();
}
void RollupContainer::SetEnabledFlag(BOOL onOff)
{
    m_columns[0]->SetEnabledFlag(onOff);
}
INT_PTR RollupContainer::Execute(int cmd, ULONG_PTR a1, ULONG_PTR a2, ULONG_PTR a3)
{
    return m_columns[0]->Execute(cmd, a1, a2, a3);
}
void RollupContainer::Show(int index)
{
    m_columns[0]->Show(index);
}
void RollupContainer::Show()
{
    m_columns[0]->Show();
}
void RollupContainer::Hide(int index)
{
    m_columns[0]->Hide(index);
}
void RollupContainer::Hide()
{
    m_columns[0]->Hide();
}
HWND RollupContainer::GetPanelDlg(int index)
{
    return m_columns[0]->GetPanelDlg(index);
}
int RollupContainer::GetPanelIndex(HWND hDlg)
{
    return m_columns[0]->GetPanelIndex(hDlg);
}
void RollupContainer::SetPanelTitle(int index, const char* title)
{
    m_columns[0]->SetPanelTitle(index, title);
}

int RollupContainer::AppendRollup(HINSTANCE hInst, const DLGTEMPLATE* dlgTemplate, DLGPROC proc, const char* title,
                                  LPARAM param, DWORD flags, int category)
{
    return m_columns[0]->AppendRollup(hInst, dlgTemplate, proc, title, param, flags, category);
}

int RollupContainer::AppendRollup(HINSTANCE hInst, const char* dlgTemplate, DLGPROC proc, const char* title,
                                  LPARAM param, DWORD flags, int category)
{
    return m_columns[0]->AppendRollup(hInst, dlgTemplate, proc, title, param, flags, category);
}

int RollupContainer::ReplaceRollup(int index, HINSTANCE hInst, const DLGTEMPLATE* dlgTemplate, DLGPROC proc,
                                   const char* title, LPARAM param, DWORD flags, int category)
{
    return m_columns[0]->ReplaceRollup(index, hInst, dlgTemplate, proc, title, param, flags, category);
}

int RollupContainer::ReplaceRollup(int index, HINSTANCE hInst, const char* dlgTemplate, DLGPROC proc, const char* title,
                                   LPARAM param, DWORD flags, int category)
{
    return m_columns[0]->ReplaceRollup(index, hInst, dlgTemplate, proc, title, param, flags, category);
}

void RollupContainer::DeleteRollup(int index, int count)
{
    m_columns[0]->DeleteRollup(index, count);
}
void RollupContainer::SetPageDlgHeight(int index, int height)
{
    m_columns[0]->SetPageDlgHeight(index, height);
}
void RollupContainer::SaveState(RollupState* state)
{
    m_columns[0]->SaveState(state);
}
void RollupContainer::RestoreState(RollupState* state)
{
    m_columns[0]->RestoreState(state);
}
void RollupContainer::DlgMouseMessage(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    m_columns[0]->DlgMouseMessage(hDlg, msg, wParam, lParam);
}
int RollupContainer::GetNumPanels()
{
    return m_columns[0]->GetNumPanels();
}
BOOL RollupContainer::IsPanelOpen(int index)
{
    return m_columns[0]->IsPanelOpen(index);
}
void RollupContainer::SetPanelOpen(int index, BOOL isOpen, BOOL ignoreFlags)
{
    m_columns[0]->SetPanelOpen(index, isOpen, ignoreFlags);
}
int RollupContainer::GetScrollPos()
{
    return m_columns[0]->GetScrollPos();
}
void RollupContainer::SetScrollPos(int pos)
{
    m_columns[0]->SetScrollPos(pos);
}
BOOL RollupContainer::MoveRollupPanelFrom(IRollupWindow* from, HWND hPanel, BOOL top)
{
    return m_columns[0]->MoveRollupPanelFrom(from, hPanel, top);
}
int RollupContainer::GetPanelHeight(int index)
{
    return m_columns[0]->GetPanelHeight(index);
}
int RollupContainer::GetScrollHeight()
{
    return m_columns[0]->GetScrollHeight();
}
void RollupContainer::UpdateLayout()
{
    m_columns[0]->UpdateLayout();
}
IRollupPanel* RollupContainer::GetPanel(HWND hDlg)
{
    return m_columns[0]->GetPanel(hDlg);
}
void RollupContainer::RegisterRollupCallback(IRollupCallback* callback)
{
    m_columns[0]->RegisterRollupCallback(callback);
}
void RollupContainer::UnRegisterRollupCallback(IRollupCallback* callback)
{
    m_columns[0]->UnRegisterRollupCallback(callback);
}
void RollupContainer::RegisterRCMenuItem(IRollupRCMenuItem* item)
{
    m_columns[0]->RegisterRCMenuItem(item);
}
void RollupContainer::UnRegisterRCMenuItem(IRollupRCMenuItem* item)
{
    m_columns[0]->UnRegisterRCMenuItem(item);
}
void RollupContainer::ResetCategories(bool update)
{
    m_columns[0]->ResetCategories(update);
}
int RollupContainer::GetLastPanel()
{
    return m_columns[0]->GetLastPanel();
}
void RollupContainer::SetPanelCategory(int index, int category)
{
    m_columns[0]->SetPanelCategory(index, category);
}
void RollupContainer::SetOwnerCallback(IRollupCallback* callback)
{
    m_columns[0]->SetOwnerCallback(callback);
}
void RollupContainer::SetMenuCallback(IRollupRCMenuItem* item)
{
    m_columns[0]->SetMenuCallback(item);
}

BOOL RollupContainer::HandleDrop(IRollupPanel*, IRollupPanel*, bool)
{
    return FALSE;
}
BOOL RollupContainer::GetEditObjClassID(DWORD&, Class_ID&)
{
    return FALSE;
}
void RollupContainer::HandleOpenAll() {}
void RollupContainer::HandleCloseAll() {}

RollupContainer* NewRollupContainer(PanelTaskInterface* owner, HWND parent, HINSTANCE instance)
{
    return new RollupContainer(owner, parent, instance);
}
