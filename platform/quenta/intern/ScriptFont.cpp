#include "ScriptFont.h"

#include <quenta/KivScriptPrefs.h>
#include <quenta/QuentaPrefs.h>

#include <orvane/CoreInterface.h>
#include <orvane/IAppInternal.h>

namespace quenta {

namespace {

const char kDefaultFace[] = "Courier New";
constexpr int kPointsPerInch = 72;
// What a typed size is held to: a pane stays readable and the font maker
// is never asked for a huge face.
constexpr int kMinPoints = 4;
constexpr int kMaxPoints = 72;

// Empty name and zero size: not chosen yet, the program's record gives them.
std::string s_name;
int s_points = 0;
HFONT s_font = nullptr;

int ClampPoints(int points)
{
    return points < kMinPoints ? kMinPoints : (points > kMaxPoints ? kMaxPoints : points);
}

HFONT MakeFont()
{
    HDC screen = GetDC(nullptr);
    const int pixelsPerInch = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen)
        ReleaseDC(nullptr, screen);
    const int height = -MulDiv(ScriptFontSize(), pixelsPerInch, kPointsPerInch);
    return CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, ScriptFontName().c_str());
}

// Makes the font anew and gives it to every open pane before the old one
// is freed, so no pane is left holding a deleted font.
void Remake()
{
    HFONT old = s_font;
    s_font = MakeFont();
    RefontListenerPanes(s_font);
    RefontEditorPanes(s_font);
    if (old)
        DeleteObject(old);
}

} // namespace

std::string ScriptFontName()
{
    if (!s_name.empty())
        return s_name;
    IAppInternal* app = GetIAppInternal();
    const KivScriptPrefs* record = app ? app->GetScriptPrefs() : nullptr;
    if (record && record->font.data()[0] != '\0')
        return record->font.data();
    return kDefaultFace;
}

int ScriptFontSize()
{
    return ClampPoints(s_points > 0 ? s_points : QuentaCurrentPrefs().fontSize);
}

HFONT ScriptFont()
{
    if (!s_font)
        s_font = MakeFont();
    return s_font;
}

void SetScriptFontName(const std::string& name)
{
    s_name = name;
    Remake();
}

void SetScriptFontSize(int points)
{
    s_points = ClampPoints(points);
    Remake();
}

} // namespace quenta
