// The render dialog's state: the three working render settings, the
// renderers assigned to the three render modes, the current mode, the six
// Custom size presets and the working values of the dialog pages.  The
// dialog window, its pages, backups and Cancel are built on top of it.
//
// There is one state for the program.  It is made on first use (its
// construction reads the animation range and the ini), never by a static
// initialiser, and freed at shutdown.
#pragma once

#include <render/OutputFormats.h>
#include <render/RenderSettings.h>

#include <pixmor/BitmapInfo.h>

#include <orvane/SceneFile.h>

#include <windows.h>

class ReferenceTarget;
class Renderer;
class Viewport;

// The main toolbar's render flyout, which shows the current mode.
constexpr int kRenderFlyoutCommand = 50031;

class RenderDialog {
  public:
    // The owner is the render environment that keeps its renderer
    // references here (null until it exists).
    explicit RenderDialog(ReferenceTarget* owner = nullptr);
    RenderDialog(const RenderDialog&) = delete;
    RenderDialog& operator=(const RenderDialog&) = delete;

    // The settings of the current mode: draft for 1, LiveShade for 2,
    // production for any other value.
    RenderSettings& GetCurrentRenderSettings() { return GetSettings(m_mode); }
    RenderSettings& GetSettings(int mode);
    int GetMode() const { return m_mode; }
    // RenderDialogSetMode without a window: makes the mode current, takes
    // its custom values as the remembered ones and shows the mode on the
    // main toolbar's render flyout.  A mode outside 0-2 is ignored.
    void SetMode(int mode);

    // The renderer slots of modes 0-2; the render environment's references
    // 0-2 are these slots, and the environment does the reference work.
    Renderer* GetRenderer(int mode) const;
    void SetRendererSlot(int mode, Renderer* renderer);

    // Production mode, every settings reset with their outputs emptied, and
    // each assigned renderer's parameters reset.
    void Reset();

    // Chunks 0x2000 (production), 0x2100 (draft), 0x2300 (LiveShade), 0x2400
    // (current mode).  An older block that starts with 0x100 is a single
    // settings record and goes to production; 0x2200 makes draft current.
    IOResult Save(ISave* isave);
    IOResult Load(ILoad* iload);

    ReferenceTarget* GetOwner() const { return m_owner; }
    CustomPreset* GetCustomPresets() { return m_customPresets; }

    // ---- working values of the common parameters page ----
    BYTE m_offerRenderElements = 1;
    int m_workWidth = 0;
    int m_workHeight = 0;
    float m_workPixelAspect = 0.0f;
    float m_workAperture = kDefaultApertureWidth;
    float m_workImageAspect = 0.0f;
    // The Custom format's values while another format is chosen.
    int m_customWidth = 0;
    int m_customHeight = 0;
    float m_customPixelAspect = 0.0f;
    float m_customAperture = 0.0f;
    BitmapInfo m_workOutput;
    BitmapInfo m_workDevice;
    int m_workOutputFormat = 0;
    int m_imageAspectLock = 0;
    int m_pixelAspectLock = 0;
    int m_customImageAspectLock = 0;
    int m_customPixelAspectLock = 0;
    int m_viewportRenderVariant = 0;
    int m_modeAtOpen = 0;
    int m_activeViewportAtOpen = 0;

  private:
    void TakeCustomValues(const RenderSettings& settings);
    IOResult LoadChunk(ILoad* iload, USHORT id);

    ReferenceTarget* m_owner;
    RenderSettingsMode2 m_liveShade;
    RenderSettings m_production;
    RenderSettings m_draft;
    CustomPreset m_customPresets[kCustomPresetCount];
    int m_mode = kRenderModeProduction;
    Renderer* m_renderers[kRenderModeCount] = {nullptr, nullptr, nullptr};
};

// The program's one state, made on first use; FreeRenderDialog deletes it
// (shutdown, tests).
RenderDialog& GetRenderDialog();
void FreeRenderDialog();

void RenderDialogSetMode(int mode);
void ResetRenderDialog();
IOResult SaveRenderDialog(ISave* isave);
IOResult LoadRenderDialog(ILoad* iload);

// The viewport to render for the current settings: the active slot's
// viewport (or the viewport a window hosted there belongs to), or the
// viewport whose identity number is the locked view; null for none.
Viewport* GetRenderView();
Viewport* FindViewportOfHostedWindow(HWND window);

// A new renderer of the default class (super class 0xF00, class (1, 0)), or
// null when the class directory does not have it.
Renderer* CreateDefaultRenderer();
