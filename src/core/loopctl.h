#pragma once
// What a long loop needs of its surroundings: a way to let pending window events
// run, and what can stop it. Every long loop of the program takes one, so a loop
// is driven the same way by the windows, the plain tests and the benchmarks, and a
// cancel or a close is seen in one place: `step()`, which lets the window events
// run (where the user's cancel arrives) and answers at once whether to go on.

#include "platform/services.h"

#include <cstdint>
#include <functional>

namespace hk {

struct LoopCtl {
    LoopCtl() = default;
    LoopCtl(IPump* pump_, const uint8_t* bytEnd_, const uint8_t* bytErr_ = nullptr, const uint8_t* own_ = nullptr)
        : pump(pump_), bytEnd(bytEnd_), bytErr(bytErr_), own(own_)
    {
    }
    // A loop whose pump and stop test are the caller's own (a window's paced pump
    // and its closing, a test's hooks).
    static LoopCtl of(std::function<void()> pumpFn, std::function<bool()> stopWhen = {})
    {
        LoopCtl c;
        c.pumpFn = std::move(pumpFn);
        c.stopWhen = std::move(stopWhen);
        return c;
    }

    IPump* pump = nullptr;            // may be null: nothing to pump
    const uint8_t* bytEnd = nullptr;  // may be null: never ending
    const uint8_t* bytErr = nullptr;  // may be null: the wait dialog's cancel does not stop it
    // A window's own stop flag (its close asks the loop to end), counted as ending.
    const uint8_t* own = nullptr;
    // Replaces `pump` when set: a window's paced pump, a test's hook.
    std::function<void()> pumpFn;
    // Any other reason to end (the window that runs the loop has gone), counted as ending.
    std::function<bool()> stopWhen;

    void doEvents() const
    {
        if (pumpFn)
            pumpFn();
        else if (pump)
            pump->doEvents();
    }
    bool ending() const
    {
        return (bytEnd && *bytEnd == 1) || (own && *own == 1) || (stopWhen && stopWhen());
    }
    bool failing() const { return bytErr && *bytErr == 1; }
    bool stopped() const { return ending() || failing(); }
    // One step of a loop: the window events run, then whether the loop goes on.
    // Nothing of the step's work may come after a false.
    [[nodiscard]] bool step() const
    {
        doEvents();
        return !stopped();
    }
};

} // namespace hk
