// Linked into every test program: a test in which a handler dropped an
// exception fails, unless it called headless::ExpectDroppedExceptions().
#include <gtest/gtest.h>

#include "platform/backend/headless/harness.h"

namespace {

class DroppedExceptionsCheck : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { headless::ResetDroppedExceptions(); }
    // Runs before the printer's end of the test, so the failure is the test's.
    void OnTestEnd(const ::testing::TestInfo&) override {
        if (headless::DroppedExceptionsExpected()) return;
        for (const String& line : headless::DroppedExceptions()) ADD_FAILURE() << "a handler dropped it: " << line;
    }
};

const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new DroppedExceptionsCheck);
    return true;
}();

}  // namespace
