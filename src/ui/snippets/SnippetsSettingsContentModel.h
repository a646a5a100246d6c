#pragma once

#include "models/Snippet.h"
#include "ui/LatestLoad.h"
#include "ui/SearchFolding.h"
#include "ui/settings/PageStore.h"
#include "ui/settings/SettingsPageModel.h"
#include "ui/snippets/SnippetListModel.h"
#include "ui/snippets/SnippetSheetModel.h"

#include <QCoroTask>
#include <QList>
#include <QLocale>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <exception>
#include <functional>
#include <optional>

class HistoryManager;

// The Snippets page: the stored snippets under a search, the add and edit sheets, and deletion.
//
// Every load and every change opens a store object of its own (through the shell's store factory),
// which works on its own thread and goes when the operation ends; a change is followed by a load,
// whether the store took it or not. A load that finds no snippet, or cannot read them, stores the
// five examples and reads again. A store that cannot be opened leaves the list as it was and drops the
// change; a failed read shows an empty list; a refused change is dropped. What is dropped is written to
// the program's log.
//
// A sheet's save is the exception: the sheet closes only once the store has taken the snippet. A
// trigger that another snippet already has (compared letter for letter, as the store's UNIQUE column
// does) is refused before anything is written, and any save the store refuses, also one that lost a
// race with another writer, leaves the sheet open with what was typed and the reason under the trigger.
//
// Of overlapping loads the one started last sets the list, so a slow earlier load cannot show a list
// older than the last change. What a store answers after the page is gone is dropped; a change that
// the user saved is still written.
class SnippetsSettingsContentModel : public SettingsPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SnippetListModel* snippets READ snippetList CONSTANT)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(QString listTitle READ listTitle NOTIFY filteredSnippetsChanged)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY filteredSnippetsChanged)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY searchTextChanged)
    Q_PROPERTY(bool showsEmptyHint READ showsEmptyHint NOTIFY searchTextChanged)
    Q_PROPERTY(SnippetSheetModel* addSheet READ addSheet NOTIFY addSheetChanged)
    Q_PROPERTY(SnippetSheetModel* editSheet READ editSheet NOTIFY editSheetChanged)

public:
    struct Example {
        const char* trigger;
        const char* expansion;
        const char* category;
    };
    // What an empty store is given, in this order, for every scene.
    static const Example examples[5];

    explicit SnippetsSettingsContentModel(SettingsViewModel* shell = nullptr, QObject* parent = nullptr);
    ~SnippetsSettingsContentModel() override;

    // The list of the last completed load, in the store's order.
    const QList<Snippet>& snippets() const { return m_snippets; }
    // The snippets whose trigger or expansion contains the search text, ignoring letter case as the
    // user's locale folds it; all of them while the search is empty.
    SnippetListModel* snippetList() { return &m_filtered; }
    const QList<Snippet>& filteredSnippets() const { return m_filtered.snippets(); }

    bool isLoading() const { return m_isLoading; }
    QString searchText() const { return m_searchText; }
    void setSearchText(const QString& text);

    // "Your Snippets (n)", n counting what the search keeps.
    QString listTitle() const;
    bool isEmpty() const { return filteredSnippets().isEmpty(); }
    // "No snippets yet" without a search, "No matching snippets" with one.
    QString emptyTitle() const;
    // "Add your first snippet to get started" shows only without a search.
    bool showsEmptyHint() const { return m_searchText.isEmpty(); }

    // The open sheets; nothing while closed. A sheet is made anew each time it opens.
    SnippetSheetModel* addSheet() const { return m_addSheet; }
    SnippetSheetModel* editSheet() const { return m_editSheet; }
    bool showingAddSnippet() const { return m_addSheet != nullptr; }
    std::optional<Snippet> editingSnippet() const;

    // The "Add" button.
    Q_INVOKABLE void showAddSnippet();
    // A row's edit and delete buttons, by row of the filtered list.
    Q_INVOKABLE void editSnippet(int row);
    Q_INVOKABLE void deleteSnippet(int row);
    // The page's window went away: an open sheet counts as cancelled.
    Q_INVOKABLE void cancelSheets();

    // What a sheet shows when its trigger is taken.
    static QString duplicateTriggerText() { return QStringLiteral("A snippet with this trigger already exists"); }

    // Each finishes once its work, and the load that follows a change, has ended.
    [[nodiscard]] QCoro::Task<> loadSnippets();
    [[nodiscard]] QCoro::Task<> addSnippet(QString trigger, QString expansion, std::optional<QString> category,
                                           std::optional<QString> sceneId);
    [[nodiscard]] QCoro::Task<> updateSnippet(Snippet snippet);
    // A snippet without an id deletes nothing and reloads nothing.
    [[nodiscard]] QCoro::Task<> deleteSnippet(Snippet snippet);

Q_SIGNALS:
    void isLoadingChanged();
    void searchTextChanged();
    void filteredSnippetsChanged();
    void addSheetChanged();
    void editSheetChanged();

protected:
    void appear(SettingsViewModel& shell, QObject& context) override;

private:
    // Makes one change on a store of its own and reloads (changeOnPageStore); returns what refused the
    // change, or nothing when the store took it (after `written`, which runs before the reload).
    template <typename Write>
    [[nodiscard]] QCoro::Task<PageWriteOutcome> change(Write write, std::function<void()> written = {});
    // A change that shows nobody why it failed: what refused it is logged as "<what> failed".
    template <typename Write> [[nodiscard]] QCoro::Task<> changeDropping(QString what, Write write);
    // A sheet's save: refused at once when another snippet than `id` holds the trigger; else written,
    // and the sheet in `slot` closed when the store took it or told why it did not.
    template <typename Write>
    [[nodiscard]] QCoro::Task<> saveSheet(QPointer<SnippetSheetModel> SnippetsSettingsContentModel::*slot,
                                          void (SnippetsSettingsContentModel::*changed)(), QString trigger,
                                          std::optional<qint64> id, Write write);
    bool holdsTrigger(const QString& trigger, std::optional<qint64> except) const;
    // The way to the store for one operation.
    PageStore snippetStore() const;
    // Ends load number `load` with the list it read (nothing: keep the list); a load that a later one
    // has replaced changes nothing.
    void finishLoad(quint64 load, const std::optional<QList<Snippet>>& list);
    void setIsLoading(bool loading);
    void refilter();
    QList<Scene> scenes() const;
    // Closes a sheet: QML lets go of it first, and it may be closing from its own Save or Cancel.
    void closeSheet(QPointer<SnippetSheetModel>& sheet, void (SnippetsSettingsContentModel::*changed)());

    // Folds letter case in the user's locale, as the history window's search does.
    SearchFolding m_fold;
    QList<Snippet> m_snippets;
    // Each snippet's trigger and expansion as the search compares them, made once per load.
    QList<std::pair<QString, QString>> m_folded;
    SnippetListModel m_filtered;
    QString m_searchText;
    bool m_isLoading = true;
    // Only the load started last ends the loading.
    LatestLoad m_loads;
    QPointer<SnippetSheetModel> m_addSheet;
    QPointer<SnippetSheetModel> m_editSheet;
};
