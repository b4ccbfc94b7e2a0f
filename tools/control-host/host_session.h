// A control-host script run: the controls it created by name, the property page it opened, and
// the commands that drive them. Only get, call and events write to `out`; every failure writes
// one line to `err` and the run goes on.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/com/dialog_presenter.h"
#include "platform/com/loader.h"
#include "platform/com/property_page.h"
#include "tools/control-host/control_site.h"
#include "tools/control-host/script_line.h"

namespace tools::control_host {

class HostSession {
 public:
  // Says why no window can be shown on the display, or nothing when one can.
  using DisplayCheck = std::function<std::optional<std::string>()>;

  // `presenter` (not owned, may be null) shows dialogs on a display. `display_check`, when
  // given, is asked once, before the first window: a display it refuses shows no window, and the
  // command that would have opened one (show, or a call that runs a modal dialog) fails with its
  // line.
  HostSession(std::ostream& out, std::ostream& err,
              platform::com::DialogPresenter* presenter = nullptr, DisplayCheck display_check = {});
  ~HostSession();

  // Runs one script line; false when the command failed.
  bool run_line(const std::string& line);
  // Runs every line of the stream; false when any command failed or the stream broke off.
  bool run_script(std::istream& script);

 private:
  struct HostedControl {
    platform::com::ComPtr<platform::com::IDispatch> dispatch;
    platform::com::ComPtr<ControlSite> site;
    std::vector<std::uint32_t> cookies;
  };
  using Words = std::vector<ScriptWord>;

  bool create(const Words& words);
  bool set(const Words& words);
  bool get(const Words& words);
  bool call(const Words& words);
  bool save(const Words& words);
  bool load(const Words& words);
  bool events(const Words& words);
  bool page(const Words& words);
  bool field(const Words& words);
  bool apply(const Words& words);
  bool release(const Words& words);
  bool show(const Words& words);
  // Opens every page of the control and shows them in one property frame.
  bool show_property_frame(const std::string& name);

  // Whether a window may be opened now: the display check passed (asked the first time only),
  // and what was written so far is flushed, should the window system end the process.
  bool window_possible();

  bool fail(const std::string& message);
  bool expect_words(const Words& words, std::size_t low, std::size_t high, const char* usage);
  HostedControl* find_control(const std::string& name);
  // Creates and connects a control; it is not yet initialised or loaded.
  bool instantiate(const std::string& name, const std::string& class_text, HostedControl* hosted);
  void close_page();
  void print_value(const platform::com::Variant& value);

  std::ostream& out_;
  std::ostream& err_;
  platform::com::DialogPresenter* presenter_;
  DisplayCheck display_check_;
  std::optional<std::string> display_refusal_;  // the check's answer, once asked
  bool window_refused_ = false;                 // a modal dialog of the current call was not shown
  std::size_t line_number_ = 0;
  platform::com::ClassLoader loader_;
  std::map<std::string, HostedControl> controls_;
  platform::com::ComPtr<platform::com::IPropertyPage> page_;
  std::string page_control_;  // the name of the control the open page edits
};

}  // namespace tools::control_host
