// Extension interfaces the mirror and snapshot tools ask objects and
// controllers for through Animatable::GetInterface(ULONG).  Each is an
// interface of its own rather than a virtual of Object or Control, so the
// slots plug-ins call those by stay where they are; an answer of null is
// the plain behaviour.
#pragma once

#include <orvane/Export.h>
#include <orvane/Interval.h>
#include <orvane/ids.h>

#include <windows.h>

class Control;
class INode;
class Mesh;
class ParamDimension;
class RenderView;
struct IAVIFile;

// An object that keeps state of its own per node, so that a clone must
// copy it and never share it as an instance or a reference, answers
// non-null.
const ULONG I_MUST_COPY_ON_CLONE = 0x11740;

// A transform controller that keeps a frame of its own (a bone chain's)
// hears that its node was mirrored about its local axis `axis` (0, 1 or
// 2); `scope` and `flags` are what the mirror tool passes (2 and 0).
const ULONG I_MIRROR_NOTICE = 0x11741;
class IMirrorNotice {
  public:
    virtual void MirrorAbout(int axis, int scope, int flags) = 0;

  protected:
    ~IMirrorNotice() = default;
};

// A rotation controller that keeps its rotation as three Euler angles
// (radians, applied X, then Y, then Z) answers I_ROT_EULER (ids.h).
class IEulerControl {
  public:
    virtual void GetEulerAngles(TimeValue t, float angles[3]) = 0;
    virtual void SetEulerAngles(TimeValue t, const float angles[3]) = 0;

  protected:
    ~IEulerControl() = default;
};

// An object whose rendered mesh is not its evaluated form (particles that
// face the view): the mesh at t for `node` seen through `view`, which the
// caller deletes when `needDelete` comes back true; null when none.
const ULONG I_RENDER_MESH = 0x11742;
class IRenderMeshSource {
  public:
    virtual Mesh* GetRenderMesh(TimeValue t, INode* node, RenderView& view, BOOL& needDelete) = 0;

  protected:
    ~IRenderMeshSource() = default;
};

// A key controller whose selected keys' values the track view's curve
// editing moves by `delta` or scales about `origin`, both in the values
// `dim` shows (null: as stored), on the curve components that `components`
// names (TRACKCURVE_COMPONENT_ bits, AnimTrack.h).
const ULONG I_KEY_VALUE_EDIT = 0x11743;
class IKeyValueEdit {
  public:
    virtual void MoveSelectedKeyValues(float delta, ParamDimension* dim, DWORD components) = 0;
    virtual void ScaleSelectedKeyValues(float origin, float scale, ParamDimension* dim, DWORD components) = 0;

  protected:
    ~IKeyValueEdit() = default;
};

// A transform controller that aims its node (a look-at controller) keeps
// the turn about its aim axis in a float controller of its own, in
// radians: it answers I_ROLL_CONTROLLER with that controller (a Control*).
const ULONG I_ROLL_CONTROLLER = 0x11744;

// The roll controller of a transform controller, null when it has none.
ORVANE_API Control* GetRollController(Control* transform);

// A controller that keeps its value as one sub-controller per component
// (a position made of three float tracks, say) answers which of them
// drives component `axis` (0 X, 1 Y, 2 Z), null where it has none; the
// track view shows or hides those tracks by their component.
const ULONG I_AXIS_SUB_CONTROLS = 0x11745;
class IAxisSubControls {
  public:
    virtual Control* GetAxisController(int axis) = 0;

  protected:
    ~IAxisSubControls() = default;
};

// A sound object with sound of its own adds it to a movie: an audio stream
// covering ticks `start` to `end` of its sound, written into `file`, a
// movie open for writing that already holds its frames.  FALSE when the
// stream could not be written; the frames stay valid either way.
const ULONG I_MOVIE_SOUND = 0x11746;
class IMovieSound {
  public:
    virtual BOOL AddSoundToMovie(IAVIFile* file, TimeValue start, TimeValue end) = 0;

  protected:
    ~IMovieSound() = default;
};
