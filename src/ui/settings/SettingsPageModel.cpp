#include "ui/settings/SettingsPageModel.h"

#include "platform/SystemLog.h"
#include "ui/settings/SettingsViewModel.h"

namespace {

class DiscardingLog final : public SystemLog {
public:
    void write(const QString& /*line*/) override {}
};

} // namespace

SettingsPageModel::SettingsPageModel(QObject* parent) : QObject(parent)
{
}

void SettingsPageModel::setShell(SettingsViewModel* shell)
{
    if (shell == m_shell)
        return;
    m_shell = shell;
    m_connections = std::make_unique<QObject>();
    if (shell) {
        connect(&shell->appState(), &AppState::settingsChanged, m_connections.get(),
                [this] { Q_EMIT settingsChanged(); });
        appear(*shell, *m_connections);
    }
    Q_EMIT shellChanged();
    Q_EMIT settingsChanged();
}

AppState* SettingsPageModel::appState() const
{
    return m_shell ? &m_shell->appState() : nullptr;
}

AppSettings SettingsPageModel::settings() const
{
    const AppState* const state = appState();
    return state ? state->settings() : AppSettings();
}

SystemLog& SettingsPageModel::log() const
{
    static DiscardingLog discarding;
    return m_shell ? m_shell->log() : discarding;
}

PageStore SettingsPageModel::pageStore(const QString& component) const
{
    return PageStore{.open = m_shell ? m_shell->openStore() : SettingsViewModel::StoreFactory(),
                     .log = log(),
                     .component = component};
}
