// What the test plug-ins show while the Modify task edits them: one page of
// their own each, added through the application interface they are given,
// and named sub-object types.  Each object records its begin and end calls
// so tests can see what the task did.
#pragma once

#include <orvane/BaseObject.h>
#include <orvane/Interface.h>
#include <orvane/controls/Rollup.h>

#include <windows.h>

// The pages' dialogs (TestEditPages.rc, which the library's resources and
// the tests that show the pages include).
constexpr int kTestBoxPage = 7101;
constexpr int kTestBendPage = 7102;
// The test controller's motion page (TestControl.h) and the text control
// it shows the last sub-object operation in.
constexpr int kTestControlPage = 7103;
constexpr int kTestControlLabel = 7131;
// The test material's page in the material editor.
constexpr int kTestMaterialPage = 7104;
// The text control each page shows its object's name in.
constexpr int kTestPageLabel = 1001;

struct TestEditRecord {
    int begins = 0;
    int ends = 0;
    ULONG beginFlags = 0;
    ULONG endFlags = 0;
    Interface* ip = nullptr;
    // The page added at the last begin; null once removed.
    HWND page = nullptr;
    // The level the last ActivateSubobjSel asked for.
    int subObjectLevel = 0;

    void Begin(Interface* ip, ULONG flags, int dialogId, const char* title);
    void End(Interface* ip, ULONG flags);

    static INT_PTR CALLBACK PageProc(HWND, UINT message, WPARAM, LPARAM)
    {
        return message == WM_INITDIALOG ? TRUE : FALSE;
    }
    // The module holding this code, and so the pages' dialogs: the library,
    // or a test program built with these sources.
    static HINSTANCE ThisModule()
    {
        HMODULE module = nullptr;
        GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           reinterpret_cast<LPCSTR>(&TestEditRecord::PageProc), &module);
        return module;
    }
};

inline void TestEditRecord::Begin(Interface* ip, ULONG flags, int dialogId, const char* title)
{
    ++begins;
    beginFlags = flags;
    this->ip = ip;
    if (ip)
        page = ip->AddRollupPage(ThisModule(), MAKEINTRESOURCEA(dialogId), PageProc, title, 0, 0, ROLLUP_CAT_STANDARD);
}

inline void TestEditRecord::End(Interface* ip, ULONG flags)
{
    ++ends;
    endFlags = flags;
    if (ip && page)
        ip->DeleteRollupPage(page);
    page = nullptr;
}

class TestSubObjType : public SubObjType {
  public:
    explicit TestSubObjType(const char* name) : m_name(name) {}
    const char* GetName() override { return m_name; }

  private:
    const char* m_name;
};
