// The startup entry port's contract, one typed suite for every adapter. A binary instantiates
//   INSTANTIATE_TYPED_TEST_SUITE_P(Name, StartupEntryContract, ::testing::Types<Harness...>,
//                                  HarnessName);
// A harness is default-constructible, owns an entry that is not there yet, and offers
//   static constexpr const char* kName;     the name of the adapter in the test names
//   StartupEntry& entry();              the adapter under test
//   std::string executablePath();       a program path to write, with a blank in it
#pragma once

#include <gtest/gtest.h>

#include "ports/startup_entry.h"
#include "support/contract/harness_name.h"

namespace dorvane::testing {

template <typename Harness>
class StartupEntryContract : public ::testing::Test {
  protected:
    Harness harness;
    StartupEntry& entry = harness.entry();
};

TYPED_TEST_SUITE_P(StartupEntryContract);

TYPED_TEST_P(StartupEntryContract, WriteMakesItThereAndRemoveTakesItAway) {
    StartupEntry& entry = this->entry;
    EXPECT_FALSE(entry.exists());
    EXPECT_TRUE(entry.remove()) << "an entry that is not there is no error";
    EXPECT_TRUE(entry.write(this->harness.executablePath()));
    EXPECT_TRUE(entry.exists());
    EXPECT_TRUE(entry.write(this->harness.executablePath())) << "writing it again replaces it";
    EXPECT_TRUE(entry.exists());
    EXPECT_TRUE(entry.remove());
    EXPECT_FALSE(entry.exists());
    EXPECT_TRUE(entry.remove());
}

REGISTER_TYPED_TEST_SUITE_P(StartupEntryContract, WriteMakesItThereAndRemoveTakesItAway);

}  // namespace dorvane::testing
