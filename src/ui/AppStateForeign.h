#pragma once

#include "core/AppState.h"

#include <QObject>
#include <QtQml/qqml.h>

// Lets the views name the shared state's type (`required property AppState appState`) and bind to
// its properties; the application makes the one instance.
struct AppStateForeign {
    Q_GADGET
    QML_FOREIGN(AppState)
    QML_NAMED_ELEMENT(AppState)
    QML_UNCREATABLE("The application makes the one AppState.")
};
