#include "app/GlEntryTable.h"
#include "tests/support/GlTestContext.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(GlEntryTable, TableStartsAndEndsWithTheNamesTheLoaderReports) {
    EXPECT_STREQ(GlEntryNames[0], "wglCreateContextAttribsARB");
    EXPECT_STREQ(GlEntryNames[123], "glGetnTexImageARB");
}

TEST(GlEntryTable, HiddenContextResolvesEveryEntry) {
    ASSERT_TRUE(RequireGlContext());
    for (int i = 0; i < GlEntryCount; ++i) EXPECT_NE(GlEntryAddresses[i], nullptr) << GlEntryNames[i];
}
