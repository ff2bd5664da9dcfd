/*
 * Reads the UI colours and grid settings from a layout file's "Colors" section, hands them to the
 * parts that use them, and writes the grid settings back. LoadFrom does the reading: one
 * ColourReader goes through kColorRows in order, and the results reach SetUIColor before the group
 * heads and node displays are refreshed. The reader remembers between keys whether the decimal
 * separator has been seen, so the order of reading matters. ApplyChange needs no file and works
 * from the colours already set.
 */
#include <app/UIColors.h>

#include <modal/CallbackBoundary.h>
#include <app/MainWindowOps.h>
#include <app/Startup.h>
#include <services/ModeServices.h>
#include <services/SplitAtSpaces.h>
#include <services/ViewportServices.h>

#include <modes/HomeGrid.h>
#include <scene/NodeDisplay.h>
#include <scene/Scene.h>
#include <scene/SceneWalks.h>

#include <dialma/ColorRows.h>
#include <drawsy/UIColors.h>
#include <lexari/ResourceManager.h>
#include <orvane/AppServices.h>
#include <orvane/INode.h>
#include <orvane/Notify.h>
#include <orvane/TriObject.h>
#include <orvane/controls/CUIFrame.h>
#include <pravel/ConfigManager.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace uicolors {
namespace {

const char kColorsSection[] = "Colors";
// The longest value read; the buffer in Read has one more character for the terminating null.
constexpr int kValueMax = 255;
constexpr int kDecimalMax = 10; // LOCALE_SDECIMAL: up to 9 characters
constexpr int kColourPieces = 3;
constexpr float kDefaultBackgroundGrey = 0.69f;
constexpr float kDefaultGridIntensity = 0.62f;
constexpr float kByteScale = 255.0f;
constexpr int kGroupObjectColor = 67;
constexpr int kViewportBackgroundColor = 41;
constexpr int kTabPanelFrameString = 20952;
constexpr int kColoursChangedNotification = 85;

std::string UserDecimalSeparator()
{
    char separator[kDecimalMax] = "";
    // The count returned includes the terminating null, so 0 is a failure and 1 an empty
    // separator; both fall back to a point.
    if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, kDecimalMax) <= 1)
        return ".";
    return separator;
}

// Reads colours from one layout file.  Values are taken only once a value
// written with the user's separator has been met: a file written under
// another locale keeps the defaults rather than colours half parsed.
class ColourReader {
  public:
    ColourReader(const char* file, const char* separator) : m_config(file), m_separator(separator ? separator : ".")
    {
        m_config.setSection(kColorsSection);
    }
    enum Outcome { kTaken, kDefault, kKept };
    // The colour of `key`: taken from a trusted value of three numbers,
    // the default for a missing or untrusted value, kept for another
    // number of pieces.
    Outcome Read(const char* key, Point3* colour)
    {
        char value[kValueMax + 1] = "";
        m_config.getString(key, value, sizeof value);
        // The flag is never cleared, so one value with the separator vouches for those read after
        // it, but not for those before. Under "," the value "0.5 0.5 0.5" gives the default; once
        // "0,5 0,5 0,5" has been met, even "1 0 0" is taken.
        if (!m_separator.empty() && std::strstr(value, m_separator.c_str()))
            m_separatorSeen = true;
        // On this path and the next `colour` is left untouched, so the caller must have put a
        // usable value there.
        if (!value[0] || !m_separatorSeen)
            return kDefault;
        char* pieces[kColourPieces] = {};
        if (SplitAtSpaces(value, pieces, kColourPieces) != kColourPieces)
            return kKept;
        float channels[kColourPieces];
        for (int i = 0; i < kColourPieces; ++i)
            channels[i] = static_cast<float>(ParseNumber(pieces[i]));
        *colour = Point3(channels[0], channels[1], channels[2]);
        return kTaken;
    }
    bool Int(const char* key, int* value) { return m_config.getInt(key, value) != FALSE; }

  private:
    // strtod under the C locale reads '.'; the user's separator is turned
    // into it first.
    double ParseNumber(const char* text) const
    {
        std::string number = text;
        if (m_separator != ".") {
            // The search resumes just after the point it wrote, so a separator of several
            // characters also shrinks to one point. With "," the text "0,69" becomes "0.69".
            for (size_t at = number.find(m_separator); at != std::string::npos; at = number.find(m_separator, at + 1))
                number.replace(at, m_separator.size(), ".");
        }
        return std::strtod(number.c_str(), nullptr);
    }

    ConfigManager m_config;
    std::string m_separator;
    bool m_separatorSeen = false;
};

class GroupHeadColourer : public ITreeEnumProc {
  public:
    GroupHeadColourer(DWORD colour, TimeValue time) : m_colour(colour), m_time(time) {}
    int callback(INode* node) override
    {
        Object* object = node->EvalWorldState(m_time).obj;
        // The class id test is what makes the cast below valid, because a node may evaluate to an
        // object that is not a dummy.
        if (object && object->ClassID() == dummyClassID && node->IsGroupHeadNode())
            static_cast<DummyObject*>(object)->SetColor(m_colour);
        return 0;
    }

  private:
    DWORD m_colour;
    TimeValue m_time;
};

DWORD ColourRef(const Point3& c)
{
    // Channels run from 0 to 1, and the product is cut off, not rounded: 0.69 gives 175.95 and so
    // 175.
    return RGB(static_cast<int>(c.x * kByteScale), static_cast<int>(c.y * kByteScale),
               static_cast<int>(c.z * kByteScale));
}

