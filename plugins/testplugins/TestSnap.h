// The test plug-ins' object snap: two snap types in a category of their
// own.  It offers no points; it gives the snap manager types to show, so a
// real run's snaps toolbar (the Grid and Snap Settings floater) has buttons.
#pragma once

#include <orvane/interact/OsnapManager.h>

class TestSnap : public Osnap {
  public:
    int numsubs() override { return 2; }
    const char* Category() override { return "Test Snaps"; }
    const char* getname(int sub) override { return sub == 0 ? "Test Pivot" : "Test Centre"; }
};
