// TrimWorkingSet: gives the idle clock's unused memory back to the system,
// every 180 ticks. Failures are ignored.
#pragma once

#include "ports/process.h"

namespace dorvane {

void TrimWorkingSet(Process& process);

}  // namespace dorvane
