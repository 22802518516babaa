/*
 * Checks that a cloned exception can be thrown again and caught as its own type or through its
 * bases, with identifier and message intact.
 */
#include <gmock/gmock.h>

#include <korvin/korvin.hpp>
#include <memory>

namespace {

namespace except = foundation::core::except;
using SizeOverflow = except::Exception<Zelta::legacy_two_part::p64bitsize>;

TEST(HostException, KeepsItsTypeAndMessageThroughCloneAndRethrow) {
  // The original is a temporary that dies at the end of this statement, so the clone cannot lean
  // on its storage.
  const std::unique_ptr<except::IException> copy(SizeOverflow(Zelta::legacy_two_part::p64bitsize()).clone());
  EXPECT_THROW(copy->rethrow(), SizeOverflow);
  EXPECT_THAT([&] { copy->rethrow(); }, testing::ThrowsMessage<std::exception>(testing::HasSubstr("2^31 elements")));
  try {
    copy->rethrow();
  } catch (const except::IMsgIDException& error) {
    EXPECT_EQ(error.GetID(), "Zelta:legacy_two_part:p64bitsize");
    EXPECT_THAT(error.GetBaseMsgIDObj(), testing::FieldsAre(testing::IsEmpty(), "Zelta:legacy_two_part", "p64bitsize"));
    EXPECT_EQ(error.GetUnicodeMessageTxt().substr(0, 5), u"Zelta");
  }
}

}  // namespace
