// The render session's render element outputs: each enabled element of the
// mode's manager gets a bitmap of the frame's size, its file beside the main
// output (or the one the user gave it), a write per frame, its window at the
// end and, when asked for, the compositor workspace script.
#include <render/RenderSession.h>

#include <render/RenderElementMgr.h>
#include <render/RenderSettings.h>

#include <holdra/PBBitmap.h>
#include <orvane/ids.h>
#include <pixmor/Bitmap.h>
#include <pixmor/BitmapManager.h>
#include <quenta/MacroScriptDir.h>

#include <string>

namespace {

constexpr int kElementBitmapFailed = 10310;
constexpr int kElementOutputFailed = 10311;
constexpr int kElementWriteFailed = 50156;
// Asked of the renderer parameter record before elements are handled; a
// non-zero answer would leave them to the record.
constexpr int kElementsHandledCommand = 200;
constexpr int kElementWindowPosition = 5;
const Class_ID kDefaultRendererClass(1, 0);
constexpr const char* kWorkspaceScriptCategory = "File";
constexpr const char* kWorkspaceScriptName = "PyrelOutput";

// An element's own bitmap is kept from the last render only when it is a
// 64-bit colour bitmap with alpha of the frame's size and aspect.
bool ElementBitmapFits(Bitmap* bitmap, int width, int height, float aspect)
{
    // The bitmap must not be null. The aspect is compared exactly, so even a tiny change of the
    // pixel aspect makes the kept bitmap count as unfit.
    return bitmap->Width() == width && bitmap->Height() == height && bitmap->Storage()->Type() == kBitmapTypeRGBA64 &&
           bitmap->HasAlpha() && bitmap->Aspect() == aspect;
}

} // namespace

// A null answer means the session has no elements to handle, and the callers here treat it as a
// count of zero, not as an error. The parameter record must be filled before this is called.
IRenderElementMgr* RenderSession::ElementInterface()
{
    if (m_rendParams.Execute(kElementsHandledCommand) != 0)
        return nullptr;
    return m_rendParams.elementMgr;
}

// Needs the frame buffer, the parameter record and the start and end times in place. On failure
// the outputs opened so far stay in m_openElementOutputs, so CloseElementOutputs can still finish
// them.
bool RenderSession::OpenElementOutputs(RenderSettings& settings, bool& outputUsed)
{
    outputUsed = false;
    m_openElementOutputs.clear();
    IRenderElementMgr* elements = ElementInterface();
    const int count = elements ? elements->NumRenderElements() : 0;
    const int width = m_frameBuffer->Width();
    const int height = m_frameBuffer->Height();
    // At least 1, because the tick times are divided by it below.
    const int ticks = std::max(1, GetTicksPerFrame());
    for (int i = 0; i < count; ++i) {
        IRenderElement* element = elements->GetRenderElement(i);
        if (!element || !element->IsEnabled())
            continue;
        PBBitmap* output = nullptr;
        element->GetPBBitmap(output);
        if (!output) {
            // The bitmap holder is read back instead of used directly: an element that still
            // reports none after being given one is skipped, and the render goes on without it.
            element->SetPBBitmap(new PBBitmap());
            element->GetPBBitmap(output);
            if (!output)
                continue;
        }
        // Dropping an unfit bitmap leads into the creation below: a 640 by 480 bitmap kept from
        // the last render is replaced when the frame is now 800 by 600.
        if (output->bm && !ElementBitmapFits(output->bm, width, height, settings.m_pixelAspect))
            output->DeleteBitmap();
        if (!output->bm) {
            BitmapInfo& info = output->bi;
            info.SetWidth(width);
            info.SetHeight(height);
            info.SetType(kBitmapTypeRGBA64);
            info.SetFlag(kBitmapFlagAlpha);
            info.SetAspect(settings.m_pixelAspect);
            info.SetDevice("");
            Bitmap* bitmap = TheManager ? TheManager->Create(&info) : nullptr;
            if (!bitmap) {
                ReportError(kElementBitmapFailed, TRUE);
                return false;
            }
            output->SetBitmap(bitmap);
        }
        // This comes after the bitmap is made, since the assignment replaces the whole record,
        // size and type included, with the main output's. A main output "shot.png" and an element
        // "Depth" give "shot_Depth.png". An element that already has a name keeps its own record.
        if (!*output->bi.Name() && settings.m_saveFile && *settings.m_output.Name()) {
            output->bi = settings.m_output;
            output->bi.SetName(MakeElementFileName(settings.m_output.Name(), element->ElementName()).c_str());
        }
        // The element still has its bitmap to render into; just the file is left out.
        if (m_viewGiven || !*output->bi.Name())
            continue;
        // Set before the open is tried, so it is true even when the open then fails.
        outputUsed = true;
        // Session times are in ticks and the record wants frames: with 160 ticks per frame, a
        // start time of 1600 becomes frame 10.
        output->bi.SetFirstFrame(m_startTime / ticks);
        output->bi.SetLastFrame(m_endTime / ticks);
        // The device name is set aside for the first attempt and put back only when that attempt
        // fails.
        const std::string device = output->bi.Device();
        output->bi.SetDevice("");
        if (output->bm->OpenOutput(&output->bi)) {
            m_openElementOutputs.push_back(output);
            continue;
        }
        output->bi.SetDevice(device.c_str());
        // An element that also names a device is written there when its
        // file cannot be opened.
        if (!device.empty() && output->bm->OpenOutput(&output->bi)) {
            m_openElementOutputs.push_back(output);
            continue;
        }
        ReportError(kElementOutputFailed, TRUE, output->bi.Name());
        return false;
    }
    return true;
}

