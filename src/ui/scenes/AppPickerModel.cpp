#include "ui/scenes/AppPickerModel.h"

#include "ui/scenes/ApplicationIcon.h"

#include <QLocale>

AppPickerModel::AppPickerModel(QObject* parent) : QObject(parent), m_folding(QLocale())
{
}

void AppPickerModel::show(const QList<RunningApp>& runningApps, const QStringList& existingApps)
{
    m_runningApps = runningApps;
    // An icon that cannot be drawn counts as none, so the row shows the generic symbol.
    for (RunningApp& app : m_runningApps) {
        if (app.icon && ApplicationIcon::resolve(*app.icon).isNull())
            app.icon.reset();
    }
    m_existingApps = existingApps;
    if (!m_searchText.isEmpty()) {
        m_searchText.clear();
        Q_EMIT searchTextChanged();
    }
    refilter();
}

void AppPickerModel::setSearchText(const QString& text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    Q_EMIT searchTextChanged();
    refilter();
}

QList<RunningApp> AppPickerModel::filter(const QList<RunningApp>& runningApps, const QStringList& existingApps,
                                         const QString& searchText, const SearchFolding& folding)
{
    const QString query = folding.fold(searchText);
    QList<RunningApp> kept;
    for (const RunningApp& app : runningApps) {
        if (existingApps.contains(app.bundleId, Qt::CaseSensitive))
            continue;
        if (searchText.isEmpty() || folding.fold(app.name).contains(query) ||
            folding.fold(app.bundleId).contains(query))
            kept.append(app);
    }
    return kept;
}

void AppPickerModel::refilter()
{
    const bool wasEmpty = isEmpty();
    m_filtered = filter(m_runningApps, m_existingApps, m_searchText, m_folding);
    QList<ApplicationListModel::Row> rows;
    rows.reserve(m_filtered.size());
    for (const RunningApp& app : std::as_const(m_filtered)) {
        rows.append({.key = app.id.toString(QUuid::WithoutBraces),
                     .bundleId = app.bundleId,
                     .name = app.name,
                     .iconSource = app.icon.value_or(QString())});
    }
    m_filteredApps.setRows(rows);
    if (wasEmpty != isEmpty())
        Q_EMIT isEmptyChanged();
}
