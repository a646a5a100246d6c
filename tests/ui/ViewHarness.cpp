/*
 * Loads one QML view into a window of its own, drives it with synthetic pointer and key events
 * through QTest, and gathers warnings. A Capture is made first in the constructor and installs a
 * process-wide message handler. It also receives the engine's warnings signal and the component
 * errors from show(), so warnings() sees all three sources under one mutex. load() and
 * loadInline() both build a QQmlComponent and hand it to show(), which replaces any earlier view,
 * sizes the item, then shows the window and waits for it. The lookup helpers walk the item tree
 * depth first from the root or a given item, and screenshots go to a folder fixed at build time.
 */
#include "ViewHarness.h"

#include "ReadyDeadline.h"

#include <QDir>
#include <QMutex>
#include <QMutexLocker>
#include <QQmlContext>
#include <QTest>

#include <cmath>

namespace {

// Messages that come from QML code, the Qt Quick engine or the program's own views (their logging
// categories start with "sondrel."), as opposed to the platform (X11, fonts).
bool isViewMessage(const QMessageLogContext& context, const QString& message)
{
    // A null category or file pointer becomes an empty string, which matches none of the tests
    // below.
    const QString category = QString::fromUtf8(context.category ? context.category : "");
    const QString file = QString::fromUtf8(context.file ? context.file : "");
    // The category, the source file or a .qml location in the text marks the message as the
    // view's; a platform message with none of these is still forwarded but not kept.
    return category == u"qml" || category == u"js" || category.startsWith(u"qt.qml") ||
           category.startsWith(u"sondrel.") || category.startsWith(u"qt.quick") || file.endsWith(u".qml") ||
           message.contains(u".qml:");
}

} // namespace

// The message handler is process-wide, so one harness collects at a time.
struct ViewHarness::Capture {
    // The handler is installed before current is set, so a message logged in between finds current
    // null and is neither kept nor forwarded.
    Capture() : previous(qInstallMessageHandler(&Capture::handle))
    {
        QMutexLocker lock(&mutex);
        current = this;
    }

    // current is cleared under the lock first, so a handle() running on another thread stops
    // touching this object's list; then the handler found at construction is put back.
    ~Capture()
    {
        QMutexLocker lock(&mutex);
        current = nullptr;
        qInstallMessageHandler(previous);
    }

    // Runs on whatever thread logs. The previous handler is read under the lock but called after
    // the lock is released, so a forwarded handler that logs again cannot deadlock on the
    // non-recursive mutex. Debug and info messages are forwarded but never kept, so only warnings
    // and worse reach warnings().
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        QtMessageHandler forward = nullptr;
        {
            QMutexLocker lock(&mutex);
            if (current) {
                forward = current->previous;
                if (type != QtDebugMsg && type != QtInfoMsg && isViewMessage(context, message))
                    current->messages.append(message);
            }
        }
        if (forward)
            forward(type, context, message);
    }

    // Used for engine warnings and component errors, which do not pass through the message
    // handler; it takes the same lock as handle().
    void add(const QString& message)
    {
        QMutexLocker lock(&mutex);
        messages.append(message);
    }

    QtMessageHandler previous;
    QStringList messages;

    // Shared by every Capture: it guards current and the message list of whichever Capture is
    // current.
    static inline QMutex mutex;
    static inline Capture* current = nullptr;
};

// m_capture is declared before m_engine, so it is built before the engine and destroyed after it,
// and the handler is in place for everything the engine logs.
ViewHarness::ViewHarness() : m_capture(std::make_unique<Capture>())
{
    // Qt 6.4 keeps the program's QML module at qrc:/Sondrel, outside its default import paths.
    m_engine.addImportPath(QStringLiteral("qrc:/"));
    // The engine reports some errors, such as failing bindings, through this signal rather than
    // the message log; m_engine as context ends the connection with the engine.
    QObject::connect(&m_engine, &QQmlEngine::warnings, &m_engine, [this](const QList<QQmlError>& errors) {
        for (const QQmlError& error : errors)
            m_capture->add(error.toString());
    });
}

