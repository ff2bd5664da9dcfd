// The test renderer plug-in library (see TestRenderer.h).  Its class list
// resource (TestRenderer.rc) lists the same class.
#include "TestRenderer.h"

#include <holdra/PBBitmap.h>
#include <orvane/ClassDesc.h>
#include <orvane/INode.h>
#include <orvane/TimeUnits.h>
#include <orvane/TriObject.h>
#include <orvane/ids.h>
#include <orvane/plugin.h>

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace {

// Offers two renderer classes through the plug-in exports, both made as TestRenderer, and draws a
// computable picture with them. One shared g_control holds the knobs that steer the renderers and
// the record of what they were given; tests reach it by pointer. A frame render goes through Open,
// Render and Close: Open keeps the record's element manager and effects, Render uses them after
// the picture is drawn, and Close drops them. The interactive interface draws through
// DrawInteractive instead and keeps its state in g_control too, so all renderers of the library
// share it.
const Class_ID kTestRendererClass(1, 0);
const Class_ID kTestGIRendererClass = globalIllumRendererClassID;
// Between the reports of a frame that renders until it is stopped.
constexpr DWORD kUntilStoppedPauseMs = 20;

// Turns the environment into starting knobs. For the on/off variables only the first character
// counts, so "1" and "10" both switch on.
TestRendererControl ControlFromEnvironment()
{
    TestRendererControl control;
    char value[8] = {};
    const DWORD length = GetEnvironmentVariableA("LUMO_TESTRENDERER_UNTIL_STOPPED", value, sizeof value);
    // The call returns 0 for an unset variable and the needed size when the buffer is too small,
    // so both bounds are tested before value[0] is read. Eight characters need 9 bytes, which
    // leaves the knob off.
    control.untilStopped = length > 0 && length < sizeof value && value[0] == '1';
    const DWORD interactive = GetEnvironmentVariableA("LUMO_TESTRENDERER_INTERACTIVE", value, sizeof value);
    control.interactive.answerInterface = interactive > 0 && interactive < sizeof value && value[0] == '1';
    char node[64] = {};
    const DWORD nodeLength = GetEnvironmentVariableA("LUMO_TESTRENDERER_NODE", node, sizeof node);
    // A name of up to 63 characters fits with its terminator; a longer one is ignored rather than
    // cut short.
    if (nodeLength > 0 && nodeLength < sizeof node)
        control.interactive.nodeEverywhere = node;
    const DWORD elements = GetEnvironmentVariableA("LUMO_TESTRENDERER_ELEMENTS", value, sizeof value);
    control.answerElementsInterface = elements > 0 && elements < sizeof value && value[0] == '1';
    const DWORD effects = GetEnvironmentVariableA("LUMO_TESTRENDERER_EFFECTS", value, sizeof value);
    control.applyEffects = effects > 0 && effects < sizeof value && value[0] == '1';
    return control;
}

// Filled while the library loads, so the variables must be set before that; later changes to them
// do not reach these knobs.
TestRendererControl g_control = ControlFromEnvironment();

// With LUMO_TESTRENDERER_LOG naming a file, each open adds a line there:
// "open <scene node> faces=<n>", n the faces of the node's object as a
// triangle mesh at time 0 (-1 when it is none), so that a real run can
// see what it handed the renderer.
void LogOpen(INode* scene)
{
    char path[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableA("LUMO_TESTRENDERER_LOG", path, sizeof path);
    if (length == 0 || length >= sizeof path)
        return;
    int faces = -1;
    const char* name = "";
    if (scene) {
        name = scene->GetNodeName();
        Object* object = scene->EvalWorldStateAt(0).obj;
        // The class id must match exactly, since the cast below is unchecked. An object of another
        // class is not converted and logs -1.
        if (object && object->ClassID() == triObjectClassID)
            faces = static_cast<TriObject*>(object)->GetMesh().getNumFaces();
    }
    // Append mode keeps the lines of earlier opens, and closing at once puts each line in the file
    // before rendering goes on. A file that cannot be opened is passed over and the render
    // continues.
    if (FILE* log = std::fopen(path, "ab")) {
        std::fprintf(log, "open %s faces=%d\n", name ? name : "", faces);
        std::fclose(log);
    }
}

// What the renderer answers for the render elements interface: any
// non-null pointer will do, the session only tests it.
int g_elementsInterface;

// Finds the module that contains this function's own address, which is the library and not the
// host program; the page template is looked up there. The reference count is left unchanged, so
// callers have nothing to free.
HINSTANCE ThisModule()
{
    HMODULE module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&ThisModule), &module);
    return module;
}

