/*
 * Tests the GL entry-point table: fixed names at known indices with no duplicates, full resolution
 * under a real hidden context, and how ResolveGlEntryPoints behaves when a lookup fails. A fake
 * lookup records each name asked and fails for one chosen name, showing that resolution walks the
 * table in order, stops at the first failure and returns that name. A fixture saves and restores
 * the shared address table around each fake-driver test.
 */
#include "render/GlEntryTable.h"
#include "tests/support/GlTestContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

TEST(GlEntryTable, NamesAreInTableOrder) {
    struct Case {
        int index;
        const char* name;
    };
    // The nested loop below compares every pair of names, so a duplicate fails wherever it sits in
    // the table.
    for (const Case& c : {Case{0, "wglCreateContextAttribsARB"}, Case{2, "wglSwapIntervalEXT"},
                          Case{3, "glDeleteVertexArrays"}, Case{12, "glUseProgram"}, Case{47, "glTexImage3D"},
                          Case{63, "glActiveTexture"}, Case{77, "glBindFramebuffer"},
                          Case{119, "glDebugMessageControlARB"}, Case{123, "glGetnTexImageARB"}}) {
        EXPECT_STREQ(GlEntryNames[c.index], c.name) << c.index;
    }
    for (int i = 0; i < GlEntryCount; ++i)
        for (int j = i + 1; j < GlEntryCount; ++j) EXPECT_STRNE(GlEntryNames[i], GlEntryNames[j]);
}

TEST(GlEntryTable, HiddenContextResolvesEveryEntry) {
    ASSERT_TRUE(RequireGlContext());
    for (int i = 0; i < GlEntryCount; ++i) EXPECT_NE(GlEntryAddresses[i], nullptr) << GlEntryNames[i];
}

namespace {

// A driver that lacks one name: every lookup is recorded so the test can see
// where resolution stopped.
std::vector<std::string> looked;
const char* lacking = nullptr;

// Returns the address of one static byte for every name except lacking, so table entries become
// non-null without a real driver.
void* LookupLacking(const char* name) {
    looked.emplace_back(name);
    static char somewhere;
    return std::strcmp(name, lacking) == 0 ? nullptr : &somewhere;
}

// The real table is shared with the GL tests of this process.
class GlEntryTableWithFakeDriver : public testing::Test {
protected:
    // Copies all GlEntryCount addresses out before each test and back after it, since these tests
    // wipe and refill the global table.
    void SetUp() override { std::copy(GlEntryAddresses, GlEntryAddresses + GlEntryCount, saved); }
    void TearDown() override { std::copy(saved, saved + GlEntryCount, GlEntryAddresses); }
    void* saved[GlEntryCount];
};

}  // namespace

TEST_F(GlEntryTableWithFakeDriver, FirstMissingNameIsReportedAndNothingAfterItIsResolved) {
    for (const char* name : {"wglCreateContextAttribsARB", "wglSwapIntervalEXT", "glTexBuffer",
                             "glDebugMessageInsertARB", "glGetnTexImageARB"}) {
        looked.clear();
        lacking = name;
        // Clearing first shows exactly which entries this call wrote.
        std::fill(GlEntryAddresses, GlEntryAddresses + GlEntryCount, nullptr);
        const char* reported = ResolveGlEntryPoints(LookupLacking);
        ASSERT_NE(reported, nullptr) << name;
        EXPECT_STREQ(reported, name);
        // The failing name is the last one looked up, so its index is the lookup count minus one;
        // this holds only if lookups follow table order, which the next assertion checks.
        const int missingIndex = static_cast<int>(looked.size()) - 1;
        EXPECT_STREQ(GlEntryNames[missingIndex], name);
        EXPECT_EQ(looked.back(), name) << "the lookup went on past the missing name";
        // Every entry before the failure must be filled, and the failing entry and all after it
        // left null.
        for (int i = 0; i < missingIndex; ++i) EXPECT_NE(GlEntryAddresses[i], nullptr) << GlEntryNames[i];
        for (int i = missingIndex; i < GlEntryCount; ++i) EXPECT_EQ(GlEntryAddresses[i], nullptr) << GlEntryNames[i];
    }
}

// A lookup that fails every name stops at index 0, so the first table name is reported.
TEST_F(GlEntryTableWithFakeDriver, NoContextReportsTheFirstName) {
    const char* reported = ResolveGlEntryPoints([](const char*) -> void* { return nullptr; });
    EXPECT_STREQ(reported, "wglCreateContextAttribsARB");
}

// With every lookup succeeding the resolver returns null and asks exactly once for each entry, in
// table order.
TEST_F(GlEntryTableWithFakeDriver, ACompleteDriverReportsNothing) {
    looked.clear();
    lacking = "";
    EXPECT_EQ(ResolveGlEntryPoints(LookupLacking), nullptr);
    EXPECT_EQ(looked.size(), static_cast<size_t>(GlEntryCount));
    for (int i = 0; i < GlEntryCount; ++i) EXPECT_EQ(looked[i], GlEntryNames[i]);
}

TEST(GlEntryTable, MissingEntryMessageText) {
    EXPECT_STREQ(MissingGlEntryText, "OpenGL function pointer unavailable.");
}
