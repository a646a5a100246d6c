#include "FakeAacFileWriter.h"

#include "platform/AudioError.h"

#include <QFile>

void FakeAacFileWriter::open(const QString& path, const AacFileSettings& fileSettings)
{
    close();
    if (openFailure)
        throw AudioError(*openFailure);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw AudioError("cannot create " + path.toStdString());
    openedPaths.append(path);
    settings = fileSettings;
    appendedFrames = 0;
    m_open = true;
}

void FakeAacFileWriter::append(const AudioBuffer& buffer)
{
    if (appendFailure)
        throw AudioError(*appendFailure);
    appendedFrames += buffer.frameLength;
}

void FakeAacFileWriter::close()
{
    if (!m_open)
        return;
    if (onClose)
        onClose();
    ++closes;
    m_open = false;
}
