#include "FakeAccessibility.h"

namespace {

class FieldElement final : public Accessibility::Element {
public:
    explicit FieldElement(FakeAccessibility::Field& field) : m_field(field) {}

    bool setValue(const QString& text) override
    {
        if (m_field.refusesChanges)
            return false;
        m_field.value = text;
        return true;
    }

    bool hasSelectedTextRange() override { return m_field.selection.has_value(); }

    bool setSelectedText(const QString& text) override
    {
        if (m_field.refusesChanges || !m_field.selection)
            return false;
        const auto [start, length] = *m_field.selection;
        m_field.value.replace(start, length, text);
        m_field.selection = std::pair(start + int(text.size()), 0);
        return true;
    }

private:
    FakeAccessibility::Field& m_field;
};

} // namespace

std::unique_ptr<Accessibility::Element> FakeAccessibility::focusedElement()
{
    if (!focused)
        return nullptr;
    return std::make_unique<FieldElement>(*focused);
}
