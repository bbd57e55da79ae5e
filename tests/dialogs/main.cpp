// The dialogs need a QApplication alive around every test, and the same fonts the program
// installs, or the fixed label boxes would be measured against the wrong faces.
#include "dialogs/Fonts.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    quillfin::dialogs::installFontSubstitutions();
    return RUN_ALL_TESTS();
}
