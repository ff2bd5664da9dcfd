// Placeholder until the recent-file list lands.
#include <app/RecentFiles.h>

void AddToRecentFiles(const char*) {}
void SetRecentFileCount(int) {}
int GetRecentFileCount()
{
    return 0;
}
const char* GetRecentFile(int)
{
    return "";
}
void MoveRecentToFront(std::vector<std::string>&, int) {}
void FreeRecentFiles() {}
void ShowMenuItemHelp(int, const char*) {}
