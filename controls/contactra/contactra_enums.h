// The values of the address book control's enumerations, as the type library lists them.
#pragma once

#include <cstdint>

namespace controls::contactra {

// enumListState
inline constexpr std::int32_t DEFAULT_CLOSED = 0;
inline constexpr std::int32_t DEFAULT_OPEN = 1;
inline constexpr std::int32_t DEFAULT_AT_START = 2;

// enumTarget
inline constexpr std::int32_t TARGET_NONE = 0;
inline constexpr std::int32_t TARGET_BC = 1;
inline constexpr std::int32_t TARGET_CC = 2;
inline constexpr std::int32_t TARGET_TO = 3;

}  // namespace controls::contactra
