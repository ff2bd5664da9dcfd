/*
 * Computes gamma-corrected bytes and keeps two display tables ready for lookup. Enabling and
 * display gamma changes rebuild both; file gammas do not enter them.
 */
#include <orvane/controls/Gamma.h>

#include <cmath>

namespace {

bool ValidGamma(float gamma)
{
    return std::isfinite(gamma) && gamma >= kMinGamma && gamma <= kMaxGamma;
}

} // namespace

GammaMgr gammaMgr;

BYTE gammaCorrect(float value, float gamma)
{
    // Written as a negation so that NaN also gives 0.
    if (!(value > 0.0f))
        return 0;
    if (value >= 1.0f)
        return 255;
    if (!ValidGamma(gamma))
        gamma = 1.0f;
    // Adding 0.5 rounds to nearest: value 0.5 at gamma 2.2 gives about 186.6, stored as 186.
    double out = 255.0 * std::pow(static_cast<double>(value), 1.0 / gamma) + 0.5;
    return static_cast<BYTE>(out > 255.0 ? 255 : out);
}

GammaMgr::GammaMgr()
    : enable(FALSE), dithTrue(0), dithPaletted(1), dispGamma(kDefaultGamma), fileInGamma(kDefaultGamma),
      fileOutGamma(1.0f)
{
    BuildTables();
}

void GammaMgr::Enable(BOOL on)
{
    enable = on ? TRUE : FALSE;
    BuildTables();
}

void GammaMgr::SetDisplayGamma(float gamma)
{
    if (!ValidGamma(gamma))
        return;
    dispGamma = gamma;
    BuildTables();
}

void GammaMgr::SetFileInGamma(float gamma)
{
    if (ValidGamma(gamma))
        fileInGamma = gamma;
}

void GammaMgr::SetFileOutGamma(float gamma)
{
    if (ValidGamma(gamma))
        fileOutGamma = gamma;
}

void GammaMgr::BuildTables()
{
    // Gamma 1 while disabled keeps dispGamma for the next Enable.
    float gamma = enable ? dispGamma : 1.0f;
    for (int i = 0; i < kGammaTable8Size; ++i)
        disp_gamtab[i] = gammaCorrect(static_cast<float>(i) / (kGammaTable8Size - 1), gamma);
    for (int i = 0; i < kGammaTable13Size; ++i)
        disp_gamtab8[i] = gammaCorrect(static_cast<float>(i) / (kGammaTable13Size - 1), gamma);
}
