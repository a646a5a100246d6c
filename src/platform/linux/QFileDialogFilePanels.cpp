#include "platform/linux/QFileDialogFilePanels.h"

#include "platform/linux/DialogDismissal.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QWindow>

namespace {

QFileDialog* makePanel(const FilePanels::FileType& type)
{
    auto* panel = new QFileDialog;
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setNameFilter(QStringLiteral("%1 (*.%2)").arg(type.description, type.suffix));
    return panel;
}

// Shows the panel over the focused window, modal to it alone, and waits for the user's choice.
QCoro::Task<std::optional<QString>> choice(QFileDialog* panel)
{
    if (QWindow* asking = QGuiApplication::focusWindow()) {
        panel->winId();
        panel->windowHandle()->setTransientParent(asking);
        panel->setWindowModality(Qt::WindowModal);
    }
    panel->open();
    // Named, not a temporary of the await expression: GCC 12 may destroy those twice.
    DialogDismissal<std::optional<QString>> dismissal(*panel, [](QDialog& dialog) -> std::optional<QString> {
        auto& finished = static_cast<QFileDialog&>(dialog);
        if (finished.result() != QDialog::Accepted || finished.selectedFiles().isEmpty())
            return std::nullopt;
        return finished.selectedFiles().first();
    });
    co_return co_await dismissal;
}

} // namespace

QCoro::Task<std::optional<QString>> QFileDialogFilePanels::chooseSaveLocation(QString proposedName, FileType type)
{
    QFileDialog* panel = makePanel(type);
    panel->setAcceptMode(QFileDialog::AcceptSave);
    panel->setFileMode(QFileDialog::AnyFile);
    panel->setDefaultSuffix(type.suffix);
    panel->selectFile(proposedName);
    QCoro::Task<std::optional<QString>> chosen = choice(panel);
    co_return co_await chosen;
}

QCoro::Task<std::optional<QString>> QFileDialogFilePanels::chooseFileToOpen(FileType type)
{
    QFileDialog* panel = makePanel(type);
    panel->setAcceptMode(QFileDialog::AcceptOpen);
    panel->setFileMode(QFileDialog::ExistingFile);
    QCoro::Task<std::optional<QString>> chosen = choice(panel);
    co_return co_await chosen;
}
