// The standard material's parameter page and what it sees of the material:
// its animatable parameters by index, read and set at a time.
#pragma once

#include <orvane/builtin/Mtl.h>

class Control;

namespace orvane {

// The animatable parameters, in reference order after the map slots.
enum StdParam {
    kStdAmbient = 0,
    kStdDiffuse = 1,
    kStdSpecular = 2,
    kStdShininess = 3,
    kStdShinStrength = 4,
    kStdOpacity = 5,
    kStdParamCount = 6
};

class StdMtlPage;

// Colours as (red, green, blue) from 0 to 1; the others in x.
class StdMtlParams {
  public:
    virtual Point3 ParamValue(int param, TimeValue t) = 0;
    virtual void SetParamValue(int param, TimeValue t, const Point3& value) = 0;
    virtual Control* ParamController(int param) = 0;
    // The page showing the material, told of changes; null when none.
    virtual void SetPage(StdMtlPage* page) = 0;
    virtual ReferenceTarget* Target() = 0;

  protected:
    ~StdMtlParams() = default;
};

class StdMtlPage {
  public:
    // The material changed: show its values again.
    virtual void Reload() = 0;
    // The material is being deleted.
    virtual void MaterialGone(StdMtlParams* mtl) = 0;

  protected:
    ~StdMtlPage() = default;
};

// The page in the host's rollup; without a host a page of no window.
ParamDlg* CreateStdMtlPage(StdMtlParams* mtl, IMtlParams* host);

} // namespace orvane
