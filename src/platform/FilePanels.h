#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

// The desktop's panels for choosing where a file is saved and which file is opened. Each offers one
// kind of file only.
class FilePanels {
public:
    // A kind of file: its name as the user reads it ("JSON") and its extension without the dot ("json").
    struct FileType {
        QString description;
        QString suffix;

        friend bool operator==(const FileType&, const FileType&) = default;
    };

    virtual ~FilePanels() = default;

    // Shows the save panel over the window in front, with `proposedName` in its name field, and returns
    // at once. The task ends with the absolute path the user chose (an existing file there is to be
    // replaced: the panel has asked), or nothing when the panel was cancelled or went away. It never
    // throws.
    [[nodiscard]] virtual QCoro::Task<std::optional<QString>> chooseSaveLocation(QString proposedName,
                                                                                 FileType type) = 0;
    // Shows the open panel for one existing file and returns at once; the task ends as above.
    [[nodiscard]] virtual QCoro::Task<std::optional<QString>> chooseFileToOpen(FileType type) = 0;
};
