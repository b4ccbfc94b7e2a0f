/*
 * Runs a control-host script one line at a time. Each line is split into words and handed, by its
 * first word, to a command method. A failure writes one error line with the line number to err_
 * and makes run_script return false, but the rest of the script still runs. Controls are kept by
 * name in controls_, each with its own ControlSite advised for property and event notifications.
 * At most one scripted property page is open at a time: page_ holds it and page_control_ names its
 * control. A window is tried only when window_possible accepts the display, and that answer is
 * cached for the whole session.
 */
#include "tools/control-host/host_session.h"

#include <algorithm>
#include <istream>
#include <ostream>
#include <utility>

#include "platform/com/control_object.h"
#include "platform/com/persistence.h"
#include "platform/com/property_bag_file.h"
#include "tools/control-host/printable_text.h"

namespace tools::control_host {

namespace com = platform::com;

namespace {

// The most of one error line written, whatever the messages it quotes.
constexpr std::size_t kMaximumErrorBytes = 1000;

// A word of the script as an error message quotes it.
std::string quoted(const std::string& text) {
  // Makes the word printable; the length limit is applied later, by fail, to the whole line.
  return printable_text(text);
}

// A script value: an integer, true or false, or a quoted text.
bool parse_value(const ScriptWord& word, com::Variant* value) {
  // A quoted word is always text, so a quoted 12 stays text while an unquoted 12 becomes an
  // integer.
  if (word.quoted) {
    *value = com::Variant(word.text);
    return true;
  }
  if (word.text == "true" || word.text == "false") {
    *value = com::Variant(word.text == "true");
    return true;
  }
  std::int32_t number = 0;
  // Any other word must convert to a 32-bit integer; otherwise it is no value, and the caller
  // reports it.
  if (com::failed(com::to_integer(com::Variant(word.text), &number))) return false;
  *value = com::Variant(number);
  return true;
}

// Does what a user does to give an item the value: types into an edit box, clicks a check box
// until it shows the value (true/false), chooses a radio button (true), chooses a combo box
// entry by its text or index, clicks any other item.
bool enter_field_value(com::DialogModel& dialog, int id, const std::string& value,
                       std::string* message) {
  com::HRESULT status = com::S_OK;
  // Precondition: item_template(id) is not null. field checks this before it calls here.
  switch (dialog.item_template(id)->kind) {
    case com::DialogItemKind::edit:
      status = dialog.user_type(id, value, message);
      break;
    case com::DialogItemKind::check_box:
      if (value != "true" && value != "false") {
        *message = "a check box takes true or false";
        return false;
      }
      // Clicks only when the box shows a different state: an unchecked box given true is clicked
      // once, and a checked box given true is left alone.
      if ((dialog.check(id) != 0) != (value == "true")) status = dialog.user_click(id, message);
      break;
    case com::DialogItemKind::radio_button:
      if (value != "true") {
        *message = "a radio button can only be chosen (true)";
        return false;
      }
      status = dialog.user_click(id, message);
      break;
    case com::DialogItemKind::combo_box: {
      const auto& entries = dialog.list(id);
      auto found = std::find(entries.begin(), entries.end(), value);
      // When the text matches an entry, index is that entry's position. Otherwise to_integer
      // overwrites index with the number in the value. So "2" picks index 2 unless some entry's
      // text is "2".
      std::int32_t index = static_cast<std::int32_t>(found - entries.begin());
      if (found == entries.end() && com::failed(com::to_integer(com::Variant(value), &index))) {
        *message = "combo box " + std::to_string(id) + " has no entry \"" + quoted(value) + "\"";
        return false;
      }
      status = dialog.user_select(id, index, message);
      break;
    }
    default:
      // Buttons and other items are simply clicked; the value is not used.
      status = dialog.user_click(id, message);
      break;
  }
  // Succeeds exactly when the user action succeeded; on failure the caller reports message.
  return com::succeeded(status);
}

}  // namespace

HostSession::HostSession(std::ostream& out, std::ostream& err, com::DialogPresenter* presenter,
                         DisplayCheck display_check)
    : out_(out), err_(err), presenter_(presenter), display_check_(std::move(display_check)) {}

HostSession::~HostSession() {
  // The open page is closed while the control it edits is still held.
  close_page();
  for (auto& [name, hosted] : controls_) {
    auto points = hosted.dispatch.query<com::IConnectionPoints>();
    for (std::uint32_t cookie : hosted.cookies) points->Unadvise(cookie);
    if (auto object = hosted.dispatch.query<com::IControlObject>()) object->SetClientSite(nullptr);
  }
  controls_.clear();
  // Clearing controls_ drops the host's references, after which the loader can free libraries that
  // no object still uses.
  loader_.free_unused_libraries();
}

bool HostSession::run_script(std::istream& script) {
  bool all = true;
  std::string line;
  for (ScriptLineRead read; (read = read_script_line(script, &line)) != ScriptLineRead::end;) {
    // A line that is too long is skipped but still counted, so the line numbers in later errors
    // stay right.
    if (read == ScriptLineRead::too_long) {
      ++line_number_;
      all = fail("the line is longer than " + std::to_string(kMaximumScriptLineBytes >> 20) +
                 " MiB, the most a script line may hold; it is skipped") &&
            all;
      continue;
    }
    // run_line comes first in the &&, so every line runs even after an earlier failure.
    all = run_line(line) && all;
  }
  // A read error, as opposed to the plain end of input, fails the whole run whatever the lines
  // did.
  if (script.bad()) {
    err_ << "control-host: the script could not be read to its end\n";
    return false;
  }
  return all;
}

bool HostSession::run_line(const std::string& line) {
  // Counted before parsing, so blank, comment and malformed lines all advance the number that fail
  // reports.
  ++line_number_;
  ScriptLine parsed = split_script_line(line);
  if (!parsed.ok) return fail(parsed.error);
  const Words& words = parsed.words;
  // A line with no words, or whose first word starts with '#', is a comment and succeeds.
  if (words.empty() || words.front().text.starts_with('#')) return true;
  const std::string& command = words.front().text;
  if (command == "create") return create(words);
  if (command == "set") return set(words);
  if (command == "get") return get(words);
  if (command == "call") return call(words);
  if (command == "save") return save(words);
  if (command == "load") return load(words);
  if (command == "events") return events(words);
  if (command == "page") return page(words);
  if (command == "field") return field(words);
  if (command == "apply") return apply(words);
  if (command == "release") return release(words);
  if (command == "show") return show(words);
  return fail("unknown command \"" + quoted(command) + "\"");
}

bool HostSession::window_possible() {
  // Asked only once per session. An absent check, or a check that gives no refusal, caches an
  // empty text, which allows windows. After a refusal, every later call fails without asking
  // again.
  if (!display_refusal_) {
    display_refusal_ = display_check_ ? display_check_().value_or("") : "";
  }
  if (!display_refusal_->empty()) return false;
  // The script's output so far is flushed before a window takes over.
  out_.flush();
  err_.flush();
  return true;
}

// Always returns false, so callers can write return fail(...). The message is made printable and
// cut to kMaximumErrorBytes.
bool HostSession::fail(const std::string& message) {
  // Messages quote the script and the files it names: nothing they hold reaches the terminal raw.
  err_ << "control-host: line " << line_number_ << ": "
       << printable_text(message, kMaximumErrorBytes) << '\n';
  return false;
}

bool HostSession::expect_words(const Words& words, std::size_t low, std::size_t high,
                               const char* usage) {
  // The counts include the command word: set takes exactly 4 words, as in set box Caption 5.
  if (words.size() >= low && words.size() <= high) return true;
  return fail(std::string("usage: ") + usage);
}

HostSession::HostedControl* HostSession::find_control(const std::string& name) {
  auto it = controls_.find(name);
  if (it == controls_.end()) {
    fail("no control named \"" + quoted(name) + "\"");
    return nullptr;
  }
  return &it->second;
}

bool HostSession::instantiate(const std::string& name, const std::string& class_text,
                              HostedControl* hosted) {
  // The name is checked before anything is loaded, so an existing control is never replaced.
  if (controls_.count(name)) return fail("a control named \"" + quoted(name) + "\" exists already");
  std::string message;
  com::Guid class_id;
  if (com::failed(loader_.resolve_class(class_text, &class_id, &message))) return fail(message);
  com::HRESULT status =
      loader_.create_instance(class_id, com::IDispatch::iid, hosted->dispatch.put_void(), &message);
  if (com::failed(status)) return fail(message);
  // Each control gets its own site, which watches the control so that "changed" lines can name
  // properties.
  hosted->site = ControlSite::create();
  hosted->site->watch(hosted->dispatch.get());
  if (presenter_) {
    // Without a presenter neither callback is set, so modal dialogs are answered with OK and the
    // Properties verb does nothing.
    hosted->site->set_dialog_runner([this](com::DialogModel& dialog) {
      if (window_possible()) return presenter_->run_modal(dialog);
      // Flags the refusal for call to report; the control sees the dialog as cancelled.
      window_refused_ = true;
      return com::IDCANCEL;
    });
    // Captures the name rather than the map entry, and looks the control up again each time the
    // verb runs.
    hosted->site->set_property_frame([this, name] { show_property_frame(name); });
  }
  if (auto object = hosted->dispatch.query<com::IControlObject>()) {
    object->SetClientSite(hosted->site.get());
  }
  if (auto points = hosted->dispatch.query<com::IConnectionPoints>()) {
    // Advises the site for both notification kinds. Only the cookies of successful Advise calls
    // are kept, for Unadvise later.
    for (const com::Guid& kind : {com::IPropertyNotifySink::iid, com::IEventSink::iid}) {
      std::uint32_t cookie = 0;
      if (com::succeeded(
              points->Advise(kind, static_cast<com::IControlSite*>(hosted->site.get()), &cookie))) {
        hosted->cookies.push_back(cookie);
      }
    }
  }
  return true;
}

bool HostSession::create(const Words& words) {
  if (!expect_words(words, 3, 3, "create NAME PROGID-OR-CLSID")) return false;
  HostedControl hosted;
  if (!instantiate(words[1].text, words[2].text, &hosted)) return false;
  auto persist = hosted.dispatch.query<com::IPersistPropertyBag>();
  // Only a control that accepts InitNew is entered in controls_.
  if (!persist || com::failed(persist->InitNew())) {
    return fail("the control " + quoted(words[1].text) + " could not be initialised");
  }
  controls_.emplace(words[1].text, std::move(hosted));
  return true;
}

bool HostSession::set(const Words& words) {
  if (!expect_words(words, 4, 4, "set NAME PROPERTY VALUE")) return false;
  HostedControl* hosted = find_control(words[1].text);
  if (!hosted) return false;
  com::Variant value;
  if (!parse_value(words[3], &value)) {
    return fail("\"" + quoted(words[3].text) +
                "\" is no value (an integer, true, false or \"text\")");
  }
  com::DispId id = com::DISPID_UNKNOWN;
  // An unknown property name and a refused put are reported the same way, with the described
  // result.
  com::HRESULT status = hosted->dispatch->GetIDsOfNames(words[2].text, &id);
  if (com::succeeded(status)) {
    status =
        hosted->dispatch->Invoke(id, com::InvokeKind::property_put, std::span(&value, 1), nullptr);
  }
  if (com::failed(status)) {
    return fail("cannot set " + quoted(words[2].text) + ": " + com::describe_result(status));
  }
  return true;
}

void HostSession::print_value(const com::Variant& value) {
  // An empty value prints nothing, so a method with no result leaves no output line.
  switch (value.type()) {
    case com::VariantType::empty:
      return;
    case com::VariantType::integer:
      out_ << value.integer() << '\n';
      return;
    case com::VariantType::boolean:
      out_ << (value.boolean() ? "true" : "false") << '\n';
      return;
    case com::VariantType::text:
      out_ << value.text() << '\n';
      return;
  }
}

bool HostSession::get(const Words& words) {
  if (!expect_words(words, 3, 3, "get NAME PROPERTY")) return false;
  HostedControl* hosted = find_control(words[1].text);
  if (!hosted) return false;
  com::DispId id = com::DISPID_UNKNOWN;
  com::Variant value;
  com::HRESULT status = hosted->dispatch->GetIDsOfNames(words[2].text, &id);
  if (com::succeeded(status)) {
    status = hosted->dispatch->Invoke(id, com::InvokeKind::property_get, {}, &value);
  }
  if (com::failed(status)) {
    return fail("cannot get " + quoted(words[2].text) + ": " + com::describe_result(status));
  }
  print_value(value);
  return true;
}

bool HostSession::call(const Words& words) {
  // call takes any number of arguments, so it checks only the minimum word count.
  if (words.size() < 3) return fail("usage: call NAME METHOD [ARG ...]");
  HostedControl* hosted = find_control(words[1].text);
  if (!hosted) return false;
  std::vector<com::Variant> arguments;
  // Arguments start at the fourth word. All of them are parsed before anything is invoked, so one
  // bad argument means nothing is called.
  for (std::size_t i = 3; i < words.size(); ++i) {
    com::Variant value;
    if (!parse_value(words[i], &value))
      return fail("\"" + quoted(words[i].text) + "\" is no value");
    arguments.push_back(std::move(value));
  }
  com::DispId id = com::DISPID_UNKNOWN;
  com::Variant result;
  com::HRESULT status = hosted->dispatch->GetIDsOfNames(words[2].text, &id);
  // Cleared before the invoke, so only a dialog refused during this call is reported.
  window_refused_ = false;
  if (com::succeeded(status)) {
    status = hosted->dispatch->Invoke(id, com::InvokeKind::method, arguments, &result);
  }
  // A refused window is reported in preference to the invoke's status, using the cached refusal
  // text.
  if (std::exchange(window_refused_, false)) {
    return fail("cannot show the dialog of " + quoted(words[2].text) + ": " + *display_refusal_);
  }
  if (com::failed(status)) {
    return fail("cannot call " + quoted(words[2].text) + ": " + com::describe_result(status));
  }
  print_value(result);
  return true;
}

bool HostSession::save(const Words& words) {
  if (!expect_words(words, 3, 3, "save NAME FILE")) return false;
  HostedControl* hosted = find_control(words[1].text);
  if (!hosted) return false;
  auto persist = hosted->dispatch.query<com::IPersistPropertyBag>();
  if (!persist) return fail("the control " + quoted(words[1].text) + " cannot be saved");
  auto bag = com::MemoryPropertyBag::create();
  com::HRESULT status = persist->Save(bag.get(), true);
  if (com::failed(status)) return fail("saving failed: " + com::describe_result(status));
  std::string error;
  if (!com::write_property_bag_file(words[2].text, bag->data(), &error)) return fail(error);
  return true;
}

bool HostSession::load(const Words& words) {
  if (!expect_words(words, 4, 4, "load NAME PROGID-OR-CLSID FILE")) return false;
  com::PropertyBagData data;
  std::string error;
  // The file is read before the control is created, so an unreadable file creates nothing.
  if (!com::read_property_bag_file(words[3].text, &data, &error)) return fail(error);
  HostedControl hosted;
  if (!instantiate(words[1].text, words[2].text, &hosted)) return false;
  auto persist = hosted.dispatch.query<com::IPersistPropertyBag>();
  auto bag = com::MemoryPropertyBag::create(std::move(data));
  if (!persist || com::failed(persist->Load(bag.get()))) {
    return fail("the control " + quoted(words[1].text) + " could not be loaded");
  }
  controls_.emplace(words[1].text, std::move(hosted));
  return true;
}

bool HostSession::events(const Words& words) {
  if (!expect_words(words, 2, 2, "events NAME")) return false;
  HostedControl* hosted = find_control(words[1].text);
  if (!hosted) return false;
  // Prints, and empties, the lines received since the last events command for this control.
  for (const std::string& line : hosted->site->take_received()) out_ << line << '\n';
  return true;
}

void HostSession::close_page() {
  // page_control_ is cleared as well, so release and a later page no longer match the closed page.
  if (page_) page_->Deactivate();
  page_.reset();
  page_control_.clear();
}

bool HostSession::page(const Words& words) {
  if (!expect_words(words, 3, 3, "page NAME INDEX")) return false;
  HostedControl* hosted = find_control(words[1].text);
  if (!hosted) return false;
  std::vector<com::Guid> pages;
  auto specify = hosted->dispatch.query<com::ISpecifyPropertyPages>();
  if (!specify || com::failed(specify->GetPages(&pages))) {
    return fail("the control " + quoted(words[1].text) + " has no property pages");
  }
  std::int32_t index = -1;
  // The index must be an integer from 0 to the page count minus one: with 2 pages, 0 and 1 are
  // accepted and 2 is rejected.
  if (com::failed(com::to_integer(com::Variant(words[2].text), &index)) || index < 0 ||
      static_cast<std::size_t>(index) >= pages.size()) {
    return fail("no page " + quoted(words[2].text) + " (the control has " +
                std::to_string(pages.size()) + ", counted from 0)");
  }
  // The previous page is closed before the new one is created, so a failure below leaves no page
  // open.
  close_page();
  std::string message;
  com::ComPtr<com::IPropertyPage> opened;
  if (com::failed(loader_.create_instance(pages[static_cast<std::size_t>(index)],
                                          com::IPropertyPage::iid, opened.put_void(), &message))) {
    return fail(message);
  }
  com::IDispatch* objects[] = {hosted->dispatch.get()};
  opened->SetObjects(objects);
  if (com::failed(opened->Activate(&message))) return fail("the page did not open: " + message);
  // Only a page that activated becomes page_; on any earlier failure, page_ stays empty.
  page_ = std::move(opened);
  page_control_ = words[1].text;
  return true;
}

bool HostSession::field(const Words& words) {
  if (!expect_words(words, 3, 3, "field ID VALUE")) return false;
  if (!page_) return fail("no page is open");
  com::DialogModel* dialog = nullptr;
  // Each field command asks the open page for its dialog afresh.
  if (com::failed(page_->GetDialog(&dialog)) || !dialog) {
    return fail("the open page of " + quoted(page_control_) +
                " gives no dialog to enter values in");
  }
  std::int32_t id = 0;
  if (com::failed(com::to_integer(com::Variant(words[1].text), &id))) {
    return fail("\"" + quoted(words[1].text) + "\" is no item id");
  }
  // This check is what lets enter_field_value use the template without testing it for null.
  if (!dialog->item_template(id)) return fail("the page has no item " + quoted(words[1].text));
  std::string message;
  if (!enter_field_value(*dialog, id, words[2].text, &message)) return fail(message);
  return true;
}

bool HostSession::apply(const Words& words) {
  if (!expect_words(words, 1, 1, "apply")) return false;
  if (!page_) return fail("no page is open");
  std::string message;
  if (com::failed(page_->Apply(&message))) return fail("apply failed: " + message);
  return true;
}

bool HostSession::release(const Words& words) {
  if (!expect_words(words, 2, 2, "release NAME")) return false;
  auto it = controls_.find(words[1].text);
  if (it == controls_.end()) return fail("no control named \"" + quoted(words[1].text) + "\"");
  // A scripted page open on this control is closed before the control is released.
  if (page_control_ == words[1].text) close_page();
  HostedControl& hosted = it->second;
  if (auto points = hosted.dispatch.query<com::IConnectionPoints>()) {
    for (std::uint32_t cookie : hosted.cookies) points->Unadvise(cookie);
  }
  if (auto object = hosted.dispatch.query<com::IControlObject>()) object->SetClientSite(nullptr);
  // Erasing drops the host's references, so the loader can unload a library that no longer serves
  // any object.
  controls_.erase(it);
  loader_.free_unused_libraries();
  return true;
}

bool HostSession::show(const Words& words) {
  if (!expect_words(words, 2, 2, "show NAME")) return false;
  if (!find_control(words[1].text)) return false;
  // show needs a presenter; without one, the pages have to be driven one by one with page, field
  // and apply.
  if (!presenter_) {
    return fail("no display to show the property pages on (drive them with page, field, apply)");
  }
  return show_property_frame(words[1].text);
}

// Reached both from show and from the control's Properties verb, through the site callback. A
// control released since then is reported by find_control.
bool HostSession::show_property_frame(const std::string& name) {
  HostedControl* hosted = find_control(name);
  if (!hosted || !presenter_) return false;
  if (!window_possible()) {
    return fail("cannot show the property pages of " + quoted(name) + ": " + *display_refusal_);
  }
  std::vector<com::Guid> ids;
  auto specify = hosted->dispatch.query<com::ISpecifyPropertyPages>();
  if (!specify || com::failed(specify->GetPages(&ids)) || ids.empty()) {
    return fail("the control " + quoted(name) + " has no property pages");
  }
  // Only one page is open at a time, so the scripted page is closed before the frame opens.
  close_page();
  // pages owns the page references while the frame is shown; shown holds the raw pointers that the
  // presenter takes.
  std::vector<com::ComPtr<com::IPropertyPage>> pages;
  std::vector<com::IPropertyPage*> shown;
  com::IDispatch* objects[] = {hosted->dispatch.get()};
  for (const com::Guid& id : ids) {
    std::string message;
    com::ComPtr<com::IPropertyPage> page;
    if (com::failed(
            loader_.create_instance(id, com::IPropertyPage::iid, page.put_void(), &message))) {
      return fail(message);
    }
    page->SetObjects(objects);
    if (com::failed(page->Activate(&message))) return fail("a page did not open: " + message);
    shown.push_back(page.get());
    pages.push_back(std::move(page));
  }
  // The caption starts as the script name, which GetUserTypeName may replace: a control named box
  // that gives no type name shows "box Properties".
  std::string caption = name;
  if (auto object = hosted->dispatch.query<com::IControlObject>()) {
    object->GetUserTypeName(&caption);
  }
  presenter_->show_pages(caption + " Properties", shown);
  // Every page is deactivated once show_pages returns.
  for (auto& page : pages) page->Deactivate();
  return true;
}

}  // namespace tools::control_host
