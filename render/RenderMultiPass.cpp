// A frame seen through a camera whose multi-pass effect is on: each pass
// renders into the pass bitmap and the effect adds it into the frame
// buffer.  Render elements follow the passes: one that sums them renders
// into a pass bitmap of its own that is added into its image after each
// pass; one that does not keeps the first pass.  The scene's render effects
// run once on the sum unless the camera asks for them on every pass, and
// never in a preview.
#include <render/RenderSession.h>

#include <render/RenderEffects.h>

#include <holdra/PBBitmap.h>
#include <orvane/INode.h>
#include <orvane/builtin/CameraLight.h>
#include <pixmor/Bitmap.h>
#include <pixmor/BitmapManager.h>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

// Returns null when there is no bitmap manager or creation fails. The caller owns the bitmap and
// releases it with DeleteThis. The cast is there because Create takes a non-const pointer.
Bitmap* NewPassBitmap(const BitmapInfo& info)
{
    return TheManager ? TheManager->Create(const_cast<BitmapInfo*>(&info)) : nullptr;
}

// Null for a missing or disabled element, and also when the element supplies no output, so callers
// need only this one test.
PBBitmap* EnabledOutput(IRenderElement* element)
{
    PBBitmap* output = nullptr;
    if (element && element->IsEnabled())
        element->GetPBBitmap(output);
    return output;
}

} // namespace

// Returns the camera only if the view node evaluates to a camera at t whose effect exists, is
// enabled and has at least one pass; otherwise null. The validity interval is needed for the call
// but is not used.
CameraObject* RenderSession::MultiPassCamera(TimeValue t)
{
    Object* object = m_viewNode ? m_viewNode->EvalWorldState(t).obj : nullptr;
    if (!object || object->SuperClassID() != CAMERA_CLASS_ID)
        return nullptr;
    auto* camera = static_cast<CameraObject*>(object);
    IMultiPassCameraEffect* effect = camera->GetIMultiPassCameraEffect();
    Interval valid = FOREVER;
    if (!effect || !camera->GetMultiPassEffectEnabled(t, valid) || effect->TotalPasses(t) <= 0)
        return nullptr;
    return camera;
}

// Pointers are reset as well as released, so a second call does nothing and PreparePassBitmaps can
// start afresh.
void RenderSession::FreePassBitmaps()
{
    if (m_passBitmap)
        m_passBitmap->DeleteThis();
    m_passBitmap = nullptr;
    for (Bitmap* bitmap : m_elementPassBitmaps) {
        if (bitmap)
            bitmap->DeleteThis();
    }
    m_elementPassBitmaps.clear();
}

// Bitmaps are kept from frame to frame and made only where missing. Slot i of m_elementPassBitmaps
// belongs to render element i and is null if that element is disabled. On false, the bitmaps
// already made stay in the members for a later call or FreePassBitmaps.
bool RenderSession::PreparePassBitmaps(IRenderElementMgr* elements)
{
    // The element bitmaps share the frame's size, so a change from 640x480 to 800x600 has to drop
    // them together with the main pass bitmap.
    if (m_passBitmap &&
        (m_passBitmap->Width() != m_frameBuffer->Width() || m_passBitmap->Height() != m_frameBuffer->Height()))
        FreePassBitmaps();
    BitmapInfo info;
    info.SetWidth(m_frameBuffer->Width());
    info.SetHeight(m_frameBuffer->Height());
    info.SetGamma(m_frameBuffer->Gamma());
    info.SetAspect(m_frameBuffer->Aspect());
    info.SetFlags(kBitmapFlagAlpha);
    info.SetType(kBitmapTypeRGBA64);
    if (!m_passBitmap && !(m_passBitmap = NewPassBitmap(info)))
        return false;
    const size_t count = elements ? static_cast<size_t>(std::max(0, elements->NumRenderElements())) : 0;
    // The vector holds raw pointers, so surplus ones are released before they are popped. Going
    // from five elements to three releases slots 4 and 3; the resize below can then only add null
    // slots.
    while (m_elementPassBitmaps.size() > count) {
        if (m_elementPassBitmaps.back())
            m_elementPassBitmaps.back()->DeleteThis();
        m_elementPassBitmaps.pop_back();
    }
    m_elementPassBitmaps.resize(count, nullptr);
    for (size_t i = 0; i < count; ++i) {
        Bitmap*& passBitmap = m_elementPassBitmaps[i];
        IRenderElement* element = elements->GetRenderElement(static_cast<int>(i));
        if (element && element->IsEnabled()) {
            if (!passBitmap && !(passBitmap = NewPassBitmap(info)))
                return false;
        } else if (passBitmap) {
            passBitmap->DeleteThis();
            passBitmap = nullptr;
        }
    }
    return true;
}

