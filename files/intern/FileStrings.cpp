#include <files/intern/FileStrings.h>

#include <lexari/ResourceManager.h>

const char* FileString(int id)
{
    return getResMgr()->getString(id);
}
