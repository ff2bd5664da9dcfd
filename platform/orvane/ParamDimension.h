// Parameter dimensions: how a stored value is shown to the user (a colour
// channel 0-1 shown as 0-255, a distance in world units ...).  Convert
// turns a stored value into the shown one, UnConvert back.
#pragma once

#include <orvane/Export.h>

enum DimType {
    DIM_WORLD = 0,
    DIM_ANGLE = 1,
    DIM_COLOR = 2,
    DIM_COLOR255 = 3,
    DIM_PERCENT = 4,
    DIM_NORMALIZED = 5,
    DIM_SEGMENTS = 6,
    DIM_TIME = 7,
    // The dimension's own scale (DimensionScale) applies.
    DIM_CUSTOM = 8,
};

class ORVANE_API ParamDimension {
  public:
    virtual DimType DimensionType() = 0;
    virtual float Convert(float value) = 0;
    virtual float UnConvert(float value) = 0;
    virtual float DimensionScale() { return 1.0f; }

  protected:
    ~ParamDimension() = default;
};

extern ORVANE_API ParamDimension* defaultDim;
extern ORVANE_API ParamDimension* stdWorldDim;
extern ORVANE_API ParamDimension* stdColor255Dim;
