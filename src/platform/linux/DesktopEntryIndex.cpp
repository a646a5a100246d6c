#include "platform/linux/DesktopEntryIndex.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>

namespace {

struct Entry {
    bool valid = false;
    QString startupClass;
};

// The keys that matter of the [Desktop Entry] group; hidden entries count as deleted.
Entry readEntry(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    Entry entry{.valid = true};
    bool inMainGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inMainGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inMainGroup)
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        if (key == QLatin1String("StartupWMClass"))
            entry.startupClass = value;
        else if (key == QLatin1String("Hidden") && value == QLatin1String("true"))
            entry.valid = false;
        else if (key == QLatin1String("Type") && value != QLatin1String("Application"))
            entry.valid = false;
    }
    return entry;
}

QDateTime modified(const QString& folder)
{
    const QFileInfo info(folder);
    return info.exists() ? info.lastModified() : QDateTime();
}

} // namespace

DesktopEntryIndex::DesktopEntryIndex(QStringList folders)
    : m_folders(folders.isEmpty() ? QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)
                                  : std::move(folders))
{
}

std::optional<QString> DesktopEntryIndex::idForWindow(const QString& instanceName, const QString& className)
{
    refresh();
    for (const QString& name : {className, instanceName}) {
        if (const auto found = m_byStartupClass.constFind(name); !name.isEmpty() && found != m_byStartupClass.cend())
            return found.value();
    }
    for (const QString& name : {className, instanceName}) {
        if (const auto found = m_byLowerCaseId.constFind(name.toLower());
            !name.isEmpty() && found != m_byLowerCaseId.cend())
            return found.value();
    }
    return std::nullopt;
}

void DesktopEntryIndex::refresh()
{
    QList<QDateTime> current;
    for (const QString& folder : std::as_const(m_folders))
        current.append(modified(folder));
    if (current == m_scanned && !m_scanned.isEmpty())
        return;
    m_scanned = current;
    m_byStartupClass.clear();
    m_byLowerCaseId.clear();

    QSet<QString> seen;
    for (const QString& folder : std::as_const(m_folders)) {
        QDirIterator files(folder, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            QString id = QDir(folder).relativeFilePath(path);
            id.chop(int(qstrlen(".desktop")));
            id.replace(QLatin1Char('/'), QLatin1Char('-'));
            // An entry in a more important folder hides those of the same id in the others.
            if (seen.contains(id))
                continue;
            seen.insert(id);
            const Entry entry = readEntry(path);
            if (!entry.valid)
                continue;
            if (!entry.startupClass.isEmpty() && !m_byStartupClass.contains(entry.startupClass))
                m_byStartupClass.insert(entry.startupClass, id);
            if (!m_byLowerCaseId.contains(id.toLower()))
                m_byLowerCaseId.insert(id.toLower(), id);
        }
    }
}
