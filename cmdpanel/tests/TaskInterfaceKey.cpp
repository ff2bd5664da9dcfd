// The task interface's one out-of-line operation, so that the tests link
// without the task base class.
#include <cmdpanel/CommandPanelTask.h>

#include <baskel/CStr.h>

CStr PanelTaskInterface::TaskGetSubObjectNamedSetName(int)
{
    return CStr();
}
