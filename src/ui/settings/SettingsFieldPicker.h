#pragma once

#include "core/AppSettings.h"
#include "ui/settings/OptionPicker.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class SettingsPageModel;

// A settings page's picker of one text field of the settings record: the options, which one the
// record holds (none when it holds a value that no option stores), and the user's pick, which
// writes that field and saves the record. Showing a value that no option stores writes nothing.
//
// A picker that offers the field's own values also lists, after its options and labelled with the
// value itself, the field's default and the value the record holds when no option stores them: so
// the value in use shows, and the default can be picked back.
class SettingsFieldPicker : public OptionPicker {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A settings page makes its pickers.")

public:
    // Belongs to `page`, which must be its parent.
    enum class OwnValues { Hidden, Offered };

    SettingsFieldPicker(SettingsPageModel& page, QString AppSettings::*field,
                        QList<PickerOptionListModel::Option> options, OwnValues ownValues = OwnValues::Hidden);

    // The row of the option that the record holds, or -1.
    int selectedIndex() const override;
    // Stores the value of this row; a row that is no option changes nothing.
    Q_INVOKABLE void choose(int row) override;

private:
    // Lists the default and the value held where no fixed option stores them.
    void offerOwnValues();

    SettingsPageModel& m_page;
    QString AppSettings::*m_field;
};
