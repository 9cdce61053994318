#pragma once
// What a long history routine needs of its surroundings: a way to let pending
// window events run, and the two shared flags that can stop it (the program is
// ending, the running operation failed or was cancelled). Domain code takes this
// instead of the whole App so that it can be driven by plain tests and benchmarks.

#include "platform/services.h"

#include <cstdint>

namespace hk {

struct LoopCtl {
    IPump* pump = nullptr;            // may be null: nothing to pump
    const uint8_t* bytEnd = nullptr;  // may be null: never ending
    const uint8_t* bytErr = nullptr;  // may be null: never failing

    void doEvents() const
    {
        if (pump)
            pump->doEvents();
    }
    bool ending() const { return bytEnd && *bytEnd == 1; }
    bool failing() const { return bytErr && *bytErr == 1; }
    bool stopped() const { return ending() || failing(); }
};

} // namespace hk
