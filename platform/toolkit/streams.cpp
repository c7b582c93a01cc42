#include "toolkit/streams.h"

#include <algorithm>
#include <cstring>

#include <unistd.h>

#include "toolkit/exception.h"

int64_t TStream::Size()
{
    int64_t here = Seek(0, soFromCurrent);
    int64_t end = Seek(0, soFromEnd);
    Seek(here, soFromBeginning);
    return end;
}

void TStream::ReadBuffer(void* buffer, int64_t count)
{
    if (count != 0 && Read(buffer, count) != count) {
        throw EReadError("Stream read error");
    }
}

void TStream::WriteBuffer(const void* buffer, int64_t count)
{
    if (count != 0 && Write(buffer, count) != count) {
        throw EWriteError("Stream write error");
    }
}

int64_t TStream::CopyFrom(TStream& source, int64_t count)
{
    if (count == 0) {
        source.SetPosition(0);
        count = source.Size();
    }
    char chunk[65536];
    int64_t left = count;
    while (left > 0) {
        int64_t n = std::min<int64_t>(left, sizeof chunk);
        source.ReadBuffer(chunk, n);
        WriteBuffer(chunk, n);
        left -= n;
    }
    return count;
}

int64_t TMemoryStream::Read(void* buffer, int64_t count)
{
    int64_t n = std::max<int64_t>(0, std::min<int64_t>(count, Length() - position_));
    if (n > 0) {
        std::memcpy(buffer, bytes_.data() + position_, static_cast<size_t>(n));
        position_ += n;
    }
    return n;
}

int64_t TMemoryStream::Write(const void* buffer, int64_t count)
{
    if (count <= 0) {
        return 0;
    }
    int64_t end = position_ + count;
    if (end > Length()) {
        bytes_.resize(static_cast<size_t>(end));  // vector growth keeps appends amortised
    }
    std::memcpy(bytes_.data() + position_, buffer, static_cast<size_t>(count));
    position_ = end;
    return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin)
{
    int64_t base = origin == soFromBeginning ? 0 : origin == soFromCurrent ? position_ : Length();
    position_ = std::max<int64_t>(0, base + offset);
    return position_;
}

void TMemoryStream::SetSize(int64_t size)
{
    bytes_.resize(static_cast<size_t>(std::max<int64_t>(0, size)));
    position_ = std::min(position_, Length());
}

void TMemoryStream::Clear()
{
    bytes_.clear();
    position_ = 0;
}

void TMemoryStream::Exchange(TMemoryStream& other) noexcept
{
    bytes_.swap(other.bytes_);
    std::swap(position_, other.position_);
}

namespace {

std::string system_path(const std::string& name)
{
    std::string path = name;
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

}  // namespace

TFileStream::TFileStream(const std::string& file_name, unsigned mode) : file_name_(file_name)
{
    std::string path = system_path(file_name);
    if (mode == fmCreate) {
        file_ = std::fopen(path.c_str(), "w+b");
        if (!file_) {
            throw EFCreateError("Cannot create file \"" + file_name + "\"");
        }
        return;
    }
    unsigned access = mode & 3u;
    file_ = std::fopen(path.c_str(), access == fmOpenRead ? "rb" : "r+b");
    if (!file_) {
        throw EFOpenError("Cannot open file \"" + file_name + "\"");
    }
}

TFileStream::~TFileStream()
{
    if (file_) {
        std::fclose(file_);
    }
}

int64_t TFileStream::Read(void* buffer, int64_t count)
{
    if (count <= 0) {
        return 0;
    }
    if (last_was_write_) {
        std::fflush(file_);
        last_was_write_ = false;
    }
    return static_cast<int64_t>(std::fread(buffer, 1, static_cast<size_t>(count), file_));
}

int64_t TFileStream::Write(const void* buffer, int64_t count)
{
    if (count <= 0) {
        return 0;
    }
    if (!last_was_write_) {
        std::fseek(file_, 0, SEEK_CUR);  // stdio wants a seek between reading and writing
        last_was_write_ = true;
    }
    return static_cast<int64_t>(std::fwrite(buffer, 1, static_cast<size_t>(count), file_));
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin)
{
    int whence = origin == soFromBeginning ? SEEK_SET : origin == soFromCurrent ? SEEK_CUR : SEEK_END;
    if (std::fseek(file_, static_cast<long>(offset), whence) != 0) {
        return -1;
    }
    last_was_write_ = false;
    return static_cast<int64_t>(std::ftell(file_));
}

void TFileStream::SetSize(int64_t size)
{
    int64_t here = Position();
    std::fflush(file_);
    if (::ftruncate(::fileno(file_), static_cast<off_t>(std::max<int64_t>(0, size))) != 0) {
        throw EWriteError("Stream write error");
    }
    Seek(std::min(here, size), soFromBeginning);
}
