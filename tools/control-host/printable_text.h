// Text from a script or a file as an error line may show it: a script must not be able to write
// terminal escapes or megabytes to standard error.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tools::control_host {

// About as much of one piece of input as an error line shows.
inline constexpr std::size_t kMaximumQuotedBytes = 200;

// `text` with every control byte (C0, DEL and the C1 controls), every byte that is not part of
// valid UTF-8 written as \xNN (a backslash, "x" and two upper-case hex digits); cut, never inside
// an escape or a character, so that the result holds at most `maximum` bytes before "..." marks
// the cut.
std::string printable_text(std::string_view text, std::size_t maximum = kMaximumQuotedBytes);

}  // namespace tools::control_host
