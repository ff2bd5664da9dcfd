// The render environment's own data in a scene file (its references are
// written by the scene file code), chunks in this order, ints 32-bit
// little-endian:
//   0x0100 the number of atmospherics
//   0x2000 the version (5)
//   0x0130 the index of a disabled atmospheric, one chunk each
//   0x4000 (empty) the exposure control is disabled
//   0x4001 (empty) the exposure control's bit 0x40 is clear
//   0x5000 (empty) the radiosity plug-in is disabled
//   0x0120 the use-environment-map flag
//   0x0110 the render dialog's state (its own chunks)
//   0x3000 whether gamma correction is on
// Older files wrote 0x1000 for the version; files before any version chunk
// are version 0.  References of older versions sit at other indices and
// are moved on load (RemapRefOnLoad).
#include <render/RenderEnvironment.h>

#include <render/RenderDialog.h>
#include <render/RenderGlobals.h>
#include <render/intern/ChunkValues.h>

#include <services/AppShellServices.h>

#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>
#include <orvane/Log.h>
#include <orvane/SceneFile.h>
#include <orvane/controls/Gamma.h>

#include <string>
#include <vector>

namespace {

enum : USHORT {
    kCountChunk = 0x0100,
    kRenderDialogChunk = 0x0110,
    kUseMapChunk = 0x0120,
    kDisabledAtmosphericChunk = 0x0130,
    kOldVersionChunk = 0x1000,
    kVersionChunk = 0x2000,
    kGammaChunk = 0x3000,
    kExposureDisabledChunk = 0x4000,
    kExposureFlagClearChunk = 0x4001,
    kRadiosityDisabledChunk = 0x5000,
};

// Far more atmospherics than any scene holds.  A larger count is damage:
// the list is sized to this many, and references beyond it are dropped.
constexpr int kMaxAtmospherics = 10000;

// Gamma texts: the log line of a batch run and the question otherwise.
constexpr int kGammaOnLogged = 10286;
constexpr int kGammaOffLogged = 10288;
constexpr int kGammaOnQuestion = 10289;
constexpr int kGammaOffQuestion = 10290;
constexpr DWORD kGammaLogType = SYSLOG_WARN;
constexpr BOOL kGammaLogShown = TRUE;

// One reference-table change of an older version: from versions below
// `before`, stored indices at or above `from` move up by `by`.
struct RefShift {
    int before;
    int from;
    int by;
};
// Applied in this order, each on the result of the one before.
constexpr RefShift kRefShifts[] = {{1, 4, 2}, {2, 1, 1}, {3, 2, 1}, {4, 8, 2}, {5, 3, 2}};

HWND RenderEnvironmentChunksMainWindow()
{
    Interface* ip = GetCOREInterface();
    return ip ? ip->GetMainWindow() : nullptr;
}

// A file saved with gamma on or off where the program has it the other way
// round: a batch run logs and adopts it, the start-up scene adopts it, and
// otherwise the user decides.
void AdoptFileGamma(BOOL fileGamma)
{
    if (!GetAdoptFileGamma() || fileGamma == gammaMgr.IsEnabled())
        return;
    const char* caption = GetAppTitleText();
    if (IsAppBatchMode()) {
        const char* text = getResMgr()->getString(fileGamma ? kGammaOnLogged : kGammaOffLogged);
        std::string line = std::string(text) + "\n";
        AppLogEntry(kGammaLogType, kGammaLogShown, caption, line.c_str());
        gammaMgr.Enable(fileGamma);
        return;
    }
    if (IsAppLoadingStartupScene()) {
        gammaMgr.Enable(fileGamma);
        return;
    }
    const char* question = getResMgr()->getString(fileGamma ? kGammaOnQuestion : kGammaOffQuestion);
    if (ModalMessageBoxA(RenderEnvironmentChunksMainWindow(), question, caption, MB_YESNO | MB_ICONWARNING) == IDYES)
        gammaMgr.Enable(fileGamma);
}

IOResult WriteInt(ChunkWriter& out, USHORT id, int value)
{
    out.Value1(id, value);
    return out.Result();
}

} // namespace

// What the load learnt that only applies once every reference is resolved:
// the disabled flags of the atmospherics, the exposure control and the
// radiosity plug-in, which are set on the objects the references bring.
class EnvironmentFixUp final : public PostLoadCallback {
  public:
    explicit EnvironmentFixUp(RenderEnvironment* environment) : m_environment(environment) {}
    void proc(ILoad*) override
    {
        const int count = m_environment->NumAtmospherics();
        for (int index : m_disabled) {
            // A stored index beyond the list is damage and is ignored.
            if (index < 0 || index >= count)
                continue;
            if (Atmospheric* atmospheric = m_environment->GetAtmospheric(index))
                atmospheric->SetAFlag(kEffectDisabledFlag);
        }
        if (ExposureControl* exposure = m_environment->GetExposureControl()) {
            if (m_exposureDisabled)
                exposure->SetAFlag(kEffectDisabledFlag);
            if (!m_exposureFlagKept)
                exposure->ClearAFlag(kExposureKeptFlag);
        }
        if (RadiosityEffect* radiosity = m_environment->GetRadiosity()) {
            if (m_radiosityDisabled)
                radiosity->SetAFlag(kEffectDisabledFlag);
        }
        delete this;
    }

