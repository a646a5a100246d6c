#include "ui/design/PrimaryClickFilter.h"

#include <QCoreApplication>
#include <QtQml/qqmlextensionplugin.h>

extern void qml_register_types_Sondrel();
Q_GHS_KEEP_REFERENCE(qml_register_types_Sondrel)

// The Sondrel module's plugin. Besides registering the module's types it sets, once for every
// program that shows the module's views, how their controls take the mouse.
class SondrelPlugin : public QQmlEngineExtensionPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QQmlEngineExtensionInterface_iid)

public:
    explicit SondrelPlugin(QObject* parent = nullptr) : QQmlEngineExtensionPlugin(parent)
    {
        // Keeps the static library's type registrations in the program.
        volatile auto registration = &qml_register_types_Sondrel;
        Q_UNUSED(registration)
    }

    void initializeEngine(QQmlEngine* engine, const char* uri) override
    {
        QQmlEngineExtensionPlugin::initializeEngine(engine, uri);
        if (QCoreApplication* application = QCoreApplication::instance())
            PrimaryClickFilter::install(*application);
    }
};

#include "SondrelPlugin.moc"
