// Placeholder until the UI extension interface lands.
#include <app/UIExtension.h>

int FindUIIndexOfCommand(int)
{
    return -1;
}
int InvertFlag(int, int flag)
{
    return flag == 0 ? 1 : 0;
}
int ToolbarCommandIdFromIndex(int)
{
    return -1;
}
int FindToolbarButtonIndex(int)
{
    return -1;
}
int UIExtensionHandleCommand(int, int)
{
    return 0;
}
int UIExtensionHandleMenuInit(HMENU)
{
    return 0;
}
