// What the command panel's current task reports sub-object axes into: one
// centre (point, id) or one transform (matrix, id) per sub-object element
// of a selected node.  The transform-axis cache hands it over and reads the
// tables afterwards.
#pragma once

#include <tessal/Matrix3.h>
#include <tessal/Point3.h>

#include <vector>

class SubObjectAxisCallback {
  public:
    // The kind of centre wanted: one axis per sub-object element.
    static constexpr int kPerElement = 2;
    // One centre for all elements.
    static constexpr int kCommon = 1;

    explicit SubObjectAxisCallback(int kind) : m_kind(kind) {}
    virtual ~SubObjectAxisCallback() = default;

    virtual void Center(const Point3& centre, int id)
    {
        centres.push_back(centre);
        ids.push_back(id);
    }
    virtual void TM(const Matrix3& tm, int id)
    {
        tms.push_back(tm);
        ids.push_back(id);
    }
    virtual int Type() { return m_kind; }

    std::vector<Matrix3> tms;
    std::vector<Point3> centres;
    std::vector<int> ids;

  private:
    int m_kind;
};
