// The select set's side of the Group menu's commands.
#include <select/SelectServicesImpl.h>

#include <select/GroupCommands.h>

#include <orvane/INodeTab.h>

// The service interface speaks BOOL and the Selection functions speak bool, so the switches in
// this file are compared with FALSE: a caller passing 2 gets the same as TRUE. The node that
// GroupNodes answers goes back unchanged, null included.
INode* SelectServicesImpl::GroupSelection(INodeTab& nodes, const char* name, BOOL selectHead)
{
    return Selection::GroupNodes(nodes, name, selectHead != FALSE);
}

void SelectServicesImpl::UngroupSelection(INodeTab& nodes)
{
    Selection::UngroupNodes(nodes);
}

void SelectServicesImpl::ExplodeSelection(INodeTab& nodes)
{
    Selection::ExplodeNodes(nodes);
}

void SelectServicesImpl::OpenGroups(INodeTab& nodes, BOOL clearSelection)
{
    Selection::OpenGroupNodes(nodes, clearSelection != FALSE);
}

void SelectServicesImpl::CloseGroups(INodeTab& nodes, BOOL reselect)
{
    Selection::CloseGroupNodes(nodes, reselect != FALSE);
}

void SelectServicesImpl::DetachFromGroups()
{
    Selection::DetachSelectionFromGroups();
}

void SelectServicesImpl::StartGroupAttach()
{
    Selection::StartGroupAttach();
}

// The caller gets the callback pointer exactly as Selection answers it and takes on no duty here
// to free it.
HitByNameDlgCallback* SelectServicesImpl::GetGroupAttachPickMode()
{
    return Selection::GetGroupAttachByNameCallback();
}
