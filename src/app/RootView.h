#pragma once

#include <QObject>
#include <QQuickItem>

#include <memory>

// A window's root view and the model it shows. The view goes before its model.
struct RootView {
    std::unique_ptr<QObject> model;
    std::unique_ptr<QQuickItem> view;

    // Lets both go once the event loop is back, for a view that may still be handling its own event.
    void releaseLater()
    {
        if (view)
            view.release()->deleteLater();
        if (model)
            model.release()->deleteLater();
    }
};
