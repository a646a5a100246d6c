#include "ui/settings/SettingsViewModel.h"

#include "core/KeychainService.h"

#include <qcoro/qcorotask.h>

SettingsViewModel::SettingsViewModel(Services services, QObject* parent)
    : QObject(parent), m_services(std::move(services))
{
    m_tabs.setSelectedTab(m_selectedTab);
}

void SettingsViewModel::selectTab(SettingsTab tab)
{
    if (tab == m_selectedTab)
        return;
    m_selectedTab = tab;
    m_tabs.setSelectedTab(tab);
    Q_EMIT selectedTabChanged();
}

void SettingsViewModel::selectTab(const QString& rawValue)
{
    if (const std::optional<SettingsTab> tab = SettingsTab::fromRawValue(rawValue))
        selectTab(*tab);
}

void SettingsViewModel::setApiKey(const QString& key)
{
    ++m_apiKeyEdits;
    if (key == m_apiKey)
        return;
    m_apiKey = key;
    Q_EMIT apiKeyChanged();
}

void SettingsViewModel::setDeepgramAPIKey(const QString& key)
{
    ++m_deepgramAPIKeyEdits;
    if (key == m_deepgramAPIKey)
        return;
    m_deepgramAPIKey = key;
    Q_EMIT deepgramAPIKeyChanged();
}

void SettingsViewModel::setShowingAPIKey(bool showing)
{
    if (showing == m_showingAPIKey)
        return;
    m_showingAPIKey = showing;
    Q_EMIT showingAPIKeyChanged();
}

void SettingsViewModel::setShowingDeepgramAPIKey(bool showing)
{
    if (showing == m_showingDeepgramAPIKey)
        return;
    m_showingDeepgramAPIKey = showing;
    Q_EMIT showingDeepgramAPIKeyChanged();
}

void SettingsViewModel::loadAPIKey()
{
    // The answers come back only while this model exists.
    QCoro::connect(m_services.keychain.fetchOpenRouterAPIKey(), this,
                   [this, edits = m_apiKeyEdits](const std::optional<QString>& key) {
                       if (edits == m_apiKeyEdits)
                           setApiKey(key.value_or(QString()));
                   });
    QCoro::connect(m_services.keychain.fetchDeepgramAPIKey(), this,
                   [this, edits = m_deepgramAPIKeyEdits](const std::optional<QString>& key) {
                       if (edits == m_deepgramAPIKeyEdits)
                           setDeepgramAPIKey(key.value_or(QString()));
                   });
}
