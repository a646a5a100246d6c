#pragma once

#include <QString>

#include <optional>

// The desktop's applications as the user sees them.
class Workspace {
public:
    virtual ~Workspace() = default;

    // The identifier of the application whose window is active: its desktop-entry id where one is
    // known, else its window class. Nothing when no window is active.
    virtual std::optional<QString> frontmostApplicationId() = 0;
};