// Puts back into each enabled element the bitmap it owns: the ones swapped
// with their pass bitmaps (all summing elements, and after the first pass
// the others too).
void RenderSession::SwapElementPassBitmaps(IRenderElementMgr* elements, bool summing, bool others)
{
    const int count = elements ? elements->NumRenderElements() : 0;
    for (int i = 0; i < count && static_cast<size_t>(i) < m_elementPassBitmaps.size(); ++i) {
        IRenderElement* element = elements->GetRenderElement(i);
        PBBitmap* output = EnabledOutput(element);
        if (!output || !m_elementPassBitmaps[static_cast<size_t>(i)])
            continue;
        // A swap undoes itself: the call that puts the pass bitmaps in and the call that takes
        // them out are the same. The flags must therefore name exactly the groups that are swapped
        // at that moment, or an element ends up with the wrong bitmap.
        if (element->AccumulatesPasses() ? summing : others)
            std::swap(output->bm, m_elementPassBitmaps[static_cast<size_t>(i)]);
    }
}

// Returns 1 when all passes were rendered and 0 on failure. From the first swap on, each exit has
// to give the elements their own bitmaps back, clear m_multiPass, run finishEffects and call
// PostRender.
int RenderSession::RenderMultiPassFrame(CameraObject* camera, TimeValue t, HWND owner, BOOL preview)
{
    IMultiPassCameraEffect* effect = camera->GetIMultiPassCameraEffect();
    IRenderElementMgr* elements = ElementInterface();
    if (!effect || !PreparePassBitmaps(elements))
        return 0;
    const bool displayPasses = effect->DisplayPasses(t);
    const int passes = effect->TotalPasses(t);

    // The passes are added into the frame buffer, so it has to start from zero.
    m_frameBuffer->Storage()->ClearToZero();
    if (HWND window = m_frameBuffer->GetWindow()) {
        m_frameBuffer->RefreshWindow();
        UpdateWindow(window);
    }

    // Effects that are to run on the sum (or not at all, in a preview) are
    // kept from the passes; the list's own switch is put back afterwards.
    RenderEffects* effects = preview ? nullptr : SceneRenderEffects();
    const bool perPass = camera->GetMPassEffectPerPass() != FALSE;
    const bool effectsOnSum = effects && effects->HasEffects() && !perPass;
    DWORD addedChannels = 0;
    const BOOL effectsWereOn = effects ? effects->EffectsEnabled() : FALSE;
    if (effectsOnSum) {
        // Holds only the channels the effects need and the frame lacks, so that only these are
        // removed afterwards. If bits 0110 are required and 0010 is present, 0100 is added.
        addedChannels = effects->GBufferChannelsRequired(t) & ~m_frameBuffer->ChannelsPresent();
        if (addedChannels)
            m_frameBuffer->CreateChannels(m_frameBuffer->ChannelsPresent() | addedChannels);
        effects->DisableEffects();
    }
    // Read after the effects' channels were added, so the pass bitmap gets those too. A reused
    // pass bitmap may have lost its channels in the previous frame's first pass, and they are made
    // again here.
    const DWORD frameChannels = m_frameBuffer->ChannelsPresent();
    m_passBitmap->DeleteChannels(m_passBitmap->ChannelsPresent() & ~frameChannels);
    if (frameChannels & ~m_passBitmap->ChannelsPresent())
        m_passBitmap->CreateChannels(frameChannels);

    // The summing elements' own images are cleared before the swap, while output->bm still refers
    // to them. After it, output->bm is the pass bitmap and the element's image waits in the slot
    // as the running sum.
    const int count = elements ? elements->NumRenderElements() : 0;
    for (int i = 0; i < count && static_cast<size_t>(i) < m_elementPassBitmaps.size(); ++i) {
        IRenderElement* element = elements->GetRenderElement(i);
        PBBitmap* output = EnabledOutput(element);
        if (output && output->bm && element->AccumulatesPasses())
            output->bm->Storage()->ClearToZero();
    }
    SwapElementPassBitmaps(elements, true, false);
    m_multiPass = true;

    // Undoes the effects setup on both exits, applying the effects only after a complete sum. The
    // added channels go last because the effects need them while they run.
    const auto finishEffects = [&](bool applyOnSum) {
        if (!effectsOnSum)
            return;
        if (effectsWereOn)
            effects->EnableEffects();
        if (applyOnSum)
            m_renderer->ApplyRenderEffects(t, m_frameBuffer, true);
        if (addedChannels)
            m_frameBuffer->DeleteChannels(addedChannels);
    };
    for (int pass = 0; pass < passes; ++pass) {
        char text[32];
        std::snprintf(text, sizeof text, "%d/%d", pass + 1, passes);
        SetTitle(text);
        // A fresh copy for each pass, so a time changed by the effect does not carry over into the
        // next pass; t itself stays the frame's time.
        TimeValue passTime = t;
        ViewParams* view = effect->Apply(m_viewNode, camera, pass, passTime);
        if (!m_renderer->Render(passTime, m_passBitmap, m_frameParams, owner, this, view)) {
            // Summing elements have been swapped since before the loop, but the others only since
            // the end of pass 0. A failure in pass 0 must therefore leave the others alone, hence
            // the pass > 0 below.
            effect->PostRender(camera);
            // The elements get their own bitmaps back now, whichever pass
            // failed.
            SwapElementPassBitmaps(elements, true, pass > 0);
            m_multiPass = false;
            finishEffects(false);
            return 0;
        }
        // The frame's G-buffer is that of the first pass. The pass bitmap's channels are then
        // dropped, so later passes start without them.
        if (pass == 0 && m_frameBuffer->ChannelsPresent()) {
            m_frameBuffer->CopyGBuffer(m_passBitmap);
            m_passBitmap->DeleteChannels(m_passBitmap->ChannelsPresent());
        }
        effect->AccumulateBitmap(m_frameBuffer, m_passBitmap, pass, t);
        for (int i = 0; i < count && static_cast<size_t>(i) < m_elementPassBitmaps.size(); ++i) {
            IRenderElement* element = elements->GetRenderElement(i);
            PBBitmap* output = EnabledOutput(element);
            Bitmap*& waiting = m_elementPassBitmaps[static_cast<size_t>(i)];
            if (!output || !output->bm || !waiting)
                continue;
            // For a summing element, waiting is its own image and output->bm the pass just
            // rendered. For any other, the swap after pass 0 moves its finished image into the
            // slot, and later passes write to the spare bitmap.
            if (element->AccumulatesPasses())
                effect->AccumulateBitmap(waiting, output->bm, pass, t);
            else if (pass == 0)
                std::swap(output->bm, waiting);
        }
        // The last pass is shown even if the effect does not display passes: with 8 passes and
        // display off, only pass index 7 refreshes the window.
        if ((displayPasses || pass == passes - 1) && m_frameBuffer->GetWindow()) {
            m_frameBuffer->RefreshWindow();
            UpdateWindow(m_frameBuffer->GetWindow());
        }
    }
    SwapElementPassBitmaps(elements, true, passes > 0);
    m_multiPass = false;

    // The renderer drew into the pass bitmap, not the frame buffer, so the render info has to be
    // carried over, with a record allocated if the frame has none.
    if (RenderInfo* passInfo = m_passBitmap->Storage()->GetRenderInfo()) {
        RenderInfo* frameInfo = m_frameBuffer->Storage()->GetRenderInfo();
        if (!frameInfo)
            frameInfo = m_frameBuffer->Storage()->AllocRenderInfo();
        if (frameInfo)
            *frameInfo = *passInfo;
    }
    finishEffects(true);
    effect->PostRender(camera);
    return 1;
}
