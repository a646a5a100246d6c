/*
 * Exercises the snippet records of the store: creating, trigger uniqueness, scene filtering,
 * ordering by use count and then creation, counting uses, updating from a caller's copy, and
 * deleting. A helper creates a snippet with a given number of uses, and another finds one snippet
 * by id by scanning getSnippets. Together they let each test set up an order or a state and then
 * read the resulting list back.
 */
#include "StoreFixture.h"
#include "services/storage/RecordError.h"

namespace {

class SnippetStoreTest : public StoreFixture {
protected:
    static QStringList triggers(const QList<Snippet>& snippets)
    {
        QStringList result;
        for (const Snippet& snippet : snippets)
            result.append(snippet.trigger);
        return result;
    }

    // The expansion is just the trigger in upper case, with no category. Each use is one call to
    // incrementSnippetUseCount.
    qint64 createWithCount(const QString& trigger, const std::optional<QString>& sceneId, int uses)
    {
        const qint64 id = store().createSnippet(trigger, trigger.toUpper(), std::nullopt, sceneId);
        for (int i = 0; i < uses; ++i)
            store().incrementSnippetUseCount(id);
        return id;
    }

    // Scans the full list. If the id is missing, it records a non-fatal failure and returns a
    // default Snippet, so the test goes on to its remaining checks.
    Snippet stored(qint64 id)
    {
        for (const Snippet& snippet : store().getSnippets()) {
            if (snippet.id == id)
                return snippet;
        }
        ADD_FAILURE() << "no snippet " << id;
        return {};
    }
};

} // namespace

TEST_F(SnippetStoreTest, ANewSnippetIsListedWithItsIdAndNoUse)
{
    const qint64 id = store().createSnippet("sig", "Best regards", "email", std::nullopt);
    // Both time fields take the clock's time at creation, and the use count starts at 0.
    EXPECT_EQ(store().getSnippets(std::nullopt), QList<Snippet>{(Snippet{.id = id,
                                                                         .trigger = "sig",
                                                                         .expansion = "Best regards",
                                                                         .category = "email",
                                                                         .sceneId = std::nullopt,
                                                                         .useCount = 0,
                                                                         .createdAt = clock.now(),
                                                                         .updatedAt = clock.now()})});
}

TEST_F(SnippetStoreTest, TriggersAreUniqueByExactComparison)
{
    store().createSnippet("sig", "one", std::nullopt, std::nullopt);
    try {
        store().createSnippet("sig", "two", std::nullopt, std::nullopt);
        ADD_FAILURE() << "a second sig was stored";
    } catch (const SQLite::Exception& error) {
        // The duplicate fails with SQLite's constraint error rather than a RecordError.
        EXPECT_EQ(error.getErrorCode(), SQLITE_CONSTRAINT);
    }
    // "Sig" differs from "sig" only in case and is accepted, so uniqueness compares triggers
    // exactly.
    store().createSnippet("Sig", "three", std::nullopt, std::nullopt);
    // Both have 0 uses, so they are listed in creation order.
    EXPECT_EQ(triggers(store().getSnippets()), (QStringList{"sig", "Sig"}));
}

TEST_F(SnippetStoreTest, ASceneSeesItsOwnSnippetsAndThoseOfNoSceneMostUsedFirst)
{
    createWithCount("A", std::nullopt, 5);
    createWithCount("B", "SCENE-X", 9);
    createWithCount("C", "SCENE-Y", 7);

    // Scene X sees B (9 uses) and the sceneless A (5), but not C from scene Y.
    EXPECT_EQ(triggers(store().getSnippets(QString("SCENE-X"))), (QStringList{"B", "A"}));
    EXPECT_EQ(triggers(store().getSnippets(QString("SCENE-Y"))), (QStringList{"C", "A"}));
    EXPECT_EQ(triggers(store().getSnippets(std::nullopt)), QStringList{"A"});
    // Scene ids match case-sensitively, so "scene-x" sees only the sceneless A.
    EXPECT_EQ(triggers(store().getSnippets(QString("scene-x"))), QStringList{"A"});
    // With no argument, every snippet is listed, sorted by use count: 9, 7, 5.
    EXPECT_EQ(triggers(store().getSnippets()), (QStringList{"B", "C", "A"}));
}

