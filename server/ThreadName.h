#pragma once
// Names the calling thread ("game-0", "send", "master"), as top -H and
// /proc/PID/task/*/comm show it, so an operator can tell a process's loops apart.

#include <pthread.h>

#include <string>

namespace server {

inline void NameThisThread(const std::string& name) {
    pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());  // the kernel keeps 15 characters
}

}  // namespace server
