#pragma once

#include "models/CustomVocabulary.h"
#include "models/VocabularySynonym.h"
#include "platform/FilePanels.h"
#include "ui/LatestLoad.h"
#include "ui/SearchFolding.h"
#include "ui/settings/PageStore.h"
#include "ui/settings/SettingsPageModel.h"
#include "ui/vocabulary/CategoryChipListModel.h"
#include "ui/vocabulary/VocabularyListModel.h"
#include "ui/vocabulary/VocabularySheetModel.h"

#include <QByteArray>
#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <exception>
#include <functional>
#include <optional>

class HistoryManager;

// The Vocabulary page: the terms of the store with their synonyms, filtered by a category chip and a
// search of the term texts; the add and edit sheets; export to and import from a JSON file, whose
// outcome the page's one "Export" alert reports.
//
// Each action opens a store object of its own (through the shell), whose work runs on the store's
// thread, and shows its result when it arrives; what arrives after the page has gone is dropped,
// while the store still finishes the work it was given. Adding, editing, deleting and importing end
// with a load of the list. When no store can be opened, a load leaves the list as it was, and every
// other action does nothing and shows nothing. A list that is empty, or cannot be read, is seeded with
// six example terms. What fails without being shown to the user is written to the program's log.
//
// A sheet's save closes the sheet only once the store has taken the term. A term text that another
// term already has (compared letter for letter, as the store's UNIQUE column does) is refused before
// anything is written, and any save the store refuses, also one that lost a race with another writer,
// leaves the sheet open with what was typed and the reason under the term.
class VocabularySettingsContentModel : public SettingsPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(VocabularyListModel* terms READ terms CONSTANT)
    Q_PROPERTY(CategoryChipListModel* categoryChips READ categoryChips CONSTANT)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(QString termsTitle READ termsTitle NOTIFY filteredVocabularyChanged)
    Q_PROPERTY(int termCount READ termCount NOTIFY filteredVocabularyChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY filtersChanged)
    Q_PROPERTY(VocabularySheetModel* addSheet READ addSheet NOTIFY addSheetChanged)
    Q_PROPERTY(VocabularySheetModel* editSheet READ editSheet NOTIFY editSheetChanged)
    Q_PROPERTY(bool showingExportAlert READ showingExportAlert NOTIFY exportAlertChanged)
    Q_PROPERTY(QString exportMessage READ exportMessage NOTIFY exportAlertChanged)
    Q_PROPERTY(QVariantList boostLevels READ boostLevels CONSTANT)

public:
    struct ExampleTerm {
        QString term;
        QString category;
        qint64 boost;
        QStringList synonyms;
    };

    // The terms a list that is empty or cannot be read is seeded with, in the order added.
    static const QList<ExampleTerm>& exampleTerms();
    // The proposed name of an export, and the kind of file that export and import offer.
    static QString exportFileName() { return QStringLiteral("vocabulary_export.json"); }
    static FilePanels::FileType documentType();
    // A file to import larger than this is refused without being read.
    static constexpr qint64 maximumImportSize = qint64{10} * 1024 * 1024;

    explicit VocabularySettingsContentModel(QObject* parent = nullptr);
    ~VocabularySettingsContentModel() override;

    VocabularyListModel* terms() { return &m_terms; }
    CategoryChipListModel* categoryChips() { return &m_categoryChips; }

    // Every term of the last load that showed, newest first, and their synonyms by term id.
    const QList<CustomVocabulary>& vocabulary() const { return m_vocabulary; }
    const QHash<qint64, QList<VocabularySynonym>>& synonymsByVocabId() const { return m_synonymsByVocabId; }
    // The terms the list shows: those of the selected category (exact key), whose text contains the
    // search text as typed, ignoring letter case as the user's locale folds it.
    QList<CustomVocabulary> filteredVocabulary() const;

    QString searchText() const { return m_searchText; }
    void setSearchText(const QString& text);
    // The selected chip's category key; nothing while "All" is selected.
    std::optional<QString> selectedCategory() const { return m_selectedCategory; }
    // A chip of the filter bar was clicked: "All" (row 0) or a category.
    Q_INVOKABLE void chooseCategoryChip(int row);

    // While any load is under way; true from the start until the first load ends.
    bool isLoading() const { return m_loadsUnderWay > 0 || !m_firstLoadEnded; }
    QString termsTitle() const;
    // How many terms the list shows.
    int termCount() const { return m_terms.rowCount(); }
    // "No vocabulary yet" with neither filter on, else "No matching terms".
    QString emptyText() const;

    // The add sheet while it is shown, the edit sheet while a term is edited.
    VocabularySheetModel* addSheet() const { return m_addSheet; }
    VocabularySheetModel* editSheet() const { return m_editSheet; }
    // The Add button.
    Q_INVOKABLE void openAddSheet();
    // A row's edit button: the edit sheet for that row's term.
    Q_INVOKABLE void editTerm(int row);
    // A row's delete button: deletes its term at once, without asking.
    Q_INVOKABLE void deleteTerm(int row);
    // The window went away: an open sheet counts as cancelled.
    Q_INVOKABLE void cancelSheets();

    // The menu's "Export JSON" and "Import JSON".
    Q_INVOKABLE void exportJSON();
    Q_INVOKABLE void importJSON();
    bool showingExportAlert() const { return m_showingExportAlert; }
    QString exportMessage() const { return m_exportMessage; }
    // "OK", or the alert closed otherwise.
    Q_INVOKABLE void dismissExportAlert();

    // What a sheet shows when its term is taken.
    static QString duplicateTermText() { return QStringLiteral("This term is already in your vocabulary"); }

    // The five rows of the Boost Levels card: level and description.
    static QVariantList boostLevels();

    // The page's store actions, each finishing when its result is shown (after its reload, where it
    // has one). The page starts them and does not wait for them.
    [[nodiscard]] QCoro::Task<> loadVocabulary();
    [[nodiscard]] QCoro::Task<> addVocabulary(QString term, std::optional<QString> category, qint64 boost,
                                              QStringList synonyms);
    // Writes the term's fields and replaces its synonyms by the non-empty texts, as one: when the store
    // refuses the term (its text belongs to another term), its synonyms stay as they were. Without a
    // list the stored synonyms are left as they are.
    [[nodiscard]] QCoro::Task<> updateVocabulary(CustomVocabulary vocabulary, std::optional<QStringList> synonyms);
    [[nodiscard]] QCoro::Task<> deleteVocabulary(CustomVocabulary vocabulary);
    // Builds the document, then asks where to save it; the file is replaced whole or not at all.
    [[nodiscard]] QCoro::Task<> exportVocabulary();
    // Asks for a file, then imports it. An import that the store stopped part-way reloads the list too,
    // so that the terms it added are shown.
    [[nodiscard]] QCoro::Task<> importVocabulary();

