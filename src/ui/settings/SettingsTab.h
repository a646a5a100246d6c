#pragma once

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// One page of the settings window (SettingsView.SettingsTab). Its raw value is its sidebar title and
// its identity: two tabs are equal exactly when their raw values are. The views read a tab as the
// value type `settingsTab` (`model.selectedTab.rawValue`).
class SettingsTab {
    Q_GADGET
    QML_VALUE_TYPE(settingsTab)
    Q_PROPERTY(QString rawValue READ rawValue CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString icon READ icon CONSTANT)

public:
    // In sidebar order, top to bottom.
    enum Case { general, api, scenes, snippets, vocabulary, hotkey };
    Q_ENUM(Case)

    constexpr SettingsTab(Case value = general) : m_case(value) {}

    // Every tab, in sidebar order.
    static QList<SettingsTab> allCases();
    // The tab whose raw value is exactly `rawValue` (case matters), or none.
    static std::optional<SettingsTab> fromRawValue(const QString& rawValue);

    Case value() const { return m_case; }
    // "General", "API", "Scenes", "Snippets", "Vocabulary", "Hotkey".
    QString rawValue() const;
    // The sidebar title, which is the raw value.
    QString title() const { return rawValue(); }
    // The name of the tab's symbol.
    QString icon() const;

    friend bool operator==(SettingsTab a, SettingsTab b) { return a.m_case == b.m_case; }

private:
    Case m_case;
};

size_t qHash(SettingsTab tab, size_t seed = 0);

Q_DECLARE_METATYPE(SettingsTab)
