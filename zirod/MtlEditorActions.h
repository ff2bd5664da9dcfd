// The material editor's action table: its shortcut-only commands and the
// commands of its buttons, in a context of its own, with default keys the
// user can change through Customize.  The table takes part while the
// editor window is the active window.
#pragma once

#include <orvane/interact/ActionTable.h>

#include <windows.h>

class ActionManager;

constexpr ActionTableId kMtlEditorActionTableId = 7;
constexpr ActionContextId kMtlEditorActionContextId = 7;
// The table's name and default keys in the program's own resources
// (zirod/MtlEditorActions.rc, part of app/lumo.rc).
constexpr int kMtlEditorTableName = 60140;
constexpr int kMtlEditorAccelerators = 444;

// Builds the table with its texts from `instance` (which also holds the
// keys) and registers its context with `manager`; the caller registers the
// table.
ActionTable* CreateMtlEditorActionTable(ActionManager& manager, HINSTANCE instance);

// The editor window gained or lost the activation.
void ActivateMtlEditorKeys();
void DeactivateMtlEditorKeys();

// Runs an item of the table: only while the editor's command gate is open
// (the window exists), yet always reported as handled.
class MtlEditorActionCallback final : public ActionCallback {
  public:
    BOOL ExecuteAction(int id) override;
};
MtlEditorActionCallback& GetMtlEditorActionCallback();
