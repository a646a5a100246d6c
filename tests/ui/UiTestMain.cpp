#include "AfterTheTests.h"
#include "BackgroundWorkAfterEachTest.h"

#include <QApplication>
#include <QQuickWindow>
#include <QtQml/QQmlExtensionPlugin>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(SondrelPlugin)

// Entry point of the view suites. They draw with the software renderer, the same on every machine
// and display. To see the shader effects (the drop shadows) in the screenshots, run a suite with
// QT_QUICK_BACKEND=rhi QSG_RENDER_LOOP=basic: the GPU draws, and animations keep the clock's time.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    BackgroundWorkAfterEachTest::install();
    return afterTheTests(RUN_ALL_TESTS());
}