// Answering TRUE to WM_INITDIALOG lets the system set the first keyboard focus; FALSE for the rest
// leaves them to default handling.
INT_PTR CALLBACK PageProc(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG;
}

// The page the renderer adds to the render dialog through the interface.
class TestRendererPage final : public RendParamDlg {
  public:
    // `ip` is kept for DeleteThis, so it must outlive the page.
    explicit TestRendererPage(IRendParams* ip) : m_ip(ip)
    {
        m_page = ip->AddRollupPage(ThisModule(), MAKEINTRESOURCEA(kTestRendererPage), PageProc, kTestRendererPageTitle);
        g_control.page = m_page;
    }
    void AcceptParams() override { ++g_control.pageAccepts; }
    void RejectParams() override { ++g_control.pageRejects; }
    void DeleteThis() override
    {
        ++g_control.pageDeletes;
        if (m_page)
            m_ip->DeleteRollupPage(m_page);
        // A newer page may have taken the slot. If A is made, then B, freeing A leaves B's window
        // in g_control.page.
        if (g_control.page == m_page)
            g_control.page = nullptr;
        delete this;
    }

  private:
    // Private, so that a page can end only through DeleteThis, which also removes the rollup.
    ~TestRendererPage() = default;
    IRendParams* m_ip;
    HWND m_page = nullptr;
};

// Frame 0's picture into the bitmap, one progress report per row; false
// when the callback stopped it.
bool DrawInteractive(Bitmap* bitmap, RendProgressCallback* progress)
{
    TestRendererInteractive& state = g_control.interactive;
    state.rowsReported = 0;
    state.stopped = false;
    // This also returns false, but `stopped` stays false, which tells a missing bitmap from a
    // stopped drawing.
    if (!bitmap)
        return false;
    const int width = bitmap->Width();
    const int height = bitmap->Height();
    std::vector<BMM_Color_64> line(static_cast<size_t>(std::max(0, width)));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            line[static_cast<size_t>(x)] = TestRendererPixel(x, y, width, height, 0);
        if (width > 0)
            bitmap->PutPixels(0, y, width, line.data());
        // Counted before the callback answers, and also when there is no callback. A stop at the
        // first report therefore leaves rowsReported at 1, with row 0 already in the bitmap.
        ++state.rowsReported;
        if (progress && progress->Progress(y + 1, height) == RENDPROG_ABORT) {
            state.stopped = true;
            return false;
        }
    }
    // Reached only by a full drawing; a stopped one leaves the modify id as it was.
    bitmap->IncrModifyID();
    return true;
}

// The handle of the node of that name under `parent`, 0 when none is.
ULONG HandleOfNodeNamed(INode* parent, const std::string& name)
{
    // `parent` itself is not compared, only what lies below it. A null parent ends the loop at
    // once, which also covers a null child in the recursion.
    for (int i = 0; parent && i < parent->NumberOfChildren(); ++i) {
        INode* child = parent->GetChildNode(i);
        if (child && child->GetNodeName() && name == child->GetNodeName())
            return child->GetNodeHandle();
        // Each child's whole branch is searched before its next sibling, so among nodes of the
        // same name the first in that order wins.
        if (const ULONG below = HandleOfNodeNamed(child, name))
            return below;
    }
    return 0;
}

