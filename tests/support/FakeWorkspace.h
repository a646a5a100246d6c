#pragma once

#include "platform/Workspace.h"

#include <QHash>

// The test decides which application is in front, which run and which are installed.
class FakeWorkspace final : public Workspace {
public:
    std::optional<QString> frontmostApplicationId() override
    {
        ++queries;
        return frontmost;
    }

    QList<RunningApplication> runningApplications() override
    {
        ++runningQueries;
        return running;
    }

    std::optional<InstalledApplication> installedApplication(const QString& id) override
    {
        if (const auto found = installed.constFind(id); found != installed.cend())
            return found.value();
        return std::nullopt;
    }

    std::optional<QString> frontmost;
    int queries = 0;
    QList<RunningApplication> running;
    int runningQueries = 0;
    QHash<QString, InstalledApplication> installed;
};
