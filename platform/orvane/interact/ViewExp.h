// The viewport as plug-ins, command modes and objects see it.  The program
// implements it with an adapter around its viewport; callers use it by
// position: the three base slots, then the operations below in this order
// (the trailing comment is the listed position).  No virtual destructor.
#pragma once

#include <orvane/BaseTypes.h>
#include <orvane/Export.h>
#include <orvane/interact/HitLog.h>

#include <tessal/Box2.h>
#include <tessal/IPoint2.h>
#include <tessal/Matrix3.h>
#include <tessal/Point3.h>
#include <tessal/Ray.h>

#include <windows.h>

// These three types appear below only as pointers, so forward declarations are enough here.
class GraphicsWindow;
class INode;
class ModContext;

// The order of the virtuals is the contract. The listed positions count from 1 and include the
// base slots, so position 4 is raw slot 3. Inserting, removing or reordering an operation shifts
// those after it, and a module built against the old order would then call the wrong one.
class ORVANE_API ViewExp : public ThreeSlotBase {
  public:
    // MoveTransformer uses this for an unsnapped drag point and reads the answer in
    // construction-plane coordinates: it subtracts two such points and takes the difference to
    // world with the matrix from GetConstructionTM.
    virtual Point3 GetPointOnCP(const IPoint2& ps) = 0;                                         // 4
    // The return value is the snapped point in the same coordinates as GetPointOnCP, so
    // MoveTransformer can swap one for the other. `out` receives a screen point, and callers here
    // pass null for `plane`.
    virtual Point3 SnapPoint(const IPoint2& in, IPoint2& out, Matrix3* plane, DWORD flags) = 0; // 5
    // Unlike SnapPoint, this takes `in` by non-const reference, so a caller needs a variable of
    // its own and should not count on it staying unchanged. Transformer::FreeMove passes its
    // by-value copy.
    virtual void SnapCursorPoint(IPoint2& in, IPoint2& out, Matrix3* plane, DWORD flags) = 0;   // 6
    virtual void GetGridExtent(float& x0, float& x1, float& y0, float& y1) = 0;                 // 7
    virtual float SnapLength(float len) = 0;                                                    // 8
    // MoveTransformer passes `base` and `dir` in construction-plane coordinates, having applied
    // the inverse of the construction matrix, while `s1` and `s2` are the screen points where the
    // drag started and where it is now. It multiplies the unit direction by the answer, so the
    // sign decides which way along the axis the move goes.
    virtual float GetCPDisp(const Point3 base, const Point3& dir, const IPoint2& s1, const IPoint2& s2,
                            BOOL snap) = 0;                                                         // 9
    virtual GraphicsWindow* getGW() = 0;                                                            // 10
    virtual int IsWire() = 0;                                                                       // 11
    // The rectangle comes back by non-const reference, so writing through it changes the object
    // the view answered with. Copy it to work on it separately.
    virtual Box2& GetRedrawRect() = 0;                                                              // 12
    // The screen point is a non-const reference here as well, so a temporary cannot be passed.
    virtual Point3 MapScreenToView(IPoint2& sp, float depth) = 0;                                   // 13
    // The position is two floats rather than an IPoint2, so it can lie between pixels. The result
    // is written to `ray`.
    virtual void MapScreenToWorldRay(float sx, float sy, Ray& ray) = 0;                             // 14
    virtual BOOL SetAffineTM(const Matrix3& m) = 0;                                                 // 15
    virtual void GetAffineTM(Matrix3& tm) = 0;                                                      // 16
    virtual int GetViewType() = 0;                                                                  // 17
    virtual BOOL IsPerspView() = 0;                                                                 // 18
    virtual float GetFOV() = 0;                                                                     // 19
    virtual float GetFocalDist() = 0;                                                               // 20
    virtual float GetScreenScaleFactor(const Point3& worldPoint) = 0;                               // 21
    virtual float WorldSizeAtPoint(const Point3& worldPoint) = 0;                                   // 22
    virtual Point3 MapCPToWorld(const Point3& cpPoint) = 0;                                         // 23
    // Fills `tm` with the matrix that takes construction-plane coordinates to world. Its inverse
    // takes world points and directions into the plane, as GetCPDisp's caller needs.
    virtual void GetConstructionTM(Matrix3& tm) = 0;                                                // 24
    virtual void SetGridSize(float size) = 0;                                                       // 25
    virtual float GetGridSize() = 0;                                                                // 26
    virtual BOOL IsGridVisible() = 0;                                                               // 27
    virtual int GetGridType() = 0;                                                                  // 28
    virtual INode* GetViewCamera() = 0;                                                             // 29
    virtual void SetViewCamera(INode* camNode) = 0;                                                 // 30
    virtual void ResetView(int perspective) = 0;                                                    // 31
    virtual INode* GetViewSpot() = 0;                                                               // 32
    virtual void SetViewSpot(INode* spotNode) = 0;                                                  // 33
    virtual void ClearNodeHits() = 0;                                                               // 34
    virtual INode* GetCurrentNodeHit() = 0;                                                         // 35
    virtual INode* GetNodeHit(int i) = 0;                                                           // 36
    virtual int NodeHitCount() = 0;                                                                 // 37
    virtual void LogHit(INode* node, ModContext* mc, DWORD dist, ULONG info, HitData* hitData) = 0; // 38
    virtual HitLog& GetSubObjHitList() = 0;                                                         // 39
    virtual void ClearSubObjHitList() = 0;                                                          // 40
    virtual int NumSubObjHits() = 0;                                                                // 41
    virtual void CtrlLogHit(INode* node, DWORD dist, ULONG info, DWORD infoExtra) = 0;              // 42
    virtual CtrlHitLog& GetCtrlHitList() = 0;                                                       // 43
    virtual void ClearCtrlHitList() = 0;                                                            // 44
    virtual float NonScalingObjectSize() = 0;                                                       // 45
    virtual void SetBkgDisplay(int show) = 0;                                                       // 46
    virtual BOOL GetBkgDisplay() = 0;                                                               // 47
    virtual void SetViewName(const char* name) = 0;                                                 // 48
    virtual BOOL GetSafeFrame() = 0;                                                                // 49
    virtual HWND GetHWnd() = 0;                                                                     // 50
    virtual BOOL IsActive() = 0;                                                                    // 51
    virtual BOOL IsEnabled() = 0;                                                                   // 52
    virtual void TrackImplicitGrid(IPoint2 m, Matrix3* mat, ULONG hitTestFlags) = 0;                // 53
    virtual void CommitImplicitGrid(IPoint2 m, int mouseflags, Matrix3* mat) = 0;                   // 54
    virtual void ReleaseImplicitGrid() = 0;                                                         // 55
    // Holds position 56 and has a body, so an implementer may leave it out; the other operations
    // declared here are pure and must be supplied.
    virtual int ReservedFour(int, int, int, int) { return 0; }                                      // 56

  protected:
    // Protected, so callers cannot delete a view through this interface. SelectionProcessor hands
    // its view back with the application interface's ReleaseViewExp instead.
    ~ViewExp() = default;
};

// ---- XOR rubber bands (drawing the same band twice erases it) ----
ORVANE_API void XORDottedRect(HWND hwnd, IPoint2 p0, IPoint2 p1, int solidToo = 0);
// `edge` need not lie on the circle: the radius is the larger of its x and y distances from the
// centre.
ORVANE_API void XORDottedCircle(HWND hwnd, IPoint2 centre, IPoint2 edge, int solidToo = 0);
// Fewer than two points or a null array draw nothing. The line is left open, so a caller who wants
// it closed repeats the first point at the end.
ORVANE_API void XORDottedPolyline(HWND hwnd, int count, const IPoint2* points, int solidToo = 0);
// The colour a band is drawn with so it shows on the viewport background.
ORVANE_API COLORREF ComputeViewportXORDrawColor();
// True while any band drawn by the functions above is up.
ORVANE_API bool doingXORDraw();
ORVANE_API int GetScreenWidth();
ORVANE_API int GetScreenHeight();
