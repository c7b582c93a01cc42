// Streams: a position over bytes in memory or in a file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "object.h"

enum TSeekOrigin { soFromBeginning = 0, soFromCurrent = 1, soFromEnd = 2 };

class TStream : public TObject {
public:
    // Reads or writes up to count bytes at the position; returns the bytes moved.
    virtual int64_t Read(void* buffer, int64_t count) = 0;
    virtual int64_t Write(const void* buffer, int64_t count) = 0;
    virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;
    virtual void SetSize(int64_t size) = 0;

    int64_t Position() { return Seek(0, soFromCurrent); }
    void SetPosition(int64_t position) { Seek(position, soFromBeginning); }
    int64_t Size();

    // As Read and Write, but anything short raises EReadError or EWriteError.
    void ReadBuffer(void* buffer, int64_t count);
    void WriteBuffer(const void* buffer, int64_t count);
    // Copies count bytes from source's position (count 0: all of source, from its start).
    int64_t CopyFrom(TStream& source, int64_t count);
};

class TMemoryStream : public TStream {
public:
    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    void SetSize(int64_t size) override;

    void Clear();
    char* Memory() { return bytes_.data(); }
    const char* Memory() const { return bytes_.data(); }
    int64_t Length() const { return static_cast<int64_t>(bytes_.size()); }
    // Swaps contents and positions with another memory stream (no bytes move).
    void Exchange(TMemoryStream& other) noexcept;

private:
    std::vector<char> bytes_;
    int64_t position_ = 0;
};

// Open modes of TFileStream.
enum : unsigned {
    fmOpenRead = 0x0000,
    fmOpenWrite = 0x0001,
    fmOpenReadWrite = 0x0002,
    fmShareExclusive = 0x0010,
    fmShareDenyWrite = 0x0020,
    fmShareDenyNone = 0x0040,
    fmCreate = 0xffff,
};

class TFileStream : public TStream {
public:
    // fmCreate makes a new file (replacing an old one); the other modes open an existing file.
    // Failures raise EFCreateError or EFOpenError.
    TFileStream(const std::string& file_name, unsigned mode);
    ~TFileStream() override;
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;

    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    void SetSize(int64_t size) override;

    const std::string& FileName() const { return file_name_; }

private:
    std::FILE* file_ = nullptr;
    std::string file_name_;
    bool last_was_write_ = false;
};
