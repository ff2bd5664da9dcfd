// What the rollup container asks of the command panel frame: the column
// width, whether the panel is docked at the left, and which task is the
// Create or the Modify task.  Tests install their own answers.
#pragma once

#include <windows.h>

class PanelTaskInterface;

class RollupFrameLinks {
  public:
    virtual ~RollupFrameLinks() = default;
    // The width of one rollup column: the rollup page template's client
    // width plus 22; `host` is a window to make the measuring page in.
    virtual int ColumnWidth(HWND host);
    // True while the UI frame holding the task window is docked at the left.
    virtual bool IsDockedLeft(HWND taskWindow);
    virtual bool IsCreateTask(PanelTaskInterface* task);
    virtual bool IsModifyTask(PanelTaskInterface* task);
};

RollupFrameLinks& GetRollupFrameLinks();
// Null puts the frame's own answers back.
void InstallRollupFrameLinks(RollupFrameLinks* links);
