// The end-to-end tests need an X server (desktop.sh starts one for each ctest run) and the
// program's run folder.
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "e2e_tests: no DISPLAY; run them under tests/e2e/desktop.sh (ctest does)\n");
        return EXIT_FAILURE;
    }
    // Held for the whole run: an X server whose last client leaves resets itself, and a program
    // that starts in that moment cannot connect. Between two tests nobody else may be connected.
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
