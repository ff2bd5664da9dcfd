// The scene file's three property sets in memory between load and save:
// summary information, document summary information and the user-defined
// properties.  The open reads them from the file, the File Properties
// dialog edits them, the save adds the contents list and the thumbnail and
// writes them, File Reset clears them.  The program has one store
// (GetFileProperties).
#pragma once

#include <files/properties/PropertySet.h>

#include <windows.h>

// Summary information ids.
constexpr PROPID kPidTitle = 2;
constexpr PROPID kPidSubject = 3;
constexpr PROPID kPidAuthor = 4;
constexpr PROPID kPidKeywords = 5;
constexpr PROPID kPidComments = 6;
constexpr PROPID kPidThumbnail = 17;
// Document summary information ids.
constexpr PROPID kPidCategory = 2;
constexpr PROPID kPidHeadingPairs = 12;
constexpr PROPID kPidDocParts = 13;
constexpr PROPID kPidManager = 14;
constexpr PROPID kPidCompany = 15;

// Masks of ClearPropertySets.
constexpr int kSummarySetMask = 1;
constexpr int kDocSummarySetMask = 2;
constexpr int kUserSetMask = 4;
constexpr int kAllSetsMask = 255;

class FilePropertyStore {
  public:
    int CountSummaryProps() const { return m_summary.Count(); }
    int CountDocSummaryProps() const { return m_docSummary.Count(); }
    int CountUserProps() const { return m_user.Count(); }

    // Null past the end.
    PROPVARIANT* GetSummaryPropValue(int index) const { return m_summary.GetValue(index); }
    PROPVARIANT* GetDocSummaryPropValue(int index) const { return m_docSummary.GetValue(index); }
    PROPVARIANT* GetUserPropValue(int index) const { return m_user.GetValue(index); }
    PROPSPEC* GetSummaryPropSpec(int index) const { return m_summary.GetSpec(index); }
    PROPSPEC* GetDocSummaryPropSpec(int index) const { return m_docSummary.GetSpec(index); }
    PROPSPEC* GetUserPropSpec(int index) const { return m_user.GetSpec(index); }

    // The index of the entry with that id, or -1.
    int FindSummaryProp(PROPID id) const { return m_summary.FindId(id); }
    int FindDocSummaryProp(PROPID id) const { return m_docSummary.FindId(id); }

    // Copies; an entry of the same spec is replaced in place.
    bool SetSummaryProp(const PROPSPEC& spec, const PROPVARIANT& value) { return m_summary.Set(spec, value); }
    bool SetDocSummaryProp(const PROPSPEC& spec, const PROPVARIANT& value) { return m_docSummary.Set(spec, value); }
    bool SetUserProp(const PROPSPEC& spec, const PROPVARIANT& value) { return m_user.Set(spec, value); }

    // The index removed, or -1.
    int DeleteSummaryProp(const PROPSPEC& spec) { return m_summary.Delete(spec); }
    int DeleteDocSummaryProp(const PROPSPEC& spec) { return m_docSummary.Delete(spec); }
    int DeleteUserProp(const PROPSPEC& spec) { return m_user.Delete(spec); }

    // Mask bits kSummarySetMask, kDocSummarySetMask, kUserSetMask.
    void ClearPropertySets(int mask, bool freeValues);

    // Replaces the three sets with the file's.  True when all three were
    // read; a set whose stream or section is missing or damaged stays
    // empty, and the others are still read.  A file without a user-defined
    // section has no user properties: that set reads as empty.
    BOOL ReadPropertySets(IStorage* storage);
    // Writes "\005SummaryInformation" and "\005DocumentSummaryInformation"
    // (the document summary section, then the user-defined one, even when
    // that set is empty).  True when both streams were written.
    BOOL WritePropertySets(IStorage* storage);

    // The contents list: heading pairs (document summary 12, a vector of
    // variants: heading text, item count) and document parts (13, a vector
    // of texts).  AddContentsItem answers 0 when there is no heading yet.
    int AddContentsHeading(const char* text);
    int AddContentsItem(const char* text);

    PropertySet& SummarySet() { return m_summary; }
    PropertySet& DocSummarySet() { return m_docSummary; }
    PropertySet& UserSet() { return m_user; }

  private:
    PropertySet m_summary;
    PropertySet m_docSummary;
    PropertySet m_user;
};
