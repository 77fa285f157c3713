#pragma once
// Opening a web address in the user's browser.

#include <string>
#include <string_view>

namespace engine {

// True for an absolute http:// or https:// address with a host and no spaces or control
// characters. Nothing else is handed to an opener: no file:, javascript:, or option-like
// text that a desktop opener could misread.
bool is_openable_url(std::string_view url);

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // Hands `url` to the platform. Returns false (and logs a warning) when the address is
    // refused or the opener could not be started; true says only that it was handed over.
    virtual bool open(std::string_view url) = 0;
};

// The desktop's opener, started without a shell: posix_spawnp of `program` (xdg-open by
// default) with the address as its single argument, standard input from /dev/null. The
// child is reaped in the background; the call does not wait for the browser.
class DesktopUrlOpener final : public UrlOpener {
public:
    explicit DesktopUrlOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
    bool open(std::string_view url) override;

private:
    std::string program_;
};

}  // namespace engine
