#include "ui/vocabulary/VocabularySettingsContentModel.h"

#include "platform/BackgroundWork.h"
#include "services/DescribedError.h"
#include "services/LocalFile.h"
#include "services/PlatformError.h"
#include "services/storage/HistoryManager.h"
#include "services/storage/VocabularyImport.h"
#include "ui/settings/SettingsViewModel.h"
#include "ui/vocabulary/VocabularyCategories.h"

#include <QCoroFuture>
#include <QFileDevice>
#include <QFileInfo>
#include <QLocale>
#include <QVariantMap>

#include <algorithm>
#include <exception>
#include <utility>

namespace {

QList<CategoryChipListModel::Chip> filterChips()
{
    QList<CategoryChipListModel::Chip> chips{{QStringLiteral("All"), std::nullopt, 0}};
    for (const VocabularyCategories::Category& category : VocabularyCategories::all())
        chips.append({category.label, category.key, 0});
    return chips;
}

[[noreturn]] void refuseLargeFile()
{
    throw PlatformError(PlatformError::Domain::File, int(QFileDevice::ReadError),
                        QStringLiteral("The file is larger than 10 MB."));
}

// The whole file, refused unread when it is larger than the import takes.
QByteArray readDocument(const QString& path)
{
    const QFileInfo info(path);
    if (info.isFile() && info.size() > VocabularySettingsContentModel::maximumImportSize)
        refuseLargeFile();
    // A file that grows meanwhile, or a device without a size, is still read no further.
    QByteArray bytes = LocalFile::read(path, VocabularySettingsContentModel::maximumImportSize + 1);
    if (bytes.size() > VocabularySettingsContentModel::maximumImportSize)
        refuseLargeFile();
    return bytes;
}

bool isDecodingFailure(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const VocabularyImportError&) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

const QList<VocabularySettingsContentModel::ExampleTerm>& VocabularySettingsContentModel::exampleTerms()
{
    static const QList<ExampleTerm> examples{
        {QStringLiteral("Kubernetes"), QStringLiteral("technical"), 3, {QStringLiteral("K8s"), QStringLiteral("k8s")}},
        {QStringLiteral("OpenAI"), QStringLiteral("company"), 3, {QStringLiteral("open AI")}},
        {QStringLiteral("ChatGPT"), QStringLiteral("product"), 4, {QStringLiteral("chat GPT"), QStringLiteral("GPT")}},
        {QStringLiteral("API"), QStringLiteral("technical"), 2, {QStringLiteral("api")}},
        {QStringLiteral("GitHub"), QStringLiteral("technical"), 3, {QStringLiteral("git hub")}},
        {QStringLiteral("macOS"), QStringLiteral("product"), 2, {QStringLiteral("Mac OS"), QStringLiteral("mac os")}},
    };
    return examples;
}

FilePanels::FileType VocabularySettingsContentModel::documentType()
{
    return {QStringLiteral("JSON"), QStringLiteral("json")};
}

VocabularySettingsContentModel::VocabularySettingsContentModel(QObject* parent)
    : SettingsPageModel(parent), m_folding(QLocale::system()), m_categoryChips(filterChips())
{
}

VocabularySettingsContentModel::~VocabularySettingsContentModel() = default;

void VocabularySettingsContentModel::appear(SettingsViewModel&, QObject&)
{
    detach(loadVocabulary(), QStringLiteral("[Vocabulary] Loading the terms"));
}

QVariantList VocabularySettingsContentModel::boostLevels()
{
    const QStringList descriptions{
        QStringLiteral("Low priority - subtle improvement"), QStringLiteral("Normal - balanced recognition"),
        QStringLiteral("Medium - noticeable preference"), QStringLiteral("High - strong preference"),
        QStringLiteral("Maximum - highest priority")};
    QVariantList levels;
    for (qsizetype i = 0; i < descriptions.size(); ++i)
        levels.append(
            QVariantMap{{QStringLiteral("level"), int(i + 1)}, {QStringLiteral("description"), descriptions[i]}});
    return levels;
}

QList<CustomVocabulary> VocabularySettingsContentModel::filteredVocabulary() const
{
    const QString query = m_searchText.isEmpty() ? QString() : m_folding.fold(m_searchText);
    QList<CustomVocabulary> kept;
    for (qsizetype i = 0; i < m_vocabulary.size(); ++i) {
        const CustomVocabulary& term = m_vocabulary[i];
        if (m_selectedCategory && term.category != m_selectedCategory)
            continue;
        if (!m_searchText.isEmpty() && !m_foldedTerms[i].contains(query))
            continue;
        kept.append(term);
    }
    return kept;
}

void VocabularySettingsContentModel::setSearchText(const QString& text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    Q_EMIT searchTextChanged();
    Q_EMIT filtersChanged();
    refilter();
}

void VocabularySettingsContentModel::chooseCategoryChip(int row)
{
    const std::optional<CategoryChipListModel::Chip> chip = m_categoryChips.at(row);
    if (!chip || chip->key == m_selectedCategory)
        return;
    m_selectedCategory = chip->key;
    m_categoryChips.setSelectedKey(m_selectedCategory);
    Q_EMIT filtersChanged();
    refilter();
}

QString VocabularySettingsContentModel::termsTitle() const
{
    return QStringLiteral("Terms (%1)").arg(m_terms.rowCount());
}

QString VocabularySettingsContentModel::emptyText() const
{
    return m_searchText.isEmpty() && !m_selectedCategory ? QStringLiteral("No vocabulary yet")
                                                         : QStringLiteral("No matching terms");
}

void VocabularySettingsContentModel::refilter()
{
    QList<VocabularyListModel::Row> rows;
    for (const CustomVocabulary& term : filteredVocabulary())
        rows.append({term, term.id ? m_synonymsByVocabId.value(*term.id) : QList<VocabularySynonym>()});
    m_terms.setRows(std::move(rows));
    Q_EMIT filteredVocabularyChanged();
}

void VocabularySettingsContentModel::show(Loaded loaded)
{
    m_vocabulary = std::move(loaded.vocabulary);
    m_synonymsByVocabId = std::move(loaded.synonymsByVocabId);
    m_foldedTerms.clear();
    for (const CustomVocabulary& term : m_vocabulary)
        m_foldedTerms.append(m_folding.fold(term.term));

    // Chip counts are over the whole list, whatever the filters.
    QList<qint64> counts{m_vocabulary.size()};
    for (const VocabularyCategories::Category& category : VocabularyCategories::all()) {
        counts.append(std::count_if(m_vocabulary.cbegin(), m_vocabulary.cend(),
                                    [&](const CustomVocabulary& term) { return term.category == category.key; }));
    }
    m_categoryChips.setCounts(counts);
    refilter();
}

void VocabularySettingsContentModel::setLoadsUnderWay(int count)
{
    const bool was = isLoading();
    m_loadsUnderWay = count;
    if (isLoading() != was)
        Q_EMIT isLoadingChanged();
}

PageStore VocabularySettingsContentModel::vocabularyStore() const
{
    return pageStore(QStringLiteral("[Vocabulary]"));
}

QCoro::Task<> VocabularySettingsContentModel::loadVocabulary()
{
    const QPointer<VocabularySettingsContentModel> self(this);
    const quint64 load = m_loads.start();
    setLoadsUnderWay(m_loadsUnderWay + 1);

    const PageStore page = vocabularyStore();
    std::optional<Loaded> loaded;
    QCoro::Task<std::unique_ptr<HistoryManager>> opening = openPageStore(page);
    if (std::unique_ptr<HistoryManager> store = co_await opening)
        loaded = co_await readVocabulary(*store, page);
    if (!self)
        co_return;

    if (loaded && m_loads.take(load))
        show(std::move(*loaded));
    m_firstLoadEnded = true;
    setLoadsUnderWay(m_loadsUnderWay - 1);
}

QCoro::Task<std::optional<QList<CustomVocabulary>>>
VocabularySettingsContentModel::fetchVocabulary(HistoryManager& store, const PageStore& page)
{
    try {
        co_return co_await store.getVocabulary();
    } catch (...) {
        page.logDropped(QStringLiteral("Reading the terms"), std::current_exception());
        co_return std::nullopt;
    }
}

QCoro::Task<VocabularySettingsContentModel::Loaded>
VocabularySettingsContentModel::readVocabulary(HistoryManager& store, const PageStore& page)
{
    std::optional<QList<CustomVocabulary>> vocabulary = co_await fetchVocabulary(store, page);
    if (!vocabulary || vocabulary->isEmpty()) {
        co_await seedExampleVocabulary(store, page);
        vocabulary = co_await fetchVocabulary(store, page);
    }
    Loaded loaded{.vocabulary = vocabulary.value_or(QList<CustomVocabulary>()), .synonymsByVocabId = {}};
    for (const CustomVocabulary& term : loaded.vocabulary) {
        if (!term.id)
            continue;
        QList<VocabularySynonym> synonyms;
        try {
            synonyms = co_await store.getSynonyms(*term.id);
        } catch (...) {
            page.logDropped(QStringLiteral("Reading the synonyms of term %1").arg(*term.id), std::current_exception());
            synonyms.clear();
        }
        loaded.synonymsByVocabId.insert(*term.id, synonyms);
    }
    co_return loaded;
}

QCoro::Task<> VocabularySettingsContentModel::seedExampleVocabulary(HistoryManager& store, const PageStore& page)
{
    for (const ExampleTerm& example : exampleTerms()) {
        // Named, not a temporary of the await expression: GCC 12 may destroy those twice.
        const std::optional<QString> category = example.category;
        try {
            co_await store.addVocabulary(example.term, category, example.boost, example.synonyms);
        } catch (...) {
            // A term already stored, or one the store refuses, is skipped.
            page.logDropped(QStringLiteral("Storing the example \"%1\"").arg(example.term), std::current_exception());
        }
    }
}

template <typename Write>
QCoro::Task<PageWriteOutcome> VocabularySettingsContentModel::change(Write write, std::function<void()> written)
{
    return changeOnPageStore(*this, &VocabularySettingsContentModel::loadVocabulary, vocabularyStore().open,
                             std::move(write), std::move(written));
}

template <typename Write> QCoro::Task<> VocabularySettingsContentModel::changeDropping(QString what, Write write)
{
    return changeOnPageStoreOrLog(*this, &VocabularySettingsContentModel::loadVocabulary, vocabularyStore(),
                                  std::move(what), std::move(write));
}

QCoro::Task<> VocabularySettingsContentModel::addVocabulary(QString term, std::optional<QString> category, qint64 boost,
                                                            QStringList synonyms)
{
    QCoro::Task<> writing = changeDropping(QStringLiteral("Adding a term"), [=](HistoryManager& store) {
        return store.addVocabulary(term, category, boost, synonyms);
    });
    co_await writing;
}

QCoro::Task<> VocabularySettingsContentModel::writeEdit(HistoryManager& store, CustomVocabulary vocabulary,
                                                        std::optional<QStringList> synonyms)
{
    if (!synonyms) {
        co_await store.updateVocabulary(vocabulary);
        co_return;
    }
    synonyms->removeIf([](const QString& synonym) { return synonym.isEmpty(); });
    co_await store.updateVocabulary(vocabulary, *synonyms);
}

QCoro::Task<> VocabularySettingsContentModel::updateVocabulary(CustomVocabulary vocabulary,
                                                               std::optional<QStringList> synonyms)
{
    QCoro::Task<> writing = changeDropping(QStringLiteral("Updating a term"), [=](HistoryManager& store) {
        return writeEdit(store, vocabulary, synonyms);
    });
    co_await writing;
}

template <typename Write>
QCoro::Task<> VocabularySettingsContentModel::saveSheet(QPointer<VocabularySheetModel> sheet,
                                                        CustomVocabulary vocabulary, Write write)
{
    const QPointer<VocabularySettingsContentModel> self(this);
    if (holdsTerm(vocabulary.term, vocabulary.id)) {
        sheet->refuse(duplicateTermText());
        co_return;
    }
    // Closed as soon as the store took the term; the list follows when the reload ends.
    const auto close = [this, sheet] {
        if (sheet && sheet == m_addSheet)
            closeAddSheet();
        else if (sheet && sheet == m_editSheet)
            closeEditSheet();
    };
    QCoro::Task<PageWriteOutcome> writing = change(std::move(write), close);
    const PageWriteOutcome outcome = co_await writing;
    const std::exception_ptr refused = outcome.refused;
    if (!refused || !self || !sheet)
        co_return;
    // The reload shows what the store holds, so a term that another writer stored meanwhile is told as
    // such.
    sheet->refuse(holdsTerm(vocabulary.term, vocabulary.id)
                      ? duplicateTermText()
                      : QStringLiteral("The term could not be saved: ") + describe(refused).description);
}

bool VocabularySettingsContentModel::holdsTerm(const QString& term, std::optional<qint64> except) const
{
    return std::any_of(m_vocabulary.cbegin(), m_vocabulary.cend(), [&](const CustomVocabulary& stored) {
        return stored.term == term && (!except || stored.id != except);
    });
}

QCoro::Task<> VocabularySettingsContentModel::deleteVocabulary(CustomVocabulary vocabulary)
{
    if (!vocabulary.id)
        co_return;
    QCoro::Task<> writing =
        changeDropping(QStringLiteral("Deleting a term"),
                       [id = *vocabulary.id](HistoryManager& store) { return store.deleteVocabulary(id); });
    co_await writing;
}

QCoro::Task<> VocabularySettingsContentModel::exportVocabulary()
{
    const QPointer<VocabularySettingsContentModel> self(this);
    FilePanels* const panels = shell() ? &shell()->filePanels() : nullptr;
    QCoro::Task<std::unique_ptr<HistoryManager>> opening = openPageStore(vocabularyStore());
    std::unique_ptr<HistoryManager> store = co_await opening;
    if (!store)
        co_return;

    QString message;
    try {
        QByteArray document = co_await store->exportVocabulary();
        store.reset();
        // The panel belongs to the page: none opens once the page has gone.
        if (!self || !panels)
            co_return;
        // Named, not temporaries of the await expressions: GCC 12 may destroy those twice.
        QCoro::Task<std::optional<QString>> choosing = panels->chooseSaveLocation(exportFileName(), documentType());
        const std::optional<QString> path = co_await choosing;
        if (!path)
            co_return;
        // The file the user chose is written even when the page has gone meanwhile.
        QFuture<void> written =
            runInBackground([path = *path, document = std::move(document)] { LocalFile::replace(path, document); });
        co_await written;
        message = QStringLiteral("Vocabulary exported successfully!");
    } catch (...) {
        message = QStringLiteral("Export failed: ") + describe(std::current_exception()).description;
    }
    if (self)
        self->report(message);
}

QCoro::Task<> VocabularySettingsContentModel::importVocabulary()
{
    const QPointer<VocabularySettingsContentModel> self(this);
    FilePanels* const panels = shell() ? &shell()->filePanels() : nullptr;
    if (!panels)
        co_return;
    // Named, not temporaries of the await expressions: GCC 12 may destroy those twice.
    QCoro::Task<std::optional<QString>> choosing = panels->chooseFileToOpen(documentType());
    const std::optional<QString> path = co_await choosing;
    if (!path || !self)
        co_return;
    QCoro::Task<std::unique_ptr<HistoryManager>> opening = openPageStore(vocabularyStore());
    std::unique_ptr<HistoryManager> store = co_await opening;
    if (!store)
        co_return;

    QString message;
    bool reloads = false;
    try {
        QFuture<QByteArray> reading = runInBackground([path = *path] { return readDocument(path); });
        const QByteArray document = co_await reading;
        try {
            const qint64 added = co_await store->importVocabulary(document);
            message = QStringLiteral("Imported %1 vocabulary items!").arg(added);
            reloads = true;
        } catch (...) {
            // A document that cannot be read stores nothing; a store failure part-way keeps what came before.
            reloads = !isDecodingFailure(std::current_exception());
            throw;
        }
    } catch (...) {
        message = QStringLiteral("Import failed: ") + describe(std::current_exception()).description;
    }
    store.reset();
    if (!self)
        co_return;
    if (reloads)
        detach(loadVocabulary(), QStringLiteral("[Vocabulary] Loading the terms"));
    report(message);
}

void VocabularySettingsContentModel::report(const QString& message)
{
    m_exportMessage = message;
    m_showingExportAlert = true;
    Q_EMIT exportAlertChanged();
}

void VocabularySettingsContentModel::dismissExportAlert()
{
    if (!m_showingExportAlert)
        return;
    m_showingExportAlert = false;
    Q_EMIT exportAlertChanged();
}

void VocabularySettingsContentModel::exportJSON()
{
    detach(exportVocabulary(), QStringLiteral("[Vocabulary] Exporting the terms"));
}

void VocabularySettingsContentModel::importJSON()
{
    detach(importVocabulary(), QStringLiteral("[Vocabulary] Importing terms"));
}

void VocabularySettingsContentModel::openAddSheet()
{
    if (m_addSheet)
        return;
    m_addSheet = new VocabularySheetModel(
        [this](const CustomVocabulary& vocabulary, const std::optional<QStringList>& synonyms) {
            const QStringList list = synonyms.value_or(QStringList());
            detach(saveSheet(m_addSheet, vocabulary,
                             [vocabulary, list](HistoryManager& store) {
                                 return store.addVocabulary(vocabulary.term, vocabulary.category, vocabulary.boost,
                                                            list);
                             }),
                   QStringLiteral("[Vocabulary] Saving the add sheet"));
        },
        [this] { closeAddSheet(); }, this);
    Q_EMIT addSheetChanged();
}

void VocabularySettingsContentModel::editTerm(int row)
{
    const std::optional<VocabularyListModel::Row> shown = m_terms.at(row);
    if (!shown || m_editSheet)
        return;
    m_editSheet = new VocabularySheetModel(
        shown->vocabulary, shown->synonyms,
        [this](const CustomVocabulary& vocabulary, const std::optional<QStringList>& synonyms) {
            detach(saveSheet(m_editSheet, vocabulary,
                             [vocabulary, synonyms](HistoryManager& store) {
                                 return writeEdit(store, vocabulary, synonyms);
                             }),
                   QStringLiteral("[Vocabulary] Saving the edit sheet"));
        },
        [this] { closeEditSheet(); }, this);
    Q_EMIT editSheetChanged();
}

void VocabularySettingsContentModel::deleteTerm(int row)
{
    if (const std::optional<VocabularyListModel::Row> shown = m_terms.at(row))
        detach(deleteVocabulary(shown->vocabulary), QStringLiteral("[Vocabulary] Deleting a term"));
}

void VocabularySettingsContentModel::cancelSheets()
{
    if (m_addSheet)
        m_addSheet->cancel();
    if (m_editSheet)
        m_editSheet->cancel();
}

void VocabularySettingsContentModel::closeAddSheet()
{
    VocabularySheetModel* const gone = std::exchange(m_addSheet, nullptr);
    Q_EMIT addSheetChanged();
    // The sheet's view lets go of it first; its save or cancel may still be on the stack.
    if (gone)
        gone->deleteLater();
}

void VocabularySettingsContentModel::closeEditSheet()
{
    VocabularySheetModel* const gone = std::exchange(m_editSheet, nullptr);
    Q_EMIT editSheetChanged();
    if (gone)
        gone->deleteLater();
}
