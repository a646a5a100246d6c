#include "app/SondrelApp.h"

#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(SondrelPlugin)

int main(int argc, char* argv[])
{
    return SondrelApp::main(argc, argv);
}
