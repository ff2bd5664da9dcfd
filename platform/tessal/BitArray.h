// A resizable array of bits.  An index outside the array is a programming
// error: it is reported through the assertion report and then answers 0
// and writes nothing.
#pragma once

#include <tessal/TessalExport.h>

#include <windows.h>

class BitArray {
  public:
    BitArray() {}
    explicit BitArray(int n) { SetSize(n); }
    TESSAL_API BitArray(const BitArray& b);
    TESSAL_API BitArray& operator=(const BitArray& b);
    TESSAL_API ~BitArray();

    // Resizes to n bits; with save the old bits are kept (new ones are 0),
    // otherwise every bit is cleared.
    TESSAL_API void SetSize(int n, int save = 0);
    int GetSize() const { return m_numBits; }

    TESSAL_API void Set(int i);
    TESSAL_API void Clear(int i);
    TESSAL_API void Set(int i, int value);
    TESSAL_API void ClearAll();
    TESSAL_API void SetAll();
    TESSAL_API int operator[](int i) const;
    // The number of set bits.
    TESSAL_API int NumberSet() const;
    BOOL IsEmpty() const { return NumberSet() == 0; }
    TESSAL_API int operator==(const BitArray& b) const;
    int operator!=(const BitArray& b) const { return !(*this == b); }

  private:
    bool InRange(int i) const;
    int NumWords() const { return (m_numBits + kBitsPerWord - 1) / kBitsPerWord; }
    void ClearUnusedBits();

    static constexpr int kBitsPerWord = 32;
    DWORD* m_bits = nullptr;
    int m_numBits = 0;
};
