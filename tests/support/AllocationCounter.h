// Counts the allocations of a test program. Linking AllocationCounter.cpp into a program
// replaces its global allocation functions (every plain form, so that each allocation and its
// release meet in malloc and free, which the sanitizer build checks); between Start and Stop
// they count every allocation, on every thread (the strip workers' too).
#pragma once

namespace testsupport {

void StartCountingAllocations();
// The allocations since StartCountingAllocations.
int StopCountingAllocations();

} // namespace testsupport
