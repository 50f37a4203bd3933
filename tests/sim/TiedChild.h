// Starts a program as a child that the kernel ends with SIGTERM when this
// process goes, however it goes, so no simulator is ever left behind.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace sim {

// argv[0] is the program: a path, or a name looked up on PATH. Throws when
// the fork fails; a child that cannot start exits with 127.
pid_t SpawnTiedChild(std::vector<std::string> argv);

}  // namespace sim
