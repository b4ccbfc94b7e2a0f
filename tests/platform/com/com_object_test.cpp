// The framework's one IUnknown: the interfaces an object answers for, and the reference count
// that deletes it with its last reference.
#include "platform/com/com_object.h"

#include <gtest/gtest.h>

namespace platform::com {
namespace {

// The protected non-virtual destructor means an object cannot be deleted through an interface
// pointer; its lifetime ends only through Release.
class IFirst : public IUnknown {
 public:
  static constexpr Guid iid{0xF1857000, 1, 2, {1, 2, 3, 4, 5, 6, 7, 8}};
  virtual int first() noexcept = 0;

 protected:
  ~IFirst() = default;
};

class ISecond : public IUnknown {
 public:
  static constexpr Guid iid{0xF1857001, 1, 2, {1, 2, 3, 4, 5, 6, 7, 8}};
  virtual int second() noexcept = 0;

 protected:
  ~ISecond() = default;
};

// An iid that neither interface declares, used to test refusal.
constexpr Guid kOtherInterface{0xF1857002, 1, 2, {1, 2, 3, 4, 5, 6, 7, 8}};

// An object of two interfaces that notes when it goes away.
class TwoInterfaces final : public ComObject<TwoInterfaces, IFirst, ISecond> {
 public:
  explicit TwoInterfaces(bool& destroyed) : destroyed_(destroyed) {}
  int first() noexcept override { return 1; }
  int second() noexcept override { return 2; }

 private:
  // Private, so only ComObject's last Release can delete the object; it sets the flag the fixture
  // and tests read.
  ~TwoInterfaces() { destroyed_ = true; }
  friend ComObject;

  bool& destroyed_;
};

class ComObjectTest : public ::testing::Test {
 protected:
  // Releases the creator's reference unless a test already dropped it; new leaves the count at 1.
  ~ComObjectTest() override {
    if (!destroyed_) object_->Release();
  }

  bool destroyed_ = false;
  // Initialized after destroyed_ because members are built in declaration order, and the object
  // keeps a reference to that flag.
  TwoInterfaces* object_ = new TwoInterfaces(destroyed_);
};

TEST_F(ComObjectTest, AnswersForIUnknownAndEachInterfaceWithAnAddedReference) {
  void* unknown = nullptr;
  ASSERT_EQ(object_->QueryInterface(IUnknown::iid, &unknown), S_OK);
  // The IUnknown answer is the IFirst base, the first interface listed in ComObject.
  EXPECT_EQ(unknown, static_cast<void*>(static_cast<IFirst*>(object_)));
  void* first = nullptr;
  ASSERT_EQ(object_->QueryInterface(IFirst::iid, &first), S_OK);
  EXPECT_EQ(static_cast<IFirst*>(first)->first(), 1);
  void* second = nullptr;
  ASSERT_EQ(object_->QueryInterface(ISecond::iid, &second), S_OK);
  EXPECT_EQ(static_cast<ISecond*>(second)->second(), 2);
  // The creator's reference and the three answers.
  EXPECT_EQ(object_->AddRef(), 5u);
  // Releases back to 1, the creator's reference, which the fixture destructor drops.
  for (std::uint32_t left = 4; left >= 1; --left) EXPECT_EQ(object_->Release(), left);
  EXPECT_FALSE(destroyed_);
}

TEST_F(ComObjectTest, RefusesOtherInterfacesAndAMissingSlot) {
  // Preset to non-null to show that a refused QueryInterface writes nullptr into the slot.
  void* other = &destroyed_;
  EXPECT_EQ(object_->QueryInterface(kOtherInterface, &other), E_NOINTERFACE);
  EXPECT_EQ(other, nullptr);
  EXPECT_EQ(object_->QueryInterface(IFirst::iid, nullptr), E_POINTER);
  EXPECT_EQ(object_->AddRef(), 2u) << "a refusal adds no reference";
  EXPECT_EQ(object_->Release(), 1u);
}

TEST_F(ComObjectTest, TheLastReleaseDeletesTheObject) {
  // attach adopts the creator's reference and query adds one; the temporary ComPtr<IFirst> dies at
  // the end of the statement, so second holds the only reference and reset deletes the object.
  ComPtr<ISecond> second = ComPtr<IFirst>::attach(object_).query<ISecond>();
  EXPECT_FALSE(destroyed_) << "the second interface still holds a reference";
  ASSERT_TRUE(second);
  second.reset();
  EXPECT_TRUE(destroyed_);
}

}  // namespace
}  // namespace platform::com