    std::vector<int> m_disabled;
    bool m_exposureDisabled = false;
    bool m_exposureFlagKept = true;
    bool m_radiosityDisabled = false;

  private:
    RenderEnvironment* m_environment;
};

int RenderEnvironment::Save(ISave* isave)
{
    ChunkWriter out(isave);
    out.Value1(kCountChunk, NumAtmospherics());
    out.Value1(kVersionChunk, kRenderEnvironmentVersion);
    for (int i = 0; i < NumAtmospherics(); ++i) {
        Atmospheric* atmospheric = m_atmospherics[static_cast<size_t>(i)];
        if (atmospheric && atmospheric->TestAFlag(kEffectDisabledFlag))
            out.Value1(kDisabledAtmosphericChunk, i);
    }
    if (m_exposure) {
        out.Flag(kExposureDisabledChunk, m_exposure->TestAFlag(kEffectDisabledFlag));
        out.Flag(kExposureFlagClearChunk, !m_exposure->TestAFlag(kExposureKeptFlag));
    }
    if (m_radiosity)
        out.Flag(kRadiosityDisabledChunk, m_radiosity->TestAFlag(kEffectDisabledFlag));
    out.Value1(kUseMapChunk, static_cast<int>(m_useMap));
    isave->BeginChunk(kRenderDialogChunk);
    out.Keep(GetRenderDialog().Save(isave));
    isave->EndChunk();
    return WriteInt(out, kGammaChunk, static_cast<int>(gammaMgr.IsEnabled()));
}

IOResult RenderEnvironment::LoadChunks(ILoad* iload, EnvironmentFixUp* fixUp)
{
    IOResult result = IO_OK;
    while ((result = iload->OpenChunk()) == IO_OK) {
        int value = 0;
        switch (iload->CurrentChunkId()) {
        case kCountChunk:
            result = ReadChunkValue(iload, &value);
            // A negative count is damage; a huge one is capped rather than
            // allowed to exhaust memory.
            if (result == IO_OK && value < 0)
                result = IO_ERROR;
            if (result == IO_OK)
                m_atmospherics.assign(static_cast<size_t>(value < kMaxAtmospherics ? value : kMaxAtmospherics),
                                      nullptr);
            break;
        case kRenderDialogChunk:
            result = GetRenderDialog().Load(iload);
            break;
        case kUseMapChunk:
            result = ReadChunkValue(iload, &value);
            if (result == IO_OK)
                m_useMap = value;
            break;
        case kDisabledAtmosphericChunk:
            result = ReadChunkValue(iload, &value);
            if (result == IO_OK)
                fixUp->m_disabled.push_back(value);
            break;
        case kOldVersionChunk:
        case kVersionChunk:
            result = ReadChunkValue(iload, &m_loadedVersion);
            break;
        case kGammaChunk:
            result = ReadChunkValue(iload, &value);
            if (result == IO_OK)
                AdoptFileGamma(value ? TRUE : FALSE);
            break;
        case kExposureDisabledChunk:
            fixUp->m_exposureDisabled = true;
            break;
        case kExposureFlagClearChunk:
            fixUp->m_exposureFlagKept = false;
            break;
        case kRadiosityDisabledChunk:
            fixUp->m_radiosityDisabled = true;
            break;
        default:
            break;
        }
        iload->CloseChunk();
        if (result != IO_OK)
            return result;
    }
    return result == IO_END ? IO_OK : result;
}

int RenderEnvironment::Load(ILoad* iload)
{
    m_loadedVersion = 0;
    auto* fixUp = new EnvironmentFixUp(this);
    const IOResult result = LoadChunks(iload, fixUp);
    if (result != IO_OK) {
        delete fixUp;
        return result;
    }
    if (m_loadedVersion == 0)
        iload->MarkObsoleteFile();
    iload->AddPostLoadCallback(fixUp);
    return IO_OK;
}

int RenderEnvironment::RemapRefOnLoad(int savedIndex)
{
    int index = savedIndex;
    for (const RefShift& shift : kRefShifts)
        if (m_loadedVersion < shift.before && index >= shift.from)
            index += shift.by;
    return index;
}
