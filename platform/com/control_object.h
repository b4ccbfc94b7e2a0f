// How a container and a control meet beyond dispatch: the container's site (which shows property
// pages and modal dialogs for the control), the control's object interface (misc status, type
// name, extent, window size, verbs, drawing) and the list of its property pages.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/com/bitmap.h"
#include "platform/com/dialog.h"
#include "platform/com/unknown.h"

namespace platform::com {

inline constexpr std::uint32_t OLEMISC_RECOMPOSEONRESIZE = 0x1;
inline constexpr std::uint32_t OLEMISC_CANTLINKINSIDE = 0x10;
inline constexpr std::uint32_t OLEMISC_INSIDEOUT = 0x80;
inline constexpr std::uint32_t OLEMISC_ACTIVATEWHENVISIBLE = 0x100;
inline constexpr std::uint32_t OLEMISC_INVISIBLEATRUNTIME = 0x400;
inline constexpr std::uint32_t OLEMISC_SETCLIENTSITEFIRST = 0x20000;

inline constexpr std::int32_t OLEIVERB_PRIMARY = 0;
inline constexpr std::int32_t OLEIVERB_PROPERTIES = -7;

struct Verb {
  std::int32_t number = 0;
  std::string name;
};

class IControlSite : public IUnknown {
 public:
  static constexpr Guid iid{
      0xF588D5E7, 0x5608, 0x4B88, {0x93, 0x16, 0x18, 0x1A, 0xF7, 0xF6, 0x92, 0x27}};

  // Shows the property pages of the control on this site.
  virtual HRESULT ShowPropertyFrame() noexcept = 0;
  // Runs a dialog modally and answers how it ended.
  virtual HRESULT RunModalDialog(DialogModel& dialog, int* result) noexcept = 0;

 protected:
  ~IControlSite() = default;
};

class IControlObject : public IUnknown {
 public:
  static constexpr Guid iid{
      0xBCCD2EAA, 0xBB1F, 0x4873, {0x82, 0x3F, 0xCA, 0x19, 0xD6, 0x95, 0xDC, 0xCD}};

  virtual HRESULT SetClientSite(IControlSite* site) noexcept = 0;
  virtual HRESULT GetMiscStatus(std::uint32_t* status) noexcept = 0;
  virtual HRESULT GetUserTypeName(std::string* name) noexcept = 0;
  // In pixels.
  virtual HRESULT GetExtent(Size* extent) noexcept = 0;
  // E_FAIL when the control refuses the extent.
  virtual HRESULT SetExtent(const Size& extent) noexcept = 0;
  // The size of the control's window when the container makes it.
  virtual HRESULT CreateControlWindow(Size* window) noexcept = 0;
  virtual HRESULT EnumVerbs(std::vector<Verb>* verbs) noexcept = 0;
  virtual HRESULT DoVerb(std::int32_t verb) noexcept = 0;
  // Draws the control into `bounds` of the canvas.
  virtual HRESULT Draw(Canvas& canvas, const Rect& bounds) noexcept = 0;

 protected:
  ~IControlObject() = default;
};

class ISpecifyPropertyPages : public IUnknown {
 public:
  static constexpr Guid iid{
      0x4ACCA5E0, 0x20B8, 0x40CF, {0xB7, 0x7A, 0x4C, 0xCD, 0x1C, 0x72, 0x7B, 0x60}};

  // The class ids of the control's property pages, in the order they are shown.
  virtual HRESULT GetPages(std::vector<Guid>* pages) noexcept = 0;

 protected:
  ~ISpecifyPropertyPages() = default;
};

}  // namespace platform::com
