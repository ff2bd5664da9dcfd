// The recent-file list of the File menu, most recent first, kept in the
// ini file under one key per entry.
#pragma once

#include <string>
#include <vector>

// Puts `path` at the front (nothing in batch mode or with length 0).
void AddToRecentFiles(const char* path);
// Limits `count` to 0..9; growing clears the new entries' ini keys.
void SetRecentFileCount(int count);
int GetRecentFileCount();
// Entry `index`; "" for a free entry or an index out of range.
const char* GetRecentFile(int index);
// Moves entry `index` to the front, shifting the ones before it down.
void MoveRecentToFront(std::vector<std::string>& entries, int index);
// Frees the list at shutdown.
void FreeRecentFiles();
// Menu help in the status panel's prompt line: -1 restores the prompt
// line, 0 clears it, 203-211 names the recent file.
void ShowMenuItemHelp(int id, const char* text);
