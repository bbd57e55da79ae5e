// The app tests need a QApplication; without a display they run on the offscreen platform.
#include "app/DeviceWindow.h"
#include "app/ScalingEnvironment.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    quillfin::app::ScalingEnvironment::usePhysicalPixels();
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
