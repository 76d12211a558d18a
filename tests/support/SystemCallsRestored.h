#pragma once

#include "base/SystemCalls.h"

// Puts the file layer's real system calls back when a test that replaced some of them ends.
class SystemCallsRestored {
public:
    SystemCallsRestored() : saved(snipora::Sys()) {}
    ~SystemCallsRestored() { snipora::Sys() = saved; }
    SystemCallsRestored(const SystemCallsRestored&) = delete;
    SystemCallsRestored& operator=(const SystemCallsRestored&) = delete;

private:
    snipora::SystemCalls saved;
};
