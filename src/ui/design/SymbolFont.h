#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QObject>
#include <QString>
#include <QStringView>
#include <QtQml/qqmlregistration.h>

// The symbols the views name ("mic.fill", "waveform", ...) as glyphs of the Material Icons font,
// which the views carry in their resources. A name without a glyph of its own draws an empty
// rounded square, and is reported as a warning in the "sondrel.symbols" category (an empty name
// only draws the square).
class SymbolFont : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString family READ family CONSTANT)

public:
    using QObject::QObject;

    // The font file in the resources.
    static QString resourcePath();
    // The font's family name; the first call adds the font to the application (GUI thread only).
    static QString family();

    static bool hasSymbol(QStringView name);
    // The code point of the symbol's glyph, or of the fallback glyph (with a warning for a name).
    static char32_t codePoint(QStringView name);
    static char32_t fallbackCodePoint();

    // The symbol drawn in `tint`, centred on a transparent square of `pixelSize` pixels. A valid
    // `outline` rims it in that colour, a pixel wide for every 24 pixels of size, so that the symbol
    // stays visible on a background as dark or as light as its tint.
    static QImage image(QStringView name, const QColor& tint, int pixelSize, const QColor& outline = QColor());
    // The same at the sizes a tray or a title bar asks for.
    static QIcon icon(QStringView name, const QColor& tint, const QColor& outline = QColor());

    // The text that shows the symbol in the symbol font.
    Q_INVOKABLE QString glyph(const QString& name) const;
};
