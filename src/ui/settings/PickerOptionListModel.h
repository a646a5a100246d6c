#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The fixed options of a settings picker: the label shown and the value stored.
class PickerOptionListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A settings page makes its pickers' options.")

public:
    struct Option {
        QString label;
        QString value;
    };

    enum Role { LabelRole = Qt::UserRole + 1, ValueRole };
    Q_ENUM(Role)

    explicit PickerOptionListModel(QList<Option> options, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<Option>& options() const { return m_options; }
    // The row of the option that stores `value`, or -1 when none does.
    int indexOf(const QString& value) const;
    std::optional<Option> at(int row) const;

private:
    QList<Option> m_options;
};
