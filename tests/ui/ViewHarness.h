#pragma once

#include <QImage>
#include <QList>
#include <QPointF>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <gtest/gtest.h>
#include <memory>

// Shows one root view in a window of its own and drives it as a user would. Every warning the
// QML engine or a view reports while the harness lives is collected; ViewTest fails the test on any.
class ViewHarness {
public:
    ViewHarness();
    ~ViewHarness();
    ViewHarness(const ViewHarness&) = delete;
    ViewHarness& operator=(const ViewHarness&) = delete;

    QQmlEngine& engine() { return m_engine; }

    // Creates the view at `url` (qrc:/Sondrel/... for the program's views) with `properties` set as
    // it is made, typically its real model, and shows it in a window of the view's size, exposed
    // and active. Returns nothing when the view cannot be made; the reasons are in warnings().
    QQuickItem* load(const QUrl& url, const QVariantMap& properties = {});
    // The same for a view written in the test.
    QQuickItem* loadInline(const QByteArray& qml, const QVariantMap& properties = {});
    // Deletes the view and its window.
    void unload();
    QQuickItem* root() const { return m_root; }
    QQuickWindow* window() const { return m_window.get(); }

    // The first item with this objectName in the view, or under `within`, in the order of the item
    // tree; or nothing.
    QQuickItem* find(const QString& objectName, const QQuickItem* within = nullptr) const;
    QList<QQuickItem*> findAll(const QString& objectName, const QQuickItem* within = nullptr) const;
    // Like find(), but adds a test failure when there is none.
    QQuickItem* item(const QString& objectName, const QQuickItem* within = nullptr) const;

    QPointF centreOf(const QQuickItem* item) const;
    void click(const QQuickItem* item, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {});
    // Moves the pointer over the item's centre, or to a point of the window.
    void hover(const QQuickItem* item);
    void moveMouse(QPointF windowPosition);
    void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = {});
    void typeText(const QString& text);

    // Waits, letting the event loop and the animations run, until `condition` holds.
    static bool waitFor(const std::function<bool()>& condition, int timeoutMs = 5000);
    // Lets the event loop and the animations run for about `ms`.
    static void wait(int ms);

    QImage grab() const;
    // Saves the window's picture as <build>/screenshots/<view>-<state>.png and returns its path.
    QString screenshot(const QString& view, const QString& state) const;
    static QString screenshotDirectory();

    QStringList warnings() const;
    void clearWarnings();

private:
    struct Capture;

    QQuickItem* show(QQmlComponent& component, const QVariantMap& properties);

    std::unique_ptr<Capture> m_capture;
    QQmlEngine m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    QQuickItem* m_root = nullptr;
};

// A view test: its harness fails the test on any QML warning. The view goes at TearDown, so models
// that a derived fixture holds as members outlive it.
class ViewTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        harness.unload();
        const QStringList warnings = harness.warnings();
        EXPECT_TRUE(warnings.isEmpty()) << "QML warnings:\n" << warnings.join(u'\n').toStdString();
    }

    ViewHarness harness;
};
