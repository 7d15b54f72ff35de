// Test programs run a real QApplication on the offscreen platform.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Where the program and the tool were built, for tests that start them.
    if (qEnvironmentVariableIsEmpty("TAVLO_TEST_BINARY_DIR"))
        qputenv("TAVLO_TEST_BINARY_DIR", TAVLO_TEST_BINARY_DIR_DEFAULT);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
