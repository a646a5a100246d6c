#include "ui/snippets/SnippetsSettingsContentModel.h"

#include "services/DescribedError.h"
#include "services/storage/HistoryManager.h"
#include "ui/settings/SettingsViewModel.h"

#include <algorithm>

namespace {

// A read that fails counts as no list.
QCoro::Task<std::optional<QList<Snippet>>> fetchSnippets(HistoryManager& store, const PageStore& page)
{
    try {
        co_return co_await store.getSnippets();
    } catch (...) {
        page.logDropped(QStringLiteral("Reading the snippets"), std::current_exception());
        co_return std::nullopt;
    }
}

// Stores the examples one after the other; one that the store refuses is left out.
QCoro::Task<> seedExampleSnippets(HistoryManager& store, const PageStore& page)
{
    for (const SnippetsSettingsContentModel::Example& example : SnippetsSettingsContentModel::examples) {
        const QString trigger = QString::fromUtf8(example.trigger);
        try {
            co_await store.createSnippet(trigger, QString::fromUtf8(example.expansion),
                                         QString::fromUtf8(example.category), std::nullopt);
        } catch (...) {
            page.logDropped(QStringLiteral("Storing the example \"%1\"").arg(trigger), std::current_exception());
        }
    }
}

} // namespace

const SnippetsSettingsContentModel::Example SnippetsSettingsContentModel::examples[5] = {
    {"my email", "your.name@example.com", "contact"},
    {"meeting link", "https://meet.example.com/j/1234567890", "meeting"},
    {"today date", "Today is {{date}}, {{weekday}}", "date"},
    {"email signature", "Best regards,\nYour Name\nYour Title | Company\nPhone: +1 (555) 123-4567", "email"},
    {"thank you", "Thank you for your time and consideration. Please let me know if you have any questions.", "email"},
};

SnippetsSettingsContentModel::SnippetsSettingsContentModel(SettingsViewModel* shell, QObject* parent)
    : SettingsPageModel(parent), m_fold(QLocale()), m_filtered(this)
{
    setShell(shell);
}

SnippetsSettingsContentModel::~SnippetsSettingsContentModel() = default;

void SnippetsSettingsContentModel::appear(SettingsViewModel& /*shell*/, QObject& /*context*/)
{
    detach(loadSnippets(), QStringLiteral("[Snippets] Loading the snippets"));
}

PageStore SnippetsSettingsContentModel::snippetStore() const
{
    return pageStore(QStringLiteral("[Snippets]"));
}

QList<Scene> SnippetsSettingsContentModel::scenes() const
{
    const AppState* const state = appState();
    return state ? state->scenes() : QList<Scene>();
}

void SnippetsSettingsContentModel::setIsLoading(bool loading)
{
    if (loading == m_isLoading)
        return;
    m_isLoading = loading;
    Q_EMIT isLoadingChanged();
}

void SnippetsSettingsContentModel::setSearchText(const QString& text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    Q_EMIT searchTextChanged();
    refilter();
}

void SnippetsSettingsContentModel::refilter()
{
    QList<Snippet> kept;
    if (m_searchText.isEmpty()) {
        kept = m_snippets;
    } else {
        const QString query = m_fold.fold(m_searchText);
        for (qsizetype i = 0; i < m_snippets.size(); ++i)
            if (m_folded[i].first.contains(query) || m_folded[i].second.contains(query))
                kept.append(m_snippets[i]);
    }
    if (kept == m_filtered.snippets())
        return;
    m_filtered.setSnippets(kept);
    Q_EMIT filteredSnippetsChanged();
}

QString SnippetsSettingsContentModel::listTitle() const
{
    return QStringLiteral("Your Snippets (%1)").arg(filteredSnippets().size());
}

QString SnippetsSettingsContentModel::emptyTitle() const
{
    return m_searchText.isEmpty() ? QStringLiteral("No snippets yet") : QStringLiteral("No matching snippets");
}

std::optional<Snippet> SnippetsSettingsContentModel::editingSnippet() const
{
    return m_editSheet ? m_editSheet->snippet() : std::nullopt;
}

QCoro::Task<> SnippetsSettingsContentModel::loadSnippets()
{
    const QPointer<SnippetsSettingsContentModel> self(this);
    const quint64 load = m_loads.start();
    setIsLoading(true);

    const PageStore page = snippetStore();
    QCoro::Task<std::unique_ptr<HistoryManager>> opening = openPageStore(page);
    const std::unique_ptr<HistoryManager> store = co_await opening;
    if (!self)
        co_return;
    if (!store) {
        finishLoad(load, std::nullopt);
        co_return;
    }
    std::optional<QList<Snippet>> list = co_await fetchSnippets(*store, page);
    if (!self)
        co_return;
    if (!list || list->isEmpty()) {
        // The examples go in whole even when the page goes meanwhile, so that no later load finds
        // only some of them.
        co_await seedExampleSnippets(*store, page);
        if (!self)
            co_return;
        list = co_await fetchSnippets(*store, page);
        if (!self)
            co_return;
        if (!list)
            list = QList<Snippet>();
    }
    finishLoad(load, list);
}

void SnippetsSettingsContentModel::finishLoad(quint64 load, const std::optional<QList<Snippet>>& list)
{
    if (!m_loads.isLatest(load))
        return;
    if (list) {
        m_snippets = *list;
        m_folded.clear();
        m_folded.reserve(m_snippets.size());
        for (const Snippet& snippet : m_snippets)
            m_folded.append({m_fold.fold(snippet.trigger), m_fold.fold(snippet.expansion)});
        refilter();
    }
    setIsLoading(false);
}

