// The nodes alive in the process: the scenes', and those only restore
// records keep.  Tests and benches check with it that the nodes a dropped
// undo step owned are freed.
#pragma once

int NodeLiveCount();
