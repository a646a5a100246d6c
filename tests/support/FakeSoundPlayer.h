#pragma once

#include "platform/SoundPlayer.h"

#include <QStringList>

// Records the name of every sound it was asked to play, in order.
class FakeSoundPlayer final : public SoundPlayer {
public:
    void play(const QString& name) override { played.append(name); }

    QStringList played;
};
