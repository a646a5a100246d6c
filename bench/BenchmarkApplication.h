#pragma once

#include <QCoreApplication>

// The benchmark program's one application object, made by the first benchmark that needs an event
// loop; the benchmarks of one run share it.
inline void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "sondrel_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
}