// The interactive render interface of one renderer.
class TestInteractive final : public InteractiveRenderInterface {
  public:
    // Draws before it returns, so the bitmap and the progress callback must have been set by then.
    // Without a bitmap nothing is drawn; without a callback the rows are drawn unreported.
    void BeginSession() override
    {
        Note("BeginSession");
        DrawInteractive(State().bitmap, State().progress);
    }
    // The pointers given by the setters stay in the record after the session ends.
    void EndSession() override { Note("EndSession"); }
    void SetOwnerWnd(HWND window) override
    {
        Note("SetOwnerWnd");
        State().owner = window;
    }
    void SetHost(InteractiveRenderHost* host) override
    {
        Note("SetHost");
        State().host = host;
    }
    void SetBitmap(Bitmap* bitmap) override
    {
        Note("SetBitmap");
        State().bitmap = bitmap;
    }
    void SetSceneINode(INode* node) override
    {
        Note("SetSceneINode");
        State().scene = node;
    }
    void SetUseViewINode(BOOL on) override
    {
        Note("SetUseViewINode");
        State().useViewNode = on;
    }
    void SetViewINode(INode* node) override
    {
        Note("SetViewINode");
        State().viewNode = node;
    }
    void SetViewExp(void* view) override
    {
        Note("SetViewExp");
        State().view = view;
    }
    void SetRegion(const Box2& region) override
    {
        Note("SetRegion");
        State().region = region;
    }
    void SetDefaultLights(DefaultLight* lights, int count) override
    {
        Note("SetDefaultLights");
        State().lights = lights;
        State().lightCount = count;
    }
    void SetProgressCallback(RendProgressCallback* progress) override
    {
        Note("SetProgressCallback");
        State().progress = progress;
    }
    void* QueryThrough(ULONG) override { return State().queryAnswer; }
    // Draws into its argument and leaves the bitmap from SetBitmap in place, which GetNodeHandle
    // goes on measuring against.
    void Render(Bitmap* bitmap) override
    {
        Note("Render");
        DrawInteractive(bitmap, State().progress);
    }
    ULONG GetNodeHandle(int x, int y) override
    {
        const POINT p{x, y};
        ULONG handle = 0;
        // No break here: where areas overlap, the last listed one wins. An area of 0,0 to 10,10
        // holds pixel (9, 9) but not (10, 9).
        for (const TestRendererInteractive::NodeArea& area : State().nodeAreas) {
            if (PtInRect(&area.pixels, p))
                handle = area.handle;
        }
        // The fallback runs only when no area gave a nonzero handle, and only for pixels inside
        // the session's bitmap.
        if (!handle && !State().nodeEverywhere.empty() && State().bitmap && x >= 0 && y >= 0 &&
            x < State().bitmap->Width() && y < State().bitmap->Height())
            handle = HandleOfNodeNamed(State().scene, State().nodeEverywhere);
        return handle;
    }
    // The first entry for the node wins; when none matches, `box` is left untouched.
    BOOL GetScreenBBox(Box2& box, INode* node) override
    {
        for (const TestRendererInteractive::NodeBox& entry : State().nodeBoxes) {
            if (entry.node == node) {
                box = entry.box;
                return TRUE;
            }
        }
        return FALSE;
    }
    ULONG GetActionTableId() override { return State().actionTableId; }
    ActionCallback* GetActionCallback() override { return State().actionCallback; }
    BOOL IsRendering() override { return State().renderingNow; }

  private:
    // Looked up on each call, so a change of knobs or a reset takes effect at once, even for an
    // interface already handed out.
    static TestRendererInteractive& State() { return g_control.interactive; }
    static void Note(const char* call) { State().calls.emplace_back(call); }
};