// Each output is closed with the same record it was opened with. Clearing the list makes a second
// call harmless; the holders themselves are not deleted here.
void RenderSession::CloseElementOutputs()
{
    for (PBBitmap* output : m_openElementOutputs) {
        if (output->bm)
            output->bm->Close(&output->bi);
    }
    m_openElementOutputs.clear();
}

bool RenderSession::WriteElementOutputs(int fileNumber)
{
    IRenderElementMgr* elements = m_elementsSupported ? ElementInterface() : nullptr;
    const int count = elements ? elements->NumRenderElements() : 0;
    for (int i = 0; i < count; ++i) {
        IRenderElement* element = elements->GetRenderElement(i);
        PBBitmap* output = nullptr;
        if (element && element->IsEnabled())
            element->GetPBBitmap(output);
        // Elements whose bitmap has no open output for this record are passed over, which covers
        // renders that opened none.
        if (!output || !output->bm || !*output->bi.Name() || !output->bm->FindOutput(&output->bi))
            continue;
        // The record gets the frame number of the scene, while Write gets the number for the file
        // name; the two can differ.
        output->bi.SetCurrentFrame(m_frameNumber);
        if (!output->bm->Write(&output->bi, fileNumber)) {
            ReportError(kElementWriteFailed, TRUE, output->bi.Name());
            // One failed write stops the whole session through the abort flag, and the remaining
            // elements of this frame are not written.
            m_abort = 1;
            return false;
        }
    }
    return true;
}

void RenderSession::FinishElements(int success)
{
    IRenderElementMgr* elements = m_elementsSupported ? ElementInterface() : nullptr;
    // Closing comes before the early return, so open outputs are finished even when there is no
    // element interface.
    CloseElementOutputs();
    if (!elements)
        return;
    const bool defaultClass =
        m_renderer->SuperClassID() == RENDERER_CLASS_ID && m_renderer->ClassID() == kDefaultRendererClass;
    // The renderer's own display switch counts only for the default renderer class; for another
    // class the manager's switch decides alone. A failed render shows no element windows.
    const bool display =
        success && elements->GetDisplayElements() && (!defaultClass || m_renderer->GetDisplayElements());
    for (int i = 0; display && i < elements->NumRenderElements(); ++i) {
        IRenderElement* element = elements->GetRenderElement(i);
        PBBitmap* output = nullptr;
        if (element && element->IsEnabled())
            element->GetPBBitmap(output);
        if (!output || !output->bm)
            continue;
        output->bm->Display(element->ElementName(), kElementWindowPosition, FALSE, TRUE);
        output->bm->RefreshWindow();
    }
    // The script depends on the settings' manager, not on the success flag. It is looked up by
    // category and name, and a negative index, meaning it was not found, skips it silently.
    RenderElementMgr* manager = m_settings ? m_settings->GetElementManager() : nullptr;
    MacroScriptDir* scripts = GetMacroScriptDir();
    if (manager && manager->GetPyrelOutputEnabled() && scripts) {
        const int script = scripts->Find(kWorkspaceScriptCategory, kWorkspaceScriptName);
        if (script >= 0)
            scripts->Execute(script);
    }
}
