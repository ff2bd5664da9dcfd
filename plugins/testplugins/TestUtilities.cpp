// The team's test utility library: "Test Utility" shows a page naming
// itself and the start-up parameter it was given while it is open, can be
// closed from that page, and its Fail button throws the error a failing
// script throws; "Test Broken Utility" cannot be made; "Test
// Track View Utility" joins a track view and shows a small window over it
// that counts the view's rows.  A
// library of its own, so that tests of other things keep the Utilities
// task's "More..." list as it was.  Its class list resource
// (TestUtilities.rc) lists the same classes.
#include <orvane/ClassDesc.h>
#include <orvane/FunctionPublishing.h>
#include <orvane/Interface.h>
#include <orvane/controls/Rollup.h>
#include <orvane/ids.h>
#include <orvane/plugin.h>
#include <orvane/services/TrackViewPlugin.h>
#include <orvane/services/UtilityPlugin.h>

#include <cstdio>

#include <windows.h>

namespace {

const Class_ID TEST_UTILITY_CLASS(0x7E57000A, 0);
const Class_ID TEST_BROKEN_UTILITY_CLASS(0x7E57000B, 0);
const Class_ID TEST_TRACKVIEW_UTILITY_CLASS(0x7E57000C, 0);
// The page (TestUtilities.rc): its parameter text and its buttons.
constexpr int kUtilityPage = 7201;
constexpr int kParameterText = 7211;
constexpr int kCloseButton = 7212;
constexpr int kFailButton = 7213;

HINSTANCE ThisModule()
{
    HMODULE module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&ThisModule), &module);
    return module;
}

class TestUtility final : public UtilityPlugin {
  public:
    void BeginEditParams(Interface* ip, UtilityHost* host) override
    {
        m_host = host;
        if (ip)
            m_page = ip->AddRollupPage(ThisModule(), MAKEINTRESOURCEA(kUtilityPage), PageProc, "Test Utility",
                                       reinterpret_cast<LPARAM>(this), 0, ROLLUP_CAT_STANDARD);
    }
    void EndEditParams(Interface* ip, UtilityHost*) override
    {
        if (ip && m_page)
            ip->DeleteRollupPage(m_page);
        m_page = nullptr;
        m_host = nullptr;
    }
    void DeleteThis() override { delete this; }
    void SetStartupParam(const char* parameter) override
    {
        if (m_page)
            SetDlgItemTextA(m_page, kParameterText, parameter ? parameter : "");
    }

  private:
    static INT_PTR CALLBACK PageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_INITDIALOG) {
            SetWindowLongPtrA(page, DWLP_USER, lParam);
            return TRUE;
        }
        auto* self = reinterpret_cast<TestUtility*>(GetWindowLongPtrA(page, DWLP_USER));
        if (message == WM_COMMAND && LOWORD(wParam) == kCloseButton && self && self->m_host) {
            self->m_host->CloseUtility();
            return TRUE;
        }
        if (message == WM_COMMAND && LOWORD(wParam) == kFailButton)
            throw KivException("Test Utility: the Fail button's script failed");
        return FALSE;
    }

    UtilityHost* m_host = nullptr;
    HWND m_page = nullptr;
};

// Its window (title "Test Track View Utility", owned by the view's frame,
// so it goes with it) holds one text: "<n> tracks", refreshed when the
// view's list changes.
class TestTrackViewUtility final : public TrackViewUtility {
  public:
    void Init(Interface*, TrackViewPluginHost* host) override
    {
        m_host = host;
        HWND owner = host ? GetAncestor(host->GetHWnd(), GA_ROOT) : nullptr;
        m_window =
            CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "Test Track View Utility", WS_POPUP | WS_CAPTION | WS_VISIBLE,
                            0, 0, 220, 60, owner, nullptr, ThisModule(), nullptr);
        m_text = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 4, 4, 200, 16, m_window, nullptr, ThisModule(),
                                 nullptr);
        TrackListChanged();
    }
    void TrackListChanged() override
    {
        char text[32];
        std::snprintf(text, sizeof text, "%d tracks", m_host ? m_host->NumTracks() : 0);
        if (m_text && IsWindow(m_text))
            SetWindowTextA(m_text, text);
    }

  private:
    TrackViewPluginHost* m_host = nullptr;
    HWND m_window = nullptr;
    HWND m_text = nullptr;
};

class UtilityDesc : public ClassDesc {
  public:
    UtilityDesc(Class_ID cid, const char* name) : m_cid(cid), m_name(name) {}
    int IsPublic() override { return 1; }
    void* Create(BOOL) override
    {
        if (m_cid == TEST_UTILITY_CLASS)
            return static_cast<UtilityPlugin*>(new TestUtility);
        if (m_cid == TEST_TRACKVIEW_UTILITY_CLASS)
            return static_cast<TrackViewUtility*>(new TestTrackViewUtility);
        return nullptr;
    }
    const char* ClassName() override { return m_name; }
    SClass_ID SuperClassID() override
    {
        return m_cid == TEST_TRACKVIEW_UTILITY_CLASS ? TRACKVIEW_UTILITY_CLASS_ID : UTILITY_CLASS_ID;
    }
    Class_ID ClassID() override { return m_cid; }
    const char* Category() override { return "Test Utilities"; }

  private:
    Class_ID m_cid;
    const char* m_name;
};

UtilityDesc g_utility(TEST_UTILITY_CLASS, "Test Utility");
UtilityDesc g_broken(TEST_BROKEN_UTILITY_CLASS, "Test Broken Utility");
UtilityDesc g_trackViewUtility(TEST_TRACKVIEW_UTILITY_CLASS, "Test Track View Utility");

ClassDesc* const g_classes[] = {&g_utility, &g_broken, &g_trackViewUtility};
const int kClassCount = sizeof(g_classes) / sizeof(g_classes[0]);

} // namespace

extern "C" {

__declspec(dllexport) const char* __cdecl orv_plugin_description()
{
    return "Lumo test utilities";
}

__declspec(dllexport) int __cdecl orv_plugin_class_count()
{
    return kClassCount;
}

__declspec(dllexport) ClassDesc* __cdecl orv_plugin_class(int i)
{
    return i >= 0 && i < kClassCount ? g_classes[i] : nullptr;
}

__declspec(dllexport) unsigned long __cdecl orv_plugin_api_version()
{
    return ORVANE_PLUGIN_API_VERSION;
}
}