// The options and the pointers taken at Open belong to one renderer, while knobs, counters and
// records are shared through g_control.
class TestRenderer : public Renderer {
  public:
    Class_ID ClassID() override { return kTestRendererClass; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    void DeleteThis() override { delete this; }
    void* GetInterface(ULONG id) override
    {
        if (id == RENDER_ELEMENTS_INTERFACE_ID)
            return g_control.answerElementsInterface ? &g_elementsInterface : nullptr;
        // The interface is a member of the renderer, so its pointer is good only while the
        // renderer lives, and releasing it frees nothing.
        if (id == I_INTERACTIVE_RENDER)
            return g_control.interactive.answerInterface ? &m_interactive : nullptr;
        return Renderer::GetInterface(id);
    }
    void ReleaseInterface(ULONG id, void* i) override
    {
        // Counts only releases that hand back this renderer's own interface.
        if (id == I_INTERACTIVE_RENDER && i == &m_interactive)
            ++g_control.interactive.releases;
        Renderer::ReleaseInterface(id, i);
    }
    RefTargetHandle Clone(RemapDir&) override { return new TestRenderer; }
    BOOL GetDisplayElements() override { return g_control.displayElements; }
    RendParamDlg* CreateParamDialog(IRendParams* ip, BOOL) override
    {
        // Counted even when `ip` is null and no page is made.
        ++g_control.pageCreations;
        return ip ? new TestRendererPage(ip) : nullptr;
    }
    void ResetParams() override { ++g_control.resets; }
    int GetOptionA() override { return m_optionA; }
    void SetOptionA(int value) override { m_optionA = value; }
    int GetOptionB() override { return m_optionB; }
    void SetOptionB(int value) override { m_optionB = value; }

    int Open(INode* scene, INode* viewNode, ViewParams* viewParams, RendParams& record, HWND window, DefaultLight*,
             int lightCount) override
    {
        // The record is kept both as the caller's pointer and as a copy, since the caller may
        // change its own later. This comes before the failOpen answer, so a failed open is listed
        // too.
        g_control.opens.push_back(
            TestRendererOpen{scene, viewNode, viewParams, &record, record, window, lightCount, m_optionA, m_optionB});
        // Borrowed from the record until Close; the renderer never frees them.
        m_elements = record.elementMgr;
        m_effects = record.effect;
        LogOpen(scene);
        return g_control.failOpen ? 0 : 1;
    }

    int Render(TimeValue time, Bitmap* bitmap, FrameRendParams& params, HWND, RendProgressCallback* progress,
               ViewParams*) override
    {
        // At least 1, so the division is defined. With 160 ticks per frame, time 800 is frame 5.
        const int ticks = std::max(1, GetTicksPerFrame());
        const int frame = time / ticks;
        // `completed` starts false and turns true only after everything is drawn, so the early
        // returns can push the record as it is.
        TestRendererFrame record{time, frame, params, bitmap ? bitmap->Width() : 0, bitmap ? bitmap->Height() : 0,
                                 false};
        if (!bitmap) {
            g_control.frames.push_back(record);
            return 0;
        }
        const int width = bitmap->Width();
        const int height = bitmap->Height();
        int x0 = 0, x1 = width - 1, y0 = 0, y1 = height - 1;
        // Region bounds include both ends and are clipped to the bitmap: 10 to 19 in a width of
        // 100 gives 10 pixels per row.
        if (params.rendType == RENDTYPE_REGION) {
            x0 = std::max(x0, params.regxmin);
            x1 = std::min(x1, params.regxmax);
            y0 = std::max(y0, params.regymin);
            y1 = std::min(y1, params.regymax);
        }
        // A region wholly outside gives a negative count. With width 100 and regxmin 200, x1 - x0
        // + 1 is -100, which becomes an empty line and no PutPixels.
        std::vector<BMM_Color_64> line(static_cast<size_t>(std::max(0, x1 - x0 + 1)));
        // Runs over all rows, even those outside the region, so hooks and progress reports always
        // cover the full height.
        for (int y = 0; y < height; ++y) {
            if (y >= y0 && y <= y1 && !line.empty()) {
                for (int x = x0; x <= x1; ++x)
                    line[static_cast<size_t>(x - x0)] = TestRendererPixel(x, y, width, height, frame);
                bitmap->PutPixels(x0, y, static_cast<int>(line.size()), line.data());
            }
            // Before the report, so that what a test posts here is already waiting when the
            // callback runs.
            if (g_control.rowHook)
                g_control.rowHook(frame, y);
            if (progress) {
                ++g_control.progressCalls;
                // A stop returns at once: the rows drawn so far stay, while elements and effects
                // are skipped.
                if (progress->Progress(y + 1, height) == RENDPROG_ABORT) {
                    g_control.frames.push_back(record);
                    return 0;
                }
            }
        }
        // Needs a callback, since without one nothing could stop the loop. The knob is read again
        // on each pass, so clearing it lets the frame finish normally.
        while (g_control.untilStopped && progress) {
            Sleep(kUntilStoppedPauseMs);
            ++g_control.progressCalls;
            if (progress->Progress(height, height) == RENDPROG_ABORT) {
                g_control.frames.push_back(record);
                return 0;
            }
        }
        DrawElements(frame);
        if (g_control.applyEffects && m_effects)
            m_effects->Apply(time, bitmap, 1.0f, nullptr);
        record.completed = true;
        g_control.frames.push_back(record);
        // failRender changes only the answer; the frame is drawn in full and recorded as
        // completed.
        return g_control.failRender ? 0 : 1;
    }

    // The caller's record may go away after this, so both borrowed pointers are dropped. A later
    // ApplyRenderEffects still counts the call but has no effects to run.
    void Close(HWND) override
    {
        ++g_control.closes;
        m_elements = nullptr;
        m_effects = nullptr;
    }

    BOOL ApplyRenderEffects(TimeValue t, Bitmap* bitmap, bool) override
    {
        ++g_control.effectApplications;
        if (m_effects && bitmap)
            m_effects->Apply(t, bitmap, 1.0f, nullptr);
        return TRUE;
    }

  protected:
    ~TestRenderer() override = default;

  private:
    // Each enabled element's image: the picture with red and green
    // exchanged, over the element's whole bitmap.
    void DrawElements(int frame)
    {
        const int count = m_elements ? m_elements->NumRenderElements() : 0;
        for (int i = 0; i < count; ++i) {
            IRenderElement* element = m_elements->GetRenderElement(i);
            PBBitmap* output = nullptr;
            // A disabled element leaves `output` null and is skipped below, as is one without a
            // bitmap.
            if (element && element->IsEnabled())
                element->GetPBBitmap(output);
            Bitmap* image = output ? output->bm : nullptr;
            if (!image)
                continue;
            const int width = image->Width();
            std::vector<BMM_Color_64> line(static_cast<size_t>(width));
            for (int y = 0; y < image->Height(); ++y) {
                for (int x = 0; x < width; ++x) {
                    // Scaled to the element's own bitmap, which may differ in size from the
                    // frame's. The top right pixel, with red 65535 and green 0 in the picture,
                    // comes out with green 65535 and red 0.
                    BMM_Color_64 pixel = TestRendererPixel(x, y, width, image->Height(), frame);
                    std::swap(pixel.r, pixel.g);
                    line[static_cast<size_t>(x)] = pixel;
                }
                image->PutPixels(0, y, width, line.data());
            }
            ++g_control.elementImages;
        }
    }

    TestInteractive m_interactive;
    IRenderElementMgr* m_elements = nullptr;
    int m_optionA = 0;
    int m_optionB = 0;
    Effect* m_effects = nullptr;
};

class TestRendererDesc : public ClassDesc {
  public:
    int IsPublic() override { return 1; }
    // Converted to Renderer* before it becomes void*, because TestRendererCreate casts it back to
    // that type; the two must agree for the pointer to stay valid. The derived descriptor inherits
    // this and makes the same class.
    void* Create(BOOL) override { return static_cast<Renderer*>(new TestRenderer); }
    const char* ClassName() override { return kTestRendererClassName; }
    SClass_ID SuperClassID() override { return RENDERER_CLASS_ID; }
    Class_ID ClassID() override { return kTestRendererClass; }
    const char* Category() override { return ""; }
};

TestRendererDesc g_desc;

// A renderer under the global-illumination renderer's class id, whose
// presence the scene report notices.  Not public, so that no chooser offers
// it, unless LUMO_TESTRENDERER_GI_PUBLIC=1 asks for a second renderer to
// choose.
class TestGIRendererDesc : public TestRendererDesc {
  public:
    int IsPublic() override
    {
        // Read on each call, unlike the knobs in g_control, so a change made after loading still
        // counts.
        char value[8] = {};
        const DWORD length = GetEnvironmentVariableA("LUMO_TESTRENDERER_GI_PUBLIC", value, sizeof value);
        return length > 0 && length < sizeof value && value[0] == '1' ? 1 : 0;
    }
    const char* ClassName() override { return kTestGIRendererClassName; }
    Class_ID ClassID() override { return kTestGIRendererClass; }
};

TestGIRendererDesc g_giDesc;
// The position here is the index that orv_plugin_class takes: 0 for g_desc, 1 for g_giDesc.
ClassDesc* const g_rendererClasses[] = {&g_desc, &g_giDesc};

} // namespace

