#pragma once

#include "platform/Accessibility.h"

#include <optional>
#include <utility>

// One focused text field that the test sets up and then inspects: its text, its selection (start and
// length; nothing for an element without a text selection) and whether it refuses changes.
class FakeAccessibility final : public Accessibility {
public:
    struct Field {
        QString value;
        std::optional<std::pair<int, int>> selection;
        bool refusesChanges = false;
    };

    std::unique_ptr<Element> focusedElement() override;

    // Nothing when no element has the focus.
    std::optional<Field> focused;
};
