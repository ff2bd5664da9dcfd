// Broadcast notifications: functions registered for a code are called, in
// registration order and synchronously, whenever that code is broadcast.
#pragma once

#include <orvane/Export.h>
#include <orvane/ids.h>

struct NotifyInfo {
    int intcode;
    void* callParam;
};

typedef void (*NOTIFYPROC)(void* param, NotifyInfo* info);

// The same (fn, param, code) twice is registered once.
ORVANE_API BOOL RegisterNotification(NOTIFYPROC fn, void* param, int code);
ORVANE_API BOOL UnRegisterNotification(NOTIFYPROC fn, void* param, int code);
// Every code of that (fn, param).
ORVANE_API BOOL UnRegisterNotification(NOTIFYPROC fn, void* param);
// Safe against registration and unregistration inside a callback: functions
// registered during the broadcast are not called by it, functions removed
// during it are not called afterwards.
ORVANE_API void BroadcastNotification(int code, void* callParam = nullptr);
