// A registered tracker belongs to its maker: shape views letting go of it
// never delete it.
#include <services/ShapeViewTracker.h>

#include <orvane/testing/RecordingRefMaker.h>

#include <gtest/gtest.h>

namespace shapeviewtracker {

// A tracker that leaves deletion to the base class's rule and counts its
// destructions.
class CountedTracker : public ShapeViewTracker {
  public:
    explicit CountedTracker(int& destroyed) : m_destroyed(destroyed) {}
    ~CountedTracker() override { ++m_destroyed; }
    SClass_ID SuperClassID() override { return REF_TARGET_CLASS_ID; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    INode* ShapeViewTrackerGetNode() override { return nullptr; }
    Matrix3 ShapeViewTrackerGetSplineTM(TimeValue) override { return Matrix3(); }

  private:
    int& m_destroyed;
};

TEST(ShapeViewTrackerTest, ARegisteredTrackerOutlivesItsLastShapeView)
{
    int destroyed = 0;
    auto* tracker = new CountedTracker(destroyed);
    SetShapeViewTracker(tracker);
    {
        RecordingRefMaker firstView(tracker);
        RecordingRefMaker secondView(tracker);
    }
    EXPECT_EQ(0, destroyed);
    EXPECT_EQ(tracker, GetShapeViewTracker());

    // A view may take it up again, and its maker deletes it once.
    RecordingRefMaker view(tracker);
    view.DeleteAllRefsFromMe();
    EXPECT_EQ(0, destroyed);
    SetShapeViewTracker(nullptr);
    tracker->DeleteThis();
    EXPECT_EQ(1, destroyed);
}

} // namespace shapeviewtracker
