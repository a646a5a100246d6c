#pragma once

#include <QByteArray>
#include <QString>

#include <limits>

// Whole-file reads and writes through the system's own calls, for background threads (see
// BackgroundThreads), which use no QObject such as QFile or QSaveFile. Failures throw PlatformError in
// the File domain, with a QFileDevice::FileError code and the system's description.
class LocalFile {
public:
    LocalFile() = delete;

    // The file's bytes, at most `maximum` of them.
    static QByteArray read(const QString& path, qint64 maximum = std::numeric_limits<qint64>::max());

    // Replaces the file at `path` (or the file a link there leads to) with `data`, or, when anything
    // fails, leaves whatever file was there untouched and nothing beside it. An existing file keeps its
    // permissions; a new one gets those the process's umask allows.
    static void replace(const QString& path, const QByteArray& data);
};
