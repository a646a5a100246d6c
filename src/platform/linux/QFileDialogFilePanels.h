#pragma once

#include "platform/FilePanels.h"

// The panels as Qt's file dialogs: the desktop's own where its platform theme offers one, else Qt's. A
// panel is modal to the window that has the focus when it is asked for (the window whose button
// asked), runs without an event loop of its own and deletes itself when done. Needs a QApplication.
class QFileDialogFilePanels final : public FilePanels {
public:
    [[nodiscard]] QCoro::Task<std::optional<QString>> chooseSaveLocation(QString proposedName, FileType type) override;
    [[nodiscard]] QCoro::Task<std::optional<QString>> chooseFileToOpen(FileType type) override;
};
