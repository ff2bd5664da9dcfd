/*
 * Holds a fixed number of bits packed into heap-allocated DWORD words, with a null buffer when the
 * size is 0. Bits of the last word beyond the size are kept at zero, which lets counting and
 * comparing work on whole words. Access by index is range-checked: a bad index is reported, then
 * ignored or read as 0.
 */
#include <tessal/BitArray.h>

#include <baskel/Assert.h>

#include <cstdlib>
#include <cstring>

BitArray::BitArray(const BitArray& b)
{
    *this = b;
}

BitArray& BitArray::operator=(const BitArray& b)
{
    if (this == &b)
        return *this;
    SetSize(b.m_numBits);
    if (m_numBits > 0 && m_bits)
        std::memcpy(m_bits, b.m_bits, NumWords() * sizeof(DWORD));
    return *this;
}

BitArray::~BitArray()
{
    std::free(m_bits);
}

void BitArray::SetSize(int n, int save)
{
    if (n < 0) {
        DbgAssert(!"negative BitArray size");
        n = 0;
    }
    const int oldWords = NumWords();
    // Rounds up, so one bit more than a full word takes another word.
    const int newWords = (n + kBitsPerWord - 1) / kBitsPerWord;
    if (newWords == 0) {
        std::free(m_bits);
        m_bits = nullptr;
        m_numBits = 0;
        return;
    }
    DWORD* bits = static_cast<DWORD*>(std::calloc(newWords, sizeof(DWORD)));
    if (!bits) {
        DbgAssert(!"BitArray allocation failed");
        return;
    }
    // The new words start at zero, so bits gained by growing are clear.
    if (save && m_bits)
        std::memcpy(bits, m_bits, (oldWords < newWords ? oldWords : newWords) * sizeof(DWORD));
    std::free(m_bits);
    m_bits = bits;
    m_numBits = n;
    // After shrinking, the last copied word may still hold bits beyond the new size.
    ClearUnusedBits();
}

bool BitArray::InRange(int i) const
{
    if (i >= 0 && i < m_numBits)
        return true;
    DbgAssert(!"BitArray index out of range");
    return false;
}

void BitArray::ClearUnusedBits()
{
    // With 3 bits used the mask is (1 << 3) - 1 = 7. A remainder of 0 means the last word is full
    // and must be left alone.
    const int used = m_numBits % kBitsPerWord;
    if (used != 0)
        m_bits[NumWords() - 1] &= (1UL << used) - 1;
}

void BitArray::Set(int i)
{
    if (InRange(i))
        m_bits[i / kBitsPerWord] |= 1UL << (i % kBitsPerWord);
}

void BitArray::Clear(int i)
{
    if (InRange(i))
        m_bits[i / kBitsPerWord] &= ~(1UL << (i % kBitsPerWord));
}

void BitArray::Set(int i, int value)
{
    if (value)
        Set(i);
    else
        Clear(i);
}

void BitArray::ClearAll()
{
    if (m_bits)
        std::memset(m_bits, 0, NumWords() * sizeof(DWORD));
}

void BitArray::SetAll()
{
    if (!m_bits)
        return;
    std::memset(m_bits, 0xff, NumWords() * sizeof(DWORD));
    ClearUnusedBits();
}

int BitArray::operator[](int i) const
{
    if (!InRange(i))
        return 0;
    return (m_bits[i / kBitsPerWord] >> (i % kBitsPerWord)) & 1;
}

int BitArray::NumberSet() const
{
    int count = 0;
    for (int w = 0; w < NumWords(); w++) {
        // Each pass removes the lowest set bit: 12 becomes 8, then 0, which counts 2.
        for (DWORD v = m_bits[w]; v != 0; v &= v - 1)
            count++;
    }
    return count;
}

int BitArray::operator==(const BitArray& b) const
{
    if (m_numBits != b.m_numBits)
        return 0;
    // Two empty arrays are equal without touching their null buffers.
    return m_numBits == 0 || std::memcmp(m_bits, b.m_bits, NumWords() * sizeof(DWORD)) == 0;
}
