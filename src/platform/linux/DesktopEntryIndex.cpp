#include "platform/linux/DesktopEntryIndex.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>

namespace {

struct Entry {
    bool valid = false;
    QString startupClass;
    QString icon;
    // The Name keys by their locale ("" for the plain key, "de", "de_AT").
    QHash<QString, QString> names;
};

// A string value with its escapes (\s, \n, \t, \r, \\) resolved.
QString unescaped(const QString& value)
{
    QString text;
    text.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != QLatin1Char('\\') || i + 1 == value.size()) {
            text.append(value[i]);
            continue;
        }
        switch (value[++i].unicode()) {
        case 's':
            text.append(QLatin1Char(' '));
            break;
        case 'n':
            text.append(QLatin1Char('\n'));
            break;
        case 't':
            text.append(QLatin1Char('\t'));
            break;
        case 'r':
            text.append(QLatin1Char('\r'));
            break;
        default:
            text.append(value[i]);
        }
    }
    return text;
}

// The entry's name for the default locale: language and country, then language, then the plain key.
QString localizedName(const QHash<QString, QString>& names)
{
    const QString locale = QLocale().name();
    for (const QString& key : {locale, locale.section(QLatin1Char('_'), 0, 0), QString()}) {
        if (const auto found = names.constFind(key); found != names.cend())
            return found.value();
    }
    return {};
}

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
        else if (key == QLatin1String("Icon"))
            entry.icon = unescaped(value);
        else if (key == QLatin1String("Name"))
            entry.names.insert(QString(), unescaped(value));
        else if (key.startsWith(QLatin1String("Name[")) && key.endsWith(QLatin1Char(']')))
            entry.names.insert(key.mid(5, key.size() - 6), unescaped(value));
        else if ((key == QLatin1String("Hidden") && value == QLatin1String("true")) ||
                 (key == QLatin1String("Type") && value != QLatin1String("Application")))
            entry.valid = false;
    }
    return entry;
}

QDateTime modified(const QFileInfo& folder)
{
    return folder.exists() ? folder.lastModified() : QDateTime();
}

// File systems stamp a change with a clock that moves in ticks of a few milliseconds: a folder changed
// again within the tick of the reading keeps its time, so a time this close to the reading proves nothing.
constexpr qint64 timeStampTickMs = 100;

} // namespace

DesktopEntryIndex::DesktopEntryIndex(QStringList folders)
    : m_folders(folders.isEmpty() ? QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)
                                  : std::move(folders))
{
}

std::optional<DesktopEntryIndex::Application> DesktopEntryIndex::application(const QString& id)
{
    refresh();
    if (const auto found = m_applications.constFind(id); found != m_applications.cend())
        return found.value();
    return std::nullopt;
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

bool DesktopEntryIndex::isCurrent() const
{
    if (m_mayHaveMissedChange)
        return false;
    for (auto folder = m_scanned.cbegin(); folder != m_scanned.cend(); ++folder) {
        if (modified(QFileInfo(folder.key())) != folder.value())
            return false;
    }
    return true;
}

void DesktopEntryIndex::refresh()
{
    if (isCurrent())
        return;
    m_scanned.clear();
    m_byStartupClass.clear();
    m_byLowerCaseId.clear();
    m_applications.clear();
    const QDateTime readingStarted = QDateTime::currentDateTimeUtc();

    QSet<QString> seen;
    for (const QString& folder : std::as_const(m_folders)) {
        // Each folder's time is taken before its files are listed: a change made meanwhile moves it on.
        m_scanned.insert(folder, modified(QFileInfo(folder)));
        // Listed without a name filter so that the sub-folders it goes into are listed too.
        QDirIterator files(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            const QFileInfo info = files.fileInfo();
            // A linked folder is not gone into.
            if (info.isDir() && !info.isSymLink())
                m_scanned.insert(path, modified(info));
            if (info.isDir() || !path.endsWith(QLatin1String(".desktop"), Qt::CaseInsensitive))
                continue;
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
            m_applications.insert(id, {.name = localizedName(entry.names),
                                       .icon = entry.icon.isEmpty() ? std::nullopt : std::optional(entry.icon)});
        }
    }

    m_mayHaveMissedChange = std::any_of(m_scanned.cbegin(), m_scanned.cend(), [&](const QDateTime& time) {
        return time.isValid() && time.msecsTo(readingStarted) < timeStampTickMs;
    });
}
