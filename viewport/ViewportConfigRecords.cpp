/*
 * Turns what a viewport shows into a flat ViewRecord and back, and converts the same record to and
 * from a stored slot. A record holds the view type, matrix and focal distance, plus what the type
 * needs: a node reference for camera and spot views, zoom and pan for grid and shape views, or a
 * projection flag with field of view or zoom for the others. Saving and loading have to agree on
 * that split, since fovOrZoom has no meaning without the type and the flag.
 */
#include <viewport/ViewportConfig.h>

#include <viewport/DefaultViews.h>
#include <viewport/NodeViews.h>
#include <viewport/StoredSlots.h>
#include <viewport/ViewChanges.h>
#include <viewport/ViewZoom.h>
#include <viewport/ViewsMenu.h>

#include <services/Viewport.h>

#include <orvane/INode.h>

#include <cstring>

namespace {

constexpr int kMatrixFloats = 12;

bool IsNodeViewType(int type)
{
    return type == kViewCamera || type == kViewGrid || type == kViewSpot || type == kViewShape;
}

// The view types a record may bring back: the fixed, user and perspective
// views and the node views.
bool IsKnownViewType(int type)
{
    // The range test relies on the plain view types being numbered without a gap from kViewLeft to
    // kViewPerspective.
    return (type >= kViewLeft && type <= kViewPerspective) || IsNodeViewType(type);
}

// Writes twelve floats row by row, so row 2 lands in out[6] to out[8]; MatrixOf reads the same
// order.
void CopyMatrixOut(const Matrix3& tm, float* out)
{
    for (int row = 0; row < 4; ++row) {
        const Point3 p = tm.GetRow(row);
        out[row * 3] = p.x;
        out[row * 3 + 1] = p.y;
        out[row * 3 + 2] = p.z;
    }
}

Matrix3 MatrixOf(const float* in)
{
    Matrix3 tm;
    for (int row = 0; row < 4; ++row)
        tm.SetRow(row, Point3(in[row * 3], in[row * 3 + 1], in[row * 3 + 2]));
    // Called once the four rows are in, so that the flags describe the finished matrix.
    tm.ValidateFlags();
    return tm;
}

// Gives null without a loader, and also when the reference leads to no object or to one that is
// not a node.
INode* RecordNode(const ViewRecord& record, ILoad* iload)
{
    return iload ? dynamic_cast<INode*>(iload->ObjectById(record.nodeRef)) : nullptr;
}

void ApplyPlainView(Viewport& vp, const ViewRecord& record, int type)
{
    const Matrix3 tm = MatrixOf(record.matrix);
    if (record.orthographic) {
        // The record's type, matrix and zoom go in after SetFixedView, so they replace whatever it
        // set up.
        SetFixedView(vp, type, 0);
        vp.viewType = type;
        vp.SetViewportTM(tm);
        SetViewportZoom(vp, record.fovOrZoom, nullptr);
        SetViewportFocalDistance(vp, record.focalDistance);
    } else {
        // A record that is not orthographic becomes a perspective user view whatever its type
        // says.
        SetPerspUserView(vp, tm, record.fovOrZoom, record.focalDistance);
    }
}

} // namespace

ViewRecord MakeViewRecord(Viewport& vp, ISave* isave)
{
    ViewRecord record;
    // Fields that the view type does not use stay zero.
    std::memset(&record, 0, sizeof record);
    record.viewType = vp.viewType;
    CopyMatrixOut(vp.worldToView, record.matrix);
    record.focalDistance = vp.focalDist;
    if (vp.viewType == kViewCamera || vp.viewType == kViewSpot) {
        // The viewport must hold the camera or spot reference that its view type calls for, as it
        // is used without a test.
        INode* node = vp.viewType == kViewCamera ? vp.cameraRef->GetNode() : vp.spotRef->GetNode();
        record.nodeRef = isave ? isave->RefIdOf(node) : 0;
    } else if (vp.viewType == kViewGrid || vp.viewType == kViewShape) {
        record.fovOrZoom = vp.zoom;
        record.focus[0] = vp.panOffset.x;
        record.focus[1] = vp.panOffset.y;
        record.focus[2] = vp.panOffset.z;
    } else {
        record.orthographic = vp.perspective ? 0 : 1;
        record.fovOrZoom = vp.perspective ? vp.projWords[2] : vp.zoom;
    }
    return record;
}

void ApplyViewRecord(Viewport& vp, const ViewRecord& record, ILoad* iload, BOOL batchMode)
{
    int type = record.viewType;
    // A type that cannot be brought back falls to a plain view picked by the projection flag: user
    // for orthographic, otherwise perspective.
    if (!IsKnownViewType(type))
        type = record.orthographic ? kViewUser : kViewPerspective;
    if (type == kViewSpot && batchMode)
        type = record.orthographic ? kViewUser : kViewPerspective;
    switch (type) {
    case kViewCamera:
        SetCameraView(vp, RecordNode(record, iload));
        break;
    case kViewSpot:
        SetSpotView(vp, RecordNode(record, iload));
        break;
    case kViewGrid:
    case kViewShape:
        if (type == kViewGrid)
            SetGridView(vp);
        else
            SetShapeView(vp);
        SetViewportZoom(vp, record.fovOrZoom, nullptr);
        // The view's fit on its node pans too, and the record's offset
        // already holds that pan: it replaces the fit's, not adds to it.
        vp.panOffset = Point3(record.focus[0], record.focus[1], record.focus[2]);
        SetViewportFocalDistance(vp, record.focalDistance);
        break;
    default:
        ApplyPlainView(vp, record, type);
        break;
    }
    // Runs after the whole record is in place, whichever branch was taken.
    vp.ViewChanged();
}

// Builds the same record as MakeViewRecord, but finds the camera or light by its number instead of
// through a viewport's reference.
ViewRecord MakeStoredViewRecord(const StoredSlotRecord& slot, int nodeNumber, ISave* isave)
{
    ViewRecord record;
    std::memset(&record, 0, sizeof record);
    record.viewType = slot.viewType;
    CopyMatrixOut(slot.tm, record.matrix);
    record.focalDistance = slot.focalDistance;
    if (slot.viewType == kViewCamera || slot.viewType == kViewSpot) {
        INode* node = slot.viewType == kViewCamera ? FindNthViewCamera(nodeNumber) : FindNthViewLight(nodeNumber);
        record.nodeRef = isave ? isave->RefIdOf(node) : 0;
    } else if (slot.viewType == kViewGrid || slot.viewType == kViewShape) {
        record.fovOrZoom = slot.fovOrZoom;
        record.focus[0] = slot.focus.x;
        record.focus[1] = slot.focus.y;
        record.focus[2] = slot.focus.z;
    } else {
        record.orthographic = slot.orthographic;
        record.fovOrZoom = slot.fovOrZoom;
    }
    return record;
}

void StoreViewRecord(StoredSlotRecord& slot, const ViewRecord& record)
{
    slot.orthographic = record.orthographic;
    slot.viewType = record.viewType;
    slot.tm = MatrixOf(record.matrix);
    slot.fovOrZoom = record.fovOrZoom;
    slot.focalDistance = record.focalDistance;
}
