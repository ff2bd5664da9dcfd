// One complete set of what to render and where to put it: which frames, the
// output size and aspect, the output file and device, the option flags the
// renderer receives, the frame list and the viewport to render.  The render
// dialog state owns three of them, one per render mode.
#pragma once

#include <baskel/CStr.h>
#include <pixmor/BitmapInfo.h>

#include <orvane/SceneFile.h>

#include <windows.h>

#include <vector>

class RenderElementMgr;

// Render modes.
constexpr int kRenderModeProduction = 0;
constexpr int kRenderModeDraft = 1;
constexpr int kRenderModeLiveShade = 2;
constexpr int kRenderModeCount = 3;

// Time types: which frames a render covers.
constexpr int kTimeTypeSingleFrame = 1281;
constexpr int kTimeTypeActiveSegment = 1282;
constexpr int kTimeTypeRange = 1283;
constexpr int kTimeTypeFrameList = 1284;

// The two values of the sampling choice's radio pair.
constexpr int kSamplingChoiceFirst = 1295;
constexpr int kSamplingChoiceSecond = 1296;

constexpr int kDefaultOutputWidth = 640;
constexpr int kDefaultOutputHeight = 480;
constexpr float kDefaultPixelAspect = 1.0f;
constexpr float kDefaultApertureWidth = 36.0f;
constexpr const char* kDefaultFrameList = "1,3,5-12";
// The locked view of a fresh set: no viewport's identity number.
constexpr int kNoLockedView = -1;

class RenderSettings {
  public:
    explicit RenderSettings(int mode);
    RenderSettings(const RenderSettings&) = delete;
    RenderSettings& operator=(const RenderSettings&) = delete;

    // Copies what a render takes over from another set; returns this.
    virtual RenderSettings* Copy(const RenderSettings* other);
    virtual void Reset();
    // Empties the output and device records and clears save file.
    virtual void ClearOutputs();
    // Empties the output and device records, then Reset.
    virtual void FullReset();
    virtual IOResult Save(ISave* isave);
    virtual IOResult Load(ILoad* iload);
    virtual int GetMode() const { return m_mode; }
    virtual void SetElementManager(RenderElementMgr* manager) { m_elementManager = manager; }
    virtual RenderElementMgr* GetElementManager() const { return m_elementManager; }
    virtual ~RenderSettings() = default;

    // The frame step; a value below 1 (an old file, the application
    // interface) would divide by zero in frame counts and file numbers, so
    // it is taken as 1.
    int GetEveryNth() const { return m_everyNth < 1 ? 1 : m_everyNth; }
    void SetEveryNth(int step) { m_everyNth = step < 1 ? 1 : step; }

    int m_timeType = kTimeTypeSingleFrame;
    int m_rangeStart = 0; // ticks
    int m_rangeEnd = 0;   // ticks
    int m_everyNth = 1;
    int m_fileNumberBase = 0;
    int m_showRenderedFrame = 1;
    int m_saveFile = 0;
    int m_useDevice = 0;
    int m_handOff = 0;
    int m_samplingChoice = kSamplingChoiceFirst;
    BitmapInfo m_output;
    BitmapInfo m_device;
    int m_width = kDefaultOutputWidth;
    int m_height = kDefaultOutputHeight;
    float m_pixelAspect = kDefaultPixelAspect;
    float m_apertureWidth = kDefaultApertureWidth;
    int m_renderToFields = 0;
    int m_imageAspectLocked = 0;
    int m_pixelAspectLocked = 0;
    int m_outputFormat = 0; // index into the output format table; 0 Custom
    int m_customWidth = kDefaultOutputWidth;
    int m_customHeight = kDefaultOutputHeight;
    float m_customPixelAspect = kDefaultPixelAspect;
    float m_customAperture = kDefaultApertureWidth;
    int m_customImageAspectLock = 0;
    int m_customPixelAspectLock = 0;
    int m_optionA = 0;
    int m_optionB = 0;
    int m_optionC = 0;
    int m_optionD = 0;
    int m_atmospherics = 1;
    int m_effects = 1;
    int m_skipExistingFiles = 0;
    int m_optionE = 1;
    BYTE m_optionF = 1;
    BYTE m_optionG = 1;
    CStr m_frameList;
    int m_lockedView = kNoLockedView;
    int m_useActiveView = 1;

  protected:
    // The defaults both variants share; Reset adds the rest.
    void ResetCommon();

  private:
    IOResult LoadChunk(ILoad* iload, USHORT id);

    const int m_mode;
    RenderElementMgr* m_elementManager = nullptr; // not owned
};

// The LiveShade mode's settings: they copy and reset less.
class RenderSettingsMode2 : public RenderSettings {
  public:
    RenderSettingsMode2() : RenderSettings(kRenderModeLiveShade) { Reset(); }

    RenderSettings* Copy(const RenderSettings* other) override;
    void Reset() override;
};

// Fills `frames` with the frame numbers of a frame-list text ("1,3,5-12"),
// in text order.  Answers 1 on success, 0 on a syntax error (the table then
// holds what was added so far).  A number beyond the int range, or a list
// that expands to more than kMaxFrameListFrames frames, is a syntax error.
int ParseFrameList(const char* text, std::vector<int>& frames);
constexpr size_t kMaxFrameListFrames = 1000000;
