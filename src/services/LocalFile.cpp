#include "services/LocalFile.h"

#include "services/PlatformError.h"

#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

[[noreturn]] void fail(QFileDevice::FileError code, int error)
{
    throw PlatformError(PlatformError::Domain::File, int(code), qt_error_string(error));
}

[[noreturn]] void failWriting()
{
    throw PlatformError(PlatformError::Domain::File, int(QFileDevice::WriteError),
                        QStringLiteral("The file could not be written in full."));
}

// An open file descriptor, closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int descriptor = -1) : m_descriptor(descriptor) {}
    ~Descriptor()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor(Descriptor&& other) noexcept : m_descriptor(std::exchange(other.m_descriptor, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept
    {
        std::swap(m_descriptor, other.m_descriptor);
        return *this;
    }

    bool isOpen() const { return m_descriptor >= 0; }
    int get() const { return m_descriptor; }
    // Closes it now; false when the system reports a failure (a file system that writes late does).
    bool close() { return ::close(std::exchange(m_descriptor, -1)) == 0; }

private:
    int m_descriptor;
};

// A name beside `name` that is not taken yet, as a new file opened for writing with the permissions
// that the umask allows.
std::pair<Descriptor, QByteArray> createBeside(const QByteArray& name)
{
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray candidate = name + '.';
        for (int i = 0; i < 6; ++i)
            candidate += letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)];
        Descriptor file(::open(candidate.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (file.isOpen())
            return {std::move(file), candidate};
        if (errno != EEXIST)
            fail(QFileDevice::OpenError, errno);
    }
    fail(QFileDevice::OpenError, EEXIST);
}

// Follows links as far as they go, so that a link stays a link and its file is what is replaced.
QString finalTarget(const QString& path)
{
    QFileInfo file(path);
    for (int depth = 0; depth < 128 && file.isSymLink(); ++depth)
        file.setFile(file.symLinkTarget());
    return file.isSymLink() ? path : file.filePath();
}

} // namespace

QByteArray LocalFile::read(const QString& path, qint64 maximum)
{
    Descriptor file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
    if (!file.isOpen())
        fail(QFileDevice::OpenError, errno);
    struct stat status {};
    if (::fstat(file.get(), &status) != 0)
        fail(QFileDevice::OpenError, errno);
    if (S_ISDIR(status.st_mode))
        fail(QFileDevice::OpenError, EISDIR);

    constexpr qint64 chunk = qint64{64} * 1024;
    QByteArray bytes;
    // A regular file's size is known ahead; one that grows meanwhile, or a device, grows the buffer.
    if (S_ISREG(status.st_mode))
        bytes.reserve(qsizetype(std::min<qint64>(qint64(status.st_size) + 1, maximum)));
    while (bytes.size() < maximum) {
        const qint64 wanted = std::min(chunk, maximum - bytes.size());
        const qsizetype at = bytes.size();
        if (bytes.capacity() < at + wanted)
            bytes.reserve(std::max<qsizetype>(2 * bytes.capacity(), qsizetype(at + wanted)));
        bytes.resize(qsizetype(at + wanted));
        const ssize_t got = ::read(file.get(), bytes.data() + at, std::size_t(wanted));
        const int error = errno;
        bytes.resize(at + std::max<qsizetype>(got, 0));
        if (got == 0)
            break;
        if (got < 0 && error != EINTR)
            fail(QFileDevice::ReadError, error);
    }
    return bytes;
}

void LocalFile::replace(const QString& path, const QByteArray& data)
{
    const QByteArray target = QFile::encodeName(finalTarget(path));
    struct stat existing {};
    const bool exists = ::stat(target.constData(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        fail(QFileDevice::OpenError, EISDIR);
    if (exists && ::access(target.constData(), W_OK) != 0)
        fail(QFileDevice::OpenError, errno);

    std::pair<Descriptor, QByteArray> created = createBeside(target);
    Descriptor& file = created.first;
    const QByteArray& temporary = created.second;
    const auto discard = [&temporary] {
        ::unlink(temporary.constData());
    };
    // Best effort: a mode the file system refuses leaves the umask's.
    if (exists)
        static_cast<void>(::fchmod(file.get(), existing.st_mode & 07777));

    const char* next = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t written = ::write(file.get(), next, std::size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            discard();
            failWriting();
        }
        next += written;
        left -= written;
    }
    if ((::fsync(file.get()) != 0 && errno != EINVAL) || !file.close()) {
        discard();
        failWriting();
    }
    if (::rename(temporary.constData(), target.constData()) != 0) {
        const int error = errno;
        discard();
        fail(QFileDevice::RenameError, error);
    }
}
