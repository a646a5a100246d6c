#pragma once

#include "SettingsServices.h"
#include "core/AppSettings.h"
#include "ui/settings/SettingsViewModel.h"

#include <QTest>

#include <functional>
#include <gtest/gtest.h>

// The settings window's model over the program's shared state and services.
class SettingsFixture : public ::testing::Test, protected SettingsServices {
protected:
    // The record stored under "appSettings", or the defaults when none is.
    AppSettings storedSettings() const { return AppSettings::load(defaults); }

    // Lets the key store's worker answer and the answer arrive.
    static bool settle(const std::function<bool()>& done) { return QTest::qWaitFor(done, 5000); }

    SettingsViewModel shell{settingsServices()};
};
