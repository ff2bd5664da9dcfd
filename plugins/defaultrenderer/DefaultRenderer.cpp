// The shipped renderer (see DefaultRenderer.h).  Its class list resource
// (DefaultRenderer.rc) lists the same class.
#include "DefaultRenderer.h"

#include <orvane/ClassDesc.h>
#include <orvane/INode.h>
#include <orvane/TriObject.h>
#include <orvane/builtin/CameraLight.h>
#include <orvane/builtin/Mtl.h>
#include <orvane/ids.h>
#include <orvane/plugin.h>
#include <orvane/services/DefaultLight.h>

#include <drawsy/GraphicsWindow.h>
#include <pixmor/Bitmap.h>
#include <tessal/Box3.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Renders the meshes of a scene into a bitmap through a graphics window created for a single
// frame. Open stores the scene, the view and a few default lights; Render works from them until
// Close drops the node pointers. Each frame gathers meshes and lights from the node tree, fits the
// clip planes to the meshes' depth, draws, and copies colours back with an alpha taken from the
// depth buffer. The exported functions at the end offer the class to the plug-in loader or create
// a renderer directly.
const Class_ID kDefaultRendererClass(1, 0);
// A parallel view shows this many world units per unit of zoom across.
constexpr float kOrthoUnitsPerZoom = 400.0f;
// Brings the 0 to 255 bytes of a wire colour into the 0 to 1 range of a material.
constexpr float kColourByte = 255.0f;
constexpr float kChannelScale = 65535.0f;
// The clip planes hug the meshes' depth range with this margin, so the
// float depth buffer keeps its precision for the scene actually drawn.
constexpr float kDepthMargin = 1.0f;
// Perspective needs a near plane in front of the eye; this floor applies when a mesh reaches up to
// the camera or behind it.
constexpr float kNearestPerspectiveNear = 0.01f;
// Keeps near at no less than this share of far, so a far plane at 100000 units moves the near
// plane out to 1.
constexpr float kNearOfFar = 1.0e-5f;
constexpr int kMaxDefaultLights = 2;

// One mesh to draw in the current frame. The node and source are borrowed from the scene; tm takes
// the mesh's points to world space.
struct MeshItem {
    INode* node;
    Object* source;
    TriObject* tri; // freed after the frame unless it is the node's own object
    Matrix3 tm;
};

// The initial values stand when the view supplies nothing better, as with a view node that is
// neither camera nor light. The angle is 45 degrees.
struct Projection {
    bool perspective = true;
    float fov = 0.7853982f; // horizontal, radians
    float width = 400.0f;   // visible world width of a parallel view
    Matrix3 worldToView;
};

Light GraphicsLightOf(const LightState& state)
{
    Light light;
    light.type = state.type;
    light.color = Point3(state.color.r, state.color.g, state.color.b);
    light.intensity = state.intens;
    light.hotSpotAngle = state.hotsize;
    light.fallOffAngle = state.fallsize;
    light.aspect = state.aspect;
    return light;
}

// Clamping comes first because a value above 1 would not fit in a WORD. 0.5 gives 32768, and both
// 1.0 and 2.0 give 65535.
WORD Channel(float value)
{
    return static_cast<WORD>(std::lround(std::min(std::max(value, 0.0f), 1.0f) * kChannelScale));
}

