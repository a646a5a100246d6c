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
class SettingsFieldPicker : public OptionPicker {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A settings page makes its pickers.")

public:
    // Belongs to `page`, which must be its parent.
    SettingsFieldPicker(SettingsPageModel& page, QString AppSettings::*field,
                        QList<PickerOptionListModel::Option> options);

    // The row of the option that the record holds, or -1.
    int selectedIndex() const override;
    // Stores the value of this row; a row that is no option changes nothing.
    Q_INVOKABLE void choose(int row) override;

private:
    SettingsPageModel& m_page;
    QString AppSettings::*m_field;
};
