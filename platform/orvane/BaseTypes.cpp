/*
 * Finds extension interfaces by id or by index and releases them on destruction; null entries are
 * skipped by the id search.
 */
#include <orvane/BaseTypes.h>
#include <orvane/FunctionPublishing.h>

BaseInterface* InterfaceServer::GetInterface(Interface_ID id)
{
    // When two entries share an id, the one added first answers.
    for (BaseInterface* bi : m_interfaces) {
        if (bi && bi->GetInterfaceID() == id)
            return bi;
    }
    return nullptr;
}

BaseInterface* InterfaceServer::GetInterfaceAt(int i) const
{
    if (i < 0 || i >= static_cast<int>(m_interfaces.size()))
        return nullptr;
    return m_interfaces[i];
}

InterfaceServer::~InterfaceServer()
{
    for (BaseInterface* bi : m_interfaces) {
        if (bi)
            bi->ReleaseInterface();
    }
}
