#include "core/AppSettings.h"
#include "core/Scene.h"
#include "platform/linux/QSettingsUserDefaults.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

// The settings are read on every hotkey change and the scenes are written on every edit of the
// scene page; both go through the user-defaults file.
static void BM_SettingsLoadFromFile(benchmark::State& state)
{
    QTemporaryDir dir;
    QSettingsUserDefaults defaults(dir.filePath("Sondrel.json"));
    AppSettings().save(defaults);
    for (auto _ : state)
        benchmark::DoNotOptimize(AppSettings::load(defaults));
}
BENCHMARK(BM_SettingsLoadFromFile);

static void BM_SettingsSaveToFile(benchmark::State& state)
{
    QTemporaryDir dir;
    QSettingsUserDefaults defaults(dir.filePath("Sondrel.json"));
    AppSettings settings;
    for (auto _ : state) {
        settings.hotkeyKeyCode = settings.hotkeyKeyCode == 63 ? 49 : 63;
        settings.save(defaults);
    }
}
BENCHMARK(BM_SettingsSaveToFile);

static void BM_SceneListRoundTrip(benchmark::State& state)
{
    const QList<Scene> scenes = Scene::defaultScenes();
    for (auto _ : state)
        benchmark::DoNotOptimize(Scene::decodeList(Scene::encodeList(scenes)));
}
BENCHMARK(BM_SceneListRoundTrip);
