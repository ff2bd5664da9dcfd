// The test plug-ins' object snap: two snap types in a category of their
// own.  "Test Pivot" offers the pivot of each node the scene walk hands it,
// so a real run can snap to a node; "Test Centre" offers nothing.  The
// snaps toolbar (the Grid and Snap Settings floater) shows a button for
// each.
#pragma once

#include <orvane/INode.h>
#include <orvane/interact/OsnapManager.h>

class TestSnap : public Osnap {
  public:
    int numsubs() override { return 2; }
    const char* Category() override { return "Test Snaps"; }
    const char* getname(int sub) override { return sub == 0 ? "Test Pivot" : "Test Centre"; }
    void Snap(INode* node, TimeValue t, ViewExp*, const SnapInfo*) override
    {
        if (node && GetActive(0))
            AddCandidate(node->GetNodeTM(t).GetTrans(), 0);
    }
};
