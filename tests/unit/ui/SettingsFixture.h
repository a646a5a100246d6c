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

    // Runs once the test's own page has gone. A page's work that outlives the page holds its stores
    // until its last answer arrives: that answer comes now, while the count and the folder that the
    // stores use still exist, and not in the next test's event loop.
    ~SettingsFixture() override { EXPECT_TRUE(storesClosed()) << "a store opened by the test was never let go"; }

    SettingsViewModel shell{settingsServices()};
};
