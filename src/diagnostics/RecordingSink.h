#pragma once

#include <cstdint>
#include <string>

// Where a recording's file goes as it is written. Each call writes all of
// its bytes or reports failure; after a failure the file is cut back to
// what the last whole call left, so it stays readable.
class CRecordingSink {
public:
    virtual ~CRecordingSink() = default;
    virtual bool Append(const std::string& strBytes) = 0;
    // Overwrites bytes already written, in place.
    virtual bool Rewrite(std::uint64_t nOffset, const std::string& strBytes) = 0;
    virtual std::uint64_t Size() const = 0;
};

// A file on disk, written straight through to the system at each call, so
// a crash of the program loses nothing that was appended.
class CFileSink : public CRecordingSink {
public:
    CFileSink() = default;
    ~CFileSink() override;
    CFileSink(const CFileSink&) = delete;
    CFileSink& operator=(const CFileSink&) = delete;

    // Creates or empties the file; false when it cannot be written.
    bool Open(const std::string& strPath);
    bool IsOpen() const { return m_nFd >= 0; }
    void Close();

    bool Append(const std::string& strBytes) override;
    bool Rewrite(std::uint64_t nOffset, const std::string& strBytes) override;
    std::uint64_t Size() const override { return m_nSize; }

private:
    bool WriteAll(std::uint64_t nOffset, const std::string& strBytes);

    int m_nFd = -1;
    std::uint64_t m_nSize = 0;
};
