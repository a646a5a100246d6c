#pragma once

#include "ui/settings/PickerOptionListModel.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What a pop-up picker (SettingsPicker) shows and does: its options, the one selected (none when the
// value it stands for is no option's), and the user's pick. What is selected and what a pick does
// belong to the kind of picker.
class OptionPicker : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A page makes its pickers.")
    Q_PROPERTY(PickerOptionListModel* options READ options CONSTANT)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedLabel READ selectedLabel NOTIFY selectionChanged)

public:
    explicit OptionPicker(QList<PickerOptionListModel::Option> options, QObject* parent = nullptr);

    PickerOptionListModel* options() { return &m_options; }
    const PickerOptionListModel& optionList() const { return m_options; }
    // The row of the selected option, or -1.
    virtual int selectedIndex() const = 0;
    // Its label, or an empty text.
    QString selectedLabel() const;
    // The user picks a row; a row that is no option changes nothing.
    Q_INVOKABLE virtual void choose(int row) = 0;

Q_SIGNALS:
    void selectionChanged();

private:
    PickerOptionListModel m_options;
};
