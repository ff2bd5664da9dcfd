// The render settings in a scene file.  One chunk per field, each holding
// the field's 4 bytes (options F and G: 1 byte):
//   0x100 time type, 0x110 range start, 0x120 range end, 0x130 every Nth,
//   0x135 file number base, 0x140 show rendered frame, 0x150 save file,
//   0x160 use device, 0x170 hand-off, 0x180 sampling choice,
//   0x199 output format as its display name string id, 0x190 width,
//   0x200 height, 0x210 pixel aspect, 0x440 aperture,
//   0x560 / 0x570 / 0x580 / 0x590 empty, present when the pixel-aspect lock,
//   image-aspect lock, custom pixel-aspect lock, custom image-aspect lock is
//   set, 0x500 custom width, 0x510 custom height, 0x520 custom pixel aspect,
//   0x530 custom aperture, 0x220 render to fields, 0x240 / 0x290 / 0x310 /
//   0x320 options A-D, 0x330 atmospherics, 0x338 effects, 0x5B0 option E,
//   0x5D0 option F, 0x5E0 option G, 0x5A0 empty when skip existing files is
//   set, 0x340 frame list (string), 0x400 output record, 0x410 device record,
//   0x5C0 the element manager (only with one), 0x5F0 locked view (only when
//   the active view is not used).
// Older files carry 0x198, a format index of the older 17-entry table.
#include <render/OutputFormats.h>
#include <render/RenderSettings.h>

#include <render/intern/ChunkValues.h>
#include <render/intern/ElementManagerHooks.h>

#include <services/AppShellServices.h>

namespace {

enum : USHORT {
    kTimeTypeChunk = 0x100,
    kRangeStartChunk = 0x110,
    kRangeEndChunk = 0x120,
    kEveryNthChunk = 0x130,
    kFileNumberBaseChunk = 0x135,
    kShowRenderedFrameChunk = 0x140,
    kSaveFileChunk = 0x150,
    kUseDeviceChunk = 0x160,
    kHandOffChunk = 0x170,
    kSamplingChoiceChunk = 0x180,
    kWidthChunk = 0x190,
    kOldOutputFormatChunk = 0x198,
    kOutputFormatChunk = 0x199,
    kHeightChunk = 0x200,
    kPixelAspectChunk = 0x210,
    kRenderToFieldsChunk = 0x220,
    kOptionAChunk = 0x240,
    kOptionBChunk = 0x290,
    kOptionCChunk = 0x310,
    kOptionDChunk = 0x320,
    kAtmosphericsChunk = 0x330,
    kEffectsChunk = 0x338,
    kFrameListChunk = 0x340,
    kOutputChunk = 0x400,
    kDeviceChunk = 0x410,
    kApertureChunk = 0x440,
    kCustomWidthChunk = 0x500,
    kCustomHeightChunk = 0x510,
    kCustomPixelAspectChunk = 0x520,
    kCustomApertureChunk = 0x530,
    kPixelAspectLockedChunk = 0x560,
    kImageAspectLockedChunk = 0x570,
    kCustomPixelAspectLockChunk = 0x580,
    kCustomImageAspectLockChunk = 0x590,
    kSkipExistingChunk = 0x5A0,
    kOptionEChunk = 0x5B0,
    kElementManagerChunk = 0x5C0,
    kOptionFChunk = 0x5D0,
    kOptionGChunk = 0x5E0,
    kLockedViewChunk = 0x5F0,
};

// The batch-mode word under which a loaded scene drops its hand-off flag.
constexpr BOOL kBatchModeDropsHandOff = 2;

} // namespace

