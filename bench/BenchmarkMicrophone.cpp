/*
 * Builds the run's one shared microphone lazily in a function-local static and lets a benchmark go
 * on only when the server runs and the speech was prepared.
 */
#include "BenchmarkMicrophone.h"

#include "BenchmarkApplication.h"

BenchmarkMicrophone& BenchmarkMicrophone::shared()
{
    static BenchmarkMicrophone instance;
    return instance;
}

bool BenchmarkMicrophone::readyFor(benchmark::State& state)
{
    // The application object exists before any benchmark runs an event loop.
    ensureApplication();
    if (shared().ready())
        return true;
    state.SkipWithError("the benchmark's audio server did not start");
    return false;
}

BenchmarkMicrophone::BenchmarkMicrophone() : m_pipe{m_server.pipePath(), 48000, 2}
{
    m_speech = MicrophoneFeeder::speech(m_pipe, "This is a dictation of some length, spoken to measure the recorder. "
                                                "It goes on for a while, with pauses, as people speak.") +
               MicrophoneFeeder::silence(m_pipe, 700);
}
