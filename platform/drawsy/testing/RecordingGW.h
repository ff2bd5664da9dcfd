// A graphics window for tests: it draws nothing, keeps every drawing and
// state call in a list a test can read back, stores render limits, mode,
// flags and the pass mode exactly, and lets the test choose every answer
// (capabilities, hit code and distance, perspective, window size) and the
// projection of points.
//
// The operations added after the buffers (per-state values, label area,
// window list, end update, drawing rectangle, smooth triangles, magnifier
// and the later features) are recorded and stored the same way.
//
// The default projection maps a point through the current transform and
// takes its x and y as pixels (z as depth), never clipped; a test replaces
// it with `project` to put a node anywhere on screen or beyond a clip plane.
#pragma once

#include <drawsy/GraphicsWindow.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace drawsytest {

class RecordingGW : public GraphicsWindow {
  public:
    struct Call {
        std::string name;          // the operation, e.g. "setMaterial"
        std::vector<float> values; // its numeric arguments in order
        std::string text;          // text() only
    };

    // ---- Choices of the test ----
    std::map<int, int> support;                            // querySupport answers (0 when absent)
    std::function<DWORD(const Point3&, IPoint3&)> project; // world point after transform -> screen
    int perspective = 0;
    int winSizeX = 640;
    int winSizeY = 480;
    int hitCode = 0; // checkHitCode answer (kept until clearHitCode)
    DWORD hitDistance = 0;
    int hitOnDraw = 0; // when set, every primitive drawn in pick mode sets the hit code
    int textureSize = kGWDefaultTextureSize;
    int textureFromBitmapSize = 0;
    int textureHandle = 0; // what setTexture answers for an image

    // ---- What the window holds ----
    std::vector<Call> calls;
    DWORD rndLimits = 0;
    DWORD rndMode = kGWModeWireframe;
    DWORD windowFlags = 0;
    DWORD passMode = kGWPassNone;
    Matrix3 transform;
    Material material;
    Point3 color{0.0f, 0.0f, 0.0f};
    HitRegion* hitRegion = nullptr;
    int deleted = 0;
    DWORD stateValues[kGWStateCount] = {0, 0};
    RECT labelArea{0, 0, 0, 0};
    int hasLabelArea = 0;
    int windowCount = 0;
    int magnifierOn = 0;
    float magnifier[3] = {1.0f, 0.5f, 0.5f};
    // The background image handed over: its pixels (empty for none), the
    // size it is drawn at and whether the last call only rescaled it.
    std::vector<DWORD> bkgPixels;
    int bkgWidth = 0;
    int bkgHeight = 0;
    int bkgRescaled = 0;

