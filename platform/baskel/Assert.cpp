/*
 * Each failed check is counted and printed, then goes either to the hook or, where a box may be
 * shown, to a message box. The hook and counter are atomics and the set of shown sites has a
 * mutex, so reports may come from several threads.
 */
#include <baskel/Assert.h>

#include <baskel/DebugPrint.h>
#include <baskel/StandinModal.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <set>
#include <string>

#include "intern/ModalRoad.h"

namespace {

std::atomic<AssertHook> g_hook{nullptr};
std::atomic<int> g_count{0};
std::mutex g_shownMutex;
std::set<std::string> g_shownSites;

// The last path component, so that reports read "Matrix3.cpp" not the
// build machine's folders.
const char* ShortName(const char* file)
{
    const char* name = file;
    for (const char* p = file; *p; p++) {
        if (*p == '\\' || *p == '/')
            name = p + 1;
    }
    return name;
}

// One box per site: true the first time a site is seen.
bool FirstReportOfSite(const char* file, int line)
{
    // The lock ends with this function, so it is not held while the box is open and an assertion
    // raised meanwhile can still get through.
    std::lock_guard<std::mutex> lock(g_shownMutex);
    return g_shownSites.insert(std::string(file) + ":" + std::to_string(line)).second;
}

} // namespace

void assert1(int line, const char* file)
{
    const char* name = ShortName(file ? file : "?");
    g_count++;
    DebugPrint("Assertion failed: file %s, line %d\n", name, line);
    AssertHook hook = g_hook.load();
    if (hook) {
        hook(line, name);
        return;
    }
    // The order matters: a report that cannot show a box does not use up its site's one showing.
    if (!baskel::ModalRoadCanShow() || !FirstReportOfSite(name, line))
        return;
    char text[512];
    std::snprintf(text, sizeof text, "Assertion failed.\n\nFile: %s\nLine: %d", name, line);
    StandinModalArgs args;
    args.text = text;
    args.caption = "Assertion";
    args.style = MB_OK | MB_ICONWARNING | MB_TASKMODAL;
    StandinModal(StandinModalKind::MessageBox, args);
}

AssertHook SetAssertHook(AssertHook hook)
{
    return g_hook.exchange(hook);
}

int GetAssertCount()
{
    return g_count.load();
}

void ResetAssertCount()
{
    g_count = 0;
}
