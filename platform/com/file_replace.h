// Writing a whole file so that a failure half-way never leaves a torn one.
#pragma once

#include <string>
#include <string_view>

namespace platform::com {

// Makes `content` the whole content of the file at `path`. A regular file (or a link to one) is
// replaced whole: the content goes to a new temporary file in the same directory, which is
// synced and then renamed over the target, so readers and a crash see the old file or the new
// one, never a mix; the target keeps its permission bits, and a file that did not exist gets
// 0666 less the umask. Anything else that exists (a pipe, a device) is opened and written in
// place. On failure `error` says what went wrong and no temporary file is left behind.
bool replace_file(const std::string& path, std::string_view content, std::string* error);

}  // namespace platform::com
