#pragma once

#include "DesktopPalettes.h"
#include "SettingsServices.h"
#include "ViewHarness.h"
#include "ui/settings/SettingsViewModel.h"

#include <QGuiApplication>
#include <QQuickItem>

#include <memory>

// The settings window's view with its real model over the program's shared state, key service and
// notification center, on fake defaults, secret store, browser and timers, with the pages' stores in
// a temporary folder; in the light desktop appearance unless a test picks another.
class SettingsWindowTest : public ViewTest, protected SettingsServices {
protected:
    void SetUp() override { QGuiApplication::setPalette(lightDesktopPalette()); }

    void TearDown() override
    {
        ViewTest::TearDown();
        model.reset();
        QGuiApplication::setPalette(QPalette());
    }

    // Opens the window as its host does: a new model, the view made with it, keys read as it appears.
    QQuickItem* open()
    {
        harness.unload();
        model = std::make_unique<SettingsViewModel>(settingsServices());
        QQuickItem* root = harness.load(QUrl(QStringLiteral("qrc:/Sondrel/settings/SettingsView.qml")),
                                        {{QStringLiteral("model"), QVariant::fromValue(model.get())}});
        if (root)
            rest();
        return root;
    }

    void close()
    {
        harness.unload();
        model.reset();
    }

    // The pointer rests on the sidebar's empty part, over no row or card.
    void rest()
    {
        harness.moveMouse(QPointF(100, 420));
        harness.moveMouse(QPointF(101, 421));
    }

    static QRectF sceneRect(const QQuickItem* item) { return item->mapRectToScene(QRectF(QPointF(), item->size())); }
    static QRgb rgba(const QColor& colour) { return colour.rgba(); }

    std::unique_ptr<SettingsViewModel> model;
};
