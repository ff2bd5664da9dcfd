// The path configuration dialog: the directory table, the plug-in
// directories and the two search-path lists on four tabbed pages, written
// back on OK only.  The search-path page also runs alone as the map paths
// and external file paths dialogs.
#pragma once

#include <windows.h>

// The most lines a list page takes: the plug-in directories as many as the
// list box holds, the search paths as many as the ini file keeps.
constexpr int kPluginPathLines = 1024;
constexpr int kSearchPathLines = 500;

// Runs the tabbed dialog over `owner` on the page the last confirmed run
// ended on.
void RunPathConfiguration(HWND owner);
// Runs one search-path list (0 maps, 1 external files) alone; non-zero
// after OK, which applies it.
INT_PTR RunSearchPathsDialog(HWND owner, int list);
// Back to the first page (tests).
void ResetPathConfigPage();

// Adds `path` (with "\t" and the description before it, when given) to the
// list box at `insertAt` (-1 appends; else advanced past each line added),
// selected; with `recurse`, every subdirectory below it too, depth first,
// each by its full path.  At `limit` lines, or when the list box is full,
// warns once and sets `stop`.  `count` runs over the calls; answers the
// widest line's width.
int AddDirToList(HWND dialog, int listId, int& count, int& insertAt, const char* description, const char* path,
                 bool recurse, bool& stop, int limit);
