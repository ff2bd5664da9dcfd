// The stand-in Modify task, until the Modify task's own code replaces this
// file: a plain task of the "ModifyTask" class that keeps its button
// layout.
#include <cmdpanel/StubTasks.h>

#include <lexari/ResourceManager.h>

#include <new>
#include <string>

namespace {

constexpr int kModifyTitle = 39071;

class StubModifyTask : public StubTask {
  public:
    StubModifyTask(HWND parent, const char* title) : StubTask(parent, "ModifyTask", title) {}
    int m_buttonLayout = 0;
};

} // namespace

CommandPanelTask* NewModifyTask(HWND parent)
{
    std::string title = getResMgr()->getString(kModifyTitle);
    return new (std::nothrow) StubModifyTask(parent, title.substr(0, title.find('|')).c_str());
}

void ModifyTaskSetButtonLayout(CommandPanelTask* modifyTask, int layout)
{
    if (auto* task = dynamic_cast<StubModifyTask*>(modifyTask))
        task->m_buttonLayout = layout;
}

int ModifyTaskGetButtonLayout(CommandPanelTask* modifyTask)
{
    auto* task = dynamic_cast<StubModifyTask*>(modifyTask);
    return task ? task->m_buttonLayout : 0;
}
