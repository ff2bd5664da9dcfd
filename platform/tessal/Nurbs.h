// Small value types of NURBS surfaces that plug-ins pass to one another: a
// point of a trim curve (its parameter and the side it keeps) and a texture
// channel with the texture surface it lays over the surface.
//
// Their getters are shared inlines that return one field each.  The
// program exports its own copies (TESSAL_PROGRAM_API), for plug-ins built
// to import them from it rather than inline them.
#pragma once

#include <tessal/Point2.h>
#include <tessal/TessalExport.h>

#include <vector>

// The side of a trim curve a trim point keeps.
enum NURBSTrimDirection {
    kNURBSTrimPositive = 0,
    kNURBSTrimNegative = 1,
};

class NURBSTrimPoint {
  public:
    TESSAL_PROGRAM_API NURBSTrimPoint(double parameter, NURBSTrimDirection direction)
        : m_parameter(parameter), m_direction(direction)
    {
    }
    TESSAL_PROGRAM_API double GetParameter() { return m_parameter; }
    TESSAL_PROGRAM_API NURBSTrimDirection GetDirection() { return m_direction; }

  private:
    double m_parameter;
    NURBSTrimDirection m_direction;
};

// The texture coordinates of a channel as a grid of points over the
// surface, row by row (pointsU across, pointsV down).
class NURBSTextureSurface {
  public:
    int pointsU = 0;
    int pointsV = 0;
    std::vector<Point2> points;
};

class NURBSTextureChannel {
  public:
    explicit NURBSTextureChannel(int channel = 1) : m_channel(channel) {}
    TESSAL_PROGRAM_API int GetChannel() { return m_channel; }
    TESSAL_PROGRAM_API NURBSTextureSurface& GetTextureSurface() { return m_surface; }

  private:
    int m_channel;
    NURBSTextureSurface m_surface;
};
