// The shading context a renderer hands to materials and maps, what they
// answer, and the lights they see.  The order of ShadeContext's operations
// is fixed; the bodies here are the neutral answers a context overrides.
#pragma once

#include <orvane/Interval.h>

#include <tessal/Box3.h>
#include <tessal/Color.h>
#include <tessal/IPoint2.h>
#include <tessal/Matrix3.h>
#include <tessal/Point2.h>

class INode;
class Object;
class Texmap;

// What Shade answers: colour, transparency and the colour it adds
// (self-illumination and the like).
class ORVANE_API ShadeOutput {
  public:
    ULONG flags = 0;
    Color c = Color(0.0f, 0.0f, 0.0f);
    Color t = Color(0.0f, 0.0f, 0.0f);
    float ior = 1.0f;
    int gbufId = 0;
    void Reset()
    {
        flags = 0;
        c = Color(0.0f, 0.0f, 0.0f);
        t = Color(0.0f, 0.0f, 0.0f);
        ior = 1.0f;
        gbufId = 0;
    }
};

class ShadeContext;

class ORVANE_API LightDesc {
  public:
    // Fills the light's colour at the shading point and its direction
    // (towards the light) and dot with the normal; FALSE when it adds none.
    virtual BOOL Illuminate(ShadeContext& sc, Point3& normal, Color& color, Point3& dir, float& dotNL, float& diffCoef);
    virtual Point3 LightPosition() { return Point3(0.0f, 0.0f, 0.0f); }
    BOOL affectDiffuse = TRUE;
    BOOL affectSpecular = TRUE;
    BOOL ambientOnly = FALSE;

  protected:
    ~LightDesc() = default;
};

// Frames of the point and vector conversions.
enum RefFrame { REF_CAMERA = 0, REF_WORLD = 1, REF_OBJECT = 2 };

class ORVANE_API ShadeContext {
  public:
    virtual BOOL InMtlEditor() { return FALSE; }
    virtual int Antialias() { return 0; }
    virtual int ProjType() { return 0; }
    virtual LightDesc* Light(int) { return nullptr; }
    virtual TimeValue CurTime() { return 0; }
    virtual int NodeID() { return -1; }
    virtual INode* Node() { return nullptr; }
    virtual Object* GetEvalObject() { return nullptr; }
    virtual Point3 BarycentricCoords() { return Point3(0.0f, 0.0f, 0.0f); }
    virtual int FaceNumber() { return 0; }
    virtual Point3 Normal() { return m_normal; }
    virtual void SetNormal(Point3 n) { m_normal = n; }
    virtual Point3 OrigNormal() { return Normal(); }
    virtual Point3 GNormal() { return Normal(); }
    virtual float Curve() { return 0.0f; }
    virtual Point3 V() { return m_view; }
    virtual void SetView(Point3 v) { m_view = v; }
    virtual Point3 OrigView() { return V(); }
    virtual Point3 ReflectVector();
    virtual Point3 RefractVector(float ior);
    virtual void SetIOR(float) {}
    virtual float GetIOR() { return 1.0f; }
    virtual Point3 CamPos() { return Point3(0.0f, 0.0f, 0.0f); }
    virtual Point3 P() { return Point3(0.0f, 0.0f, 0.0f); }
    virtual Point3 DP() { return Point3(0.0f, 0.0f, 0.0f); }
    virtual Point3 PObj() { return P(); }
    virtual Point3 DPObj() { return DP(); }
    virtual Box3 ObjectBox() { return Box3(Point3(-1.0f, -1.0f, -1.0f), Point3(1.0f, 1.0f, 1.0f)); }
    virtual Point3 PObjRelBox() { return PObj(); }
    virtual Point3 DPObjRelBox() { return Point3(0.0f, 0.0f, 0.0f); }
    virtual void ScreenUV(Point2& uv, Point2& duv)
    {
        uv = Point2(0.0f, 0.0f);
        duv = Point2(0.0f, 0.0f);
    }
    virtual IPoint2 ScreenCoord() { return IPoint2(0, 0); }
    virtual Point3 UVW(int = 0) { return Point3(0.0f, 0.0f, 0.0f); }
    virtual Point3 DUVW(int = 0) { return Point3(0.0f, 0.0f, 0.0f); }
    virtual void DPdUVW(Point3 dP[3], int = 0);
    virtual int BumpBasisVectors(Point3*, int, int = 0) { return 0; }
    virtual BOOL IsSuperSampleOn() { return FALSE; }
    virtual float GetSampleSizeScale() { return 1.0f; }
    virtual Point3 VectorFromNoScale(Point3 p, RefFrame) { return p; }
    virtual Point3 UVWNormal(int = 0) { return Point3(0.0f, 0.0f, 1.0f); }
    virtual float RayDiam() { return DP().Length(); }
    virtual float RayConeAngle() { return 0.0f; }
    virtual AColor EvalEnvironMap(Texmap* map, Point3 view);
    virtual void GetBGColor(Color& bg, Color& transp, BOOL = TRUE)
    {
        bg = Color(0.0f, 0.0f, 0.0f);
        transp = Color(0.0f, 0.0f, 0.0f);
    }
    virtual float CamNearRange() { return 0.0f; }
    virtual float CamFarRange() { return 0.0f; }
    virtual Point3 PointTo(const Point3& p, RefFrame) { return p; }
    virtual Point3 PointFrom(const Point3& p, RefFrame) { return p; }
    virtual Point3 VectorTo(const Point3& p, RefFrame) { return p; }
    virtual Point3 VectorFrom(const Point3& p, RefFrame) { return p; }
    virtual void SetGBufferID(int id) { gbufId = id; }

    // The shading request: which sub-material, lights, the answer.
    int mtlNum = 0;
    int nLights = 0;
    BOOL backFace = FALSE;
    int gbufId = 0;
    Color ambientLight = Color(0.0f, 0.0f, 0.0f);
    ShadeOutput out;

  protected:
    ~ShadeContext() = default;

  private:
    Point3 m_normal = Point3(0.0f, 0.0f, 1.0f);
    Point3 m_view = Point3(0.0f, 0.0f, -1.0f);
};
