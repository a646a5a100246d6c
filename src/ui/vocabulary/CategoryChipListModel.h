#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// A row of category chips: the page's filter bar ("All" and one chip per category, each with the
// number of terms it stands for) or a sheet's category grid. The owner decides which chip is selected.
class CategoryChipListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The vocabulary page and its sheets make their chips.")

public:
    struct Chip {
        QString label;
        // The category the chip stands for; nothing for "All".
        std::optional<QString> key;
        qint64 count = 0;
    };

    enum Role { LabelRole = Qt::UserRole + 1, IsSelectedRole, CountRole, CountTextRole };
    Q_ENUM(Role)

    explicit CategoryChipListModel(QList<Chip> chips, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    std::optional<Chip> at(int row) const;
    // Selects the chip whose key equals `key` exactly; none when no chip has it.
    void setSelectedKey(const std::optional<QString>& key);
    void setCounts(const QList<qint64>& counts);

private:
    QList<Chip> m_chips;
    std::optional<QString> m_selectedKey;
};
