// The Group menu's commands on a node table: Group (a new head over the
// nodes), Ungroup, Explode, Open, Close and Detach, each one undo step, the
// group name dialog and the undo record of a new head.
#pragma once

#include <orvane/Hold.h>
#include <orvane/INode.h>

#include <baskel/Tab.h>

#include <windows.h>

#include <string>

class CommandMode;
class HitByNameDlgCallback;

namespace Selection {

// The group name dialog (template 154) and its name edit.
namespace GroupNameDialog {
constexpr int kTemplate = 154;
constexpr int kNameEdit = 1150;
constexpr int kNameMax = 255;
} // namespace GroupNameDialog

// Asks for a group name starting from `name`; false on Cancel.
bool AskGroupName(HWND owner, std::string& name);

// Groups the nodes under a new head named `name` (null or empty: asked
// for); the head, or null when nothing was grouped.
INode* GroupNodes(Tab<INode*>& nodes, const char* name, bool selectHead);
void UngroupNodes(Tab<INode*>& nodes);
void ExplodeNodes(Tab<INode*>& nodes);
void OpenGroupNodes(Tab<INode*>& nodes, bool clearSelection);
void CloseGroupNodes(Tab<INode*>& nodes, bool reselect);
void DetachSelectionFromGroups();

// ---- attach ----
// What the attach pick accepts: a node not selected that heads a group or
// is a closed member.
bool AttachPickAccepts(INode* node);
// The pick mode (id 800) and the pick by name while it is current.
CommandMode* GetGroupAttachPickMode();
HitByNameDlgCallback* GetGroupAttachByNameCallback();
// Makes the pick mode current when the selection may be attached.
void StartGroupAttach();
// Makes the selected nodes members of the picked node's group; false when
// nothing changed (a loop is refused with its message).
bool AttachSelectionToGroup(INode* picked);

} // namespace Selection

// Undo record of a new group head: undone, the record holds the head, and
// deletes it for good when it is dropped still holding it.
class GrpNodeRestore : public RestoreObj {
  public:
    explicit GrpNodeRestore(INode* head) : m_live(head) {}
    ~GrpNodeRestore() override;
    void Restore(int isUndo) override;
    void Redo() override;
    void Description(CStr& text) override;
    int Size() override { return 1; }

    INode* m_live = nullptr;
    INode* m_held = nullptr;
};
