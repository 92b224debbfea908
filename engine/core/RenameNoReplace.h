#pragma once

namespace engine {

// Renames `from` to `to` unless `to` exists: 0, or -1 with errno (EEXIST when it does; EINVAL or
// ENOSYS where the file system cannot refuse atomically, and the caller links instead).
int RenameNoReplace(const char* from, const char* to);

}  // namespace engine
