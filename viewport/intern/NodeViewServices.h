// The viewport set's answers for views through scene nodes and for the
// default lights; the panel's set derives from it.
#pragma once

#include <services/ViewportServices.h>

// Declares the overrides through which a viewport follows a camera, light, grid or shape in the
// scene, with setters that choose such a view and getters that find the node behind it. The class
// adds no data members: the viewport, node or reference holder concerned arrives with each call.
class NodeViewServices : public ViewportServices {
  public:
    BOOL CameraRefUsesNode(Viewport* vp, INode* node) override;
    void CameraRefUpdateView(Viewport* vp) override;
    void SpotRefUpdateView(Viewport* vp) override;
    void GridViewRefUpdateView(Viewport* vp) override;
    void ShapeViewRefUpdateView(Viewport* vp) override;
    void CameraRefDrawHorizon(Viewport* vp) override;
    // Handed neither a viewport nor a node, unlike its neighbours: the holder stands for the
    // viewport side, and target and message say what changed.
    RefResult ViewRefChanged(ViewportRefHolder* holder, RefTargetHandle target, RefMessage message) override;
    float CameraRefGetFOV(Viewport* vp) override;
    float CameraRefGetTargetDistance(Viewport* vp) override;
    CameraObject* GetNodeCameraObject(INode* node) override;
    void GetDefaultLights(DefaultLight* lights, Viewport* vp) override;
    INode* GetViewportCameraNode(Viewport* vp) override;
    INode* GetViewportLightNode(Viewport* vp) override;
    void SetCameraView(Viewport* vp, INode* camera) override;
    void SetSpotView(Viewport* vp, INode* light) override;
    void SetGridView(Viewport* vp) override;
    void SetShapeView(Viewport* vp) override;
    void SetViewSubType(Viewport* vp, int subType) override;
    void SetViewportDefaultLights(Viewport* vp, BOOL on) override;
    void SetViewportOneDefaultLight(Viewport* vp, BOOL on) override;
};
