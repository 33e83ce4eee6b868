#include <QCoreApplication>

#include <gtest/gtest.h>

// The main of the tests that need no screen and link no widgets.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
