#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The options of a settings picker: the label shown and the value stored. The fixed options come
// first; a picker may add options after them that follow what the settings hold.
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
    // Whether one of the fixed options stores `value`.
    bool hasFixedOption(const QString& value) const;
    // Replaces the options after the fixed ones.
    void setAddedOptions(const QList<Option>& added);
    // The row of the option that stores `value`, or -1 when none does.
    int indexOf(const QString& value) const;
    std::optional<Option> at(int row) const;

private:
    QList<Option> m_options;
    qsizetype m_fixedCount = 0;
};