void RedrawTabPanel()
{
    ICUIFrameMgr* frames = GetCUIFrameMgr();
    ICUIFrame* panel = frames ? frames->GetICUIFrame(getResMgr()->getString(kTabPanelFrameString)) : nullptr;
    if (!panel)
        return;
    if (HWND window = panel->GetHwnd()) {
        InvalidateRect(window, nullptr, TRUE);
        // Paints the panel now instead of waiting for its next paint message.
        UpdateWindow(window);
    }
    // Pairs with GetICUIFrame above, so it must also run when the panel has no window.
    ReleaseICUIFrame(panel);
}

BOOL CALLBACK InvalidateWithErase(HWND window, LPARAM)
{
    // Only marks the windows as needing paint; RDW_ALLCHILDREN carries the mark down to the child
    // windows, which the enumeration of top-level windows does not visit.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    // TRUE keeps the enumeration going to the next window.
    return TRUE;
}

} // namespace

void SetGroupHeads(DWORD colour)
{
    if (Scene* scene = GetScene()) {
        GroupHeadColourer colourer(colour, CmdGetTime());
        EnumSceneNodes(scene, &colourer, 1, 0);
    }
}

void LoadFrom(const char* file, const char* decimalSeparator, bool skipViewports)
{
    ColourReader reader(file, decimalSeparator);
    for (const ColorRow& row : kColorRows) {
        // Starting from the default lets kDefault share the path of kTaken: Read leaves the
        // default in place and it is set below. Only kKept skips the call, so the colour in use
        // stays.
        Point3 colour = GetDefaultUIColor(row.id);
        const ColourReader::Outcome read = reader.Read(row.key, &colour);
        if (read != ColourReader::kKept)
            SetUIColor(row.id, colour);
    }
    Point3 background;
    // Unlike the rows above, a value with the wrong number of pieces also ends in the default grey
    // here.
    if (reader.Read("ViewportBackground", &background) != ColourReader::kTaken)
        background = Point3(kDefaultBackgroundGrey, kDefaultBackgroundGrey, kDefaultBackgroundGrey);
    SetUIColor(kViewportBackgroundColor, background);
    // The UI colour is set either way; skipping only spares the viewports' own background.
    if (!skipViewports)
        SetViewportBackgroundColor(ColourRef(background));
    int intensity = 0;
    // Integers bypass the separator test, so the grid settings are taken even from a file whose
    // colours are not. A stored 158 becomes 158 / 255, about 0.62.
    GridSetIntensity(reader.Int("GridIntensity", &intensity) ? intensity / kByteScale : kDefaultGridIntensity);
    int whiteOrigin = 0;
    reader.Int("WhiteOrigin", &whiteOrigin);
    GridSetWhiteOrigin(whiteOrigin);
    int useGridColour = 0;
    reader.Int("UseGridColor", &useGridColour);
    GridSetUseGridColor(useGridColour);
    // Reads the colour back through GetUIColor, so it must follow the loop, and it also covers a
    // colour that was kept.
    SetGroupHeads(ColourRef(GetUIColor(kGroupObjectColor)));
    InitNodeDisplayColors();
    RedrawTabPanel();
}

void Read(int skipViewports)
{
    ICUIFrameMgr* frames = GetCUIFrameMgr();
    const char* file = frames ? frames->GetConfigFile() : nullptr;
    if (!file || !*file)
        return;
    // The temporary string lives until the call returns, and the reader makes its own copy of it.
    LoadFrom(file, UserDecimalSeparator().c_str(), skipViewports != 0);
}

void SaveGrid(const char* file)
{
    if (!file || !*file)
        return;
    ConfigManager layout(file);
    // Declared after `layout` and therefore destroyed before it; the writes below all fall within
    // its lifetime.
    ConfigBatch batch(layout);
    layout.setSection(kColorsSection);
    // The fraction is cut off: an intensity of 0.62 gives 158.1 and is stored as 158.
    layout.putInt("GridIntensity", static_cast<int>(GridGetIntensity() * kByteScale));
    layout.putInt("WhiteOrigin", GridGetWhiteOrigin());
    layout.putInt("UseGridColor", GridGetUseGridColor());
}

void ApplyChange()
{
    // Listeners are told before the brushes, icons and viewports below are refreshed.
    BroadcastNotification(kColoursChangedNotification);
    RecolorClassBrushes();
    if (ICUIFrameMgr* frames = GetCUIFrameMgr())
        frames->ResetIconImages();
    SetViewportBackgroundColor(ColourRef(GetUIColor(kViewportBackgroundColor)));
    SetGroupHeads(ColourRef(GetUIColor(kGroupObjectColor)));
    InitNodeDisplayColors();
    // Reaches only windows of the calling thread, so this has to run on the thread that owns the
    // interface.
    EnumThreadWindows(GetCurrentThreadId(), GuardedEnumProc<InvalidateWithErase>, 0);
    RedrawAllViewports(FALSE, TRUE);
}

} // namespace uicolors

void LoadUIColorsFrom(const char* file, const char* decimalSeparator, bool skipViewports)
{
    uicolors::LoadFrom(file, decimalSeparator, skipViewports);
}

void ReadUIColors(int skipViewports)
{
    uicolors::Read(skipViewports);
}

void SaveGridColorPrefs(const char* file)
{
    uicolors::SaveGrid(file);
}

void SetGroupHeadColor(DWORD colour)
{
    uicolors::SetGroupHeads(colour);
}

void ApplyUIColorChange()
{
    uicolors::ApplyChange();
}
