/*
 * Exercises a dispatch control built on the framework, through TestControl. A property put
 * converts its argument to the property's type and then runs a handler that notifies advised
 * sinks, and name lookup ignores case. InitNew, Save and Load move properties through a property
 * bag with defaults, and the control must keep working while a container or sink releases or
 * re-enters it from a callback. ControlTest creates one control per test and advises its
 * RecordingSink on both connection points before the test body runs. Its put and get resolve a
 * name to a DispId and then call Invoke, so each property test takes the path a scripting client
 * would.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/com/class_factory.h"
#include "platform/com/property_bag_file.h"
#include "tests/support/com/leaving_site.h"
#include "tests/support/com/released_in_notification.h"
#include "tests/support/com/test_control.h"

namespace platform::com {
namespace {

using test_support::RecordingSink;
using test_support::TestControl;

class ControlTest : public ::testing::Test {
 protected:
  // attach adopts the reference that create returns, so control_ is the only owner. The same
  // recording sink is advised for property notifications and for events, which is why both kinds
  // of entries show up in sink_.received. An ASSERT failure here ends SetUp, and gtest then skips
  // the test body.
  void SetUp() override {
    control_ = ComPtr<TestControl>::attach(TestControl::create());
    auto points = control_.query<IConnectionPoints>();
    ASSERT_EQ(points->Advise(IPropertyNotifySink::iid, static_cast<IPropertyNotifySink*>(&sink_),
                             &notify_cookie_),
              S_OK);
    ASSERT_EQ(
        points->Advise(IEventSink::iid, static_cast<IPropertyNotifySink*>(&sink_), &event_cookie_),
        S_OK);
  }

  // The lookup status is returned unchanged, so an unknown name reports DISP_E_UNKNOWNNAME from
  // GetIDsOfNames and Invoke is never reached. The value goes in as a one-element argument span.
  HRESULT put(std::string_view name, Variant value) {
    DispId id = DISPID_UNKNOWN;
    HRESULT status = control_->GetIDsOfNames(name, &id);
    if (failed(status)) return status;
    return control_->Invoke(id, InvokeKind::property_put, std::span(&value, 1), nullptr);
  }
  // Both statuses are dropped, so a failed lookup or get shows only as a default-constructed
  // Variant; call Invoke directly when the error code matters.
  Variant get(std::string_view name) {
    DispId id = DISPID_UNKNOWN;
    Variant value;
    control_->GetIDsOfNames(name, &id);
    control_->Invoke(id, InvokeKind::property_get, {}, &value);
    return value;
  }

  RecordingSink sink_;  // outlives the control, which holds it
  ComPtr<TestControl> control_;
  // Cookies returned by Advise; a test needs event_cookie_ to take the fixture sink off the event
  // point.
  std::uint32_t notify_cookie_ = 0;
  std::uint32_t event_cookie_ = 0;
};

// Trace: the text "41" is converted to the integer 41 before it is stored, and the put marks the
// control dirty (IsDirty answers S_OK). The second put of the same 41 still runs the handler, so
// sink_ records "changed 2" twice. "+5" and "+1" show that text conversion accepts one leading
// plus sign, for Flag too, where a nonzero number reads as true.
TEST_F(ControlTest, ASetStoresTheConvertedValueThenRunsTheHandlerWhichNotifies) {
  ASSERT_EQ(put("number", Variant("41")), S_OK);
  EXPECT_EQ(control_->number, 41);
  EXPECT_EQ(control_->IsDirty(), S_OK);
  ASSERT_EQ(put("Number", Variant(std::int32_t{41})), S_OK) << "an unchanged value still runs";
  EXPECT_EQ(sink_.received, (std::vector<std::string>{"changed 2", "changed 2"}));
  ASSERT_EQ(put("Number", Variant("+5")), S_OK) << "a leading plus sign";
  EXPECT_EQ(get("Number"), Variant(std::int32_t{5}));
  ASSERT_EQ(put("Flag", Variant("+1")), S_OK);
  EXPECT_EQ(get("Flag"), Variant(true));
}

// Each failure stops before the store: the type mismatch leaves number at 0, records no handler
// call, sends no notification, and IsDirty stays S_FALSE. An unknown name fails already in put's
// lookup.
TEST_F(ControlTest, AFailedConversionChangesNothingAndNotifiesNobody) {
  EXPECT_EQ(put("Number", Variant("forty")), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(put("Flag", Variant("perhaps")), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(put("Nothing", Variant("x")), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(control_->number, 0);
  EXPECT_TRUE(control_->handled.empty());
  EXPECT_TRUE(sink_.received.empty());
  EXPECT_EQ(control_->IsDirty(), S_FALSE);
}

// GetNameOfID returns the declared spelling, not the caller's. Doubled is computed: Number 21
// reads back as 42, and a put to it succeeds without changing that. Method 5 converts its text
// argument "2" and returns 2 + 3 = 5; one argument gives DISP_E_BADPARAMCOUNT. A get on a method,
// a method call on id 2 and the unknown id 77 all give DISP_E_MEMBERNOTFOUND.
TEST_F(ControlTest, DispatchByNameIgnoresCaseAndKnowsEveryKind) {
  DispId id = 0;
  EXPECT_EQ(control_->GetIDsOfNames("dOUBLED", &id), S_OK);
  EXPECT_EQ(id, 4);
  std::string name;
  EXPECT_EQ(control_->GetNameOfID(4, &name), S_OK);
  EXPECT_EQ(name, "Doubled");
  EXPECT_EQ(control_->GetNameOfID(99, &name), DISP_E_MEMBERNOTFOUND);

  put("Number", Variant(std::int32_t{21}));
  EXPECT_EQ(get("Doubled"), Variant(std::int32_t{42}));
  EXPECT_EQ(put("Doubled", Variant(std::int32_t{1})), S_OK) << "the set function ignores it";
  EXPECT_EQ(get("Doubled"), Variant(std::int32_t{42}));

  Variant arguments[] = {Variant("2"), Variant(std::int32_t{3})};
  Variant sum;
  EXPECT_EQ(control_->Invoke(5, InvokeKind::method, arguments, &sum), S_OK);
  EXPECT_EQ(sum, Variant(std::int32_t{5}));
  EXPECT_EQ(control_->Invoke(5, InvokeKind::method, std::span(arguments, 1), &sum),
            DISP_E_BADPARAMCOUNT);
  EXPECT_EQ(control_->Invoke(5, InvokeKind::property_get, {}, &sum), DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(control_->Invoke(2, InvokeKind::method, {}, &sum), DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(control_->Invoke(77, InvokeKind::property_get, {}, &sum), DISP_E_MEMBERNOTFOUND);
}

// Method 6 fires the event named Dial. Only the first call is recorded because the sink is
// unadvised before the second; a second Unadvise of the same cookie is refused with E_INVALIDARG.
TEST_F(ControlTest, EventsReachEveryEventSinkUntilItUnadvises) {
  control_->Invoke(6, InvokeKind::method, {}, nullptr);
  auto points = control_.query<IConnectionPoints>();
  EXPECT_EQ(points->Unadvise(event_cookie_), S_OK);
  EXPECT_EQ(points->Unadvise(event_cookie_), E_INVALIDARG);
  control_->Invoke(6, InvokeKind::method, {}, nullptr);
  EXPECT_EQ(sink_.received, (std::vector<std::string>{"event Dial"}));
}

// InitNew resets only the properties that declare a default (Number to 5, Flag to true) and leaves
// the control clean.
TEST_F(ControlTest, InitNewResetsToDefaultsAndLeavesTheControlClean) {
  control_->text = "kept";
  ASSERT_EQ(control_->InitNew(), S_OK);
  EXPECT_EQ(control_->number, 5);
  EXPECT_TRUE(control_->flag);
  EXPECT_EQ(control_->text, "kept") << "a property without a default keeps its value";
  EXPECT_EQ(control_->IsDirty(), S_FALSE);
}

// Save writes the properties by name together with _Version and _ExtentX, whose 10 matches the
// width GetExtent reports; after Save and after Load the control is clean. The round trip keeps a
// newline inside text and a negative number. The sparse bag shows Load's fallback: a value that
// fails to convert and a value that is absent both take the property's default, a property without
// a default keeps its current value, and Load still answers S_OK.
TEST_F(ControlTest, SaveAndLoadByNameWithDefaultsForMissingProperties) {
  control_->InitNew();
  put("Text", Variant("line\none"));
  put("Number", Variant(std::int32_t{-9}));
  put("Flag", Variant(false));
  ASSERT_EQ(control_->IsDirty(), S_OK);
  auto bag = MemoryPropertyBag::create();
  ASSERT_EQ(control_->Save(bag.get(), true), S_OK);
  EXPECT_EQ(control_->IsDirty(), S_FALSE) << "clean after a save";
  EXPECT_EQ(*bag->data().find("_Version"), Variant(std::int32_t{0x10000}));
  EXPECT_EQ(*bag->data().find("_ExtentX"), Variant(std::int32_t{10}));

  auto loaded = ComPtr<TestControl>::attach(TestControl::create());
  ASSERT_EQ(loaded->Load(bag.get()), S_OK);
  EXPECT_EQ(loaded->text, "line\none");
  EXPECT_EQ(loaded->number, -9);
  EXPECT_FALSE(loaded->flag);
  EXPECT_EQ(loaded->IsDirty(), S_FALSE) << "clean after a load";

  PropertyBagData sparse;
  sparse.set("Number", Variant("not a number"));
  auto other = ComPtr<TestControl>::attach(TestControl::create());
  other->text = "before";
  auto sparse_bag = MemoryPropertyBag::create(sparse);
  ASSERT_EQ(other->Load(sparse_bag.get()), S_OK);
  EXPECT_EQ(other->number, 5) << "an unreadable value takes the default";
  EXPECT_TRUE(other->flag) << "a missing value takes the default";
  EXPECT_EQ(other->text, "before") << "without a default the value stays";
}

// The control answers its persistence, container and property-page interfaces but not the factory
// one. The default extent is 10 by 12. pages starts with one entry so the test can see that
// GetPages empties it when the control has no pages.
TEST_F(ControlTest, TheObjectAnswersItsInterfacesAndItsContainerQuestions) {
  EXPECT_TRUE(control_.query<IPersistPropertyBag>());
  EXPECT_TRUE(control_.query<IControlObject>());
  EXPECT_TRUE(control_.query<ISpecifyPropertyPages>());
  EXPECT_FALSE(control_.query<IClassFactory>());
  auto object = control_.query<IControlObject>();
  Size extent;
  object->GetExtent(&extent);
  EXPECT_EQ(extent, (Size{10, 12}));
  EXPECT_EQ(object->SetExtent(Size{20, 20}), S_OK) << "the base accepts any extent";
  std::string name;
  object->GetUserTypeName(&name);
  EXPECT_EQ(name, "Test Control");
  std::vector<Guid> pages{GUID_NULL};
  control_.query<ISpecifyPropertyPages>()->GetPages(&pages);
  EXPECT_TRUE(pages.empty());
}

}  // namespace
}  // namespace platform::com

namespace platform::com {
namespace {

// A get function with nullptr after it makes a read-only entry: a get calls the lambda and reads
// count each time, while a put is refused with DISP_E_MEMBERNOTFOUND and count stays 4. Lookup by
// name ignores case and finds the same entry as lookup by id, but a name prefix such as "Address"
// matches nothing.
TEST(DispatchTable, AReadOnlyPropertyServedByAGetFunctionRefusesPuts) {
  std::int32_t count = 4;
  DispatchTable table;
  table.add(function_property(
      25, "AddressCount", VariantType::integer, [&count] { return Variant(count); }, nullptr));
  Variant value;
  EXPECT_EQ(table.invoke(25, InvokeKind::property_get, {}, &value), S_OK);
  EXPECT_EQ(value, Variant(std::int32_t{4}));
  Variant put(std::int32_t{9});
  EXPECT_EQ(table.invoke(25, InvokeKind::property_put, std::span(&put, 1), nullptr),
            DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(table.find("addresscount"), table.find(25));
  EXPECT_EQ(table.find("Address"), nullptr);
}

}  // namespace
}  // namespace platform::com

namespace platform::com {
namespace {

// ---- A container that lets go, or re-enters, in a call-back -----------------------------------

// The Clear verb notifies twice; a container that drops its last reference at the first leaves
// the verb to finish on the living control, which goes when DoVerb returns.
TEST(ControlContainer, AVerbOutlivesAContainerThatReleasesTheControlInItsNotification) {
  test_support::expect_call_survives_release<TestControl>(
      "the Clear verb", &TestControl::create, [](TestControl&) {},
      [](TestControl& control) { return control.DoVerb(0); });
}

// A site the control holds alone and that takes itself back while the control calls it, from the
// property frame and from a modal dialog.
TEST(ControlContainer, ACallToTheSiteOutlivesASiteThatTakesItselfBack) {
  // The same control serves both cases in turn, and at the end it holds no client site.
  auto control = ComPtr<TestControl>::attach(TestControl::create());
  test_support::expect_call_survives_leaving_site("the Properties verb", *control, [&] {
    EXPECT_EQ(control->DoVerb(OLEIVERB_PROPERTIES), S_OK);
  });
  test_support::expect_call_survives_leaving_site("a modal dialog", *control, [&] {
    Variant result;
    // Method 7 shows the modal dialog and returns its result, IDOK.
    EXPECT_EQ(control->Invoke(7, InvokeKind::method, {}, &result), S_OK);
    EXPECT_EQ(result, Variant(std::int32_t{IDOK}));
  });
  EXPECT_EQ(control->client_site(), nullptr);
}

// A sink that the control holds alone, whose last release runs the container's code.
class ContainerSink final : public ComObject<ContainerSink, IPropertyNotifySink> {
 public:
  // Each constructed sink raises alive_ and each destroyed one lowers it, so alive_ counts the
  // sinks the control still holds.
  ContainerSink(std::string name, std::vector<std::string>& heard, int& alive)
      : name_(std::move(name)), heard_(heard), alive_(alive) {
    ++alive_;
  }
  // Runs from the destructor, so it executes inside whichever control call drops the last
  // reference, here Unadvise.
  std::function<void()> on_last_release;

  HRESULT OnChanged(DispId) noexcept override {
    heard_.push_back(name_);
    return S_OK;
  }
  HRESULT OnRequestEdit(DispId) noexcept override { return S_OK; }

 private:
  // Private, reachable only through the friend ComObject, so deletion happens only on the last
  // Release; on_last_release runs before alive_ is lowered.
  ~ContainerSink() {
    if (on_last_release) on_last_release();
    --alive_;
  }
  friend ComObject;

  std::string name_;
  std::vector<std::string>& heard_;
  int& alive_;
};

// Unadvising a sink whose last release unadvises another and advises new ones: the two go, the
// new ones are told from then on, and so is the sink that stayed.
TEST_F(ControlTest, ASinksLastReleaseMayUnadviseAndAdvise) {
  std::vector<std::string> heard;
  int alive = 0;
  auto points = control_.query<IConnectionPoints>();
  // sink goes out of scope when the lambda returns, so after a successful Advise the control's
  // reference keeps the sink alive, and the returned raw pointer is valid only while it stays
  // advised.
  const auto advise = [&](const char* name, std::uint32_t* cookie) {
    auto sink = ComPtr<ContainerSink>::attach(new ContainerSink(name, heard, alive));
    EXPECT_EQ(points->Advise(IPropertyNotifySink::iid, sink.get(), cookie), S_OK);
    return sink.get();  // the control holds the only reference
  };
  std::uint32_t leaving = 0, taken_along = 0, staying = 0;
  std::vector<std::uint32_t> late(6);
  advise("leaving", &leaving)->on_last_release = [&] {
    EXPECT_EQ(points->Unadvise(taken_along), S_OK);
    for (std::uint32_t& cookie : late) advise("late", &cookie);  // the list outgrows its room
  };
  advise("taken along", &taken_along);
  advise("staying", &staying);
  EXPECT_EQ(points->Unadvise(leaving), S_OK);
  EXPECT_EQ(alive, 7);
  ASSERT_EQ(put("Number", Variant(std::int32_t{3})), S_OK);
  EXPECT_EQ(heard,
            (std::vector<std::string>{"staying", "late", "late", "late", "late", "late", "late"}));
  EXPECT_EQ(sink_.received, (std::vector<std::string>{"changed 2"}));
  EXPECT_EQ(points->Unadvise(taken_along), E_INVALIDARG);
  EXPECT_EQ(points->Unadvise(staying), S_OK);
  for (std::uint32_t cookie : late) EXPECT_EQ(points->Unadvise(cookie), S_OK);
  EXPECT_EQ(alive, 0);
}

}  // namespace
}  // namespace platform::com
