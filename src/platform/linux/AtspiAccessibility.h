#pragma once

#include "platform/Accessibility.h"

#include <memory>

// The desktop's accessibility tree over AT-SPI, on the accessibility bus that the session bus names.
// Applications that expose no accessibility (or a desktop without the bus) have no focused element.
class AtspiAccessibility final : public Accessibility {
public:
    AtspiAccessibility();
    ~AtspiAccessibility() override;
    AtspiAccessibility(const AtspiAccessibility&) = delete;
    AtspiAccessibility& operator=(const AtspiAccessibility&) = delete;

    std::unique_ptr<Element> focusedElement() override;

    struct Bus;

private:
    std::unique_ptr<Bus> m_bus;
};
