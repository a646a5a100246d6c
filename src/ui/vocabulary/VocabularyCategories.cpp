#include "ui/vocabulary/VocabularyCategories.h"

#include "ui/settings/SettingsAppearance.h"

const QList<VocabularyCategories::Category>& VocabularyCategories::all()
{
    static const QList<Category> categories{
        {QStringLiteral("person"), QStringLiteral("Person")},
        {QStringLiteral("company"), QStringLiteral("Company")},
        {QStringLiteral("technical"), QStringLiteral("Technical")},
        {QStringLiteral("product"), QStringLiteral("Product")},
        {QStringLiteral("other"), QStringLiteral("Other")},
    };
    return categories;
}

QColor VocabularyCategories::color(const QString& key)
{
    // The desktop's standard colours of the light appearance, as the settings window keeps it.
    if (key == u"person")
        return QColor(0x00, 0x7a, 0xff);
    if (key == u"company")
        return QColor(0xaf, 0x52, 0xde);
    if (key == u"technical")
        return QColor(0xff, 0x95, 0x00);
    if (key == u"product")
        return QColor(0x34, 0xc7, 0x59);
    return SettingsAppearance::gray();
}
