// The private scene slot pictures are rendered on: one parentless node
// carrying the sample object and, per render, the slot's material; a
// parallel view; two default omni lights.  It is never part of the user's
// scene.
#pragma once

#include <orvane/INode.h>
#include <orvane/builtin/Mtl.h>
#include <orvane/services/DefaultLight.h>
#include <orvane/services/Render.h>

#include <tessal/Quat.h>

class Mesh;
class RootNode;

class SampleNode : public INode {
  public:
    const char* GetNodeName() override { return "MNode"; }
    Matrix3 GetNodeTransform(TimeValue, Interval* = nullptr) override { return m_tm; }
    Matrix3 GetObjectTransform(TimeValue, Interval* = nullptr) override { return m_tm; }
    Matrix3 GetObjTransformAfterSpaceWarps(TimeValue, Interval* = nullptr) override { return m_tm; }
    Matrix3 GetObjTransformBeforeSpaceWarps(TimeValue, Interval* = nullptr) override { return m_tm; }
    Matrix3 GetParentTransform(TimeValue) override { return m_tm; }
    const ObjectState& EvalWorldStateAt(TimeValue t, BOOL = TRUE) override;
    Object* GetObjectBelowSpaceWarps() override { return m_object; }
    void SetNodeObjectRef(Object* object) override { m_object = object; }
    Mtl* GetNodeMaterial() override { return m_mtl; }
    void SetNodeMaterial(Mtl* mtl) override;

    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return m_mtl; }
    void SetReference(int, RefTargetHandle target) override { m_mtl = static_cast<Mtl*>(target); }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    // Part of the editor for the whole run.
    void MaybeAutoDelete() override {}
    void DeleteThis() override {}

    void SetTransform(const Matrix3& tm) { m_tm = tm; }

  private:
    Matrix3 m_tm;
    Object* m_object = nullptr;
    Mtl* m_mtl = nullptr;
    ObjectState m_state;
};

// Sample object types (bits 10-12 of a slot material's flags).
constexpr int kSampleSphere = 0;
constexpr int kSampleCylinder = 1;
constexpr int kSampleBox = 2;
constexpr int kSampleCustom = 3;

// The material ids of the sample sphere's faces: ten longitude bands by
// five latitude bands (5 x band + latitude, 0-49), so that a
// multi-material shows its first sub-materials round the sphere.
void ZirodSetSphereFaceMtlIds(Mesh& mesh);
// The sample cylinder's (radius 0.8 s, height 1.6 s, standing on z = 0):
// eight sectors round it by five bands from its top (4 x sector + band).
void ZirodSetCylinderFaceMtlIds(Mesh& mesh, float s);

class SampleScene {
  public:
    SampleScene();
    SampleScene(const SampleScene&) = delete;
    SampleScene& operator=(const SampleScene&) = delete;

    // The node carries the object of `type` turned by the slot's rotation.
    void BuildSampleObject(int type, const Quat& rotation);
    void ClearSampleObjects();
    void SetSampleSize(float size);
    float SampleSize() const { return m_size; }
    // The zoom for a picture of that size.
    void FitSampleZoom(int width, int height);

    SampleNode& Node() { return m_node; }
    // While the custom sample object is shown: the loaded scene's first
    // camera, its first geometry node that is no target (else the sample
    // node), whether it holds lights, and the root a renderer is given (the
    // loaded scene, else the sample node).
    INode* FindSampleCamera();
    INode* FindSampleGeometry();
    bool SampleHasLights();
    INode* SampleSceneRoot();
    ViewParams& View() { return m_view; }
    RendParams& Params() { return m_params; }
    FrameRendParams& Frame() { return m_frame; }
    DefaultLight* Lights() { return m_lights; }

  private:
    Object* ObjectOfType(int type);
    // Merges the "SampleObject" file under a root of its own; false, after
    // saying so, when it cannot.
    bool LoadCustomScene();
    INode* FirstChildOf(SClass_ID superClass, bool skipTargets);

    SampleNode m_node;
    ViewParams m_view;
    RendParams m_params;
    FrameRendParams m_frame;
    DefaultLight m_lights[2];
    Object* m_objects[3] = {nullptr, nullptr, nullptr};
    float m_size = 100.0f;
    float m_builtSize = 0.0f;
    // The size the zoom is worked from: the sample size, or 50 for a
    // custom object without a camera.
    float m_sizeInUse = 100.0f;
    int m_typeInUse = -1;
    RootNode* m_customRoot = nullptr;
    // The custom geometry node's transform when it was loaded.
    Matrix3 m_customTM;
};

SampleScene& GetSampleScene();
