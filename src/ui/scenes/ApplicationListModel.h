#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Applications as a list shows them: a row's identity, the application's id, its name, and its icon
// (a theme name or a path) or an empty text where it has none that can be drawn.
class ApplicationListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The scene page makes its application lists.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    struct Row {
        QString key;
        QString bundleId;
        QString name;
        QString iconSource;

        friend bool operator==(const Row&, const Row&) = default;
    };

    enum Role { KeyRole = Qt::UserRole + 1, BundleIdRole, NameRole, IconSourceRole };
    Q_ENUM(Role)

    explicit ApplicationListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_rows.size()); }
    const QList<Row>& rows() const { return m_rows; }
    void setRows(const QList<Row>& rows);

Q_SIGNALS:
    void countChanged();

private:
    QList<Row> m_rows;
};
