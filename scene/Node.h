// The node of every ordinary scene object: BaseNode plus the object offset
// (the placement of the object relative to the node's pivot), the cached
// object transform and the node's viewport display materials.
#pragma once

#include "BaseNode.h"

#include <tessal/Point3.h>
#include <tessal/Quat.h>

class Node : public BaseNode {
  public:
    // ======== construction and evaluation (Node.cpp) ========
    Node();
    ~Node() override;
    // Sets the identity object offset and, unless loading, takes a fresh
    // handle from the scene's counter.
    void NodeInitTransform(BOOL loading);

    // ======== display (NodeDisplay.cpp) ========

    // ======== node data ========
    Point3 objectOffsetPosition = Point3(0.0f, 0.0f, 0.0f);
    Quat objectOffsetRotation;
    ScaleValue objectOffsetScale;
    Matrix3 objectTM;
    Material* displayMaterials = nullptr;
    int displayMaterialCount = 0;
};
