// The main command index maps: each main-window command that scripts can
// record or run has a stable index from 0 to 222.
#pragma once

constexpr int kMainCommandIndexCount = 223;

// The command id of an index; an index without a command (or outside the
// table) is reported and gives -1.
int MainCommandIdFromIndex(int index);
// The index of a command id for the macro recorder; -1 for any other id.
int FindMainCommandIndex(int command);
