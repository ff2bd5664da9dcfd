// What tests need of the threshold beyond the public calls: the load runs
// once per process, so a test that changes the ini file loads again.
#pragma once

namespace cmdpanel_intern {

void ReloadRollupThreshold();

} // namespace cmdpanel_intern
