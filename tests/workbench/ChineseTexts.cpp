#include "app/UDevExpressToChinese.h"

#include <gtest/gtest.h>

namespace {

// The windows under test read their own built-in texts in Chinese, as they do when the program runs.
class ChineseTexts : public ::testing::Environment
{
public:
    void SetUp() override { InstallChineseTexts(); }
};

[[maybe_unused]] ::testing::Environment* const installed = ::testing::AddGlobalTestEnvironment(new ChineseTexts);

} // namespace
