#include <QApplication>
#include <QQuickWindow>
#include <QtQml/QQmlExtensionPlugin>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(SondrelPlugin)

// Entry point of the view suites. They draw with the software renderer, the same on every machine
// and display; QT_QUICK_BACKEND=rhi draws with the GPU instead, which also shows the shader effects
// (the drop shadows).
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
