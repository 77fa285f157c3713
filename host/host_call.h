#pragma once
// The host call: a fire-and-forget call, by method name, of a method of the publisher's host
// activity with no or three string arguments. Every failure (no world, no host, no such
// method, an error thrown by the host) is dropped without a log; the caller goes on as if the
// call had succeeded.

#include <string>
#include <string_view>

namespace chromble {

void HostCall(std::string_view method);
void HostCall(std::string_view method, const std::string& a, const std::string& b, const std::string& c);

}  // namespace chromble