Q_SIGNALS:
    void searchTextChanged();
    void filtersChanged();
    void isLoadingChanged();
    void filteredVocabularyChanged();
    void addSheetChanged();
    void editSheetChanged();
    void exportAlertChanged();

protected:
    void appear(SettingsViewModel& shell, QObject& context) override;

private:
    struct Loaded {
        QList<CustomVocabulary> vocabulary;
        QHash<qint64, QList<VocabularySynonym>> synonymsByVocabId;
    };

    // The way to the store for one operation.
    PageStore vocabularyStore() const;
    // The readers log what they fail to read to `page`.
    [[nodiscard]] static QCoro::Task<Loaded> readVocabulary(HistoryManager& store, const PageStore& page);
    [[nodiscard]] static QCoro::Task<std::optional<QList<CustomVocabulary>>> fetchVocabulary(HistoryManager& store,
                                                                                             const PageStore& page);
    [[nodiscard]] static QCoro::Task<> seedExampleVocabulary(HistoryManager& store, const PageStore& page);
    // Writes on a store of its own and reloads (changeOnPageStore); returns what refused the write, or
    // nothing when the store took it (after `written`, which runs before the reload).
    template <typename Write>
    [[nodiscard]] QCoro::Task<PageWriteOutcome> change(Write write, std::function<void()> written = {});
    // A change that shows nobody why it failed: what refused it is logged as "<what> failed".
    template <typename Write> [[nodiscard]] QCoro::Task<> changeDropping(QString what, Write write);
    // A sheet's save: refused at once when a term other than the sheet's own holds the text; else
    // written, the sheet closed when the store took it or told why it did not.
    template <typename Write>
    [[nodiscard]] QCoro::Task<> saveSheet(QPointer<VocabularySheetModel> sheet, CustomVocabulary vocabulary,
                                          Write write);
    bool holdsTerm(const QString& term, std::optional<qint64> except) const;
    // Writes an edited term: with its synonyms replaced when a list is given.
    static QCoro::Task<> writeEdit(HistoryManager& store, CustomVocabulary vocabulary,
                                   std::optional<QStringList> synonyms);
    void show(Loaded loaded);
    void refilter();
    void setLoadsUnderWay(int count);
    void report(const QString& message);
    void closeAddSheet();
    void closeEditSheet();

    SearchFolding m_folding;
    VocabularyListModel m_terms;
    CategoryChipListModel m_categoryChips;
    QList<CustomVocabulary> m_vocabulary;
    // The term texts as the search compares them, one per term of m_vocabulary.
    QStringList m_foldedTerms;
    QHash<qint64, QList<VocabularySynonym>> m_synonymsByVocabId;
    QString m_searchText;
    std::optional<QString> m_selectedCategory;
    int m_loadsUnderWay = 0;
    bool m_firstLoadEnded = false;
    // A load's list shows only when no later one has shown first.
    LatestLoad m_loads;
    QPointer<VocabularySheetModel> m_addSheet;
    QPointer<VocabularySheetModel> m_editSheet;
    bool m_showingExportAlert = false;
    QString m_exportMessage;
};
