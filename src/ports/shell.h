// Port: the desktop shell.
#pragma once

#include <string>

namespace dorvane {

class Shell {
  public:
    virtual ~Shell() = default;
    Shell() = default;
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;

    // Opens a web address in the user's default browser without waiting; the outcome is not told.
    virtual void openUrl(const std::string& url) = 0;
};

}  // namespace dorvane
