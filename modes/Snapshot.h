// Snapshot (40220, the array flyout): new nodes that freeze the selection
// at the current time or at evenly spaced times of a range, each holding a
// copy, an instance or a reference of the original's object or a mesh of
// its evaluated state, at the original's transform of that time, with its
// name made unique, material, wire colour, object offset and group bits;
// the snapshots of a selected parent and child keep their link.  A modal
// dialog chooses; OK makes them all as one undo step.
#pragma once

#include <orvane/Interval.h>
#include <orvane/RenderView.h>

#include <windows.h>

class Viewport;

// The template (resource module 3) and its controls.
constexpr int kSnapshotDialog = 166;
constexpr int kSnapshotFromEdit = 1243;
constexpr int kSnapshotFromSpin = 1244;
constexpr int kSnapshotToEdit = 1245;
constexpr int kSnapshotToSpin = 1246;
constexpr int kSnapshotCopiesEdit = 1247;
constexpr int kSnapshotCopiesSpin = 1248;
constexpr int kSnapshotSingle = 1249;
constexpr int kSnapshotRange = 1250;
constexpr int kSnapshotCopy = 1251;
constexpr int kSnapshotInstance = 1252;
constexpr int kSnapshotReference = 1253;
constexpr int kSnapshotMesh = 1254;

// The 40220 command: a warning without a selection, else the dialog.
void SnapshotCommandRun();
INT_PTR CALLBACK SnapshotDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
// Makes the snapshots (mode and kind as the radios' ids) as one step.
void ApplySnapshot(int mode, TimeValue from, TimeValue to, int copies, int kind);
// The time of copy `i` of `copies` between `from` and `to`.
TimeValue SnapshotTime(int i, int copies, TimeValue from, TimeValue to);
// Whether any of the twelve numbers differ.
bool MatricesDiffer(const Matrix3& a, const Matrix3& b);

struct SnapshotChoices {
    int mode;
    int copies;
    int kind;
};
SnapshotChoices GetSnapshotChoices();
// Single, one copy, mesh.
void ResetSnapshotState();

// The view a particle-like object's render mesh is made for: the active
// viewport's.
class SnapshotView : public RenderView {
  public:
    explicit SnapshotView(Viewport* viewport);
    Point2 ViewToScreen(Point3 p) override;

  private:
    Viewport* m_viewport;
    float m_words[3] = {0.0f, 0.0f, 0.0f};
};
