/*
 * Answers what the graphics windows can do and guards their creation. Creation checks the failure
 * hook, then the driver type, before handing over to SoftGW. Capability answers come from an
 * override map first and a fixed table second, so a changed override shows at the next query.
 */
#include "GraphicsWindow.h"

#include "intern/SoftGW.h"

#include <baskel/DebugPrint.h>

#include <map>

namespace drawsy {

namespace {

bool s_failCreation = false;
std::map<int, int> s_supportOverrides;

} // namespace

int SupportAnswer(int capability)
{
    const auto it = s_supportOverrides.find(capability);
    if (it != s_supportOverrides.end())
        return it->second;
    switch (capability) {
    case kGWCapTextureCorrection:
    case kGWCapColorBufferReadable:
    case kGWCapDepthBufferKeepable:
    case kGWCapNoInvalidateOnPaint:
        return 1;
    case kGWCapTextureStages:
        return 1;
    default:
        // Not always depth-buffered (1), no full redraw on repaint (4), one
        // texture a triangle (6), no background texture (8) and no
        // magnifier (9).
        return 0;
    }
}

} // namespace drawsy

DRAWSY_API GraphicsWindow* createGW(HWND parent, GWinSetup& setup)
{
    if (drawsy::s_failCreation) {
        DebugPrint("Drawsy: createGW fails (test hook)\n");
        return nullptr;
    }
    if (setup.type < 0 || setup.type >= kGWDriverTypeCount) {
        DebugPrint("Drawsy: unknown driver type %d\n", setup.type);
        return nullptr;
    }
    // Stops every exception here, so callers only have to test for null.
    try {
        return drawsy::SoftGW::Create(parent, setup);
    } catch (...) {
        DebugPrint("Drawsy: createGW failed (out of memory)\n");
        return nullptr;
    }
}

DRAWSY_API void SetCreateGWFailure(int fail)
{
    drawsy::s_failCreation = fail != 0;
}

DRAWSY_API void SetGWSupportOverride(int capability, int answer)
{
    if (answer < 0)
        drawsy::s_supportOverrides.erase(capability);
    else
        drawsy::s_supportOverrides[capability] = answer;
}

DRAWSY_API int GWClosestPowerOf2(int size)
{
    if (size <= 1)
        return 1;
    int below = 1; // the largest power of two not above size
    // Comparing with half of size keeps the shift from overflowing.
    while (below <= size / 2)
        below <<= 1;
    // Doubling 1 << 30 would overflow int, so sizes from there up answer 1 << 30.
    if (below >= (1 << 30))
        return below;
    const int above = below << 1;
    // The strict comparison sends ties upward: 5 gives 4, but 6, equally far from 4 and 8, gives
    // 8.
    return size - below < above - size ? below : above;
}