    // ---- Reading the list ----
    int Count(const std::string& name) const
    {
        int n = 0;
        for (const Call& c : calls)
            n += c.name == name ? 1 : 0;
        return n;
    }
    // The last call of that name, or null.
    const Call* Last(const std::string& name) const
    {
        for (auto it = calls.rbegin(); it != calls.rend(); ++it)
            if (it->name == name)
                return &*it;
        return nullptr;
    }
    // The names in order, for sequence checks.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> out;
        for (const Call& c : calls)
            out.push_back(c.name);
        return out;
    }
    void Clear() { calls.clear(); }

    // ---- GraphicsWindow ----
    HWND getHWnd() override { return nullptr; }
    void DeleteThis() override { deleted = 1; }
    void setPos(int x, int y, int w, int h) override
    {
        Add("setPos", {float(x), float(y), float(w), float(h)});
        winSizeX = w;
        winSizeY = h;
    }
    int getWinSizeX() override { return winSizeX; }
    int getWinSizeY() override { return winSizeY; }
    void setDisplayState(int state) override { Add("setDisplayState", {float(state)}); }
    int querySupport(int capability) override
    {
        auto it = support.find(capability);
        return it == support.end() ? 0 : it->second;
    }

    void resetUpdateRect() override { Add("resetUpdateRect", {}); }
    void enlargeUpdateRect(RECT* r) override
    {
        Add("enlargeUpdateRect",
            r ? std::vector<float>{float(r->left), float(r->top), float(r->right), float(r->bottom)}
              : std::vector<float>{});
    }
    void beginFrame() override { Add("beginFrame", {}); }
    void endScene() override { Add("endScene", {}); }
    void endFrame() override { Add("endFrame", {}); }
    void invalidateRect(const RECT* r) override
    {
        Add("invalidateRect", r ? std::vector<float>{float(r->left), float(r->top), float(r->right), float(r->bottom)}
                                : std::vector<float>{});
    }
    void clearScreen(RECT*, int useBackground) override { Add("clearScreen", {float(useBackground)}); }
    void update() override { Add("update", {}); }

    void setRndLimits(DWORD limits) override
    {
        Add("setRndLimits", {float(limits)});
        rndLimits = limits;
    }
    DWORD getRndLimits() override { return rndLimits; }
    void setRndMode(DWORD mode) override
    {
        Add("setRndMode", {float(mode)});
        rndMode = mode;
    }
    DWORD getRndMode() override { return rndMode; }
    void setCameraMatrix(float[4][4], Matrix3*, int persp, float hither, float yon) override
    {
        Add("setCameraMatrix", {float(persp), hither, yon});
        perspective = persp;
    }
    void setTransform(const Matrix3& objectToWorld) override
    {
        const Point3 t = objectToWorld.GetTrans();
        Add("setTransform", {t.x, t.y, t.z});
        transform = objectToWorld;
    }
    int isPerspectiveView() override { return perspective; }
    DWORD hTransPoint(const Point3* in, IPoint3* out) override { return Project(*in * transform, *out); }
    DWORD wTransPoint(const Point3* in, IPoint3* out) override { return Project(*in * transform, *out); }
    void setColor(int kind, float r, float g, float b) override
    {
        Add("setColor", {float(kind), r, g, b});
        color = Point3(r, g, b);
    }
    void setMaterial(const Material& m) override
    {
        Add("setMaterial", {m.Kd.x, m.Kd.y, m.Kd.z, m.opacity});
        material = m;
    }
    void setLight(int slot, const Light*) override { Add("setLight", {float(slot)}); }
    int getMaxLights() override { return 8; }

    void polyline(int count, Point3* points, Point3*, int closed, int*) override
    {
        std::vector<float> v{float(count), float(closed)};
        for (int i = 0; i < count && points; ++i) {
            v.push_back(points[i].x);
            v.push_back(points[i].y);
            v.push_back(points[i].z);
        }
        Add("polyline", v);
        Primitive();
    }
    void marker(Point3* p, int type) override
    {
        Add("marker", {p ? p->x : 0.0f, p ? p->y : 0.0f, p ? p->z : 0.0f, float(type)});
        Primitive();
    }
    void text(Point3* p, const char* s) override
    {
        Add("text", {p ? p->x : 0.0f, p ? p->y : 0.0f, p ? p->z : 0.0f});
        calls.back().text = s ? s : "";
    }
    void triangle(Point3* p, Point3*) override
    {
        std::vector<float> v;
        for (int i = 0; i < 3 && p; ++i) {
            v.push_back(p[i].x);
            v.push_back(p[i].y);
            v.push_back(p[i].z);
        }
        Add("triangle", v);
        Primitive();
    }

    DWORD getWindowFlags() override { return windowFlags; }
    void setWindowFlags(DWORD flags) override
    {
        Add("setWindowFlags", {float(flags)});
        windowFlags = flags;
    }
    void setTransparencyPass(DWORD mode) override
    {
        Add("setTransparencyPass", {float(mode)});
        passMode = mode;
    }
    DWORD getTransparencyPass() override { return passMode; }
    void setDepthOffset(int enable, int push, float factor) override
    {
        Add("setDepthOffset", {float(enable), float(push), factor});
    }

    void setHitRegion(HitRegion* region) override
    {
        Add("setHitRegion", {region ? float(region->type) : 0.0f});
        hitRegion = region;
    }
    void clearHitCode() override
    {
        Add("clearHitCode", {});
        hitCode = 0;
    }
    int checkHitCode() override { return hitCode; }
    DWORD getHitDistance() override { return hitDistance; }

    int getBufferSize(int, int* size) override
    {
        if (size)
            *size = 0;
        return 0;
    }
    int getBuffer(int, int, void*) override { return 0; }
    int setBuffer(int, int, void*, const RECT*, int) override { return 0; }
    int getDIB(BITMAPINFO*, int* size) override
    {
        if (size)
            *size = 0;
        return 0;
    }

    void setStateValue(int state, DWORD value) override
    {
        Add("setStateValue", {float(state), float(value)});
        if (state >= 0 && state < kGWStateCount)
            stateValues[state] = value;
    }
    DWORD getStateValue(int state) override { return state >= 0 && state < kGWStateCount ? stateValues[state] : 0; }
    void setLabelArea(const RECT* r) override
    {
        Add("setLabelArea", r ? std::vector<float>{float(r->left), float(r->top), float(r->right), float(r->bottom)}
                              : std::vector<float>{});
        hasLabelArea = r != nullptr;
        labelArea = r ? *r : RECT{0, 0, 0, 0};
    }
    int getLabelArea(RECT* r) override
    {
        if (r)
            *r = labelArea;
        return hasLabelArea;
    }
    void setWindowList(GraphicsWindow**, int count) override
    {
        Add("setWindowList", {float(count)});
        windowCount = count;
    }
    int getWindowCount() override { return windowCount; }
    void endUpdate() override { Add("endUpdate", {}); }
    void setDrawRect(int x, int y, int w, int h) override
    {
        Add("setDrawRect", {float(x), float(y), float(w), float(h)});
    }
    void triangleN(Point3* p, Point3*, Point3*) override
    {
        std::vector<float> v;
        for (int i = 0; i < 3 && p; ++i) {
            v.push_back(p[i].x);
            v.push_back(p[i].y);
            v.push_back(p[i].z);
        }
        Add("triangleN", v);
        Primitive();
    }
    void setMagnifier(int on, float factor, float centerX, float centerY) override
    {
        Add("setMagnifier", {float(on), factor, centerX, centerY});
        magnifierOn = on;
        magnifier[0] = factor;
        magnifier[1] = centerX;
        magnifier[2] = centerY;
    }
    int getMagnifier(float* factor, float* centerX, float* centerY) override
    {
        if (factor)
            *factor = magnifier[0];
        if (centerX)
            *centerX = magnifier[1];
        if (centerY)
            *centerY = magnifier[2];
        return magnifierOn;
    }
    void setBkgOffset(int x, int y) override { Add("setBkgOffset", {float(x), float(y)}); }
    int setBackgroundImage(BITMAPINFO* image, int w, int h) override
    {
        Add("setBackgroundImage", {float(w), float(h)});
        bkgWidth = w;
        bkgHeight = h;
        bkgRescaled = image == reinterpret_cast<BITMAPINFO*>(-1);
        if (!image) {
            bkgPixels.clear();
        } else if (!bkgRescaled) {
            const DWORD* pixels =
                reinterpret_cast<const DWORD*>(reinterpret_cast<const BYTE*>(image) + image->bmiHeader.biSize);
            bkgPixels.assign(pixels, pixels + size_t(w) * size_t(h));
        }
        return image ? 1 : 0;
    }
    // Values: the stage, and 1 for an image (0 unbinds).
    int setTexture(int stage, BITMAPINFO* image) override
    {
        Add("setTexture", {float(stage), image ? 1.0f : 0.0f});
        return image ? textureHandle : 0;
    }
    int getClosestPowerOf2(int size) override { return GWClosestPowerOf2(size); }
    void setNthFaces(int n) override { Add("setNthFaces", {float(n)}); }
    void setPassMode(int mode) override { Add("setPassMode", {float(mode)}); }
    void* getDriverConfig() override { return nullptr; }
    const Material& getMaterial() override { return material; }
    int getTextureSize() override { return textureSize; }
    int getTextureFromBitmapSize() override { return textureFromBitmapSize; }
    void freeTexture(int handle) override { Add("freeTexture", {float(handle)}); }
    // The corners, then their u and v.
    void texTriangle(Point3* p, Point3*, Point3* uvw) override
    {
        std::vector<float> v;
        for (int i = 0; i < 3 && p; ++i) {
            v.push_back(p[i].x);
            v.push_back(p[i].y);
            v.push_back(p[i].z);
        }
        for (int i = 0; i < 3 && uvw; ++i) {
            v.push_back(uvw[i].x);
            v.push_back(uvw[i].y);
        }
        Add("texTriangle", v);
        Primitive();
    }

  private:
    void Add(const char* name, std::vector<float> values) { calls.push_back(Call{name, std::move(values), {}}); }
    void Primitive()
    {
        if (hitOnDraw && (rndLimits & kGWPickMode))
            hitCode = 1;
    }
    DWORD Project(const Point3& p, IPoint3& out)
    {
        if (project)
            return project(p, out);
        out = IPoint3(int(p.x), int(p.y), int(p.z));
        return 0;
    }
};

} // namespace drawsytest
