#include <gtest/gtest.h>

#include <optional>

#include "common/Result.h"

namespace solvane {
namespace {

TEST(ResultTest, AResultIsAValueOrAnErrorNeverNeither) {
    const Result<int> value{7};
    EXPECT_TRUE(value.ok());
    EXPECT_TRUE(value.status().ok());
    EXPECT_EQ(value.value(), 7);

    const Result<int> error{Status{ErrorCode::FileError, "cannot read"}};
    EXPECT_FALSE(error.ok());
    EXPECT_EQ(error.status().code(), ErrorCode::FileError);
    EXPECT_THROW(static_cast<void>(error.value()), std::bad_optional_access);

    // A success without a value is a mistake of the code that made it: an error that says so.
    const Result<int> neither{Status::Ok()};
    EXPECT_FALSE(neither.ok());
    EXPECT_FALSE(neither.status().ok());
    EXPECT_FALSE(neither.status().message().empty());
    EXPECT_THROW(static_cast<void>(neither.value()), std::bad_optional_access);
}

}  // namespace
}  // namespace solvane