TEST_F(SnippetStoreTest, EqualUseCountsKeepTheOrderOfCreation)
{
    for (const char* trigger : {"c", "a", "b"})
        store().createSnippet(trigger, "x", std::nullopt, std::nullopt);
    // Equal counts keep the creation order c, a, b, not alphabetical order.
    EXPECT_EQ(triggers(store().getSnippets(std::nullopt)), (QStringList{"c", "a", "b"}));
}

TEST_F(SnippetStoreTest, EachIncrementCountsOnceAndMovesTheChangeTime)
{
    const qint64 id = store().createSnippet("sig", "x", std::nullopt, std::nullopt);
    const QDateTime created = clock.now();
    clock.set(created.addSecs(30));
    store().incrementSnippetUseCount(id);
    clock.set(created.addSecs(90));
    store().incrementSnippetUseCount(id);

    const Snippet snippet = stored(id);
    EXPECT_EQ(snippet.useCount, 2);
    // updatedAt follows the last increment (90 s), while createdAt stays at creation.
    EXPECT_EQ(snippet.updatedAt, created.addSecs(90));
    EXPECT_EQ(snippet.createdAt, created);
}

TEST_F(SnippetStoreTest, AnUpdateWritesEveryFieldFromTheCallersCopy)
{
    const qint64 id = store().createSnippet("sig", "Regards", "email", "SCENE-X");
    Snippet copy = stored(id);
    store().incrementSnippetUseCount(id);

    copy.trigger = "signature";
    copy.expansion = "Kind regards";
    copy.category.reset();
    copy.sceneId.reset();
    const QDateTime created = copy.createdAt;
    clock.set(created.addSecs(600));
    // Every field is written from the copy, including its use count of 0, which overwrites the
    // increment made after the copy was read.
    store().updateSnippet(copy);

    // The update stamps updatedAt with the clock's time at the call.
    copy.updatedAt = created.addSecs(600);
    // The copy was read before the increment, so the older count is written back.
    EXPECT_EQ(stored(id), copy);
    EXPECT_EQ(stored(id).useCount, 0);
}

TEST_F(SnippetStoreTest, AnUpdateWithoutARowOrOntoAnotherTriggerFailsAndChangesNothing)
{
    store().createSnippet("taken", "x", std::nullopt, std::nullopt);
    const qint64 id = store().createSnippet("mine", "y", std::nullopt, std::nullopt);
    Snippet snippet = stored(id);

    snippet.trigger = "taken";
    // Renaming onto an existing trigger breaks the uniqueness constraint and throws
    // SQLite::Exception.
    EXPECT_THROW(store().updateSnippet(snippet), SQLite::Exception);

    Snippet withoutId = snippet;
    withoutId.id.reset();
    try {
        store().updateSnippet(withoutId);
        ADD_FAILURE() << "updated a snippet without id";
    } catch (const RecordError& error) {
        // An update without an id fails with RecordError of kind NotFound before any row is
        // touched.
        EXPECT_EQ(error.kind(), RecordError::Kind::NotFound);
    }

    store().deleteSnippet(id);
    snippet.trigger = "mine again";
    // Once the row is deleted, the id no longer matches anything, and the update throws
    // RecordError.
    EXPECT_THROW(store().updateSnippet(snippet), RecordError);
    // None of the failed updates left a change behind: "taken" is the only snippet left.
    EXPECT_EQ(triggers(store().getSnippets()), QStringList{"taken"});
}

TEST_F(SnippetStoreTest, DeletingOrCountingAMissingSnippetIsNoError)
{
    const qint64 id = store().createSnippet("sig", "x", std::nullopt, std::nullopt);
    store().deleteSnippet(id);
    // Deleting and counting an id whose row is gone both return without throwing.
    store().deleteSnippet(id);
    store().incrementSnippetUseCount(id);
    EXPECT_EQ(count("snippets"), 0);
}
