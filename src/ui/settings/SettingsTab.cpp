#include "ui/settings/SettingsTab.h"

#include <QHashFunctions>

QList<SettingsTab> SettingsTab::allCases()
{
    return {general, api, scenes, snippets, vocabulary, hotkey};
}

std::optional<SettingsTab> SettingsTab::fromRawValue(const QString& rawValue)
{
    for (const SettingsTab tab : allCases())
        if (tab.rawValue() == rawValue)
            return tab;
    return std::nullopt;
}

QString SettingsTab::rawValue() const
{
    switch (m_case) {
    case general:
        return QStringLiteral("General");
    case api:
        return QStringLiteral("API");
    case scenes:
        return QStringLiteral("Scenes");
    case snippets:
        return QStringLiteral("Snippets");
    case vocabulary:
        return QStringLiteral("Vocabulary");
    case hotkey:
        return QStringLiteral("Hotkey");
    }
    return QString();
}

QString SettingsTab::icon() const
{
    switch (m_case) {
    case general:
        return QStringLiteral("slider.horizontal.3");
    case api:
        return QStringLiteral("key.fill");
    case scenes:
        return QStringLiteral("text.bubble.fill");
    case snippets:
        return QStringLiteral("text.insert");
    case vocabulary:
        return QStringLiteral("book.fill");
    case hotkey:
        return QStringLiteral("keyboard.fill");
    }
    return QString();
}

size_t qHash(SettingsTab tab, size_t seed)
{
    return qHash(tab.rawValue(), seed);
}
