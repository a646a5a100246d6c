#pragma once

#include "MicrophoneFeeder.h"
#include "PrivateAudioServer.h"

#include <QByteArray>

#include <benchmark/benchmark.h>
#include <memory>

// A PulseAudio server of the benchmarks' own, whose default source is a 48 kHz stereo pipe, and the
// speech that the benchmarks play into it in real time. Made on first use and shared by one run.
class BenchmarkMicrophone {
public:
    static BenchmarkMicrophone& shared();
    // Makes the application object and the microphone; skips the benchmark when the server did not
    // start, and then says false.
    static bool readyFor(benchmark::State& state);

    bool ready() const { return m_server.isRunning() && !m_speech.isEmpty(); }
    // libpulse's server string.
    QByteArray address() const { return m_server.address(); }
    // A microphone that starts speaking now: nothing is waiting in the pipe.
    std::unique_ptr<MicrophoneFeeder> speak() const { return std::make_unique<MicrophoneFeeder>(m_pipe, m_speech); }

private:
    BenchmarkMicrophone();

    PrivateAudioServer m_server{PrivateAudioServer::PipeSource{48000, 2}};
    MicrophoneFeeder::Pipe m_pipe;
    QByteArray m_speech;
};
