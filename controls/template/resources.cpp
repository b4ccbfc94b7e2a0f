/*
 * Answers resource lookups by id from the module definition's tables of bitmaps, strings, dialogs
 * and icons, plus lookups of a version block's named strings. An unknown id gives nullopt, an
 * empty string or a default dialog instead of failing. LoadDialog also fills the picture of each
 * icon item in its copy.
 */
#include "controls/template/module_definition.h"

namespace controls::control_template {

// A linear scan that returns the first matching key; the pointer stays valid only as long as this
// block does.
const std::string* VersionBlock::find(const std::string& key) const {
  for (const auto& [name, value] : strings) {
    if (name == key) return &value;
  }
  return nullptr;
}

std::optional<platform::com::Bitmap> LoadBitmap(int id) {
  // Requires module_definition().resources to be set, because it is dereferenced without a check.
  const ModuleResources& resources = *module_definition().resources;
  auto it = resources.bitmaps.find(id);
  if (it == resources.bitmaps.end()) return std::nullopt;
  return it->second;
}

std::string LoadString(int id) {
  const ModuleResources& resources = *module_definition().resources;
  auto it = resources.strings.find(id);
  // An unknown id gives an empty string, which cannot be told apart from a stored empty string.
  return it == resources.strings.end() ? std::string() : it->second;
}

std::optional<platform::com::DialogTemplate> LoadDialog(int id) {
  const ModuleResources& resources = *module_definition().resources;
  auto it = resources.dialogs.find(id);
  if (it == resources.dialogs.end()) return std::nullopt;
  // The loop below writes into a copy, so the stored template keeps its icon items without
  // pictures.
  platform::com::DialogTemplate dialog = it->second;
  // An icon item shows its icon's largest image.
  for (platform::com::DialogItemTemplate& item : dialog.items) {
    if (item.kind != platform::com::DialogItemKind::icon) continue;
    auto icon = resources.icons.find(item.resource);
    // An icon id that is unknown, or an icon with no images, leaves the item's picture as it was.
    if (icon != resources.icons.end() && !icon->second.empty()) item.picture = icon->second.front();
  }
  return dialog;
}

platform::com::DialogTemplate LoadPageDialog(int id) {
  // A missing page dialog becomes a default template with no items.
  return LoadDialog(id).value_or(platform::com::DialogTemplate{});
}

}  // namespace controls::control_template