extern "C" {

TESTRENDERER_API TestRendererControl* __cdecl TestRendererGetControl()
{
    return &g_control;
}

TESTRENDERER_API void __cdecl TestRendererReset()
{
    // Assigned in place, so pointers from TestRendererGetControl stay valid. The knobs go to their
    // plain defaults, and those set from the environment are not read again. Living renderers keep
    // their options and open state.
    g_control = TestRendererControl();
}

TESTRENDERER_API Renderer* __cdecl TestRendererCreate()
{
    // The caller owns the renderer and ends it with DeleteThis, as its destructor is protected.
    return static_cast<Renderer*>(g_desc.Create(FALSE));
}

__declspec(dllexport) const char* __cdecl orv_plugin_description()
{
    return "Lumo test renderer";
}

__declspec(dllexport) int __cdecl orv_plugin_class_count()
{
    // Taken from the array, so a descriptor added there is counted without a change here.
    return static_cast<int>(std::size(g_rendererClasses));
}

__declspec(dllexport) ClassDesc* __cdecl orv_plugin_class(int i)
{
    // An index outside the list, such as -1 or 2, gives null.
    return i >= 0 && i < orv_plugin_class_count() ? g_rendererClasses[i] : nullptr;
}

__declspec(dllexport) unsigned long __cdecl orv_plugin_api_version()
{
    return ORVANE_PLUGIN_API_VERSION;
}
}