ViewHarness::~ViewHarness()
{
    unload();
}

void ViewHarness::unload()
{
    // The view goes before its window.
    delete m_root;
    // Reset so that a later unload(), from show() or the destructor, does not delete the same item
    // twice.
    m_root = nullptr;
    m_window.reset();
}

QQuickItem* ViewHarness::load(const QUrl& url, const QVariantMap& properties)
{
    // Errors from compiling the file end up in component.errors(), which show() copies into the
    // warnings.
    QQmlComponent component(&m_engine, url);
    return show(component, properties);
}

QQuickItem* ViewHarness::loadInline(const QByteArray& qml, const QVariantMap& properties)
{
    QQmlComponent component(&m_engine);
    // The name inline.qml gives the source a URL, which error messages and the window title use.
    component.setData(qml, QUrl(QStringLiteral("inline.qml")));
    return show(component, properties);
}

QQuickItem* ViewHarness::show(QQmlComponent& component, const QVariantMap& properties)
{
    // One view at a time: a second load replaces the first.
    unload();

    // Read before creation so that the messages below can name the source.
    const QUrl url = component.url();
    // Qt 6.4 crashes when a component that failed to compile is asked to create.
    QObject* object =
        component.isError() ? nullptr : component.createWithInitialProperties(properties, m_engine.rootContext());
    // Creation fails on compile errors or on errors while creating; either way the component's
    // errors become the reasons that warnings() reports.
    if (!object) {
        for (const QQmlError& error : component.errors())
            m_capture->add(error.toString());
        return nullptr;
    }
    auto* item = qobject_cast<QQuickItem*>(object);
    if (!item) {
        m_capture->add(url.toString() + QStringLiteral(": the root is not an Item"));
        // The harness only shows Items, so any other root object is deleted here and m_root stays
        // null.
        delete object;
        return nullptr;
    }
    m_root = item;
    // A root without an explicit size takes its implicit one; e.g. width 0 and implicitWidth 240
    // gives a 240-wide item and window.
    if (item->width() <= 0)
        item->setWidth(item->implicitWidth());
    if (item->height() <= 0)
        item->setHeight(item->implicitHeight());

    m_window = std::make_unique<QQuickWindow>();
    m_window->setTitle(url.fileName());
    item->setParentItem(m_window->contentItem());
    // Rounded up so that a fractional size, e.g. 239.5, still gets a 240-pixel window that does
    // not clip the item.
    m_window->resize(int(std::ceil(item->width())), int(std::ceil(item->height())));
    m_window->show();
    // On timeout the reason is recorded and the caller gets nothing; ViewTest later fails the test
    // on that warning.
    if (!QTest::qWaitForWindowExposed(m_window.get(), readyDeadlineMs)) {
        m_capture->add(url.toString() + QStringLiteral(": the window was not exposed"));
        return nullptr;
    }
    // Keys go to the active window; a test that types fails by itself if the window manager
    // leaves the window inactive.
    m_window->requestActivate();
    // Logged at info level, which the Capture never keeps, so a window that stays inactive does
    // not fail tests that only click.
    if (!QTest::qWaitForWindowActive(m_window.get(), readyDeadlineMs))
        qInfo("ViewHarness: the window of %s did not become active", qPrintable(url.toString()));
    return item;
}

namespace {

// Depth first, pre-order: an item is checked before its children, and children go in childItems()
// order. With firstOnly the walk stops at the first match; without it, a match's own descendants
// are still searched.
void collect(const QQuickItem* item, const QString& objectName, QList<QQuickItem*>& found, bool firstOnly)
{
    if (item->objectName() == objectName) {
        found.append(const_cast<QQuickItem*>(item));
        if (firstOnly)
            return;
    }
    for (QQuickItem* child : item->childItems()) {
        collect(child, objectName, found, firstOnly);
        if (firstOnly && !found.isEmpty())
            return;
    }
}

} // namespace

