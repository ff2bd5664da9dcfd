// The exported point members: exactly the members of the published list
// (108 of its 114; the six defaulted copy constructors and assignments of
// Point2, Point3 and Point4 have no body to export), with the signatures
// the list gives.  Constructors appear twice (complete and base object).
#include <gtest/gtest.h>

#include <windows.h>

#include <set>
#include <string>

namespace {

// Names in the Itanium C++ mangling, where the parameter types are part of the name: Eff at the
// end of a Point2 constructor means two floats, Edd two doubles. A K after _ZN marks a const
// member, and C1 and C2 are the complete and base object constructors. Changing a signature or a
// const therefore changes the entry, and another mangling scheme would need another list.
const char* const kExpectedExports[] = {
    "_Z13LengthSquaredRK6Point3",
    "_Z6LengthRK6Point2",
    "_Z6LengthRK6Point3",
    "_Z6LengthRK7DPoint3",
    "_Z6LengthRK7IPoint2",
    "_Z7FLengthRK6Point3",
    "_ZN5Colorcv9RealPixelEv",
    "_ZN6Point23SetEff",
    "_ZN6Point2C1EPf",
    "_ZN6Point2C1Edd",
    "_ZN6Point2C1Eff",
    "_ZN6Point2C1Ev",
    "_ZN6Point2C2EPf",
    "_ZN6Point2C2Edd",
    "_ZN6Point2C2Eff",
    "_ZN6Point2C2Ev",
    "_ZN6Point2cvPfEv",
    "_ZN6Point2dVEf",
    "_ZN6Point2ixEi",
    "_ZN6Point2mIERKS_",
    "_ZN6Point2mLEf",
    "_ZN6Point2ngEv",
    "_ZN6Point2pLERKS_",
    "_ZN6Point2psEv",
    "_ZN6Point33SetEfff",
    "_ZN6Point3C1EPf",
    "_ZN6Point3C1Eddd",
    "_ZN6Point3C1Efff",
    "_ZN6Point3C1Eiii",
    "_ZN6Point3C1Ev",
    "_ZN6Point3C2EPf",
    "_ZN6Point3C2Eddd",
    "_ZN6Point3C2Efff",
    "_ZN6Point3C2Eiii",
    "_ZN6Point3C2Ev",
    "_ZN6Point3cvPfEv",
    "_ZN6Point3dVEf",
    "_ZN6Point3ixEi",
    "_ZN6Point3mIERKS_",
    "_ZN6Point3mLERKS_",
    "_ZN6Point3mLEf",
    "_ZN6Point3ngEv",
    "_ZN6Point3pLERKS_",
    "_ZN6Point3psEv",
    "_ZN6Point43SetEffff",
    "_ZN6Point4C1EPf",
    "_ZN6Point4C1ERK6Point3f",
    "_ZN6Point4C1Edddd",
    "_ZN6Point4C1Effff",
    "_ZN6Point4C1Eiiii",
    "_ZN6Point4C1Ev",
    "_ZN6Point4C2EPf",
    "_ZN6Point4C2ERK6Point3f",
    "_ZN6Point4C2Edddd",
    "_ZN6Point4C2Effff",
    "_ZN6Point4C2Eiiii",
    "_ZN6Point4C2Ev",
    "_ZN6Point4cvPfEv",
    "_ZN6Point4dVEf",
    "_ZN6Point4ixEi",
    "_ZN6Point4mIERKS_",
    "_ZN6Point4mLERKS_",
    "_ZN6Point4mLEf",
    "_ZN6Point4ngEv",
    "_ZN6Point4pLERKS_",
    "_ZN6Point4psEv",
    "_ZN7DPoint3aSERK6Point3",
    "_ZN7DPoint3dVEd",
    "_ZN7DPoint3mIERKS_",
    "_ZN7DPoint3mLEd",
    "_ZN7DPoint3pLERKS_",
    "_ZN7IPoint2dVEi",
    "_ZN7IPoint2mLEi",
    "_ZN7IPoint3mIERKS_",
    "_ZN7IPoint3pLERKS_",
    "_ZN7Matrix26SetRowEi6Point2",
    "_ZNK6Point26LengthEv",
    "_ZNK6Point27DotProdERKS_",
    "_ZNK6Point2eqERKS_",
    "_ZNK6Point2ixEi",
    "_ZNK6Point2miERKS_",
    "_ZNK6Point2mlERKS_",
    "_ZNK6Point2neERKS_",
    "_ZNK6Point2plERKS_",
    "_ZNK6Point313LengthSquaredEv",
    "_ZNK6Point36LengthEv",
    "_ZNK6Point37FLengthEv",
    "_ZNK6Point3dvERKS_",
    "_ZNK6Point3eqERKS_",
    "_ZNK6Point3ixEi",
    "_ZNK6Point3miERKS_",
    "_ZNK6Point3mlERKS_",
    "_ZNK6Point3neERKS_",
    "_ZNK6Point3plERKS_",
    "_ZNK6Point3rmERKS_",
    "_ZNK6Point46EqualsERKS_f",
    "_ZNK6Point4dvERKS_",
    "_ZNK6Point4eqERKS_",
    "_ZNK6Point4ixEi",
    "_ZNK6Point4miERKS_",
    "_ZNK6Point4mlERKS_",
    "_ZNK6Point4neERKS_",
    "_ZNK6Point4plERKS_",
    "_ZNK7DPoint3miERKS_",
    "_ZNK7DPoint3mlERKS_",
    "_ZNK7DPoint3plERKS_",
    "_ZNK7IPoint27DotProdERKS_",
    "_ZNK7IPoint2miERKS_",
    "_ZNK7IPoint2mlERKS_",
    "_ZNK7IPoint2plERKS_",
    "_ZNK7IPoint37DotProdERKS_",
    "_ZNK7IPoint3miERKS_",
    "_ZNK7IPoint3mlERKS_",
    "_ZNK7IPoint3plERKS_",
    "_ZdvRK6Point2f",
    "_ZdvRK7DPoint3d",
    "_ZdvRK7IPoint2i",
    "_ZmlRK6Point2f",
    "_ZmlRK7DPoint3d",
    "_ZmlRK7IPoint2i",
    "_ZmldRK7DPoint3",
    "_ZmlfRK6Point2",
    "_ZmliRK7IPoint2",
};

// Collects the exported names by walking the headers of the loaded image. A module handle is the
// address at which the image is mapped, so each relative address in the headers becomes a pointer
// by adding it to base. Exports that have only an ordinal do not show up here.
std::set<std::string> ExportNames(HMODULE module)
{
    std::set<std::string> names;
    const BYTE* base = reinterpret_cast<const BYTE*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    // Without an export directory its relative address means nothing, and base plus zero would
    // read the DOS header as an export table.
    if (dir.Size == 0)
        return names;
    const auto* exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + dir.VirtualAddress);
    // AddressOfNames leads to an array of relative addresses, one for each zero-terminated name,
    // with NumberOfNames entries.
    const auto* nameRvas = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
    for (DWORD i = 0; i < exports->NumberOfNames; i++)
        names.insert(reinterpret_cast<const char*>(base + nameRvas[i]));
    return names;
}

TEST(TessalPointExports, ExactlyThePublishedMembers)
{
    HMODULE module = LoadLibraryW(L"tessal_point_exports.dll");
    // The fatal form of the check is needed here, since ExportNames would read through a null
    // handle.
    ASSERT_NE(nullptr, module);
    const std::set<std::string> names = ExportNames(module);
    const std::set<std::string> expected(std::begin(kExpectedExports), std::end(kExpectedExports));
    // A set drops duplicates, so this count also catches a name listed twice. It is the 108
    // members plus a second entry for each of the 15 constructors: 4 of Point2, 5 of Point3 and 6
    // of Point4.
    EXPECT_EQ(123u, expected.size());
    // The two loops check both directions: the first finds members that lost their export, the
    // second finds exports that nobody listed.
    for (const std::string& name : expected)
        EXPECT_TRUE(names.count(name)) << "missing " << name;
    for (const std::string& name : names)
        EXPECT_TRUE(expected.count(name)) << "unexpected " << name;
    // The names were copied into strings, so the sets do not depend on the image once it is
    // unloaded.
    FreeLibrary(module);
}

} // namespace