class DefaultRenderer : public Renderer {
  public:
    Class_ID ClassID() override { return kDefaultRendererClass; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    void DeleteThis() override { delete this; }

    int Open(INode* scene, INode* viewNode, ViewParams* viewParams, RendParams&, HWND, DefaultLight* lights,
             int lightCount) override
    {
        m_scene = scene;
        m_viewNode = viewNode;
        // Copied, so the caller's structure need not outlive this call; a null pointer selects the
        // defaults.
        m_viewParams = viewParams ? *viewParams : ViewParams();
        // A null array or a negative count yields no lights, and a count of 5 is cut to 2.
        m_defaultLights.assign(lights, lights + std::max(0, std::min(lightCount, lights ? kMaxDefaultLights : 0)));
        return m_scene ? 1 : 0;
    }

    // Returns 1 for a finished frame and 0 for an unusable bitmap, a drawing failure or an abort.
    int Render(TimeValue t, Bitmap* bitmap, FrameRendParams& params, HWND, RendProgressCallback* progress,
               ViewParams* viewOverride) override
    {
        if (!bitmap || bitmap->Width() < 1 || bitmap->Height() < 1)
            return 0;
        std::vector<MeshItem> meshes;
        std::vector<INode*> lights;
        Collect(m_scene, t, meshes, lights);
        const int result = Draw(t, *bitmap, params, progress, viewOverride, meshes, lights);
        // Draw has several early returns, but all of them come back through here, so converted
        // meshes are released after an abort too.
        for (MeshItem& item : meshes) {
            // Conversion can hand back the node's own object, which still belongs to the scene;
            // only a different object is ours to delete.
            if (item.tri != item.source)
                item.tri->DeleteThis();
        }
        return result;
    }

    // The view and default lights stay behind, but the next Open overwrites them.
    void Close(HWND) override
    {
        m_scene = nullptr;
        m_viewNode = nullptr;
    }

  protected:
    ~DefaultRenderer() override = default;

  private:
    // The renderable meshes and the lights of the subtree, depth first.
    void Collect(INode* node, TimeValue t, std::vector<MeshItem>& meshes, std::vector<INode*>& lights)
    {
        if (!node)
            return;
        // Hiding affects the node alone. The loop over children below runs regardless, so a
        // visible child of a hidden parent is still drawn.
        if (!node->IsSceneRoot() && !node->IsNodeHidden()) {
            Object* object = node->EvalWorldStateAt(t).obj;
            const SClass_ID superClass = object ? object->SuperClassID() : 0;
            if (superClass == LIGHT_CLASS_ID) {
                // The node is kept, not its object, because PlaceLights also needs the transform
                // and evaluates the light itself.
                lights.push_back(node);
            } else if (superClass == GEOMOBJECT_CLASS_ID && object->CanConvertToType(triObjectClassID)) {
                Object* converted = object->ConvertToType(t, triObjectClassID);
                if (converted)
                    meshes.push_back(MeshItem{node, object, static_cast<TriObject*>(converted),
                                              node->GetObjTransformAfterSpaceWarps(t)});
            }
        }
        for (int i = 0; i < node->CountChildren(); ++i)
            Collect(node->ChildAt(i), t, meshes, lights);
    }

    // An override wins, then the view node, then the parameters saved by Open.
    Projection ProjectionAt(TimeValue t, const ViewParams* viewOverride)
    {
        Projection p;
        if (viewOverride || !m_viewNode) {
            const ViewParams& view = viewOverride ? *viewOverride : m_viewParams;
            p.perspective = view.projType == PROJ_PERSPECTIVE;
            // A zero or negative angle would break the tangent in CameraMatrix, so the 45 degree
            // default stays.
            p.fov = view.fov > 0.0f ? view.fov : p.fov;
            p.width = kOrthoUnitsPerZoom * view.zoom;
            p.worldToView = view.affineTM;
            return p;
        }
        // A camera looks down its own -Z; its object transform places it.
        p.worldToView = Inverse(m_viewNode->GetObjectTransform(t));
        Object* object = m_viewNode->EvalWorldStateAt(t).obj;
        if (object && object->SuperClassID() == CAMERA_CLASS_ID) {
            CameraState state;
            Interval valid = FOREVER;
            static_cast<CameraObject*>(object)->EvalCameraState(t, valid, &state);
            p.fov = state.fov;
            p.perspective = !state.isOrtho;
            // Gives an orthographic camera the width a perspective one would see at the target
            // distance: 100 units at 90 degrees give 2 * 100 * tan(45) = 200.
            p.width = 2.0f * state.tdist * std::tan(state.fov / 2.0f);
        } else if (object && object->SuperClassID() == LIGHT_CLASS_ID) {
            LightState state;
            Interval valid = FOREVER;
            static_cast<LightObject*>(object)->EvalLightState(t, valid, &state);
            // The falloff angle is in degrees, the projection's in radians. A light used as a view
            // stays in perspective and sees its whole falloff cone across.
            p.fov = state.fallsize * 3.14159265f / 180.0f;
        }
        return p;
    }

    // The graphics window's world-to-clip matrix for the view, with the
    // clip planes around the meshes' depth range.
    static void CameraMatrix(const Projection& p, float aspect, const Box3& viewBox, float out[4][4], float& hither,
                             float& yon)
    {
        // The view looks down -Z, so the largest z is the nearest. A box from z -50 to -10 gives
        // near 9 and far 51 with the margin.
        float n = -viewBox.pmax.z - kDepthMargin;
        float f = -viewBox.pmin.z + kDepthMargin;
        // Only perspective needs a positive near plane; a parallel view may start behind the
        // viewer.
        if (p.perspective)
            n = std::max({n, kNearestPerspectiveNear, f * kNearOfFar});
        // Meshes wholly behind a perspective camera put far in front of near. With z from 5 to 10,
        // near becomes 0.01 and far -4, so far is reset to 1.01; this keeps the divisor d above
        // zero.
        if (!(f > n))
            f = n + kDepthMargin;
        hither = n;
        yon = f;
        float m[4][4] = {};
        const float d = f - n;
        if (p.perspective) {
            m[0][0] = 1.0f / std::tan(p.fov / 2.0f);
            // The angle is horizontal, so the vertical scale follows from the aspect: an image
            // twice as wide as high doubles it.
            m[1][1] = m[0][0] * aspect;
            // Together with the next two entries this maps the near plane to -1 and the far plane
            // to +1 after division by w, which is the distance in front of the eye.
            m[2][2] = -(n + f) / d;
            m[2][3] = -1.0f;
            m[3][2] = -2.0f * n * f / d;
        } else {
            m[0][0] = 2.0f / p.width;
            m[1][1] = m[0][0] * aspect;
            m[2][2] = -2.0f / d;
            m[3][2] = -(n + f) / d;
            m[3][3] = 1.0f;
        }
        // Matrix3 has rows of three, with the translation in the fourth. Each row gets its missing
        // last value, 0 or 1, and is multiplied by the projection, in row-vector order.
        for (int r = 0; r < 4; ++r) {
            const Point3 row = p.worldToView.GetRow(r);
            const float v[4] = {row.x, row.y, row.z, r == 3 ? 1.0f : 0.0f};
            for (int c = 0; c < 4; ++c)
                out[r][c] = v[0] * m[0][c] + v[1] * m[1][c] + v[2] * m[2][c] + v[3] * m[3][c];
        }
    }

    void PlaceLights(GraphicsWindow& gw, TimeValue t, const std::vector<INode*>& lights, const FrameRendParams& params)
    {
        int slot = 0;
        for (INode* node : lights) {
            if (slot >= kGWMaxLights)
                break;
            LightState state;
            Interval valid = FOREVER;
            static_cast<LightObject*>(node->EvalWorldStateAt(t).obj)->EvalLightState(t, valid, &state);
            // A light that is switched off takes no slot, so it neither uses up the limit nor
            // stops the default lights from stepping in.
            if (!state.on)
                continue;
            // The global level scales the scene's lights only; the default lights below are used
            // as they were given.
            state.color = Color(state.color.r * params.globalLightLevel.r, state.color.g * params.globalLightLevel.g,
                                state.color.b * params.globalLightLevel.b);
            const Light light = GraphicsLightOf(state);
            gw.setTransform(node->GetObjectTransform(t));
            gw.setLight(slot++, &light);
        }
        // Default lights apply only when no scene light was placed.
        if (slot == 0) {
            for (const DefaultLight& dl : m_defaultLights) {
                const Light light = GraphicsLightOf(dl.ls);
                gw.setTransform(dl.tm);
                gw.setLight(slot++, &light);
            }
        }
        // Slots left over are set to null explicitly, so each one is either filled or cleared.
        for (; slot < kGWMaxLights; ++slot)
            gw.setLight(slot, nullptr);
        Light ambient;
        ambient.color = Point3(params.ambient.r, params.ambient.g, params.ambient.b);
        gw.setLight(kGWAmbientLight, &ambient);
    }

    static Material MaterialOf(INode* node, TimeValue t)
    {
        Material material;
        if (Mtl* mtl = node->GetNodeMaterial()) {
            Interval valid = FOREVER;
            // The material must be brought to time t before its diffuse colour is read, or an
            // animated colour could be out of date.
            mtl->Update(t, valid);
            const Color c = mtl->GetDiffuse();
            material.Kd = Point3(c.r, c.g, c.b);
        } else {
            const DWORD rgb = node->GetWireColour();
            material.Kd =
                Point3(GetRValue(rgb) / kColourByte, GetGValue(rgb) / kColourByte, GetBValue(rgb) / kColourByte);
        }
        // Ambient light then shows the surface in its own colour.
        material.Ka = material.Kd;
        return material;
    }

    int Draw(TimeValue t, Bitmap& bitmap, const FrameRendParams& params, RendProgressCallback* progress,
             const ViewParams* viewOverride, std::vector<MeshItem>& meshes, const std::vector<INode*>& lights)
    {
        const int width = bitmap.Width();
        const int height = bitmap.Height();
        GWinSetup setup;
        setup.type = kGWDriverNull;
        setup.winStyle = 0;
        setup.x = setup.y = 0;
        setup.w = width;
        setup.h = height;
        GraphicsWindow* gw = createGW(nullptr, setup);
        if (!gw)
            return 0;
        const Projection projection = ProjectionAt(t, viewOverride);
        Box3 viewBox;
        for (MeshItem& item : meshes) {
            // Row vectors multiply from the left, so the object-to-world matrix comes first. The
            // box must be complete before CameraMatrix can place the clip planes.
            const Matrix3 toView = item.tm * projection.worldToView;
            viewBox += item.tri->GetMesh().getBoundingBox(&toView);
        }
        // The bitmap's pixel aspect takes part, so 640 by 480 with square pixels gives 1.333.
        const float aspect = static_cast<float>(width) * bitmap.Aspect() / static_cast<float>(height);
        // Without any geometry there is no depth range to build a matrix from; the frame then
        // shows just the background.
        if (!viewBox.IsEmpty()) {
            float proj[4][4];
            float hither = 0.0f, yon = 0.0f;
            CameraMatrix(projection, aspect, viewBox, proj, hither, yon);
            Matrix3 viewToWorld = Inverse(projection.worldToView);
            gw->setCameraMatrix(proj, &viewToWorld, projection.perspective ? 1 : 0, hither, yon);
        }
        gw->setColor(kGWColorBackground, params.background.r, params.background.g, params.background.b);
        gw->beginFrame();
        gw->clearScreen(nullptr, 0);
        // Must be read after the clear and before the first mesh: CopyInto compares against it to
        // tell drawn pixels from background.
        const std::vector<float> empty = DepthOf(*gw);
        gw->setRndLimits(kGWLit | kGWZBuffer | kGWSpecular);
        gw->setRndMode(kGWModeShaded);
        PlaceLights(*gw, t, lights, params);
        int done = 0;
        for (MeshItem& item : meshes) {
            // Asked before each mesh. An abort here leaves the bitmap untouched, but the window
            // still has to be released.
            if (progress && progress->Progress(done++, static_cast<int>(meshes.size())) == RENDPROG_ABORT) {
                gw->DeleteThis();
                return 0;
            }
            if (viewBox.IsEmpty())
                break;
            gw->setMaterial(MaterialOf(item.node, t));
            gw->setTransform(item.tm);
            Mesh& mesh = item.tri->GetMesh();
            mesh.buildNormals();
            mesh.render(gw);
        }
        gw->endScene();
        // The pixels live in the graphics window, so they are copied before it is deleted.
        const bool copied = CopyInto(*gw, bitmap, params, empty);
        gw->DeleteThis();
        // An abort at this last report returns 0 even though the bitmap has already been filled.
        if (progress && progress->Progress(1, 1) == RENDPROG_ABORT)
            return 0;
        return copied ? 1 : 0;
    }

    // Asks for the size, then fetches the data. An empty result stands for failure, and CopyInto's
    // size check turns it into a failed frame.
    static std::vector<float> DepthOf(GraphicsWindow& gw)
    {
        int size = 0;
        gw.getBufferSize(kGWDepthBuffer, &size);
        std::vector<float> depth(static_cast<size_t>(size) / sizeof(float));
        if (depth.empty() || !gw.getBuffer(kGWDepthBuffer, size, depth.data()))
            depth.clear();
        return depth;
    }

    // The window's pixels into the bitmap (inside the region of a region
    // render); a pixel whose depth the drawing left as cleared is
    // background, with alpha 0.
    static bool CopyInto(GraphicsWindow& gw, Bitmap& bitmap, const FrameRendParams& params,
                         const std::vector<float>& empty)
    {
        const int width = bitmap.Width();
        const int height = bitmap.Height();
        int size = 0;
        gw.getBufferSize(kGWColorBuffer, &size);
        std::vector<DWORD> pixels(static_cast<size_t>(size) / sizeof(DWORD));
        const std::vector<float> depth = DepthOf(gw);
        // The loops below index all three buffers with one offset, so each must hold exactly width
        // times height entries.
        if (pixels.size() != static_cast<size_t>(width) * height || depth.size() != pixels.size() ||
            empty.size() != pixels.size() || !gw.getBuffer(kGWColorBuffer, size, pixels.data()))
            return false;
        int x0 = 0, x1 = width - 1, y0 = 0, y1 = height - 1;
        // Region bounds are inclusive and clipped to the bitmap: -5 to 200 on a width of 100
        // becomes 0 to 99.
        if (params.rendType == RENDTYPE_REGION) {
            x0 = std::max(x0, params.regxmin);
            x1 = std::min(x1, params.regxmax);
            y0 = std::max(y0, params.regymin);
            y1 = std::min(y1, params.regymax);
        }
        // A region with no columns counts as success. Going on could turn a negative width into a
        // huge vector size; an empty row range merely skips the loop.
        if (x1 < x0)
            return true;
        std::vector<BMM_Color_64> line(static_cast<size_t>(x1 - x0 + 1));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const size_t at = static_cast<size_t>(y) * width + x;
                const DWORD bgr = pixels[at];
                // Multiplying by 257 repeats the byte in both halves of the word, so 255 becomes
                // exactly 65535 and 128 becomes 32896.
                const auto wide = [](DWORD byte) { return static_cast<WORD>((byte & 0xFF) * 257); };
                BMM_Color_64& out = line[static_cast<size_t>(x - x0)];
                out.r = wide(bgr >> 16);
                out.g = wide(bgr >> 8);
                out.b = wide(bgr);
                // Exact comparison of floats works because an untouched pixel still holds the very
                // value read after the clear.
                out.a = depth[at] == empty[at] ? 0 : Channel(1.0f);
            }
            bitmap.PutPixels(x0, y, static_cast<int>(line.size()), line.data());
        }
        return true;
    }

    // The node pointers are borrowed and are held only between Open and Close.
    INode* m_scene = nullptr;
    INode* m_viewNode = nullptr;
    ViewParams m_viewParams;
    std::vector<DefaultLight> m_defaultLights;
};

