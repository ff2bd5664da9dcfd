// Hiding, unhiding, freezing and unfreezing nodes picked by name (in the
// select-by-name dialog) or by a click in a viewport (a pick mode that
// changes each clicked node at once and records one undo step when it
// ends).
#pragma once

#include <orvane/HitByNameDlg.h>
#include <orvane/interact/PickMode.h>

#include <baskel/Tab.h>

#include <windows.h>

class INode;

namespace DisplayPicks {

// ---- by name ----
enum class ByName { kHide, kUnhide, kFreeze, kUnfreeze };

// The select-by-name dialog's callback of one by-name command.
class ByNameCallback : public HitByNameDlgCallback {
  public:
    explicit ByNameCallback(ByName kind) : m_kind(kind) {}
    const char* Title() override;
    const char* ButtonText() override;
    BOOL SingleSelection() override { return FALSE; }
    BOOL UseFilter() override { return TRUE; }
    BOOL Filter(INode* node) override;
    BOOL UseProcedure() override { return TRUE; }
    void Procedure(Tab<INode*>& nodes) override;
    BOOL CustomHighlight() override { return TRUE; }
    BOOL Highlight(INode*) override { return FALSE; }
    BOOL ShowHidden() override;

  private:
    ByName m_kind;
};

ByNameCallback& ByNameCallbackOf(ByName kind);
// Runs the select-by-name dialog with the command's callback.
void RunByName(ByName kind);

// ---- by hit ----
enum class ByHit { kHide, kFreeze, kUnfreeze };

class HitDisplayPickMode : public PickModeCallback, public PickNodeCallback {
  public:
    explicit HitDisplayPickMode(ByHit kind) : m_kind(kind) {}

    BOOL HitTest(Interface* ip, HWND hwnd, ViewExp* vpt, IPoint2 m, int flags) override;
    BOOL Pick(Interface* ip, ViewExp* vpt) override;
    BOOL RightClick(Interface*, ViewExp*) override { return TRUE; }
    void EnterMode(Interface* ip) override;
    void ExitMode(Interface* ip) override;
    HCURSOR GetDefCursor(Interface*) override;
    HCURSOR GetHitCursor(Interface*) override;
    PickNodeCallback* GetFilter() override { return this; }

    // The filter: which nodes the mode picks.
    BOOL Filter(INode* node) override;
    // Changes the node (climbed to its group head) and its descendants as
    // the mode does; answers true when nothing is left to change.
    bool PickNode(INode* node, bool ctrlHeld);

    bool Running() const { return m_running; }
    const Tab<INode*>& Changed() const { return m_changed; }

  private:
    void Change(INode* node);
    void ChangeDescendants(INode* node, bool ctrlHeld);
    void RecordOnExit();

    ByHit m_kind;
    bool m_running = false;
    INode* m_lastHit = nullptr;
    Tab<INode*> m_changed;
};

HitDisplayPickMode& PickModeOf(ByHit kind);
// Starts the mode (a second start of the running mode ends it).
void StartByHit(ByHit kind);
// The menu command: toggles the mode when there is something to pick.
void ByHitCommand(ByHit kind);
bool IsByHitRunning(ByHit kind);
void CancelDisplayPickModes();

} // namespace DisplayPicks