IOResult RenderSettings::Save(ISave* isave)
{
    ChunkWriter out(isave);
    out.Value1(kTimeTypeChunk, m_timeType);
    out.Value1(kRangeStartChunk, m_rangeStart);
    out.Value1(kRangeEndChunk, m_rangeEnd);
    out.Value1(kEveryNthChunk, m_everyNth);
    out.Value1(kFileNumberBaseChunk, m_fileNumberBase);
    out.Value1(kShowRenderedFrameChunk, m_showRenderedFrame);
    out.Value1(kSaveFileChunk, m_saveFile);
    out.Value1(kUseDeviceChunk, m_useDevice);
    out.Value1(kHandOffChunk, m_handOff);
    out.Value1(kSamplingChoiceChunk, m_samplingChoice);
    const OutputFormat* format = GetOutputFormat(m_outputFormat);
    const int formatNameId = (format ? format : GetOutputFormat(kCustomOutputFormat))->nameId;
    out.Value1(kOutputFormatChunk, formatNameId);
    out.Value1(kWidthChunk, m_width);
    out.Value1(kHeightChunk, m_height);
    out.Value1(kPixelAspectChunk, m_pixelAspect);
    out.Value1(kApertureChunk, m_apertureWidth);
    out.Flag(kPixelAspectLockedChunk, m_pixelAspectLocked);
    out.Flag(kImageAspectLockedChunk, m_imageAspectLocked);
    out.Flag(kCustomPixelAspectLockChunk, m_customPixelAspectLock);
    out.Flag(kCustomImageAspectLockChunk, m_customImageAspectLock);
    out.Value1(kCustomWidthChunk, m_customWidth);
    out.Value1(kCustomHeightChunk, m_customHeight);
    out.Value1(kCustomPixelAspectChunk, m_customPixelAspect);
    out.Value1(kCustomApertureChunk, m_customAperture);
    out.Value1(kRenderToFieldsChunk, m_renderToFields);
    out.Value1(kOptionAChunk, m_optionA);
    out.Value1(kOptionBChunk, m_optionB);
    out.Value1(kOptionCChunk, m_optionC);
    out.Value1(kOptionDChunk, m_optionD);
    out.Value1(kAtmosphericsChunk, m_atmospherics);
    out.Value1(kEffectsChunk, m_effects);
    out.Value1(kOptionEChunk, m_optionE);
    out.Value1(kOptionFChunk, m_optionF);
    out.Value1(kOptionGChunk, m_optionG);
    out.Flag(kSkipExistingChunk, m_skipExistingFiles);
    isave->BeginChunk(kFrameListChunk);
    out.Keep(isave->WriteWideFromNarrow(m_frameList.data()));
    isave->EndChunk();
    isave->BeginChunk(kOutputChunk);
    out.Keep(m_output.Save(isave));
    isave->EndChunk();
    isave->BeginChunk(kDeviceChunk);
    out.Keep(m_device.Save(isave));
    isave->EndChunk();
    if (m_elementManager) {
        isave->BeginChunk(kElementManagerChunk);
        out.Keep(SaveElementManager(m_elementManager, isave));
        isave->EndChunk();
    }
    if (!m_useActiveView)
        out.Value1(kLockedViewChunk, m_lockedView);
    return out.Result();
}

IOResult RenderSettings::Load(ILoad* iload)
{
    m_pixelAspectLocked = 0;
    m_imageAspectLocked = 0;
    m_skipExistingFiles = 0;
    IOResult result;
    while ((result = iload->OpenChunk()) == IO_OK) {
        result = LoadChunk(iload, iload->CurrentChunkId());
        iload->CloseChunk();
        if (result != IO_OK)
            return result;
    }
    if (result != IO_END)
        return result;
    if (!*m_output.Name())
        m_saveFile = 0;
    return IO_OK;
}

namespace {

// Makes the format of a display name id current, as chunks 0x199 and 0x198
// store it; an id the table does not know leaves the settings alone.
void TakeFormatNameId(RenderSettings& settings, int nameId)
{
    const int index = FindOutputFormatByNameId(nameId);
    if (index < 0)
        return;
    settings.m_outputFormat = index;
    if (index != kCustomOutputFormat)
        settings.m_apertureWidth = GetOutputFormat(index)->apertureWidth;
}

} // namespace

