/*
 * Registering a message name yields an ID of at least 0xC000, the same ID for the same name in any
 * case, and another ID for another name. The 32 suite messages each have a distinct ID matching
 * their registered name.
 */
#include "config/suite_messages.h"

#include <gtest/gtest.h>

#include <set>

TEST(SuiteMessages, SameNameSameIdAndDistinctSuiteIds) {
    const unsigned int a = tv::RegisterWindowMessage("TestMessageOne");
    EXPECT_GE(a, 0xC000u);
    EXPECT_EQ(tv::RegisterWindowMessage("TestMessageOne"), a);
    EXPECT_EQ(tv::RegisterWindowMessage("testmessageone"), a);
    EXPECT_NE(tv::RegisterWindowMessage("TestMessageTwo"), a);

    const auto& suite = tv::SuiteMessages();
    ASSERT_EQ(suite.size(), 32u);
    std::set<unsigned int> ids;
    for (const auto& m : suite) {
        ids.insert(m.id);
        EXPECT_EQ(tv::RegisterWindowMessage(m.name), m.id) << m.name;
    }
    EXPECT_EQ(ids.size(), suite.size());
}
