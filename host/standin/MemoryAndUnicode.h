#pragma once
// The host's memory and Unicode services with a service table that holds them: enough host for the framework's
// text and memory code. Tests install table() as the framework's host services (kestrova::setHostServices); the
// full stand-in host may fold these two areas into its own table.
#include "hostapi/ServiceTable.h"
#include "standin/Memory.h"
#include "standin/Unicode.h"

namespace standin {

class BasicServices {
public:
    BasicServices() {
        table_.memory = &memory_;
        table_.unicode = &unicode_;
    }
    BasicServices(const BasicServices&) = delete;
    BasicServices& operator=(const BasicServices&) = delete;

    hostapi::ServiceTable* table() { return &table_; }
    Memory& memory() { return memory_; }
    Unicode& unicode() { return unicode_; }

private:
    Memory memory_;
    Unicode unicode_;
    hostapi::ServiceTable table_;
};

} // namespace standin
