#pragma once

#include "platform/UrlOpener.h"

#include <QStringList>

// Records every address it was asked to open, verbatim and in order.
class FakeUrlOpener final : public UrlOpener {
public:
    void open(const QString& url) override { opened.append(url); }

    QStringList opened;
};