IOResult RenderSettings::LoadChunk(ILoad* iload, USHORT id)
{
    switch (id) {
    case kTimeTypeChunk:
        return ReadChunkValue(iload, &m_timeType);
    case kRangeStartChunk:
        return ReadChunkValue(iload, &m_rangeStart);
    case kRangeEndChunk:
        return ReadChunkValue(iload, &m_rangeEnd);
    case kEveryNthChunk: {
        int step = 1;
        const IOResult result = ReadChunkValue(iload, &step);
        if (result == IO_OK)
            SetEveryNth(step);
        return result;
    }
    case kFileNumberBaseChunk:
        return ReadChunkValue(iload, &m_fileNumberBase);
    case kShowRenderedFrameChunk:
        return ReadChunkValue(iload, &m_showRenderedFrame);
    case kSaveFileChunk:
        return ReadChunkValue(iload, &m_saveFile);
    case kUseDeviceChunk:
        return ReadChunkValue(iload, &m_useDevice);
    case kHandOffChunk: {
        const IOResult result = ReadChunkValue(iload, &m_handOff);
        if (IsAppBatchMode() == kBatchModeDropsHandOff)
            m_handOff = 0;
        return result;
    }
    case kSamplingChoiceChunk:
        return ReadChunkValue(iload, &m_samplingChoice);
    case kOutputFormatChunk:
    case kOldOutputFormatChunk: {
        int value = 0;
        const IOResult result = ReadChunkValue(iload, &value);
        if (result != IO_OK)
            return result;
        const int nameId = id == kOutputFormatChunk ? value : OldOutputFormatNameId(value);
        if (nameId >= 0)
            TakeFormatNameId(*this, nameId);
        return IO_OK;
    }
    case kWidthChunk: {
        const IOResult result = ReadChunkValue(iload, &m_width);
        m_customWidth = m_width;
        return result;
    }
    case kHeightChunk: {
        const IOResult result = ReadChunkValue(iload, &m_height);
        m_customHeight = m_height;
        return result;
    }
    case kPixelAspectChunk: {
        const IOResult result = ReadChunkValue(iload, &m_pixelAspect);
        m_customPixelAspect = m_pixelAspect;
        return result;
    }
    case kApertureChunk:
        return ReadChunkValue(iload, &m_apertureWidth);
    case kPixelAspectLockedChunk:
        m_pixelAspectLocked = 1;
        return IO_OK;
    case kImageAspectLockedChunk:
        m_imageAspectLocked = 1;
        return IO_OK;
    case kCustomPixelAspectLockChunk:
        m_customPixelAspectLock = 1;
        return IO_OK;
    case kCustomImageAspectLockChunk:
        m_customImageAspectLock = 1;
        return IO_OK;
    case kSkipExistingChunk:
        m_skipExistingFiles = 1;
        return IO_OK;
    case kCustomWidthChunk:
        return ReadChunkValue(iload, &m_customWidth);
    case kCustomHeightChunk:
        return ReadChunkValue(iload, &m_customHeight);
    case kCustomPixelAspectChunk:
        return ReadChunkValue(iload, &m_customPixelAspect);
    case kCustomApertureChunk:
        return ReadChunkValue(iload, &m_customAperture);
    case kRenderToFieldsChunk:
        return ReadChunkValue(iload, &m_renderToFields);
    case kOptionAChunk:
        return ReadChunkValue(iload, &m_optionA);
    case kOptionBChunk:
        return ReadChunkValue(iload, &m_optionB);
    case kOptionCChunk:
        return ReadChunkValue(iload, &m_optionC);
    case kOptionDChunk:
        return ReadChunkValue(iload, &m_optionD);
    case kAtmosphericsChunk:
        return ReadChunkValue(iload, &m_atmospherics);
    case kEffectsChunk:
        return ReadChunkValue(iload, &m_effects);
    case kOptionEChunk:
        return ReadChunkValue(iload, &m_optionE);
    case kOptionFChunk:
        return ReadChunkValue(iload, &m_optionF);
    case kOptionGChunk:
        return ReadChunkValue(iload, &m_optionG);
    case kFrameListChunk: {
        char* text = nullptr;
        const IOResult result = iload->ReadWideAsNarrow(&text);
        if (result != IO_OK)
            return result;
        m_frameList = text ? text : "";
        return IO_OK;
    }
    case kOutputChunk:
        return m_output.Load(iload);
    case kDeviceChunk:
        return m_device.Load(iload);
    case kElementManagerChunk:
        return m_elementManager ? LoadElementManager(m_elementManager, iload) : IO_OK;
    case kLockedViewChunk: {
        const IOResult result = ReadChunkValue(iload, &m_lockedView);
        if (result == IO_OK)
            m_useActiveView = 0;
        return result;
    }
    default:
        return IO_OK;
    }
}
