// An open file behind a file handle.
#pragma once

#include <windows.h>

#include <memory>

#include "handles.h"

namespace plat {

struct FileObject : HandleObject {
    explicit FileObject(int descriptor) : fd(descriptor) {}
    ~FileObject() override;
    int fd;
};

// The open file behind h, or null (with ERROR_INVALID_HANDLE).
std::shared_ptr<FileObject> file_lookup(HANDLE h);

}  // namespace plat