QList<QQuickItem*> ViewHarness::findAll(const QString& objectName, const QQuickItem* within) const
{
    QList<QQuickItem*> found;
    // With no view loaded and no scope given, the list stays empty.
    if (const QQuickItem* scope = within ? within : m_root)
        collect(scope, objectName, found, false);
    return found;
}

QQuickItem* ViewHarness::find(const QString& objectName, const QQuickItem* within) const
{
    QList<QQuickItem*> found;
    if (const QQuickItem* scope = within ? within : m_root)
        collect(scope, objectName, found, true);
    return found.isEmpty() ? nullptr : found.first();
}

QQuickItem* ViewHarness::item(const QString& objectName, const QQuickItem* within) const
{
    QQuickItem* found = find(objectName, within);
    if (!found)
        ADD_FAILURE() << "The view has no item named " << objectName.toStdString();
    return found;
}

QPointF ViewHarness::centreOf(const QQuickItem* item) const
{
    // The centre in scene coordinates, which for the item's own window are the window coordinates
    // that QTest events use.
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
}

void ViewHarness::click(const QQuickItem* item, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    QTest::mouseClick(m_window.get(), button, modifiers, centreOf(item).toPoint());
}

void ViewHarness::hover(const QQuickItem* item)
{
    moveMouse(centreOf(item));
}

void ViewHarness::moveMouse(QPointF windowPosition)
{
    QTest::mouseMove(m_window.get(), windowPosition.toPoint());
}

void ViewHarness::pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(m_window.get(), key, modifiers);
}

void ViewHarness::typeText(const QString& text)
{
    for (const QChar c : text) {
        // Only ASCII letters and digits get a key code, the upper-case character's code point as
        // Qt::Key uses it. Any other character, spaces and punctuation included, goes as
        // Key_unknown with its text, which text inputs still insert. E.g. 'a' sends Qt::Key_A with
        // the text "a".
        const auto key = c.isLetterOrNumber() && c.unicode() < 0x80 ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, m_window.get(), key, QString(c), Qt::NoModifier);
    }
}

bool ViewHarness::waitFor(const std::function<bool()>& condition, int timeoutMs)
{
    // Polls the condition while processing events, and returns false if it still fails after
    // timeoutMs.
    return QTest::qWaitFor(condition, timeoutMs);
}

void ViewHarness::wait(int ms)
{
    QTest::qWait(ms);
}

QImage ViewHarness::grab() const
{
    // With no window, e.g. after unload() or a failed load, a null image, which screenshot()
    // reports as a failure.
    return m_window ? m_window->grabWindow() : QImage();
}

QString ViewHarness::screenshotDirectory()
{
    // The folder comes from a preprocessor definition given at build time.
    return QStringLiteral(SONDREL_SCREENSHOT_DIR);
}

QString ViewHarness::screenshot(const QString& view, const QString& state) const
{
    // mkpath also succeeds when the folder already exists, so every call may make it.
    QDir().mkpath(screenshotDirectory());
    QString path = QDir(screenshotDirectory()).filePath(view + u'-' + state + QStringLiteral(".png"));
    const QImage image = grab();
    // The null image is checked first so that save() is not attempted on it; the path is returned
    // even when saving failed.
    if (image.isNull() || !image.save(path))
        ADD_FAILURE() << "Cannot save the screenshot " << path.toStdString();
    return path;
}

QStringList ViewHarness::warnings() const
{
    // Read under the shared mutex because handle() may append from another thread; the list is
    // returned by value.
    QMutexLocker lock(&Capture::mutex);
    return m_capture->messages;
}

void ViewHarness::clearWarnings()
{
    QMutexLocker lock(&Capture::mutex);
    m_capture->messages.clear();
}
