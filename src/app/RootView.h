#pragma once

#include <QObject>
#include <QQuickItem>

#include <memory>

// A window's root view and the model it shows. The view always goes before its model, whose
// properties its bindings read until they are gone.
struct RootView {
    RootView() = default;
    RootView(RootView&&) noexcept = default;
    RootView& operator=(RootView&& other) noexcept
    {
        reset();
        model = std::move(other.model);
        view = std::move(other.view);
        return *this;
    }
    ~RootView() { reset(); }

    void reset()
    {
        view.reset();
        model.reset();
    }

    // Lets both go once the event loop is back, for a view that may still be handling its own event.
    void releaseLater()
    {
        if (view)
            view.release()->deleteLater();
        if (model)
            model.release()->deleteLater();
    }

    std::unique_ptr<QObject> model;
    std::unique_ptr<QQuickItem> view;
};
