// Helpers of the backend tests: environment variables set for one test, running a command
// and reading or writing whole files. The temporary folder is support/temp_dir.h.
#pragma once

#include <initializer_list>
#include <string>

namespace dorvane::test {

// Sets (or, with unset, removes) one environment variable and puts the old value back.
class ScopedEnv {
  public:
    ScopedEnv(std::string name, const std::string& value);
    explicit ScopedEnv(std::string name);  // unsets it
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    std::string name_;
    bool had_ = false;
    std::string old_;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& contents);
bool FileExists(const std::string& path);

// Runs argv[0] found on PATH with the arguments, no shell; returns its exit status, or -1.
int Run(const std::initializer_list<std::string>& argv);
// Starts argv[0] found on PATH in its own process group without waiting, stdout into
// `output` when given (else /dev/null); returns its pid, or -1.
int Start(const std::initializer_list<std::string>& argv, const std::string& output = "");
// Ends a process started by Start (its whole group) and waits for it.
void Stop(int pid);
// True when a program of that name is on PATH.
bool HaveProgram(const std::string& name);

// The open wait of a sound device in tests that look at a file once it is ready (its
// length, its position): the product's open() waits only briefly and lets the file
// answer later, which on a busy machine is after open() returns.
inline constexpr int kReadyWaitMs = 10000;

}  // namespace dorvane::test
