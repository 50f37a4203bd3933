// Which other process has a character device open, as /proc shows it.
#pragma once

#include <sys/types.h>

// The first process other than this one with a descriptor on the character
// device `device` (an st_rdev), or 0 when none is seen. Processes whose
// descriptors this user may not read, and processes that end meanwhile, are
// passed over; without /proc nothing is seen.
pid_t OtherOpenerOf(dev_t device);
