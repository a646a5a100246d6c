#pragma once

#include "ui/SearchFolding.h"
#include "ui/scenes/ApplicationListModel.h"
#include "ui/scenes/RunningApp.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The "Add App" picker: the running applications not yet bound to the scene, narrowed by the search
// text. Its rows are keyed by the records' own ids, so two processes of one application are two rows.
class AppPickerModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The scene page makes its app picker.")
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(ApplicationListModel* filteredApps READ filteredAppList CONSTANT)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY isEmptyChanged)

public:
    explicit AppPickerModel(QObject* parent = nullptr);

    // The picker opens afresh over these applications, with an empty search.
    void show(const QList<RunningApp>& runningApps, const QStringList& existingApps);

    QString searchText() const { return m_searchText; }
    void setSearchText(const QString& text);

    ApplicationListModel* filteredAppList() { return &m_filteredApps; }
    const QList<RunningApp>& filteredApps() const { return m_filtered; }
    bool isEmpty() const { return m_filtered.isEmpty(); }

    // The applications whose id is not among `existingApps` (exact text), in their order; with a search
    // text, only those whose name or else id contains it, letter case folded as the user's locale folds
    // it. The search text is taken as typed: a blank is looked for like any other character.
    static QList<RunningApp> filter(const QList<RunningApp>& runningApps, const QStringList& existingApps,
                                    const QString& searchText, const SearchFolding& folding);

Q_SIGNALS:
    void searchTextChanged();
    void isEmptyChanged();

private:
    void refilter();

    // Folds texts the way the history window's search does.
    SearchFolding m_folding;
    QList<RunningApp> m_runningApps;
    QStringList m_existingApps;
    QString m_searchText;
    QList<RunningApp> m_filtered;
    ApplicationListModel m_filteredApps;
};
