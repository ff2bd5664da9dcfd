// The named selection sets' side of the select set.
#include <select/NamedSelSetEdit.h>
#include <select/NamedSelSets.h>

#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>
#include <select/SelectServicesImpl.h>

// Passes the select services' calls on to the scene's named selection set list and to the edit
// dialog. The calls that work on the list look it up afresh and do nothing when the scene has
// none, so no pointer to it is kept here.
ReferenceTarget* SelectServicesImpl::NewNamedSelSetList()
{
    return Selection::NewNamedSelSetList();
}

void SelectServicesImpl::RegisterNamedSelSetClasses(void (*addClass)(ClassDesc*))
{
    Selection::RegisterNamedSelSetClasses(addClass);
}

// The list suspends the hold while it empties itself, so this leaves no undo record.
void SelectServicesImpl::DeleteAllNamedSelSets()
{
    if (NamedSelSetList* list = Selection::GetNamedSelSetList())
        list->DeleteAllSets();
}

void SelectServicesImpl::NamedSelSetSelectByName(const char* name)
{
    if (NamedSelSetList* list = Selection::GetNamedSelSetList())
        list->SelectSetByName(name);
}

void SelectServicesImpl::NamedSelSetAddFromSelection(const char* name)
{
    if (NamedSelSetList* list = Selection::GetNamedSelSetList())
        list->AddSetFromSelection(name);
}

// Filling clears the toolbar's list first, so repeated calls do not double the names.
void SelectServicesImpl::NamedSelSetFillToolbarList()
{
    RefreshNamedSelSetList();
}

void SelectServicesImpl::RefreshNamedSelSetList()
{
    if (NamedSelSetList* list = Selection::GetNamedSelSetList())
        list->RefreshNamedSelSetList();
}

void SelectServicesImpl::ShowEditNamedSelections()
{
    Interface* ip = GetCOREInterface();
    NamedSelEdit::ShowEditNamedSelections(ip ? ip->GetMainWindow() : nullptr);
}
