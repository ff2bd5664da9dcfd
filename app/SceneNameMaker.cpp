// The application interface's name makers: unique node names over a cache
// of the names in use, filled from the scene when asked.
#include <app/ApplicationInterface.h>

#include <scene/NodeNames.h>

#include <orvane/services/NameMaker.h>

namespace {

class SceneNameMaker final : public NameMaker {
  public:
    explicit SceneNameMaker(BOOL fillFromScene)
    {
        if (fillFromScene)
            NameCacheFill(m_cache);
    }
    ~SceneNameMaker() override { DestroyNameCache(m_cache); }
    SceneNameMaker(const SceneNameMaker&) = delete;
    SceneNameMaker& operator=(const SceneNameMaker&) = delete;

    void MakeUniqueName(CStr& name) override
    {
        const CStr asked(name);
        NameCacheMakeUnique(m_cache, name, asked.data());
    }
    void AddName(const char* name) override
    {
        if (name)
            NameCacheAdd(m_cache, name);
    }
    // Whether a name of the same base is in use, whatever its number.
    BOOL NameExists(const char* name) override
    {
        if (!name)
            return FALSE;
        CStr base(name);
        StripTrailingNumber(base);
        return NameCacheFind(m_cache, base.data()) >= 0 ? TRUE : FALSE;
    }

  private:
    NameCache m_cache;
};

} // namespace

NameMaker* ApplicationInterface::CreateNameMaker(BOOL fillFromScene)
{
    return new SceneNameMaker(fillFromScene);
}
