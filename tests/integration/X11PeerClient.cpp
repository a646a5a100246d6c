/*
 * Runs as a separate X client chosen by its first argument and reports events as lines on standard
 * output for X11Peer. In "read" mode it reports and exits at once; every other known mode runs the
 * event loop. A socket notifier on standard input ends the loop at end of input. In
 * "own-text-on-input" mode the same notifier also takes the clipboard when a newline arrives.
 */
#include "X11ClipboardManager.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QCryptographicHash>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QSocketNotifier>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <optional>
#include <unistd.h>

// Another X client for the integration tests: it holds the clipboard (at once, or once it reads a
// line), reads it, shows a text field that reports what it receives ("named-field" gives the
// field's window the class named by the next argument), or keeps the clipboard's text when its
// owner ends, as a desktop's clipboard manager does ("clipboard-manager"). Each report is one line on
// standard output; the program ends when its standard input closes.
namespace {

void report(const QByteArray& line)
{
    // Standard output is a pipe, so it is flushed after each line; otherwise reports would sit in
    // the buffer while the test waits for them.
    std::fwrite(line.constData(), 1, std::size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

QImage testImage()
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillRect(5, 5, 20, 10, Qt::red);
    painter.fillRect(15, 12, 20, 15, Qt::blue);
    return image;
}

QByteArray imageDigest(const QImage& image)
{
    // Each row is hashed over width × 4 bytes of RGB32, which leaves out row padding. An image
    // that went through encoding comes out the same, for example "40x30 " followed by 16 hex
    // digits.
    const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (int y = 0; y < pixels.height(); ++y)
        hash.addData(
            QByteArrayView(reinterpret_cast<const char*>(pixels.constScanLine(y)), qsizetype(pixels.width()) * 4));
    return QByteArray::number(pixels.width()) + "x" + QByteArray::number(pixels.height()) + " " +
           hash.result().toHex().left(16);
}

class Field : public QWidget {
public:
    Field()
    {
        setWindowTitle("Sondrel test field");
        auto* layout = new QVBoxLayout(this);
        m_edit = new QLineEdit(this);
        layout->addWidget(m_edit);
        m_edit->installEventFilter(this);
        connect(m_edit, &QLineEdit::textChanged,
                [](const QString& text) { report("text " + text.toUtf8().toPercentEncoding()); });
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] { announce(); });
        resize(400, 80);
    }

    void announce()
    {
        // Reports "ready" only once, and only when the window is active and the edit has focus; it
        // is called on each focus-window change and once after showing.
        if (!m_announced && isActiveWindow() && m_edit->hasFocus()) {
            m_announced = true;
            report("ready " + QByteArray::number(quint64(winId())));
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Key code and modifiers in hex, without the keypad flag. Ctrl+V gives "key 56
            // 4000000".
            report("key " + QByteArray::number(key->key(), 16) + " " +
                   QByteArray::number(uint(key->modifiers() & ~Qt::KeypadModifier), 16));
        }
        // The event is not filtered out, so the key still reaches the edit.
        return QWidget::eventFilter(watched, event);
    }

private:
    QLineEdit* m_edit;
    bool m_announced = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    const QString mode = arguments.value(0);

    QClipboard* clipboard = QGuiApplication::clipboard();
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char byte;
        // End of input (0) or a read error quits; X11Peer's destructor closes the write channel to
        // end the peer this way.
        if (::read(STDIN_FILENO, &byte, 1) <= 0) {
            QCoreApplication::quit();
        } else if (byte == '\n' && mode == "own-text-on-input") {
            clipboard->setText(arguments.value(1));
            report("copied");
        }
    });

    // The manager lives until main returns, and with it its X connection and selections.
    std::optional<X11ClipboardManager> manager;
    if (mode == "own-text") {
        clipboard->setText(arguments.value(1));
        report("ready");
    } else if (mode == "own-text-on-input") {
        report("waiting");
    } else if (mode == "own-image") {
        clipboard->setImage(testImage());
        report("ready " + imageDigest(testImage()));
    } else if (mode == "read") {
        // Returns before the event loop, after text, image and then formats. "formats" is always
        // reported, even empty, so a reader waiting for it finds the other lines already there.
        const QMimeData* data = clipboard->mimeData();
        if (data && data->hasText())
            report("text " + data->text().toUtf8().toPercentEncoding());
        if (data && data->hasImage())
            report("image " + imageDigest(qvariant_cast<QImage>(data->imageData())));
        report("formats " + (data ? data->formats().join(' ').toUtf8() : QByteArray()));
        return 0;
    } else if (mode == "clipboard-manager") {
        manager.emplace(report);
    } else if (mode == "field" || mode == "named-field") {
        // The window's class (WM_CLASS) is the application's name.
        if (mode == "named-field")
            QCoreApplication::setApplicationName(arguments.value(1));
        // The field is never deleted; it lasts until the process ends.
        auto* field = new Field;
        field->show();
        field->activateWindow();
        // Queued so that announce runs once the event loop is going, in case focus arrived without
        // a later focus-window change.
        QMetaObject::invokeMethod(
            field, [field] { field->announce(); }, Qt::QueuedConnection);
    } else {
        report("unknown mode");
        // Exit code 2 marks an unknown mode.
        return 2;
    }
    return QApplication::exec();
}
