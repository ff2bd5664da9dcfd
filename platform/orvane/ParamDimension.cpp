/*
 * Supplies the three shared dimension objects behind the exported pointers: two hand values
 * through unchanged and differ only in the type they report, the third scales by 255.
 */
#include <orvane/ParamDimension.h>

namespace {

const float kColor255 = 255.0f;

class IdentityDim : public ParamDimension {
  public:
    explicit IdentityDim(DimType type) : m_type(type) {}
    DimType DimensionType() override { return m_type; }
    float Convert(float value) override { return value; }
    float UnConvert(float value) override { return value; }

  private:
    DimType m_type;
};

// A stored 0.5 is shown as 127.5 and converts back to 0.5; nothing is clamped or rounded here.
class Color255Dim : public ParamDimension {
  public:
    DimType DimensionType() override { return DIM_COLOR255; }
    float Convert(float value) override { return value * kColor255; }
    float UnConvert(float value) override { return value / kColor255; }
    float DimensionScale() override { return kColor255; }
};

IdentityDim g_defaultDim(DIM_CUSTOM);
IdentityDim g_worldDim(DIM_WORLD);
Color255Dim g_color255Dim;

} // namespace

ParamDimension* defaultDim = &g_defaultDim;
ParamDimension* stdWorldDim = &g_worldDim;
ParamDimension* stdColor255Dim = &g_color255Dim;
