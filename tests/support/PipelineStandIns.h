#pragma once

#include "FakeAccessibility.h"
#include "FakeAlertPresenter.h"
#include "FakeKeyEventSynthesizer.h"
#include "FakePasteboard.h"
#include "FakeWorkspace.h"
#include "core/TextInsertionService.h"
#include "platform/QtOneShotTimers.h"

// What a pipeline needs besides its store, its keys and its services, as stand-ins: a real text
// inserter over a fake pasteboard and key synthesizer (waiting the paste's real times), "org.kde.kate" as the frontmost
// application, and alerts that are only noted.
struct PipelineStandIns {
    PipelineStandIns() { workspace.frontmost = QStringLiteral("org.kde.kate"); }

    FakePasteboard pasteboard;
    FakeKeyEventSynthesizer keys;
    FakeAccessibility accessibility;
    QtOneShotTimers timers;
    TextInsertionService inserter{pasteboard, keys, accessibility, timers};
    FakeWorkspace workspace;
    FakeAlertPresenter alerts;
};
