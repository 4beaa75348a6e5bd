#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/Status.h"

namespace pellimore {

// How writing a whole file went. When it failed, `opened` tells whether the file could be
// created at all, and `error` holds the errno of the step that failed.
struct FileWriteResult {
  Status status = Status::Ok();
  bool opened = false;
  int error = 0;
};

// Writes `bytes` to a new temporary file in the folder of `path` and renames it over
// `path` once it is complete and closed. A failure removes the temporary file and leaves
// any file already at `path` as it was. A `path` that is a directory, or an existing file
// that may not be written, is refused as the open would be.
FileWriteResult ReplaceFileContents(const std::string& path, std::string_view bytes);

// The cause code of a failed file operation (0 none, 2 not found, 3 bad path, 4 too many
// open files, 5 access denied, 10 I/O error, 11 sharing violation, 13 disk full, 1 other).
int FileCauseCode(int error);

// The write(2) used by ReplaceFileContents; tests replace it to make a disk fill up. An
// empty function restores write(2).
using WriteFunction = std::function<ssize_t(int fd, const void* data, std::size_t size)>;
void SetWriteFunction(WriteFunction write);

}  // namespace pellimore