class DefaultRendererDesc : public ClassDesc {
  public:
    int IsPublic() override { return 1; }
    // The pointer is converted to Renderer before it becomes void, and DefaultRendererCreate casts
    // back to that same type; a different type on either side could shift the address.
    void* Create(BOOL) override { return static_cast<Renderer*>(new DefaultRenderer); }
    const char* ClassName() override { return kDefaultRendererClassName; }
    SClass_ID SuperClassID() override { return RENDERER_CLASS_ID; }
    Class_ID ClassID() override { return kDefaultRendererClass; }
    const char* Category() override { return ""; }
};

DefaultRendererDesc g_desc;

} // namespace

extern "C" {

// The caller owns the new renderer and ends it with DeleteThis, since the destructor is protected.
DEFAULTRENDERER_API Renderer* __cdecl DefaultRendererCreate()
{
    return static_cast<Renderer*>(g_desc.Create(FALSE));
}

__declspec(dllexport) const char* __cdecl orv_plugin_description()
{
    return "Lumo mesh renderer";
}

__declspec(dllexport) int __cdecl orv_plugin_class_count()
{
    return 1;
}

__declspec(dllexport) ClassDesc* __cdecl orv_plugin_class(int i)
{
    // The index runs from zero up to the class count above. The descriptor is a static object, so
    // the caller must not delete it.
    return i == 0 ? &g_desc : nullptr;
}

__declspec(dllexport) unsigned long __cdecl orv_plugin_api_version()
{
    return ORVANE_PLUGIN_API_VERSION;
}
}
