// The Delete and Backspace routers: whoever registered last takes the key.
// A window that owns its own Delete (a track view, a modifier-stack list)
// registers while it is active and unregisters when it goes.
#pragma once

#include <orvane/Export.h>

#include <vector>

class ORVANE_API EventUser {
  public:
    virtual void Notify() = 0;

  protected:
    ~EventUser() = default;
};

class ORVANE_API EventRouter {
  public:
    // Registering a user that is already registered moves it to the top.
    void Register(EventUser* user);
    void UnRegister(EventUser* user);
    // Hands the key to the last registered user; false when nobody takes it.
    bool Process();
    bool HasUsers() const { return !m_users.empty(); }

  private:
    std::vector<EventUser*> m_users;
};

ORVANE_API extern EventRouter deleteRouter;
ORVANE_API extern EventRouter backspaceRouter;
