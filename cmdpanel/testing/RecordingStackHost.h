// A stand-in for the task that shows a modifier stack table: it records,
// in one event log, every call the table makes of it, and it answers the
// table's questions with fields the test sets.  The edit interface it hands
// out logs the pages objects add and delete into the same log.
#pragma once

#include <cmdpanel/ModStackTable.h>

#include <orvane/BaseObject.h>
#include <orvane/Hold.h>
#include <orvane/Interface.h>

#include <cstdio>
#include <string>
#include <vector>

class RecordingStackHost : public ModStackHost {
  public:
    // What the objects get to add their pages through.
    class PageInterface : public Interface {
      public:
        explicit PageInterface(std::vector<std::string>& log) : m_log(log) {}
        HWND AddRollupPage(HINSTANCE, const char*, DLGPROC, const char*, LPARAM, DWORD, int) override
        {
            m_log.push_back("page+");
            return reinterpret_cast<HWND>(static_cast<INT_PTR>(++m_pages));
        }
        void DeleteRollupPage(HWND) override { m_log.push_back("page-"); }
        // Never asked by the table.
        BitmapInfo& GetRendFileBI() override { return *reinterpret_cast<BitmapInfo*>(m_bitmapInfo); }
        BitmapInfo& GetRendDeviceBI() override { return *reinterpret_cast<BitmapInfo*>(m_bitmapInfo); }

      private:
        std::vector<std::string>& m_log;
        int m_pages = 0;
        alignas(8) char m_bitmapInfo[8] = {};
    };

    // The table's questions.
    BOOL taskIsCurrent = TRUE;
    BOOL editNotify = FALSE;
    IRollupWindow* rollups = nullptr;

    std::vector<std::string> log;
    // The edited object the task refers to now.
    BaseObject* referenced = nullptr;
    PageInterface ip{log};

    Interface* StackEditInterface() override { return &ip; }
    IRollupWindow* StackRollups() override { return rollups; }
    BOOL StackTaskIsCurrent() override { return taskIsCurrent; }
    BOOL StackEditNotify() override { return editNotify; }
    void StackReferenceEditedObject(BaseObject* object) override
    {
        referenced = object;
        log.push_back(std::string(object ? "ref+" : "ref-") + (theHold.IsSuspended() ? " held" : " live"));
    }
    void StackSetRedrawObject(BaseObject* object) override { log.push_back(object ? "redraw+" : "redraw-"); }
    void StackLeaveSubObjectLevel() override { log.push_back("object level"); }
    void StackLevelChanged() override { log.push_back("level changed"); }
    void StackHoldRollupRedraw(bool hold) override { log.push_back(hold ? "hold redraw" : "redraw"); }
    void StackUpdateTaskWindow() override { log.push_back("update window"); }
    void StackShowEndResultButton(BOOL checked, BOOL pushButton) override
    {
        char text[48];
        std::snprintf(text, sizeof(text), "button %d %s", checked ? 1 : 0, pushButton ? "push" : "check");
        log.push_back(text);
    }
    void StackRedrawViews() override { log.push_back("views"); }
};
