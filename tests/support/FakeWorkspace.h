#pragma once

#include "platform/Workspace.h"

// The test decides which application is in front.
class FakeWorkspace final : public Workspace {
public:
    std::optional<QString> frontmostApplicationId() override
    {
        ++queries;
        return frontmost;
    }

    std::optional<QString> frontmost;
    int queries = 0;
};
