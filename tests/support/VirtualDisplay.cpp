/*
 * Builds shell command lines that give a program a software-rendered virtual display.
 * OnVirtualDisplay only returns its text, for the caller to run.
 */
#include "tests/support/VirtualDisplay.h"

#include <sys/wait.h>

#include <cstdlib>

namespace engine::test {

int RunShell(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool HaveXvfb() { return RunShell("command -v Xvfb >/dev/null 2>&1") == 0; }

std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

int RunTestsUnderXvfb(const std::filesystem::path& binary, const std::string& childVariable,
                      const std::string& filter) {
    const std::string cmd = childVariable + "=1 LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s '-screen 0 1920x1080x24' " +
                            Quoted(binary) + " --gtest_filter=" + filter;
    // This is the raw wait status, not the exit code: an exit code of 1 comes back as 256 on
    // Linux.
    return std::system(cmd.c_str());
}

std::string OnVirtualDisplay(const std::string& command, const std::filesystem::path& scratch) {
    const std::string file = Quoted(scratch / "display");
    // Waits up to 100 x 0.1 s for Xvfb to write its display number. The exit code is kept in rc
    // before kill and wait overwrite it.
    return "Xvfb -displayfd 1 -screen 0 1920x1080x24 -nolisten tcp >" + file + " 2>/dev/null & xvfb=$!; " +
           "for i in $(seq 100); do [ -s " + file + " ] && break; sleep 0.1; done; " + "DISPLAY=:$(cat " + file +
           ") LIBGL_ALWAYS_SOFTWARE=1 " + command + "; rc=$?; " + "kill $xvfb; wait $xvfb 2>/dev/null; exit $rc";
}

}  // namespace engine::test
