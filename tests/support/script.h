// script.h -- a copy of the show's script for a test to change, played by the frame driver while it lives
//
// The frame driver and the scene pass play timeline_hold.script when it is
// set: a test that needs its own scenes or end times declares a TestScript
// (as a fixture member or a local), writes into its entries, and the show's
// const sync_table is played again once it goes.
#pragma once

#include <cstring>

#include "timeline/timeline.h"

struct TestScript {
    SyncEntry entries[SYNC_ENTRY_COUNT];
    TestScript()
    {
        memcpy(entries, sync_table, sizeof entries);
        timeline_hold.script = entries;
    }
    ~TestScript() { timeline_hold.script = nullptr; }
    TestScript(const TestScript &) = delete;
    TestScript &operator=(const TestScript &) = delete;
};
