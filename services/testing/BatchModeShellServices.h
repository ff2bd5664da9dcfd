// An app shell services double whose batch mode (no dialogs, the views not
// drawn) is `batch`, TRUE unless the test gives another.  Every other
// operation answers as the neutral set does; tests that need more of the
// shell derive from it.  Installed while it lives.
#pragma once

#include <services/neutral/NeutralAppShellServices.h>

class BatchModeShellServices : public NeutralAppShellServices {
  public:
    explicit BatchModeShellServices(BOOL batchMode = TRUE) : batch(batchMode) { InstallAppShellServices(this); }
    ~BatchModeShellServices() override { InstallAppShellServices(nullptr); }

    BOOL IsAppBatchMode() override { return batch; }

    BOOL batch;
};
