// Display and file gamma.  `gammaMgr` is the program's one gamma state; its
// tables map linear bytes (and 16-bit values through their top 13 bits) to
// display bytes.  While gamma is off the tables are the identity.
#pragma once

#include <orvane/Export.h>

#include <windows.h>

const int kGammaTable8Size = 256;
const int kGammaTable13Size = 8192; // a 16-bit value shifted right by 3
const float kDefaultGamma = 2.2f;
const float kMinGamma = 0.01f;
const float kMaxGamma = 10.0f;

class ORVANE_API GammaMgr {
  public:
    GammaMgr();

    void Enable(BOOL on);
    BOOL IsEnabled() const { return enable; }
    // Values outside kMinGamma..kMaxGamma (or not numbers) are refused.
    void SetDisplayGamma(float gamma);
    float GetDisplayGamma() const { return dispGamma; }
    void SetFileInGamma(float gamma);
    float GetFileInGamma() const { return fileInGamma; }
    void SetFileOutGamma(float gamma);
    float GetFileOutGamma() const { return fileOutGamma; }

    // Display byte of a linear byte / of a 16-bit linear value.
    BYTE DisplayByte(BYTE linear) const { return disp_gamtab[linear]; }
    BYTE DisplayByte16(WORD linear) const { return disp_gamtab8[linear >> 3]; }

    BOOL enable;
    int dithTrue; // dither true-colour output
    int dithPaletted;
    float dispGamma;
    float fileInGamma;
    float fileOutGamma;
    BYTE disp_gamtab[kGammaTable8Size];
    BYTE disp_gamtab8[kGammaTable13Size];

  private:
    void BuildTables();
};

extern ORVANE_API GammaMgr gammaMgr;

// value (0..1, clamped) raised to 1/gamma, as a byte.
ORVANE_API BYTE gammaCorrect(float value, float gamma);
