// A task for rollup container tests: a plain window, a class it may show,
// an object it may edit, and a count of refreshes.
#pragma once

#include <cmdpanel/CommandPanelTask.h>

#include <baskel/CStr.h>

#include <functional>

namespace cmdpaneltest {

class FakeTask : public PanelTaskInterface {
  public:
    explicit FakeTask(HWND window) : m_window(window) {}
    void TaskMove(int, int, int, int) override {}
    void TaskShow() override {}
    void TaskHide() override {}
    HWND TaskGetWindow() override { return m_window; }
    void TaskCommandModeChanged(CommandMode*, CommandMode*) override {}
    CStr TaskGetSubObjectNamedSetName(int) override { return CStr(); }
    BaseObject* TaskGetEditedObject() override { return edited; }
    BOOL TaskGetShownClass(SClass_ID& superClassId, Class_ID& classId) override
    {
        if (!showsClass)
            return FALSE;
        superClassId = shownSuperClass;
        classId = shownClass;
        return TRUE;
    }
    void TaskRefresh() override
    {
        ++refreshes;
        if (onRefresh)
            onRefresh();
    }

    bool showsClass = false;
    SClass_ID shownSuperClass = 0;
    Class_ID shownClass;
    // The object under edit; a drop reads its superclass.
    BaseObject* edited = nullptr;
    int refreshes = 0;
    std::function<void()> onRefresh;

  private:
    HWND m_window;
};

} // namespace cmdpaneltest
