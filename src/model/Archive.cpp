/*
 * Reads and writes the stored files' values through one archive whose direction is fixed at
 * construction. The default-constructed archive stores by appending raw little-endian bytes to its
 * buffer. The constructor taking bytes loads by copying out of that buffer from a cursor that only
 * moves forward. Each public value method picks its writer or reader from m_bStoring, so one
 * Serialize routine serves both directions. A failed load sets a sticky flag that stops every
 * later read.
 */
#include "model/Archive.h"

#include "model/CodePage.h"

#include <algorithm>
#include <bit>
#include <cstring>

static_assert(std::endian::native == std::endian::little,
              "the stored files are little-endian and read by copying bytes");

namespace {

constexpr unsigned char kLongLength = 0xFF;
constexpr uint16_t kWideMarker = 0xFFFE;
constexpr uint16_t kHugeLength = 0xFFFF;

} // namespace

// Passing bytes is the only way to get a loading archive; the cursor starts at the first byte.
CArchive::CArchive(std::vector<unsigned char> data) : m_data(std::move(data)), m_bStoring(false) {}

void CArchive::Int16(int16_t& nValue) {
    if (m_bStoring)
        WriteInt16(nValue);
    else
        ReadInt16(nValue);
}

void CArchive::Int32(int32_t& nValue) {
    if (m_bStoring)
        WriteInt32(nValue);
    else
        ReadInt32(nValue);
}

void CArchive::Float(float& fValue) {
    if (m_bStoring)
        WriteFloat(fValue);
    else
        ReadFloat(fValue);
}

void CArchive::Double(double& fValue) {
    if (m_bStoring)
        WriteDouble(fValue);
    else
        ReadDouble(fValue);
}

void CArchive::String(std::string& strText) {
    if (m_bStoring)
        WriteString(strText);
    else
        ReadString(strText);
}

// --- storing ---

void CArchive::WriteBytes(const void* pData, std::size_t nSize) {
    const auto* pBytes = static_cast<const unsigned char*>(pData);
    m_data.insert(m_data.end(), pBytes, pBytes + nSize);
}

void CArchive::WriteInt16(int16_t nValue) { WriteBytes(&nValue, sizeof nValue); }
void CArchive::WriteInt32(int32_t nValue) { WriteBytes(&nValue, sizeof nValue); }
void CArchive::WriteFloat(float fValue) { WriteBytes(&fValue, sizeof fValue); }
void CArchive::WriteDouble(double fValue) { WriteBytes(&fValue, sizeof fValue); }

// Lengths below 255 take one byte, so 254 is stored as FE. Lengths from 255 up to 65533 take FF
// and then a 16-bit length, so 300 is stored as FF 2C 01. Longer strings take FF, FF FF and then a
// 32-bit length. No writer emits the wide marker FF FE FF, which loading also accepts.
void CArchive::WriteString(const std::string& strText) {
    std::size_t nLength = strText.size();
    if (nLength < kLongLength) {
        unsigned char nByte = static_cast<unsigned char>(nLength);
        WriteBytes(&nByte, 1);
    } else if (nLength < kWideMarker) {
        WriteBytes(&kLongLength, 1);
        uint16_t nShort = static_cast<uint16_t>(nLength);
        WriteBytes(&nShort, 2);
    } else {
        WriteBytes(&kLongLength, 1);
        WriteBytes(&kHugeLength, 2);
        uint32_t nLong = static_cast<uint32_t>(nLength);
        WriteBytes(&nLong, 4);
    }
    WriteBytes(strText.data(), nLength);
}

// --- loading ---

bool CArchive::Fail() {
    // The flag is never cleared, so after one short read every later read returns false and leaves
    // its target unchanged.
    m_bFailed = true;
    return false;
}

bool CArchive::ReadBytes(void* pData, std::size_t nSize) {
    if (m_bFailed || m_bStoring)
        return false;
    // The test subtracts rather than adding m_nPos + nSize. m_nPos only advances after this check
    // passes, so it never exceeds the buffer size and the difference cannot wrap.
    if (nSize > m_data.size() - m_nPos)
        return Fail();
    std::memcpy(pData, m_data.data() + m_nPos, nSize);
    m_nPos += nSize;
    return true;
}

// A string's length opens with one byte, read for every string: it is
// taken without a copy's call.
bool CArchive::ReadByte(unsigned char& nByte) {
    if (m_bFailed || m_bStoring)
        return false;
    if (m_nPos >= m_data.size())
        return Fail();
    nByte = m_data[m_nPos++];
    return true;
}

bool CArchive::ReadInt16(int16_t& nValue) { return ReadBytes(&nValue, sizeof nValue); }
bool CArchive::ReadInt32(int32_t& nValue) { return ReadBytes(&nValue, sizeof nValue); }
bool CArchive::ReadFloat(float& fValue) { return ReadBytes(&fValue, sizeof fValue); }
bool CArchive::ReadDouble(double& fValue) { return ReadBytes(&fValue, sizeof fValue); }

// The wide marker may only open a prefix: in the length that follows it,
// 0xFFFE is a plain length of 65534.
bool CArchive::ReadLength(uint32_t& nLength, bool& bWide) {
    unsigned char nByte = 0;
    if (!ReadByte(nByte))
        return false;
    // Any first byte other than FF is itself the whole length, from 0 to 254.
    if (nByte != kLongLength) {
        nLength = nByte;
        return true;
    }
    uint16_t nShort = 0;
    if (!ReadBytes(&nShort, 2))
        return false;
    // After FF FE, a complete second prefix follows and counts 16-bit characters, not bytes. bWide
    // is then true, so a second FFFE read there is taken as the plain length 65534.
    if (nShort == kWideMarker && !bWide) {
        bWide = true;
        return ReadLength(nLength, bWide);
    }
    if (nShort != kHugeLength) {
        nLength = nShort;
        return true;
    }
    // FF FF is followed by the 32-bit length.
    return ReadBytes(&nLength, 4);
}

bool CArchive::ReadString(std::string& strText) {
    uint32_t nLength = 0;
    bool bWide = false;
    if (!ReadLength(nLength, bWide))
        return false;
    // A wide length of 10 needs 20 bytes; widening to size_t keeps a 32-bit length times two from
    // wrapping.
    std::size_t nBytes = bWide ? std::size_t{nLength} * 2 : nLength;
    // When the data stops short, the string is not touched and the archive fails.
    if (nBytes > m_data.size() - m_nPos)
        return Fail();
    if (!bWide) {
        strText.assign(reinterpret_cast<const char*>(m_data.data() + m_nPos), nLength);
        m_nPos += nBytes;
        return true;
    }
    std::u16string strWide(nLength, u'\0');
    std::memcpy(strWide.data(), m_data.data() + m_nPos, nBytes);
    m_nPos += nBytes;
    // The 16-bit text is converted to the 8-bit code page.
    strText = CodePage::FromUtf16(strWide);
    return true;
}
