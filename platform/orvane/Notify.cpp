/*
 * Holds callbacks in one shared table and runs those whose code matches a broadcast. Each
 * registration gets its own serial number; a broadcast copies the matching entries and looks each
 * serial up again just before the call. The table has no lock, so callers on several threads must
 * take turns by their own means.
 */
#include <orvane/Notify.h>

#include <vector>

namespace {

struct Registration {
    NOTIFYPROC fn;
    void* param;
    int code;
    unsigned serial;
};

// A function-local static: registration may happen during static
// initialisation of other modules.
std::vector<Registration>& Table()
{
    static std::vector<Registration> table;
    return table;
}

unsigned g_nextSerial = 1;

// Matching by serial, not by function, matters when a callback is removed and registered again
// during a broadcast: the new entry has a new number, so the old copy is skipped.
bool IsRegistered(unsigned serial)
{
    for (const Registration& r : Table()) {
        if (r.serial == serial)
            return true;
    }
    return false;
}

} // namespace

BOOL RegisterNotification(NOTIFYPROC fn, void* param, int code)
{
    if (!fn)
        return FALSE;
    for (const Registration& r : Table()) {
        if (r.fn == fn && r.param == param && r.code == code)
            return TRUE;
    }
    Table().push_back(Registration{fn, param, code, g_nextSerial++});
    return TRUE;
}

static BOOL Unregister(NOTIFYPROC fn, void* param, bool anyCode, int code)
{
    std::vector<Registration>& table = Table();
    BOOL removed = FALSE;
    // The index stays put after an erase, because the next entry has moved into its place.
    for (size_t i = 0; i < table.size();) {
        const Registration& r = table[i];
        if (r.fn == fn && r.param == param && (anyCode || r.code == code)) {
            table.erase(table.begin() + i);
            removed = TRUE;
        } else {
            ++i;
        }
    }
    return removed;
}

BOOL UnRegisterNotification(NOTIFYPROC fn, void* param, int code)
{
    return Unregister(fn, param, false, code);
}

BOOL UnRegisterNotification(NOTIFYPROC fn, void* param)
{
    return Unregister(fn, param, true, 0);
}

void BroadcastNotification(int code, void* callParam)
{
    std::vector<Registration> snapshot;
    for (const Registration& r : Table()) {
        if (r.code == code)
            snapshot.push_back(r);
    }
    for (const Registration& r : snapshot) {
        if (!IsRegistered(r.serial))
            continue;
        NotifyInfo info{code, callParam};
        r.fn(r.param, &info);
    }
}
