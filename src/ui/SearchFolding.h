#pragma once

#include <QLocale>
#include <QString>

// A text as the search fields compare it: letter case folded as the user's locale folds it (Turkish
// and Azerbaijani keep their dotted and dotless i apart), then composed, so that a letter with a
// combining mark matches its precomposed form. Diacritics are kept: "é" does not match "e".
class SearchFolding {
public:
    explicit SearchFolding(const QLocale& locale);

    QString fold(const QString& text) const;

private:
    bool m_turkic;
};
