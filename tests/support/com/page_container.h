// A container that re-enters a property page while it applies. The page edits two controls; at
// the first change notification that Apply's writes send, the container lets go of the page,
// deactivates it, or gives it three other controls. Run under AddressSanitizer, a page that
// works on after its last release, on a dialog that is gone or on objects it no longer holds
// shows as a use after free.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/com/com_control.h"
#include "platform/com/module_state.h"
#include "platform/com/property_page.h"
#include "tests/support/com/test_control.h"

namespace test_support {

enum class PageReaction { none, release_page, deactivate, other_objects };

inline const char* reaction_name(PageReaction reaction) {
  switch (reaction) {
    case PageReaction::none:
      return "a container that keeps the page";
    case PageReaction::release_page:
      return "a container that releases the page";
    case PageReaction::deactivate:
      return "a container that deactivates the page";
    case PageReaction::other_objects:
      return "a container that gives the page other objects";
  }
  return "?";
}

struct PageApplyRun {
  platform::com::HRESULT status = platform::com::E_FAIL;
  std::string message;
  bool reacted = false;
  std::vector<std::string> heard_first;      // what the page's first control told
  std::vector<std::string> heard_second;     // ... and its second
  std::vector<std::string> heard_newcomers;  // the controls given to the page during Apply
  bool page_alive_after = false;             // the page still counted among the module's objects
  platform::com::HRESULT dialog_after = platform::com::E_FAIL;  // GetDialog after Apply
  std::size_t objects_after = 0;                                // the page's objects after Apply
};

// `make_control` gives a new control ready to edit, holding one reference (the container's);
// `edit` changes at least two bound items of the open page.
using ControlMaker = std::function<platform::com::ComControl*()>;
using PageMaker = std::function<platform::com::PropertyPage*()>;
using PageEdit = std::function<void(platform::com::DialogModel&)>;

inline PageApplyRun run_page_apply(const ControlMaker& make_control, const PageMaker& make_page,
                                   const PageEdit& edit, PageReaction reaction) {
  namespace com = platform::com;
  // The sinks outlive the controls, which hold them.
  RecordingSink first_sink, second_sink, newcomer_sink;
  std::vector<com::ComPtr<com::ComControl>> newcomers;
  const auto make = [&](RecordingSink& sink) {
    auto control = com::ComPtr<com::ComControl>::attach(make_control());
    std::uint32_t cookie = 0;
    EXPECT_EQ(control->Advise(com::IPropertyNotifySink::iid,
                              static_cast<com::IPropertyNotifySink*>(&sink), &cookie),
              com::S_OK);
    return control;
  };
  const auto first = make(first_sink);
  const auto second = make(second_sink);
  const std::int32_t without_page = com::this_module().object_count();

  auto page = com::ComPtr<com::PropertyPage>::attach(make_page());
  com::PropertyPage* const raw_page = page.get();
  PageApplyRun run;
  {
    com::IDispatch* objects[] = {first.get(), second.get()};
    EXPECT_EQ(page->SetObjects(objects), com::S_OK);
    std::string message;
    EXPECT_EQ(page->Activate(&message), com::S_OK) << message;
    com::DialogModel* dialog = nullptr;
    EXPECT_EQ(page->GetDialog(&dialog), com::S_OK);
    if (!dialog) return run;
    edit(*dialog);
  }
  first_sink.on_changed = [&](com::DispId) {
    if (run.reacted || reaction == PageReaction::none) return;
    run.reacted = true;
    switch (reaction) {
      case PageReaction::release_page:
        page.reset();
        break;
      case PageReaction::deactivate:
        page->Deactivate();
        break;
      case PageReaction::other_objects: {
        std::vector<com::IDispatch*> others;
        for (int i = 0; i < 3; ++i) {
          newcomers.push_back(make(newcomer_sink));
          others.push_back(newcomers.back().get());
        }
        page->SetObjects(others);
        break;
      }
      case PageReaction::none:
        break;
    }
  };
  run.status = raw_page->Apply(&run.message);
  first_sink.on_changed = nullptr;
  run.heard_first = first_sink.received;
  run.heard_second = second_sink.received;
  run.heard_newcomers = newcomer_sink.received;
  run.page_alive_after =
      com::this_module().object_count() - static_cast<std::int32_t>(newcomers.size()) >
      without_page;
  if (page) {
    com::DialogModel* dialog = nullptr;
    run.dialog_after = page->GetDialog(&dialog);
    run.objects_after = page->objects().size();
    page->Deactivate();
    page.reset();
  }
  return run;
}

// Apply on a page of two controls, once with each reaction: it must run to its end and go once
// it has returned when released, stop after the write in whose notification it was deactivated
// (E_UNEXPECTED), and write to the controls it began with when given others.
inline void expect_page_survives_its_container(const char* what, const ControlMaker& make_control,
                                               const PageMaker& make_page, const PageEdit& edit) {
  namespace com = platform::com;
  const PageApplyRun kept = run_page_apply(make_control, make_page, edit, PageReaction::none);
  ASSERT_EQ(kept.status, com::S_OK) << what << ": " << kept.message;
  ASSERT_GE(kept.heard_first.size(), 2u) << what << ": the edit must change two properties";
  EXPECT_EQ(kept.heard_second, kept.heard_first) << what;

  {
    const PageApplyRun released =
        run_page_apply(make_control, make_page, edit, PageReaction::release_page);
    SCOPED_TRACE(std::string(what) + ", " + reaction_name(PageReaction::release_page));
    EXPECT_TRUE(released.reacted);
    EXPECT_EQ(released.status, com::S_OK) << released.message;
    EXPECT_EQ(released.heard_first, kept.heard_first) << "Apply ran to its end";
    EXPECT_EQ(released.heard_second, kept.heard_second);
    EXPECT_FALSE(released.page_alive_after) << "the page went when Apply returned";
  }
  {
    const PageApplyRun deactivated =
        run_page_apply(make_control, make_page, edit, PageReaction::deactivate);
    SCOPED_TRACE(std::string(what) + ", " + reaction_name(PageReaction::deactivate));
    EXPECT_TRUE(deactivated.reacted);
    EXPECT_EQ(deactivated.status, com::E_UNEXPECTED);
    EXPECT_EQ(deactivated.message, "the page was deactivated while it applied");
    ASSERT_FALSE(deactivated.heard_first.empty());
    EXPECT_LT(deactivated.heard_first.size(), kept.heard_first.size()) << "Apply stopped";
    EXPECT_TRUE(std::equal(deactivated.heard_first.begin(), deactivated.heard_first.end(),
                           kept.heard_first.begin()));
    EXPECT_TRUE(deactivated.heard_second.empty()) << "nothing written after the deactivation";
    EXPECT_EQ(deactivated.dialog_after, com::E_UNEXPECTED);
  }
  {
    const PageApplyRun moved =
        run_page_apply(make_control, make_page, edit, PageReaction::other_objects);
    SCOPED_TRACE(std::string(what) + ", " + reaction_name(PageReaction::other_objects));
    EXPECT_TRUE(moved.reacted);
    EXPECT_EQ(moved.status, com::S_OK) << moved.message;
    EXPECT_EQ(moved.heard_first, kept.heard_first)
        << "the writes went to the controls Apply began with";
    EXPECT_EQ(moved.heard_second, kept.heard_second);
    EXPECT_TRUE(moved.heard_newcomers.empty());
    EXPECT_EQ(moved.objects_after, 3u) << "the page edits the new objects from now on";
    EXPECT_EQ(moved.dialog_after, com::S_OK);
  }
}

}  // namespace test_support
