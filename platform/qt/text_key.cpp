/*
 * Builds the key a laid-out text is cached under from a text, font and scale, and hashes that key
 * by folding each field into one seed.
 */
#include "platform/qt/text_key.h"

#include <functional>

#include "platform/qt/keyed_by_view.h"

namespace platform::qt {

std::size_t hash_of(const TextKeyView& key) {
  std::size_t seed = std::hash<std::string_view>{}(key.text);
  seed = mixed_hash(seed, std::hash<std::string_view>{}(key.font_name));
  seed = mixed_hash(seed, static_cast<std::size_t>(key.pixel_size));
  seed = mixed_hash(seed, static_cast<std::size_t>(key.wrap_width));
  // Bold and italic share one value from 0 to 3: bold italic gives 3 and bold alone gives 2.
  return mixed_hash(seed,
                    static_cast<std::size_t>(key.bold) * 2 + static_cast<std::size_t>(key.italic));
}

TextKeyView text_key(const std::string& text, const forms::Font& font, const DesignScale& scale,
                     int wrap_width) {
  return {text, font.name, scale.font_pixels(font.size), font.bold, font.italic, wrap_width};
}

}  // namespace platform::qt
