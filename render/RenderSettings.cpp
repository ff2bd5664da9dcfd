/*
 * Gives a set of render settings its defaults, empties its outputs and copies values from one set
 * to another. The general variant shares its plain defaults with the reduced LiveShade variant
 * through ResetCommon, and each then adds its own values. Copying overwrites the target's fields
 * but never its mode or its element manager pointer. Elements are reset and copied through hook
 * functions, and only when a manager has been attached.
 */
#include <render/RenderSettings.h>

#include <render/intern/ElementManagerHooks.h>

#include <orvane/TimeUnits.h>

RenderSettings::RenderSettings(int mode) : m_mode(mode)
{
    // During construction this runs the base version even for a derived set, which is why the
    // derived constructor calls Reset again itself.
    Reset();
}

void RenderSettings::ResetCommon()
{
    m_timeType = kTimeTypeSingleFrame;
    // The range is taken from the animation range at the time of the call, so a later change of
    // the animation does not move it.
    m_rangeStart = GetAnimStart();
    m_rangeEnd = GetAnimEnd();
    m_everyNth = 1;
    m_fileNumberBase = 0;
    m_showRenderedFrame = 1;
    m_saveFile = 0;
    m_useDevice = 0;
    m_handOff = 0;
    m_samplingChoice = kSamplingChoiceFirst;
    m_width = kDefaultOutputWidth;
    m_height = kDefaultOutputHeight;
    m_pixelAspect = kDefaultPixelAspect;
    m_apertureWidth = kDefaultApertureWidth;
    m_renderToFields = 0;
    m_imageAspectLocked = 0;
    m_pixelAspectLocked = 0;
    m_outputFormat = 0;
    m_customWidth = kDefaultOutputWidth;
    m_customHeight = kDefaultOutputHeight;
    m_customPixelAspect = kDefaultPixelAspect;
    m_customAperture = kDefaultApertureWidth;
    m_customImageAspectLock = 0;
    m_customPixelAspectLock = 0;
    m_optionA = 0;
    m_optionB = 0;
    m_optionC = 0;
    m_optionD = 0;
    m_skipExistingFiles = 0;
    m_optionE = 1;
    m_optionF = 1;
    m_optionG = 1;
    m_frameList = kDefaultFrameList;
}

void RenderSettings::Reset()
{
    ResetCommon();
    m_atmospherics = 1;
    m_effects = 1;
    m_lockedView = kNoLockedView;
    m_useActiveView = 1;
    // No manager is attached yet when the constructor gets here, so the test is needed.
    if (m_elementManager)
        ResetElementManager(m_elementManager);
}

void RenderSettings::ClearOutputs()
{
    m_output.ResetPiData();
    m_device.ResetPiData();
    m_output.SetName("");
    m_device.SetName("");
    m_device.SetDevice("");
    m_saveFile = 0;
}

void RenderSettings::FullReset()
{
    const int saveFile = m_saveFile;
    ClearOutputs();
    m_saveFile = saveFile;
    // Reset is virtual, so a LiveShade set gets its own defaults here, with atmospherics and
    // effects off.
    Reset();
}

// A null source or the set itself leaves everything unchanged. The output and device records are
// copied too, so the target then writes to the same file as the source.
RenderSettings* RenderSettings::Copy(const RenderSettings* other)
{
    if (!other || other == this)
        return this;
    m_timeType = other->m_timeType;
    m_rangeStart = other->m_rangeStart;
    m_rangeEnd = other->m_rangeEnd;
    m_showRenderedFrame = other->m_showRenderedFrame;
    m_saveFile = other->m_saveFile;
    m_useDevice = other->m_useDevice;
    m_handOff = other->m_handOff;
    m_samplingChoice = other->m_samplingChoice;
    m_output = other->m_output;
    m_device = other->m_device;
    m_width = other->m_width;
    m_height = other->m_height;
    m_pixelAspect = other->m_pixelAspect;
    m_apertureWidth = other->m_apertureWidth;
    m_imageAspectLocked = other->m_imageAspectLocked;
    m_pixelAspectLocked = other->m_pixelAspectLocked;
    m_customWidth = other->m_customWidth;
    m_customHeight = other->m_customHeight;
    m_customPixelAspect = other->m_customPixelAspect;
    m_customAperture = other->m_customAperture;
    m_renderToFields = other->m_renderToFields;
    m_outputFormat = other->m_outputFormat;
    m_optionA = other->m_optionA;
    m_optionB = other->m_optionB;
    m_optionC = other->m_optionC;
    m_optionD = other->m_optionD;
    m_atmospherics = other->m_atmospherics;
    m_effects = other->m_effects;
    m_skipExistingFiles = other->m_skipExistingFiles;
    m_optionE = other->m_optionE;
    m_optionF = other->m_optionF;
    m_optionG = other->m_optionG;
    m_frameList = other->m_frameList;
    // The elements are copied from manager to manager; the pointer stays, so each set keeps the
    // manager it was given.
    if (m_elementManager)
        CopyElementManagerElements(m_elementManager, other->m_elementManager);
    return this;
}

// Takes over the size, aspect, aperture and option values only. The frames to render, the outputs,
// the save-file switch and the atmospherics and effects switches stay as they are in this set.
RenderSettings* RenderSettingsMode2::Copy(const RenderSettings* other)
{
    if (!other || other == this)
        return this;
    m_width = other->m_width;
    m_height = other->m_height;
    m_pixelAspect = other->m_pixelAspect;
    m_apertureWidth = other->m_apertureWidth;
    m_imageAspectLocked = other->m_imageAspectLocked;
    m_pixelAspectLocked = other->m_pixelAspectLocked;
    m_customWidth = other->m_customWidth;
    m_customHeight = other->m_customHeight;
    m_customPixelAspect = other->m_customPixelAspect;
    m_customAperture = other->m_customAperture;
    m_outputFormat = other->m_outputFormat;
    m_optionA = other->m_optionA;
    m_optionB = other->m_optionB;
    m_optionC = other->m_optionC;
    m_optionD = other->m_optionD;
    m_optionE = other->m_optionE;
    m_optionF = other->m_optionF;
    m_optionG = other->m_optionG;
    return this;
}

// Unlike the base version, this leaves the locked view, the active-view switch and the elements
// alone.
void RenderSettingsMode2::Reset()
{
    ResetCommon();
    m_atmospherics = 0;
    m_effects = 0;
}