template <typename Write>
QCoro::Task<PageWriteOutcome> SnippetsSettingsContentModel::change(Write write, std::function<void()> written)
{
    return changeOnPageStore(*this, &SnippetsSettingsContentModel::loadSnippets, snippetStore().open, std::move(write),
                             std::move(written));
}

template <typename Write> QCoro::Task<> SnippetsSettingsContentModel::changeDropping(QString what, Write write)
{
    return changeOnPageStoreOrLog(*this, &SnippetsSettingsContentModel::loadSnippets, snippetStore(), std::move(what),
                                  std::move(write));
}

template <typename Write>
QCoro::Task<> SnippetsSettingsContentModel::saveSheet(QPointer<SnippetSheetModel> SnippetsSettingsContentModel::*slot,
                                                      void (SnippetsSettingsContentModel::*changed)(), QString trigger,
                                                      std::optional<qint64> id, Write write)
{
    const QPointer<SnippetsSettingsContentModel> self(this);
    const QPointer<SnippetSheetModel> sheet = this->*slot;
    if (holdsTrigger(trigger, id)) {
        sheet->refuse(duplicateTriggerText());
        co_return;
    }
    // Closed as soon as the store took the snippet; the list follows when the reload ends.
    const auto close = [this, slot, changed, sheet] {
        if (sheet && this->*slot == sheet)
            closeSheet(this->*slot, changed);
    };
    QCoro::Task<PageWriteOutcome> writing = change(std::move(write), close);
    const PageWriteOutcome outcome = co_await writing;
    const std::exception_ptr refused = outcome.refused;
    if (!refused || !self || !sheet)
        co_return;
    // The reload shows what the store holds, so a trigger that another writer stored meanwhile is told
    // as such.
    sheet->refuse(holdsTrigger(trigger, id)
                      ? duplicateTriggerText()
                      : QStringLiteral("The snippet could not be saved: ") + describe(refused).description);
}

bool SnippetsSettingsContentModel::holdsTrigger(const QString& trigger, std::optional<qint64> except) const
{
    return std::any_of(m_snippets.cbegin(), m_snippets.cend(), [&](const Snippet& snippet) {
        return snippet.trigger == trigger && (!except || snippet.id != except);
    });
}

QCoro::Task<> SnippetsSettingsContentModel::addSnippet(QString trigger, QString expansion,
                                                       std::optional<QString> category, std::optional<QString> sceneId)
{
    QCoro::Task<> writing = changeDropping(QStringLiteral("Adding a snippet"), [=](HistoryManager& store) {
        return store.createSnippet(trigger, expansion, category, sceneId);
    });
    co_await writing;
}

QCoro::Task<> SnippetsSettingsContentModel::updateSnippet(Snippet snippet)
{
    QCoro::Task<> writing =
        changeDropping(QStringLiteral("Updating a snippet"),
                       [snippet = std::move(snippet)](HistoryManager& store) { return store.updateSnippet(snippet); });
    co_await writing;
}

QCoro::Task<> SnippetsSettingsContentModel::deleteSnippet(Snippet snippet)
{
    if (!snippet.id)
        co_return;
    QCoro::Task<> writing =
        changeDropping(QStringLiteral("Deleting a snippet"),
                       [id = *snippet.id](HistoryManager& store) { return store.deleteSnippet(id); });
    co_await writing;
}

void SnippetsSettingsContentModel::showAddSnippet()
{
    if (m_addSheet)
        return;
    m_addSheet = new SnippetSheetModel(
        scenes(),
        [this](const QString& trigger, const QString& expansion, const std::optional<QString>& category,
               const std::optional<QString>& sceneId) {
            detach(saveSheet(&SnippetsSettingsContentModel::m_addSheet, &SnippetsSettingsContentModel::addSheetChanged,
                             trigger, std::nullopt,
                             [=](HistoryManager& store) {
                                 return store.createSnippet(trigger, expansion, category, sceneId);
                             }),
                   QStringLiteral("[Snippets] Saving the add sheet"));
        },
        [this] { closeSheet(m_addSheet, &SnippetsSettingsContentModel::addSheetChanged); }, this);
    Q_EMIT addSheetChanged();
}

void SnippetsSettingsContentModel::editSnippet(int row)
{
    const std::optional<Snippet> snippet = m_filtered.snippetAt(row);
    if (!snippet || m_editSheet)
        return;
    m_editSheet = new SnippetSheetModel(
        *snippet, scenes(),
        [this](const Snippet& edited) {
            detach(saveSheet(&SnippetsSettingsContentModel::m_editSheet,
                             &SnippetsSettingsContentModel::editSheetChanged, edited.trigger, edited.id,
                             [edited](HistoryManager& store) { return store.updateSnippet(edited); }),
                   QStringLiteral("[Snippets] Saving the edit sheet"));
        },
        [this] { closeSheet(m_editSheet, &SnippetsSettingsContentModel::editSheetChanged); }, this);
    Q_EMIT editSheetChanged();
}

void SnippetsSettingsContentModel::deleteSnippet(int row)
{
    if (const std::optional<Snippet> snippet = m_filtered.snippetAt(row))
        detach(deleteSnippet(*snippet), QStringLiteral("[Snippets] Deleting a snippet"));
}

void SnippetsSettingsContentModel::cancelSheets()
{
    if (m_addSheet)
        m_addSheet->cancel();
    if (m_editSheet)
        m_editSheet->cancel();
}

void SnippetsSettingsContentModel::closeSheet(QPointer<SnippetSheetModel>& sheet,
                                              void (SnippetsSettingsContentModel::*changed)())
{
    SnippetSheetModel* const gone = sheet;
    if (!gone)
        return;
    sheet = nullptr;
    Q_EMIT(this->*changed)();
    gone->deleteLater();
}
