// The select set's side of the Select Objects dialog and the floater.
#include <select/SelectServicesImpl.h>

#include <select/ExclusionListDialog.h>
#include <select/SelectByColor.h>
#include <select/SelectByName.h>
#include <select/SelectionFloater.h>

#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>

int SelectServicesImpl::RunSelectObjectsDialog(HWND owner, HINSTANCE instance, HitByNameDlgCallback* callback)
{
    // The namespace has to be written out: inside this member the bare name finds the member
    // itself, and the call would recurse. The same goes for the forwarding calls below that share
    // their member's name.
    return SelectByName::RunSelectObjectsDialog(owner, instance, callback);
}

void SelectServicesImpl::ShowSelectionFloater()
{
    SelectByName::ShowSelectionFloater();
}

void SelectServicesImpl::UpdateSelectionFloater()
{
    SelectByName::UpdateSelectionFloater();
}

void SelectServicesImpl::CloseSelectionFloater()
{
    SelectByName::CloseSelectionFloater();
}

int SelectServicesImpl::RunExclusionListDialog(ExclList* list, int flags)
{
    Interface* ip = GetCOREInterface();
    // Without a core interface the dialog is run with no owner window.
    return ExclusionList::RunExclusionListDialog(list, flags, ip ? ip->GetMainWindow() : nullptr);
}

void SelectServicesImpl::StartSelectByColor()
{
    Selection::StartSelectByColor();
}
