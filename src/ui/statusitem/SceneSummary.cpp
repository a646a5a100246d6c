#include "ui/statusitem/SceneSummary.h"

#include "core/Scene.h"

SceneSummary SceneSummary::of(const Scene& scene)
{
    return {scene.idString(), scene.name, scene.icon};
}
