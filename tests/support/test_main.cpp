#include <QApplication>

#include <gtest/gtest.h>

namespace {
void setDefault(const char* name, const char* value)
{
    if (qEnvironmentVariableIsEmpty(name))
        qputenv(name, value);
}
} // namespace

int main(int argc, char* argv[])
{
    // Set here rather than through CTest, so a test binary run by hand behaves the same:
    // no screen, no documents handed to the desktop, no web engine unless a test asks for it.
    setDefault("QT_QPA_PLATFORM", "offscreen");
    setDefault("LUMO_NO_OPEN", "1");
    setDefault("LUMO_NO_WEBENGINE", "1");
    setDefault("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
