// The property set stream format, read and written by the store itself
// rather than by the system's property-set code, which cannot round-trip
// the user-defined section, vectors, booleans or doubles.
//
// Layout (little-endian) of "\005SummaryInformation" and
// "\005DocumentSummaryInformation":
//   u16 0xFFFE, u16 version 0, u32 system id, 16-byte class id (zero),
//   u32 section count, then per section a 16-byte format id and the u32
//   offset of the section from the stream's start.
//   A section: u32 size (header included), u32 property count, then per
//   property a u32 id and the u32 offset of its value from the section's
//   start, then the values, each starting on a 4-byte boundary.
//   A value: u16 type, u16 0, then the data, padded with NULs to 4 bytes.
//   Property 1 (VT_I2) is the section's code page; property 0, when the
//   section has named properties, the dictionary: u32 count, then per name
//   u32 id, u32 length in characters with the NUL, the name's characters
//   (in UTF-16 and padded to 4 bytes for code page 1200).
//
// Types written: VT_LPSTR (u32 size of the text with its NUL, the text,
// its NUL, NULs to 4 bytes that the size does not count; inside vectors
// too), VT_I4, VT_R8,
// VT_BOOL (u16), VT_FILETIME, VT_CF (u32 size = 4 + data, u32 format,
// data), VT_VECTOR|VT_VARIANT and VT_VECTOR|VT_LPSTR (u32 count, the
// elements).  VT_LPWSTR is read, and written back as VT_LPSTR.  A value of
// any other type is left out on writing and skipped on reading.
#pragma once

#include <files/properties/PropertySet.h>

#include <windows.h>

#include <memory>
#include <vector>

// The format ids of the three standard sets.
extern const FMTID kFmtIdSummaryInformation;
extern const FMTID kFmtIdDocSummaryInformation;
extern const FMTID kFmtIdUserDefinedProperties;

extern const wchar_t* const kSummaryStreamName;
extern const wchar_t* const kDocSummaryStreamName;

// Special property ids: the dictionary and the code page, never entries of
// a set; ids from 0x80000000 on are the format's own as well.
constexpr PROPID kPidDictionary = 0;
constexpr PROPID kPidCodePage = 1;
constexpr PROPID kPidFirstSpecial = 0x80000000;
// Named properties take ids from here on.
constexpr PROPID kPidFirstNamed = 2;

// A property stream holds no more than this; a larger one is damaged.
constexpr ULONG kMaxPropertyStreamSize = 16 * 1024 * 1024;

struct PropertySectionOut {
    const FMTID* fmtid;
    const PropertySet* set;
};

// The stream's bytes for the given sections; every section carries the
// code page `codePage` (an ANSI code page: the set's narrow strings are in
// it).  False when a value could not be converted.
bool BuildPropertyStream(const std::vector<PropertySectionOut>& sections, UINT codePage, std::vector<BYTE>* out);

struct PropertySectionIn {
    FMTID fmtid{};
    // False when the section's own bytes are damaged; its entries are then
    // empty, and the other sections still count.
    bool ok = false;
    std::unique_ptr<PropertySet> set = std::make_unique<PropertySet>();
};

// The sections of a stream, in order; false when the stream's header is
// damaged (no sections then).  Named properties come back as name specs,
// narrow strings in the program's ANSI code page.
bool ParsePropertyStream(const BYTE* data, size_t size, std::vector<PropertySectionIn>* out);

// Whole-stream reads and writes of a storage's child stream.
bool ReadStorageStream(IStorage* storage, const wchar_t* name, ULONG maxSize, std::vector<BYTE>* out);
bool WriteStorageStream(IStorage* storage, const wchar_t* name, const std::vector<BYTE>& bytes);
