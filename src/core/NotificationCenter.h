#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

// Named notifications without a payload, delivered synchronously to every observer of the name,
// in the order the observers were added. Used on the main thread only.
class NotificationCenter {
public:
    // Posted by the settings' Hotkey page once it has saved a new hotkey.
    static constexpr const char* hotkeyChanged = "HotkeyChanged";

    struct Registry;

    // Keeps an observer registered for as long as it lives; may outlive the center.
    class ObserverToken {
    public:
        ObserverToken() = default;
        ObserverToken(std::weak_ptr<Registry> registry, std::uint64_t id);
        ObserverToken(ObserverToken&& other) noexcept;
        ObserverToken& operator=(ObserverToken&& other) noexcept;
        ObserverToken(const ObserverToken&) = delete;
        ObserverToken& operator=(const ObserverToken&) = delete;
        ~ObserverToken();

        // Removes the observer now.
        void reset();

    private:
        std::weak_ptr<Registry> m_registry;
        std::uint64_t m_id = 0;
    };

    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    [[nodiscard]] ObserverToken addObserver(const QString& name, std::function<void()> handler);

    // Runs the handlers of the observers registered when the post begins. An observer removed by an
    // earlier handler of the same post is not called.
    void post(const QString& name);

private:
    std::shared_ptr<Registry> m_registry;
};
