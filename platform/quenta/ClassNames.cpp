// The scripting names of plug-in classes.  A script names a class by its
// class name with every character a script name cannot hold dropped.
#include <quenta/Quenta.h>

#include <orvane/ClassDesc.h>
#include <orvane/ClassDirectory.h>
#include <orvane/CoreInterface.h>
#include <orvane/DllDir.h>
#include <orvane/Interface.h>

#include <cctype>
#include <string>

namespace {

// Builds the lowercase scripting name by keeping letters, digits and underscores: "Free Spot-2"
// becomes "freespot2". A null class name gives an empty string.
std::string ScriptingClassName(const char* className)
{
    std::string name;
    for (const char* c = className ? className : ""; *c; ++c) {
        // The character functions accept only unsigned char values or EOF, so a negative char has
        // to be converted first.
        const unsigned char ch = static_cast<unsigned char>(*c);
        if (std::isalnum(ch) || ch == '_')
            name += static_cast<char>(std::tolower(ch));
    }
    return name;
}

std::string Lowered(const char* text)
{
    std::string lowered;
    for (const char* c = text; *c; ++c)
        lowered += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    return lowered;
}

} // namespace

// Looks up a class by scripting name and returns the first match in directory order. The name may
// use any case but must already lack spaces and punctuation, because it is lowercased and not
// stripped. Each output pointer may be null, and the outputs are written only on a match.
extern "C" QUENTA_API BOOL QuentaFindClassByName(const char* name, ULONG* superClass, ULONG* classIdA, ULONG* classIdB)
{
    try {
        Interface* core = GetCOREInterface();
        DllDir* dlls = core ? core->GetDllDir() : nullptr;
        if (!name || !*name || !dlls)
            return FALSE;
        const std::string wanted = Lowered(name);
        ClassDirectory& directory = dlls->ClassDir();
        for (int i = 0; i < directory.Count(); ++i) {
            SubClassList& list = directory[i];
            for (int j = list.GetFirst(ACC_ALL); j >= 0; j = list.GetNext(ACC_ALL)) {
                ClassDesc* cd = list[j].CD();
                if (!cd || ScriptingClassName(cd->ClassName()) != wanted)
                    continue;
                const Class_ID id = cd->ClassID();
                if (superClass)
                    *superClass = list.SuperID();
                if (classIdA)
                    *classIdA = id.PartA();
                if (classIdB)
                    *classIdB = id.PartB();
                return TRUE;
            }
        }
        return FALSE;
    } catch (...) {
        // Exceptions end here as FALSE, so none crosses the C interface.
        return FALSE;
    }
}
