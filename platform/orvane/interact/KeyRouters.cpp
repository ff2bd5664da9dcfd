#include <orvane/interact/KeyRouters.h>

#include <algorithm>

EventRouter deleteRouter;
EventRouter backspaceRouter;

void EventRouter::Register(EventUser* user)
{
    if (!user)
        return;
    UnRegister(user);
    m_users.push_back(user);
}

void EventRouter::UnRegister(EventUser* user)
{
    m_users.erase(std::remove(m_users.begin(), m_users.end(), user), m_users.end());
}

bool EventRouter::Process()
{
    if (m_users.empty())
        return false;
    // The user may unregister itself from Notify; it is called by value.
    EventUser* user = m_users.back();
    user->Notify();
    return true;
}
