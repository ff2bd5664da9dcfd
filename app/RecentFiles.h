// The recent-file list of the File menu, most recent first, kept in the
// ini file under one key per entry (section string 20139, keys 20140 +
// index).  The list lives in the application object: a length of 0 to 9
// and an array that may be longer than the length after a shrink.  Main
// thread only.
#pragma once

#include <string>
#include <vector>

// Menu commands of the entries: entry i is command 203 + i.
constexpr int kRecentFileCommandFirst = 203;
constexpr int kRecentFileCommandLast = 211;
constexpr int kMaxRecentFiles = 9;

// Reads the length from the ini file (default 9, limited to 0-9) and makes
// that many empty entries; the panels do this on WM_CREATE.
void InitRecentFiles();
// Puts `path` at the front (nothing in batch mode or with length 0) and
// writes the list.
void AddToRecentFiles(const char* path);
// Limits `count` to 0..9; growing clears the new entries' ini keys.
void SetRecentFileCount(int count);
int GetRecentFileCount();
// Entry `index`; "" for a free entry or an index out of range.
const char* GetRecentFile(int index);
// Stores `path` at `index` modulo the length (the menu texts read the
// entries back from the ini file); nothing with length 0.
void SetRecentFile(int index, const char* path);
// Moves entry `index` to the front, shifting the ones before it down.
void MoveRecentToFront(std::vector<std::string>& entries, int index);
// Frees the list at shutdown.
void FreeRecentFiles();
// Menu help in the status panel's prompt line: -1 restores the prompt
// line, 0 clears it, 203-211 names the recent file.
void ShowMenuItemHelp(int id, const char* text);
