#pragma once

#include <QString>

#include <memory>

// The desktop's accessibility tree, as far as editing the text where the keyboard focus is needs it.
class Accessibility {
public:
    // One element of another application's user interface.
    class Element {
    public:
        virtual ~Element() = default;

        // Replaces the element's whole text. False when the element refuses or has no text.
        virtual bool setValue(const QString& text) = 0;
        // Whether the element has a text selection (an empty one is the caret).
        virtual bool hasSelectedTextRange() = 0;
        // Replaces the selected text, or inserts at the caret. False when the element refuses.
        virtual bool setSelectedText(const QString& text) = 0;
    };

    virtual ~Accessibility() = default;

    // The element that has the keyboard focus, or nothing.
    virtual std::unique_ptr<Element> focusedElement() = 0;
};
